/*
 * Serves the Windows global memory calls from two arenas, conventional and extended, with runs of
 * selectors mapped over the memory. Each block is kept in Memory().blocks under its first
 * selector, and FindBlock leads from a handle or selector back to that entry. A fixed block's
 * handle is its first selector, a movable one's is that selector minus 1. GlobalDiscard takes a
 * block's memory but leaves its selectors and handle, and GlobalReAlloc can give it memory again,
 * so has_memory must be tested before linear is used.
 */
#include "harness/faults.h"
#include "kernel/memory.h"
#include "kernel/winkernel.h"
#include "machine/clock.h"
#include "machine/physmem.h"

#include <algorithm>
#include <cstring>

namespace vyr::kernel {
namespace {

constexpr UINT kKeptFlags = GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE;

uint16_t TilesFor(uint32_t size) {
  // Rounds up to whole tiles: kTileSize bytes need one, kTileSize + 1 need two, and 0 still gets
  // one.
  return static_cast<uint16_t>(std::max<uint32_t>(1, (size + kTileSize - 1) / kTileSize));
}

// The dos flag must match the arena the memory came from, since freeing and resizing choose the
// arena by it.
Arena& ArenaOf(MemoryState& m, const GlobalBlock& b) { return b.dos ? m.conventional : m.extended; }

HGLOBAL HandleOf(WORD sel, const GlobalBlock& b) {
  return (b.flags & GMEM_MOVEABLE) ? static_cast<HGLOBAL>(sel - 1) : sel;
}

// The block a handle or any of its selectors names.
GlobalBlock* FindBlock(HGLOBAL h, WORD* first = nullptr) {
  MemoryState& m = Memory();
  // Setting bit 0 turns a movable handle into its first selector and leaves an odd selector as it
  // is.
  const WORD sel = static_cast<WORD>(h | 1);
  // The last block starting at or below sel is the only one that can hold it.
  auto it = m.blocks.upper_bound(sel);
  if (it == m.blocks.begin()) return nullptr;
  --it;
  const uint32_t step = static_cast<uint32_t>(sel - it->first);
  // With an __AHINCR of 8, a two-tile block at 0x0117 owns 0x0117 and 0x011F; 0x0127 is two steps
  // on and past its end.
  if (step % __AHINCR != 0 || step / __AHINCR >= it->second.tiles) return nullptr;
  // Only the first selector is a handle; a movable block's handle is that selector - 1.
  if (h != sel && (step != 0 || !(it->second.flags & GMEM_MOVEABLE))) return nullptr;
  if (first) *first = it->first;
  return &it->second;
}

void FillZero(uint32_t linear, uint32_t size) {
  if (size) std::memset(machine::PhysPtr(linear), 0, size);
}

// Makes a block of `size` bytes in `arena` (at `at` when given) with its tiled selectors.
std::optional<WORD> NewBlock(Arena& arena, uint32_t size, UINT flags, bool dos,
                             std::optional<uint32_t> at = std::nullopt) {
  MemoryState& m = Memory();
  std::optional<uint32_t> linear;
  if (at) {
    // A block asked for at a given address fails when that place cannot be had; it is not put
    // elsewhere.
    if (arena.AllocateAt(*at, size)) linear = *at;
  } else {
    linear = arena.Allocate(size);
  }
  if (!linear) return std::nullopt;
  const uint16_t tiles = TilesFor(size);
  auto sel = m.selectors.AllocateRun(tiles);
  if (!sel) {
    // Memory without selectors could not be reached or freed later, so it goes back at once.
    arena.Free(*linear);
    return std::nullopt;
  }
  m.selectors.MapTiles(*sel, tiles, *linear, size);
  GlobalBlock b;
  b.linear = *linear;
  b.size = size;
  // GMEM_ZEROINIT is not kept: it is an order for this call only, carried out below.
  b.flags = flags & kKeptFlags;
  b.tiles = tiles;
  b.dos = dos;
  b.has_memory = true;
  m.blocks[*sel] = b;
  if (flags & GMEM_ZEROINIT) FillZero(*linear, size);
  return sel;
}

void FreeSelectors(WORD first, uint16_t tiles) {
  for (uint16_t i = 0; i < tiles; ++i) Memory().selectors.Free(static_cast<WORD>(first + i * __AHINCR));
}

// Does not look at locks; callers decide that. The entry is erased last because its fields tell
// what to free.
void DropBlock(WORD first) {
  MemoryState& m = Memory();
  auto it = m.blocks.find(first);
  if (it == m.blocks.end()) return;
  if (it->second.has_memory) ArenaOf(m, it->second).Free(it->second.linear);
  FreeSelectors(first, it->second.tiles);
  m.blocks.erase(it);
}

// Gives an existing block new memory of `size` bytes, moving it when allowed.
bool ResizeBlock(WORD first, GlobalBlock& b, uint32_t size, bool may_move, bool zero) {
  MemoryState& m = Memory();
  Arena& arena = ArenaOf(m, b);
  // A discarded block counts as holding 0 bytes, so the zero fill below then covers all of its new
  // memory.
  const uint32_t old_size = b.has_memory ? b.size : 0;
  if (b.has_memory && arena.ResizeInPlace(b.linear, size)) {
    // in place
  } else {
    // A discarded block has nothing to move, so may_move matters only while there is memory.
    if (b.has_memory && !may_move) return false;
    auto moved = arena.Allocate(size);
    if (!moved) return false;
    if (b.has_memory) {
      // The old memory is freed only after the copy, so both must fit in the arena for a moment.
      // When shrinking, only the new size is copied.
      std::memmove(machine::PhysPtr(*moved), machine::PhysPtr(b.linear), std::min(old_size, size));
      arena.Free(b.linear);
    }
    b.linear = *moved;
    b.has_memory = true;
  }
  if (zero && size > old_size) FillZero(b.linear + old_size, size - old_size);
  b.size = size;
  b.flags &= ~GMEM_DISCARDED;
  // Needed after a change in place too, because the mapping depends on the size. The caller must
  // have set b.tiles to the length of the run at `first`.
  m.selectors.MapTiles(first, b.tiles, b.linear, size);
  return true;
}

}  // namespace
}  // namespace vyr::kernel

