/*
 * Checks the Windows global heap, DOS blocks and selector calls against the simulated machine's
 * physical memory. A test allocates through a handle, then compares what the handle, its selector,
 * its far pointer and its linear address say about the same block. Much of the checking is of
 * return conventions: the free calls give 0 on success and the handle back on failure, while the
 * allocators give 0 on failure. Faults armed through the harness and a placement hook for DOS
 * blocks bring about outcomes that ordinary calls would not reach.
 */
#include "kerneltest.h"
#include "kernel/winkernel.h"
#include "machine/physmem.h"

#include <cstring>
#include <vector>

namespace vyr::kernel::testing {
namespace {

using MemoryTest = KernelTest;

// Gives the machine's linear address for a host pointer. The check is an EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value, so after a failure the test
// runs on with whatever linear holds.
uint32_t LinearOfPtr(const void* p) {
  uint32_t linear = 0;
  EXPECT_TRUE(machine::LinearOf(p, linear));
  return linear;
}

TEST_F(MemoryTest, LockCountsFollowWindowsForFixedAndMovableBlocks) {
  struct Case {
    UINT flags;
    int locks;            // GlobalLock calls
    int unlocks;          // then GlobalUnlock calls
    UINT flags_lock_count;
    BOOL last_unlock;     // what the last GlobalUnlock returned
  };
  const Case cases[] = {
      {GMEM_MOVEABLE, 3, 1, 2, TRUE},
      {GMEM_MOVEABLE, 2, 2, 0, FALSE},
      {GMEM_MOVEABLE, 1, 3, 0, FALSE},  // extra unlocks do not underflow
      {GMEM_FIXED, 2, 1, 0, FALSE},     // fixed blocks keep no count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    HGLOBAL h = GlobalAlloc(c.flags, 100);
    ASSERT_NE(h, 0);
    for (int i = 0; i < c.locks; ++i) ASSERT_NE(GlobalLock(h), nullptr);
    // Starts at a value that is neither TRUE nor FALSE, so a row without unlock calls could not
    // pass by accident.
    BOOL last = -1;
    for (int i = 0; i < c.unlocks; ++i) last = GlobalUnlock(h);
    EXPECT_EQ(last, c.last_unlock);
    // The count sits in the low bits of the flags, hence the mask. In the first row three locks
    // and one unlock leave 2, and that unlock returns TRUE because the block is still locked.
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, c.flags_lock_count);
    // A locked movable block stays; unlocked it goes.
    while (GlobalUnlock(h)) {
    }
    // The loop above has brought the count to zero, which matters because GlobalFree refuses a
    // movable block that is still locked.
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalFlags(h), GMEM_INVALID_HANDLE);
  }
}

TEST_F(MemoryTest, HandlesSizesAndFlags) {
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 10);
  HGLOBAL movable = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 33);
  ASSERT_NE(fixed, 0);
  ASSERT_NE(movable, 0);
  // A fixed block's handle is its selector; a movable block's is one below it.
  EXPECT_EQ(HIWORD(GlobalHandle(fixed)), fixed);
  // GlobalHandle packs the selector in the high word and the handle in the low word. For a fixed
  // block both are the same number.
  EXPECT_EQ(LOWORD(GlobalHandle(fixed)), fixed);
  EXPECT_EQ(HIWORD(GlobalHandle(movable | 1)), movable | 1);
  EXPECT_EQ(LOWORD(GlobalHandle(movable | 1)), movable);
  EXPECT_EQ(SELECTOROF(GlobalLock(movable)), movable | 1);
  // The sizes are compared with GE because the heap may round a request up.
  EXPECT_GE(GlobalSize(fixed), 10u);
  EXPECT_GE(GlobalSize(movable), 33u);
  // The 1 is the lock count left by the GlobalLock three lines up; the rest is the sharing flag
  // given at allocation.
  EXPECT_EQ(GlobalFlags(movable), GMEM_DDESHARE | 1u);
  EXPECT_EQ(GlobalFree(movable), movable);  // still locked
  GlobalUnlock(movable);
  EXPECT_EQ(GlobalFree(movable), 0);
  EXPECT_EQ(GlobalFree(fixed), 0);
  EXPECT_EQ(GlobalFree(fixed), fixed);  // freed twice
}

