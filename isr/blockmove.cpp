#include "blockmove.h"

#include "isrdata.h"

#include <cstring>

namespace vyr::isr {
namespace {

// A side with no memory behind it (no card buffer in this build, or no ring given yet) moves
// nothing rather than touching address 0.
void CopyBlock(uint8_t* dest, const uint8_t* source) {
  if (dest != nullptr && source != nullptr) std::memcpy(dest, source, Isr.IsrBlockBytes);
}

void FillSilence(uint8_t* dest) {
  if (dest != nullptr) std::memset(dest, 0, Isr.IsrBlockBytes);
}

// The pointer to the next block of the ring. A block never straddles a 64 KB boundary and the
// ring is one contiguous block of flat memory, so the next 64 KB simply follows.
uint8_t* NextBlock(uint8_t* p) { return p != nullptr ? p + Isr.IsrBlockBytes : p; }

}  // namespace

void StoreRecordBlock(const uint8_t* source, bool noteLast) {
  uint8_t* block = Isr.lpIsrRecPtr;
  CopyBlock(block, source);
  if (noteLast) Isr.lpIsrLastRecBlock.store(block, std::memory_order_release);
  Isr.IsrRecordedCount.fetch_add(1, std::memory_order_acq_rel);
  Isr.lpIsrRecPtr = NextBlock(block);
  uint16_t head = static_cast<uint16_t>(Isr.IsrRecHead.load(std::memory_order_relaxed) + 1);
  if (head == Isr.IsrBlockCount) {
    head = 0;
    Isr.lpIsrRecPtr = Isr.lpIsrRecFifo;
  }
  Isr.IsrRecHead.store(head, std::memory_order_release);
}

bool TakePlayBlock(uint8_t* dest) {
  uint16_t tail = Isr.IsrPlayTail.load(std::memory_order_relaxed);
  if (tail == Isr.IsrPlayHead.load(std::memory_order_acquire)) {
    FillSilence(dest);
    return false;
  }
  CopyBlock(dest, Isr.lpIsrPlayPtr);
  Isr.lpIsrPlayPtr = NextBlock(Isr.lpIsrPlayPtr);
  tail = static_cast<uint16_t>(tail + 1);
  if (tail == Isr.IsrBlockCount) {
    tail = 0;
    Isr.lpIsrPlayPtr = Isr.lpIsrFifo1;
  }
  // Released only after the copy, so the editor never refills a slot still being read.
  Isr.IsrPlayTail.store(tail, std::memory_order_release);
  return true;
}

void DeliverPlayBlock(uint8_t* dest) {
  if (TakePlayBlock(dest)) {
    Isr.IsrUnderrunCount.store(0, std::memory_order_release);
    Isr.IsrPlayedCount.fetch_add(1, std::memory_order_acq_rel);
  } else {
    Isr.IsrUnderrunCount.fetch_add(1, std::memory_order_acq_rel);
  }
}

}  // namespace vyr::isr