using namespace vyr::kernel;

HGLOBAL GlobalAlloc(UINT fuAlloc, DWORD cbAlloc) {
  VYR_PREEMPT();
  if (vyr::harness::FaultFires("alloc.global") || cbAlloc > kMaxGlobalBlock) return 0;
  MemoryState& m = Memory();
  if (cbAlloc == 0) {
    // A movable block of no bytes starts out discarded, as Windows does; a fixed one cannot be.
    if (!(fuAlloc & GMEM_MOVEABLE)) return 0;
    auto sel = m.selectors.AllocateRun(1);
    if (!sel) return 0;
    GlobalBlock b;
    b.flags = (fuAlloc & kKeptFlags) | GMEM_DISCARDED;
    m.blocks[*sel] = b;
    return static_cast<HGLOBAL>(*sel - 1);
  }
  auto sel = NewBlock(m.extended, cbAlloc, fuAlloc, false);
  if (!sel) return 0;
  return HandleOf(*sel, m.blocks[*sel]);
}

HGLOBAL GlobalReAlloc(HGLOBAL hglb, DWORD cbNewSize, UINT fuAlloc) {
  VYR_PREEMPT();
  WORD first = 0;
  GlobalBlock* b = FindBlock(hglb, &first);
  // Only the handle itself will do here, not the selector of a movable block.
  if (b == nullptr || HandleOf(first, *b) != hglb) return 0;
  if (fuAlloc & GMEM_MODIFY) {
    // This changes the handle: a fixed block 0x0117 becomes movable as 0x0116, so the caller must
    // go on with the returned value. Nothing here turns a movable block into a fixed one.
    if (fuAlloc & GMEM_MOVEABLE) b->flags |= GMEM_MOVEABLE;
    b->flags = (b->flags & ~GMEM_DISCARDABLE) | (fuAlloc & GMEM_DISCARDABLE);
    return HandleOf(first, *b);
  }
  if (cbNewSize == 0) {
    // Discarding: a movable, unlocked block loses its memory and keeps its handle.
    if (!(b->flags & GMEM_MOVEABLE) || b->locks != 0) return 0;
    return GlobalDiscard(hglb);
  }
  if (vyr::harness::FaultFires("alloc.global") || cbNewSize > kMaxGlobalBlock) return 0;
  const uint16_t tiles = TilesFor(cbNewSize);
  // GMEM_MOVEABLE in the call lets even a fixed or locked block move for this resize.
  const bool may_move = ((b->flags & GMEM_MOVEABLE) && b->locks == 0) || (fuAlloc & GMEM_MOVEABLE);
  if (tiles != b->tiles) {
    // The selectors of the new size: the block keeps its first one when the run can grow there.
    MemoryState& m = Memory();
    auto run = m.selectors.AllocateRun(tiles);
    if (!run) return 0;
    // The copy keeps the old entry and selectors in force if the resize fails; they are given up
    // only after it succeeds. The caller must go on with the returned handle.
    GlobalBlock copy = *b;
    copy.tiles = tiles;
    if (!ResizeBlock(*run, copy, cbNewSize, may_move, fuAlloc & GMEM_ZEROINIT)) {
      FreeSelectors(*run, tiles);
      return 0;
    }
    FreeSelectors(first, b->tiles);
    m.blocks.erase(first);
    m.blocks[*run] = copy;
    return HandleOf(*run, copy);
  }
  if (!ResizeBlock(first, *b, cbNewSize, may_move, fuAlloc & GMEM_ZEROINIT)) return 0;
  return HandleOf(first, *b);
}