// Each call has its own error value. GlobalFree and GlobalDosFree hand the bad handle back, so for
// handle 0 their failure looks the same as success.
TEST_F(MemoryTest, BadHandlesGetErrorValues) {
  const HGLOBAL bad[] = {0, 0x1234, 0xFFFF, 7};
  for (HGLOBAL h : bad) {
    SCOPED_TRACE(h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFlags(h), GMEM_INVALID_HANDLE);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalPageLock(h), 0);
    EXPECT_EQ(GlobalDosFree(h), h);
  }
}

TEST_F(MemoryTest, ZeroInitAndBlocksLiveInExtendedPhysicalMemory) {
  HGLOBAL a = GlobalAlloc(GMEM_FIXED, 64);
  auto* p = static_cast<uint8_t*>(GlobalLock(a));
  // Dirties the memory before freeing it. If the heap hands the same bytes out again, the count of
  // 64 zeros below holds only when GPTR really clears them.
  std::memset(p, 0xAB, 64);
  GlobalFree(a);
  HGLOBAL b = GlobalAlloc(GPTR, 64);
  auto* q = static_cast<uint8_t*>(GlobalLock(b));
  EXPECT_GE(LinearOfPtr(q), machine::kExtendedBase);
  EXPECT_EQ(GetSelectorBase(b), LinearOfPtr(q));
  EXPECT_EQ(std::count(q, q + 64, 0), 64);
}

TEST_F(MemoryTest, ReAllocKeepsContentsAndMovesOnlyWhenAllowed) {
  HGLOBAL m = GlobalAlloc(GMEM_MOVEABLE, 16);
  HGLOBAL wall = GlobalAlloc(GMEM_FIXED, 16);  // right after it, so growing must move
  auto* p = static_cast<uint8_t*>(GlobalLock(m));
  // The values run from 1 to 16, so kept bytes cannot be confused with zero-filled ones.
  for (int i = 0; i < 16; ++i) p[i] = static_cast<uint8_t>(i + 1);
  // Locked, it cannot move.
  EXPECT_EQ(GlobalReAlloc(m, 4096, 0), 0);
  GlobalUnlock(m);
  // Flags without GMEM_MOVEABLE are enough here, since the block was allocated movable and is now
  // unlocked. GMEM_ZEROINIT clears just the added part: bytes 0 to 15 keep their values and the
  // 4080 after them are zero.
  HGLOBAL grown = GlobalReAlloc(m, 4096, GMEM_ZEROINIT);
  ASSERT_EQ(grown, m);
  auto* g = static_cast<uint8_t*>(GlobalLock(grown));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(g[i], i + 1);
  EXPECT_EQ(std::count(g + 16, g + 4096, 0), 4096 - 16);
  EXPECT_GE(GlobalSize(grown), 4096u);
  GlobalUnlock(grown);
  // A fixed block moves only when asked to.
  HGLOBAL wall2 = GlobalAlloc(GMEM_FIXED, 16);
  (void)wall2;
  EXPECT_EQ(GlobalReAlloc(wall, 8192, 0), 0);
  EXPECT_NE(GlobalReAlloc(wall, 8192, GMEM_MOVEABLE), 0);
}

// A movable block of size 0 is a handle without memory, marked discarded, and locking it gives
// null. Reallocating to a real size brings memory back under the same handle, and reallocating to
// 0 takes it away again. A fixed block has no such state, so asking for 0 bytes fails.
TEST_F(MemoryTest, DiscardedBlocksKeepTheirHandle) {
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, 0);
  EXPECT_EQ(GlobalFlags(empty) & GMEM_DISCARDED, GMEM_DISCARDED);
  EXPECT_EQ(GlobalLock(empty), nullptr);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);
  ASSERT_EQ(GlobalReAlloc(empty, 100, GMEM_MOVEABLE), empty);
  EXPECT_NE(GlobalLock(empty), nullptr);
  GlobalUnlock(empty);
  EXPECT_EQ(GlobalReAlloc(empty, 0, GMEM_MOVEABLE), empty);
  EXPECT_EQ(GlobalSize(empty), 0u);
}

