// The exports a transport start and stop go through: the ring's two starts, the mode set-up,
// the priming of the card buffers and the PCM-active flag.
#include "blockmove.h"
#include "cardhook.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "machine/clock.h"

namespace vyr::isr {
namespace {

uint8_t* FarPtr(LPVOID p) { return static_cast<uint8_t*>(p); }

}  // namespace

__attribute__((weak)) bool CardPrimesFromRing() { return true; }
__attribute__((weak)) void CardRecordSlotFreed() {}
__attribute__((weak)) void CardModeSet() {}

}  // namespace vyr::isr

using namespace vyr::isr;

ISRAPI void ISRINITFIFOPTR(LPVOID lpFifoStart, LPVOID lpFifoMiddle) {
  VYR_PREEMPT();
  Isr.lpIsrFifo1 = FarPtr(lpFifoStart);
  Isr.lpIsrFifo2 = FarPtr(lpFifoMiddle);
}

// Called while IsrPcmActive is 0, so the interrupt side does not run meanwhile.
ISRAPI void ISRSETMODE(WORD Mode, WORD BlockBytes, WORD BlockCount) {
  VYR_PREEMPT();
  CardModeSet();
  Isr.IsrModeFlags = Mode;
  Isr.IsrBlockBytes = BlockBytes;
  Isr.IsrBlockCount = BlockCount;
  Isr.IsrUnderrunCount.store(0, std::memory_order_release);
  Isr.IsrRecStopCount.store(0, std::memory_order_release);
  Isr.IsrPlayedCount.store(0, std::memory_order_release);
  Isr.IsrRecordedCount.store(0, std::memory_order_release);
  Isr.IsrBufferFlag.store(CardStartBufferFlag(), std::memory_order_release);
  Isr.IsrPlayHead.store(0, std::memory_order_release);
  Isr.IsrPlayTail.store(0, std::memory_order_release);
  Isr.IsrRecHead.store(0, std::memory_order_release);
  Isr.IsrRecTail.store(0, std::memory_order_release);
  Isr.lpIsrPlayPtr = Isr.lpIsrFifo1;
  Isr.lpIsrRecFifo = Isr.lpIsrFifo1;
  Isr.lpIsrRecPtr = Isr.lpIsrRecFifo;
  Isr.lpIsrLastRecBlock.store(nullptr, std::memory_order_release);
  Isr.IsrPlayOn = (Mode & ISRMODE_PLAY) != 0 ? 1 : 0;
  Isr.IsrRecordOn = (Mode & ISRMODE_RECORD) != 0 ? 1 : 0;
  // Playing and recording together: play from the ring's start, record from its middle.
  if (Isr.IsrPlayOn != 0 && Isr.IsrRecordOn != 0) {
    Isr.lpIsrRecFifo = Isr.lpIsrFifo2;
    Isr.lpIsrRecPtr = Isr.lpIsrFifo2;
  }
}

// Primes the card's two buffers before output starts. Counts nothing: no period has been played
// yet.
ISRAPI void ISRLOADPCMBUFFERS(LPVOID lpFirstBuffer, LPVOID lpSecondBuffer) {
  VYR_PREEMPT();
  if (!CardPrimesFromRing()) return;
  TakePlayBlock(FarPtr(lpFirstBuffer));
  TakePlayBlock(FarPtr(lpSecondBuffer));
}

ISRAPI void ISRSETPCMACTIVEFLAG() {
  VYR_PREEMPT();
  Isr.IsrPcmActive.store(1, std::memory_order_release);
}

ISRAPI void ISRCLEARPCMACTIVEFLAG() {
  VYR_PREEMPT();
  Isr.IsrPcmActive.store(0, std::memory_order_release);
}