LPVOID GlobalLock(HGLOBAL hglb) {
  VYR_PREEMPT();
  GlobalBlock* b = FindBlock(hglb);
  if (b == nullptr || !b->has_memory) return nullptr;
  // The count stops at 255 because GlobalFlags returns it in the low byte. Fixed blocks are not
  // counted.
  if ((b->flags & GMEM_MOVEABLE) && b->locks < 0xFF) ++b->locks;
  return vyr::machine::PhysPtr(b->linear);
}

BOOL GlobalUnlock(HGLOBAL hglb) {
  VYR_PREEMPT();
  GlobalBlock* b = FindBlock(hglb);
  if (b == nullptr || !(b->flags & GMEM_MOVEABLE)) return FALSE;
  if (b->locks > 0) --b->locks;
  // TRUE means still locked: after two locks the first unlock returns TRUE and the second FALSE.
  return b->locks != 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hglb) {
  VYR_PREEMPT();
  WORD first = 0;
  GlobalBlock* b = FindBlock(hglb, &first);
  // Failure is told by handing the handle back, success by 0.
  if (b == nullptr || b->locks != 0) return hglb;
  DropBlock(first);
  return 0;
}

DWORD GlobalSize(HGLOBAL hglb) {
  VYR_PREEMPT();
  GlobalBlock* b = FindBlock(hglb);
  if (b == nullptr || !b->has_memory) return 0;
  // The arena's rounding applies, so this can be more than was asked for.
  return Arena::Round(b->size);
}

UINT GlobalFlags(HGLOBAL hglb) {
  VYR_PREEMPT();
  GlobalBlock* b = FindBlock(hglb);
  if (b == nullptr) return GMEM_INVALID_HANDLE;
  return static_cast<UINT>(b->locks | (b->flags & (GMEM_DISCARDABLE | GMEM_DDESHARE | GMEM_DISCARDED)));
}