TEST_F(MemoryTest, DosBlocksAreInConventionalMemoryWithSegmentAndSelector) {
  // The result holds the real-mode segment in the high word and the selector in the low word. Both
  // must lead to the same byte, so the selector's base equals the segment times 16.
  const DWORD r = GlobalDosAlloc(0xFF80);
  ASSERT_NE(r, 0u);
  const WORD sel = LOWORD(r);
  const WORD seg = HIWORD(r);
  const DWORD base = GetSelectorBase(sel);
  EXPECT_EQ(base, static_cast<DWORD>(seg) * 16);
  EXPECT_LT(base + 0xFF80, machine::ConventionalTop());
  EXPECT_EQ(LinearOfPtr(MAKELP(sel, 0)), base);
  EXPECT_EQ(GlobalDosFree(sel), 0);
  EXPECT_EQ(GlobalDosFree(sel), sel);
  // More than conventional memory holds fails.
  EXPECT_EQ(GlobalDosAlloc(machine::ConventionalTop()), 0u);
}

TEST_F(MemoryTest, TestsPlaceDosBlocksWhereTheyNeed) {
  struct Case {
    uint32_t at;
    bool ok;
  };
  const Case cases[] = {
      {0x1F000, true},     // across the 128 KB boundary
      {0x100000, true},    // 1 MB itself
      {0x140000, true},    // above 1 MB
      {0xB0000, false},    // the upper memory area is no memory of ours
      {0x1F008, false},    // not on a paragraph
  };
  // In the first row the block runs from 0x1F000 to 0x23000 and so spans 0x20000. Rows marked
  // false must make the allocation itself fail, which leaves nothing to free.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    PlaceNextDosBlock(c.at);
    const DWORD r = GlobalDosAlloc(0x4000);
    ASSERT_EQ(r != 0, c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(GetSelectorBase(LOWORD(r)), c.at);
    EXPECT_EQ(GlobalDosFree(LOWORD(r)), 0);
  }
  // The hook is for one allocation only.
  const DWORD next = GlobalDosAlloc(16);
  EXPECT_LT(GetSelectorBase(LOWORD(next)), machine::ConventionalTop());
}

TEST_F(MemoryTest, FaultsMakeEachAllocatorFail) {
  // The argument picks the call that fails: with "2" the first allocation works, the second fails
  // and the third works again. With "always" the fault does not wear off.
  harness::ArmFault("alloc.global", "2");
  EXPECT_NE(GlobalAlloc(GMEM_FIXED, 16), 0);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 16), 0);
  EXPECT_NE(GlobalAlloc(GMEM_FIXED, 16), 0);
  harness::ArmFault("alloc.dos", "1");
  EXPECT_EQ(GlobalDosAlloc(16), 0u);
  EXPECT_NE(GlobalDosAlloc(16), 0u);
  harness::ArmFault("alloc.selector", "always");
  EXPECT_EQ(AllocSelector(0), 0);
}

