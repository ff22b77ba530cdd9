// The MultiMedia wave build's part of the library. There is no card interrupt: the wave devices
// report to the editor's main window, which hands every returned header to ISRDRIVERCALLBACK.
// The service points the header straight at the next ring slot and gives it back to the driver,
// so no audio is copied.
#include "cardhook.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "machine/clock.h"
#include "mmsystem.h"

namespace vyr::isr {
namespace {

// The user word of a header that found no slot: the back-end resubmits it later.
constexpr DWORD kStarved = 1;

uint8_t* NextRingSlot(uint8_t* p) { return p + Isr.IsrBlockBytes; }

void PlayHeaderDone(HWAVEOUT device, WAVEHDR* h) {
  if (Isr.IsrPcmActive.load(std::memory_order_acquire) == 0) {
    h->dwUser = kStarved;
    return;
  }
  if (Isr.IsrPlayOn == 0) return;
  const uint16_t tail = Isr.IsrPlayTail.load(std::memory_order_relaxed);
  if (tail == Isr.IsrPlayHead.load(std::memory_order_acquire)) {
    Isr.IsrUnderrunCount.fetch_add(1, std::memory_order_acq_rel);
    h->dwUser = kStarved;
    return;
  }
  Isr.IsrUnderrunCount.store(0, std::memory_order_release);
  Isr.IsrPlayedCount.fetch_add(1, std::memory_order_acq_rel);
  h->lpData = reinterpret_cast<LPSTR>(Isr.lpIsrPlayPtr);
  if (waveOutWrite(device, h, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
    h->dwUser = kStarved;
    return;
  }
  Isr.lpIsrPlayPtr = NextRingSlot(Isr.lpIsrPlayPtr);
  uint16_t next = static_cast<uint16_t>(tail + 1);
  if (next >= Isr.IsrBlockCount) {
    next = 0;
    Isr.lpIsrPlayPtr = Isr.lpIsrFifo1;
  }
  Isr.IsrPlayTail.store(next, std::memory_order_release);
}

void RecordHeaderDone(HWAVEIN device, WAVEHDR* h) {
  if (Isr.IsrPcmActive.load(std::memory_order_acquire) == 0) {
    h->dwUser = kStarved;
    return;
  }
  if (Isr.IsrRecordOn == 0) return;
  Isr.IsrRecStopCount.store(0, std::memory_order_release);
  Isr.IsrRecordedCount.fetch_add(1, std::memory_order_acq_rel);
  Isr.lpIsrLastRecBlock.store(reinterpret_cast<uint8_t*>(h->lpData), std::memory_order_release);
  h->lpData = reinterpret_cast<LPSTR>(Isr.lpIsrRecPtr);
  if (waveInAddBuffer(device, h, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
    h->dwUser = kStarved;
    return;
  }
  Isr.lpIsrRecPtr = NextRingSlot(Isr.lpIsrRecPtr);
  uint16_t head = static_cast<uint16_t>(Isr.IsrRecHead.load(std::memory_order_relaxed) + 1);
  if (head >= Isr.IsrBlockCount) {
    head = 0;
    Isr.lpIsrRecPtr = Isr.lpIsrRecFifo;
  }
  Isr.IsrRecHead.store(head, std::memory_order_release);
}

}  // namespace

// No card interrupt reaches this build's handler; it only returns.
std::optional<CardBlocks> CardServiceInterrupt() { return std::nullopt; }

uint16_t CardStartBufferFlag() { return 0; }

// The driver plays from the ring itself: there are no card buffers to prime.
bool CardPrimesFromRing() { return false; }

CardBufferLayout CardBuffers() { return CardBufferLayout::None; }

}  // namespace vyr::isr

ISRAPI void ISRDRIVERCALLBACK(HANDLE hDevice, WORD wMsg, DWORD /*dwInstance*/, LPARAM lParam1,
                              LPARAM /*lParam2*/) {
  VYR_PREEMPT();
  auto* header = reinterpret_cast<WAVEHDR*>(lParam1);
  if (header == nullptr) return;
  if (wMsg == MM_WOM_DONE)
    vyr::isr::PlayHeaderDone(hDevice, header);
  else if (wMsg == MM_WIM_DATA)
    vyr::isr::RecordHeaderDone(hDevice, header);
}
