// Virtual DMA Services (INT 4Bh) as enhanced-mode Windows provides them: Lock DMA Region and
// Unlock DMA Region over a DMA descriptor (isaapi.h: DDS). Without paging remaps in this machine a
// region's physical address is its linear address; a lock fails for a region that is not
// physically contiguous (tests mark such ranges) or that crosses the boundary its flags forbid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace vyr::machine {

// How the descriptor's selector becomes a linear base: the kernel's selector table (a selector
// it does not know names no region). Tests may put their own table in its place; an empty
// function puts the kernel's back.
void SetSelectorBaseResolver(std::function<std::optional<uint32_t>(uint16_t selector)> resolver);

// Tests: the pages of this range are scattered in physical memory, so no lock may span them.
void MarkNonContiguous(uint32_t linear, uint32_t size);

// Regions locked and not unlocked yet.
size_t LockedDmaRegionCount();

// Tests: nothing locked or marked; the resolver stays.
void ResetVds();

}  // namespace vyr::machine
