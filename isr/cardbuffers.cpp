// The card's buffers as the editor and the back-end see them: allocation at the editor's
// start-up, release at its shutdown, their addresses, and the MultiSound card's shared window.
//
// A DMA buffer must lie where the card's channel reaches it: below 1 MB, in one piece, not
// across a 128 KB boundary. On this machine a fixed global block lies in extended memory, out
// of the card's reach, so the buffers are fixed blocks of conventional memory (GlobalDosAlloc)
// instead, tested for the boundary as any fixed block would be.
#include "cardhook.h"
#include "isrdata.h"
#include "vyrisr.h"

#include "isa.h"
#include "machine/clock.h"
#include "win.h"

#include <array>

using namespace vyr::isr;

namespace {

// Lock DMA Region's flags for the test: no automatic buffer, no automatic remap, and the region
// must not cross a 128 KB physical boundary.
constexpr WORD kVdsTestFlags = VDS_NO_AUTO_BUFFER | VDS_NO_AUTO_REMAP | VDS_NO_CROSS_128K;
// The MultiSound window's second play buffer.
constexpr uint32_t kDspSecondPlayBuffer = 0x2400;

struct Block {
  uint16_t selector = 0;
  uint8_t* ptr = nullptr;
};

Block AllocFixed(uint32_t size) {
  const DWORD got = GlobalDosAlloc(size);
  if (got == 0) return {};
  const auto selector = static_cast<uint16_t>(LOWORD(got));
  return {selector, static_cast<uint8_t*>(MAKELP(selector, 0))};
}

void FreeFixed(uint16_t& selector) {
  if (selector != 0) GlobalDosFree(selector);
  selector = 0;
}

// The linear address of the described region, or 0 when the card's DMA cannot use it.
uint32_t GetBufferLinearAddr(DDS& d) {
  if (Isr.EnhancedModeFlag == 1 && Isr.PagingFlag == 1) {
    if (VdsLockDmaRegion(&d, kVdsTestFlags) != 0) return 0;
    VdsUnlockDmaRegion(&d, 0);
    return GetSelectorBase(d.Selector) + d.Offset;
  }
  const uint32_t linear = GetSelectorBase(d.Selector) + d.Offset;
  const uint32_t end = linear + d.RegionSize;
  // A region that ends exactly at a boundary counts as crossing it.
  return (linear >> 17) != (end >> 17) ? 0 : linear;
}

// One buffer: a block, its descriptor and its linear address, tried a second time elsewhere
// when the first block is unusable. The rejected block stays allocated until the whole
// allocation is over, so the retry cannot land on it again.
bool AllocBuffer(uint32_t size, uint16_t& handle, uint8_t*& ptr, uint32_t& linear, DDS& d,
                 std::array<uint16_t, 2>& rejected, size_t& nRejected) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Block b = AllocFixed(size);
    if (b.selector == 0) return false;
    handle = b.selector;
    ptr = b.ptr;
    d = DDS{};
    d.RegionSize = size;
    d.Offset = 0;
    d.Selector = b.selector;
    linear = GetBufferLinearAddr(d);
    if (linear != 0) return true;
    if (attempt == 0) {
      rejected[nRejected++] = handle;
      handle = 0;
      ptr = nullptr;
    }
  }
  return false;
}

void ClearBuffers() {
  Isr.lpIsrBuffer1 = Isr.lpIsrBuffer2 = nullptr;
  Isr.IsrBuffer1Linear = Isr.IsrBuffer2Linear = 0;
}

WORD AllocDmaBuffers(uint32_t size, int count) {
  std::array<uint16_t, 2> rejected{};
  size_t nRejected = 0;
  bool ok = AllocBuffer(size, Isr.hIsrBuffer1, Isr.lpIsrBuffer1, Isr.IsrBuffer1Linear, Isr.DmaDescriptor1,
                        rejected, nRejected);
  if (ok && count == 2)
    ok = AllocBuffer(size, Isr.hIsrBuffer2, Isr.lpIsrBuffer2, Isr.IsrBuffer2Linear, Isr.DmaDescriptor2, rejected,
                     nRejected);
  for (size_t i = 0; i < nRejected; ++i) FreeFixed(rejected[i]);
  if (!ok) {
    FreeFixed(Isr.hIsrBuffer1);
    FreeFixed(Isr.hIsrBuffer2);
    ClearBuffers();
    return ISR_ERR_NOBUFFERS;
  }
  if (count == 1) {
    Isr.lpIsrBuffer2 = Isr.lpIsrBuffer1;
    Isr.IsrBuffer2Linear = Isr.IsrBuffer1Linear;
  }
  return 0;
}

}  // namespace

ISRAPI WORD ISRALLOCPCMBUFFERS(WORD BufferWords) {
  VYR_PREEMPT();
  const uint32_t size = uint32_t{BufferWords} * 2;
  switch (CardBuffers()) {
    case CardBufferLayout::TwoBuffers: return AllocDmaBuffers(size, 2);
    case CardBufferLayout::OneBuffer: return AllocDmaBuffers(size, 1);
    case CardBufferLayout::DspWindow:
      Isr.lpIsrBuffer1 = Isr.lpDspWindow;
      Isr.lpIsrBuffer2 = Isr.lpDspWindow != nullptr ? Isr.lpDspWindow + kDspSecondPlayBuffer : nullptr;
      Isr.IsrBuffer1Linear = Isr.IsrBuffer2Linear = 0;
      return 0;
    case CardBufferLayout::None: ClearBuffers(); return 0;
  }
  return 0;
}

// Buffer 2 of the one-buffer cards is buffer 1 again and holds no block of its own.
ISRAPI void ISRDEALLOCPCMBUFFERS() {
  VYR_PREEMPT();
  const CardBufferLayout layout = CardBuffers();
  if (layout != CardBufferLayout::TwoBuffers && layout != CardBufferLayout::OneBuffer) return;
  FreeFixed(Isr.hIsrBuffer1);
  FreeFixed(Isr.hIsrBuffer2);
  ClearBuffers();
}

ISRAPI LPVOID ISRGETBUFFER1WINADDR() {
  VYR_PREEMPT();
  return Isr.lpIsrBuffer1;
}

ISRAPI LPVOID ISRGETBUFFER2WINADDR() {
  VYR_PREEMPT();
  return Isr.lpIsrBuffer2;
}

ISRAPI DWORD ISRGETBUFFER1LINEAR() {
  VYR_PREEMPT();
  return Isr.IsrBuffer1Linear;
}

ISRAPI DWORD ISRGETBUFFER2LINEAR() {
  VYR_PREEMPT();
  return Isr.IsrBuffer2Linear;
}

ISRAPI void ISRINITDSPBASEPTR(LPVOID lpWindow) {
  VYR_PREEMPT();
  Isr.lpDspWindow = static_cast<uint8_t*>(lpWindow);
}
