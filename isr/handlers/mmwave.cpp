// The MultiMedia wave build's part of the library. There is no card interrupt: the wave devices
// report to the editor's main window, which hands every returned header to ISRDRIVERCALLBACK.
// The service points the header straight at the next ring slot and gives it back to the driver,
// so no audio is copied.
#include "blockmove.h"
#include "cardhook.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "machine/clock.h"
#include "mmsystem.h"

#include <array>

namespace vyr::isr {
namespace {

// The user word of a header that found no slot: the back-end resubmits it later.
constexpr DWORD kStarved = 1;

uint8_t* NextRingSlot(uint8_t* p) { return p + Isr.IsrBlockBytes; }

// Record headers that came back while the ring was full, waiting for the editor to take a slot.
struct WAITINGHEADER {
  HWAVEIN device;
  WAVEHDR* header;
};
constexpr size_t kMaxWaiting = 32;
std::array<WAITINGHEADER, kMaxWaiting> waiting{};
size_t waitingCount = 0;

// Gives the driver the header on the slot at the record head, and advances the head.
void HandOutRecordHeader(HWAVEIN device, WAVEHDR* h) {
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
  Isr.IsrRecordedCount.fetch_add(1, std::memory_order_acq_rel);
  Isr.lpIsrLastRecBlock.store(reinterpret_cast<uint8_t*>(h->lpData), std::memory_order_release);
  // The slot at the head is the oldest the editor has not taken: the driver must not record
  // into it. The header waits (the input is lost meanwhile, and counted) until a slot is free.
  if (RecordSideFull()) {
    CountRecordOverrun();
    if (waitingCount < kMaxWaiting) waiting[waitingCount++] = {device, h};
    return;
  }
  HandOutRecordHeader(device, h);
}

}  // namespace

void CardRecordSlotFreed() {
  if (waitingCount == 0) return;
  if (Isr.IsrPcmActive.load(std::memory_order_acquire) == 0 || Isr.IsrRecordOn == 0 || RecordSideFull()) return;
  const WAITINGHEADER w = waiting[0];
  for (size_t i = 1; i < waitingCount; ++i) waiting[i - 1] = waiting[i];
  --waitingCount;
  HandOutRecordHeader(w.device, w.header);
}

void CardModeSet() { waitingCount = 0; }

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