DWORD GlobalHandle(UINT uGlobalSel) {
  VYR_PREEMPT();
  WORD first = 0;
  GlobalBlock* b = FindBlock(static_cast<HGLOBAL>(uGlobalSel | 1), &first);
  if (b == nullptr) {
    // A selector inside a huge block names the block too.
    MemoryState& m = Memory();
    const vyr::kernel::Descriptor* d = m.selectors.Find(static_cast<WORD>(uGlobalSel));
    if (d == nullptr || !d->tile) return 0;
    for (auto& [sel, blk] : m.blocks) {
      if (uGlobalSel >= sel && uGlobalSel < sel + blk.tiles * __AHINCR) {
        return static_cast<DWORD>(MAKELONG(HandleOf(sel, blk), sel));
      }
    }
    return 0;
  }
  // The handle is the low word and the selector the high one: a movable block at 0x0117 gives
  // 0x01170116.
  return static_cast<DWORD>(MAKELONG(HandleOf(first, *b), first));
}

HGLOBAL GlobalDiscard(HGLOBAL hglb) {
  VYR_PREEMPT();
  WORD first = 0;
  GlobalBlock* b = FindBlock(hglb, &first);
  if (b == nullptr || !(b->flags & GMEM_MOVEABLE) || b->locks != 0) return 0;
  if (b->has_memory) ArenaOf(Memory(), *b).Free(b->linear);
  b->has_memory = false;
  b->size = 0;
  b->flags |= GMEM_DISCARDED;
  // The selectors stay reserved without memory, so the handle remains good for GlobalReAlloc.
  Memory().selectors.UnmapTiles(first, b->tiles);
  return hglb;
}

DWORD GlobalCompact(DWORD /*dwMinFree*/) {
  VYR_PREEMPT();
  // Nothing is moved or discarded; the call only reports the largest free piece.
  return Memory().extended.LargestFree();
}

DWORD GetFreeSpace(UINT /*fuFlags*/) {
  VYR_PREEMPT();
  return Memory().extended.FreeBytes();
}

DWORD GlobalDosAlloc(DWORD cbAlloc) {
  VYR_PREEMPT();
  if (vyr::harness::FaultFires("alloc.dos") || cbAlloc == 0 || cbAlloc > vyr::machine::kUpperMemoryBase)
    return 0;
  MemoryState& m = Memory();
  std::optional<WORD> sel;
  if (m.next_dos_at) {
    const uint32_t at = *m.next_dos_at;
    // The requested place serves one call and is used up even when the allocation fails.
    m.next_dos_at.reset();
    const bool low = m.conventional.Contains(at);
    sel = NewBlock(low ? m.conventional : m.extended, cbAlloc, GMEM_FIXED, low, at);
  } else {
    sel = NewBlock(m.conventional, cbAlloc, GMEM_FIXED, true);
  }
  if (!sel) return 0;
  // A real-mode segment is the linear address divided by 16: 0x23450 gives 0x2345. It is returned
  // in the high word, above the selector.
  const WORD segment = static_cast<WORD>(m.blocks[*sel].linear >> 4);
  return static_cast<DWORD>(MAKELONG(*sel, segment));
}

UINT GlobalDosFree(UINT uSelector) {
  VYR_PREEMPT();
  WORD first = 0;
  GlobalBlock* b = FindBlock(static_cast<HGLOBAL>(uSelector), &first);
  // Only the block's first selector frees it.
  if (b == nullptr || first != uSelector) return uSelector;
  DropBlock(first);
  return 0;
}

UINT GlobalPageLock(HGLOBAL hglb) {
  VYR_PREEMPT();
  GlobalBlock* b = FindBlock(static_cast<HGLOBAL>(hglb | 1));
  // At 0xFFFF one more lock would wrap the count to 0, which callers read as failure, so it is
  // refused.
  if (b == nullptr || !b->has_memory || b->page_locks == 0xFFFF) return 0;
  return ++b->page_locks;
}

UINT GlobalPageUnlock(HGLOBAL hglb) {
  VYR_PREEMPT();
  GlobalBlock* b = FindBlock(static_cast<HGLOBAL>(hglb | 1));
  if (b == nullptr || b->page_locks == 0) return 0;
  return --b->page_locks;
}