TEST_F(MemoryTest, HugeBlocksHaveTiledSelectorsAhincrApart) {
  // 0x30100 bytes need four selectors: three full 64 KB tiles and a last one of 256 bytes.
  const DWORD size = 3 * 0x10000 + 0x100;
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, size);
  ASSERT_NE(h, 0);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  // Marks one byte in every 32 KB with its step number, 0 to 6, so a selector that leads to the
  // wrong tile reads a different mark.
  for (DWORD i = 0; i < size; i += 0x8000) p[i] = static_cast<uint8_t>(i >> 15);
  const DWORD base = GetSelectorBase(h);
  for (WORD tile = 0; tile < 4; ++tile) {
    SCOPED_TRACE(tile);
    const WORD sel = static_cast<WORD>(h + tile * __AHINCR);
    EXPECT_EQ(GetSelectorBase(sel), base + tile * 0x10000u);
    // A tile's limit reaches to the end of the whole block, not to the end of its 64 KB: tile 0
    // has 0x300FF and tile 3 has 0xFF.
    EXPECT_EQ(GetSelectorLimit(sel), size - tile * 0x10000u - 1);
    // Stepping a huge pointer: the byte at tile:0x8000 is the one 0x8000 past the tile start.
    const auto* q = static_cast<uint8_t*>(MAKELP(sel, 0x8000));
    // The last tile is 256 bytes long, so offset 0x8000 lies outside it. For tile 1 the mark is
    // 0x18000 >> 15, which is 3.
    if (tile < 3) {
      EXPECT_EQ(*q, static_cast<uint8_t>((tile * 0x10000u + 0x8000) >> 15));
    }
    // A pointer into the block names its tile and the offset within it.
    EXPECT_EQ(SELECTOROF(p + tile * 0x10000 + 5), sel);
    EXPECT_EQ(OFFSETOF(p + tile * 0x10000 + 5), 5);
  }
  // The selector of an inner tile still finds the block's handle, and once the block is freed the
  // tile selectors are gone with it.
  EXPECT_EQ(HIWORD(GlobalHandle(static_cast<UINT>(h + 2 * __AHINCR))), h);
  EXPECT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(GetSelectorBase(static_cast<UINT>(h + __AHINCR)), 0u);
}

TEST_F(MemoryTest, SelectorsOverPhysicalMemory) {
  // A new selector starts as a copy of the one passed in. This one begins at base 0 like the data
  // segment, and the copy made from it further down starts at 0xD0000.
  const UINT sel = AllocSelector(DataSelector());
  ASSERT_NE(sel, 0);
  EXPECT_EQ(GetSelectorBase(sel), 0u);
  EXPECT_EQ(SetSelectorBase(sel, 0xD0000), sel);
  // The two setters report differently: SetSelectorBase returns the selector on success and 0 on
  // failure, while SetSelectorLimit returns 0 on success.
  EXPECT_EQ(SetSelectorLimit(sel, 0x7FFF), 0);
  EXPECT_EQ(GetSelectorBase(sel), 0xD0000u);
  EXPECT_EQ(GetSelectorLimit(sel), 0x7FFFu);
  EXPECT_EQ(MAKELP(static_cast<WORD>(sel), 0x10), machine::PhysPtr(0xD0010));
  const UINT copy = AllocSelector(sel);
  EXPECT_EQ(GetSelectorBase(copy), 0xD0000u);
  EXPECT_EQ(FreeSelector(copy), 0);
  EXPECT_EQ(FreeSelector(copy), copy);
  EXPECT_EQ(SetSelectorBase(copy, 0), 0);
  EXPECT_EQ(MAKELP(static_cast<WORD>(copy), 0), nullptr);
  // A block's own selectors go with the block, not with FreeSelector.
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 16);
  EXPECT_EQ(FreeSelector(h), h);
  EXPECT_EQ(SetSelectorBase(h, 0), 0);
  // Static data belongs to the data segment.
  static int host_data = 0;
  EXPECT_EQ(SELECTOROF(&host_data), DataSelector());
}

// Lock and unlock both return the count that results. One unlock too many leaves it at 0 rather
// than going below.
TEST_F(MemoryTest, PageLocksCount) {
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, 4096);
  EXPECT_EQ(GlobalPageLock(h), 1);
  EXPECT_EQ(GlobalPageLock(h), 2);
  EXPECT_EQ(GlobalPageUnlock(h), 1);
  EXPECT_EQ(GlobalPageUnlock(h), 0);
  EXPECT_EQ(GlobalPageUnlock(h), 0);
}

}  // namespace
}  // namespace vyr::kernel::testing
