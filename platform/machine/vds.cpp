/*
 * Locks and unlocks DMA regions by bookkeeping alone: a descriptor is turned into a linear range,
 * checked, and entered in a list of locked ranges. A lock tests contiguity against the ranges
 * marked as scattered, then the boundaries its flags forbid, and writes the physical address back
 * into the descriptor. An unlock finds its entry by that address and size, so the program must
 * keep both unchanged in between.
 */
#include "machine/vds.h"

#include "machine/clock.h"
#include "machine/config.h"
#include "machine/isaapi.h"
#include "machine/physmem.h"
#include "wintypes.h"
#include "kernel/winkernel.h"

#include <algorithm>
#include <vector>

namespace vyr::machine {
namespace {

// Flags a lock accepts. The two boundary flags change the outcome; the other three pass the check
// and have no further effect here.
constexpr WORD kLockFlags = VDS_COPY_DATA | VDS_NO_AUTO_BUFFER | VDS_NO_AUTO_REMAP | VDS_NO_CROSS_64K | VDS_NO_CROSS_128K;
constexpr WORD kUnlockFlags = VDS_COPY_DATA;
constexpr uint32_t k64K = 0x10000;
constexpr uint32_t k128K = 0x20000;

struct Range {
  uint32_t base;
  uint32_t size;
};

struct VdsState {
  std::function<std::optional<uint32_t>(uint16_t)> resolver;
  std::vector<Range> scattered;
  std::vector<Range> locked;
};

VdsState& V() {
  static VdsState s;
  return s;
}

std::optional<uint32_t> SelectorBase(uint16_t selector) {
  VdsState& s = V();
  if (s.resolver) return s.resolver(selector);
  const DWORD base = GetSelectorBase(selector);
  // Base 0 alone is not enough to reject a selector, since one with a non-zero limit may really
  // start at address 0.
  if (base == 0 && GetSelectorLimit(selector) == 0) return std::nullopt;  // not in use
  return base;
}

// The bytes from `base` that lie before the next multiple of `boundary`.
uint32_t BeforeBoundary(uint32_t base, uint32_t boundary) { return boundary - (base % boundary); }

// The region the descriptor names, or nullopt when it is not memory of this machine.
std::optional<Range> RegionOf(const DDS& dds) {
  std::optional<uint32_t> base = SelectorBase(dds.Selector);
  if (!base || dds.RegionSize == 0) return std::nullopt;
  // Added in 64 bits, so a base and offset that together pass 4 GB fail the size check instead of
  // wrapping to a low address.
  const uint64_t linear = uint64_t{*base} + dds.Offset;
  if (linear + dds.RegionSize > PhysSize()) return std::nullopt;
  return Range{static_cast<uint32_t>(linear), dds.RegionSize};
}

}  // namespace

void SetSelectorBaseResolver(std::function<std::optional<uint32_t>(uint16_t)> resolver) {
  V().resolver = std::move(resolver);
}

void MarkNonContiguous(uint32_t linear, uint32_t size) {
  if (size) V().scattered.push_back({linear, size});
}

size_t LockedDmaRegionCount() { return V().locked.size(); }

void ResetVds() {
  VdsState& s = V();
  s.scattered.clear();
  s.locked.clear();
}

}  // namespace vyr::machine

using namespace vyr::machine;

// On a refusal for contiguity or a boundary the services report, in the region size, how much
// from the start could have been locked.
WORD VdsLockDmaRegion(DDS* lpDds, WORD wFlags) {
  VYR_PREEMPT();
  if (Config().mode != WinMode::Enhanced) return VDS_ERR_NOT_SUPPORTED;
  if (!lpDds) return VDS_ERR_INVALID_REGION;
  if (wFlags & ~kLockFlags) return VDS_ERR_RESERVED_FLAGS;
  std::optional<Range> region = RegionOf(*lpDds);
  if (!region) return VDS_ERR_INVALID_REGION;
  const uint32_t base = region->base;
  const uint32_t size = region->size;
  uint32_t contiguous = size;
  for (const Range& r : V().scattered) {
    if (r.base + r.size <= base || r.base >= base + size) continue;
    // Keeps the shortest run before a scattered range. For a region at 0x10000 of size 0x3000 and
    // a mark at 0x11000, 0x1000 bytes remain; a mark covering the region's start leaves 0.
    contiguous = std::min(contiguous, r.base > base ? r.base - base : 0);
  }
  if (contiguous < size) {
    lpDds->RegionSize = contiguous;
    return VDS_ERR_NOT_CONTIGUOUS;
  }
  // With both flags set the 64K test comes first; its limit is never farther away than the 128K
  // one. A region at 0x1F000 of size 0x2000 has 0x1000 bytes before 0x20000, so it is refused and
  // that size reported.
  for (const auto& [flag, boundary] : {std::pair{VDS_NO_CROSS_64K, k64K}, std::pair{VDS_NO_CROSS_128K, k128K}}) {
    if ((wFlags & flag) && size > BeforeBoundary(base, boundary)) {
      lpDds->RegionSize = BeforeBoundary(base, boundary);
      return VDS_ERR_CROSSES_BOUNDARY;
    }
  }
  lpDds->PhysicalAddress = base;
  lpDds->BufferId = 0;
  // Locking the same region twice makes two entries, and each unlock removes one of them.
  V().locked.push_back({base, size});
  return 0;
}

WORD VdsUnlockDmaRegion(DDS* lpDds, WORD wFlags) {
  VYR_PREEMPT();
  if (Config().mode != WinMode::Enhanced) return VDS_ERR_NOT_SUPPORTED;
  if (!lpDds) return VDS_ERR_INVALID_REGION;
  if (wFlags & ~kUnlockFlags) return VDS_ERR_RESERVED_FLAGS;
  auto& locked = V().locked;
  auto it = std::find_if(locked.begin(), locked.end(), [&](const Range& r) {
    return r.base == lpDds->PhysicalAddress && r.size == lpDds->RegionSize;
  });
  if (it == locked.end()) return VDS_ERR_NOT_LOCKED;
  locked.erase(it);
  return 0;
}
