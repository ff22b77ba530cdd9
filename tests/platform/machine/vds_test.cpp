/*
 * Checks the services that lock a memory region for DMA: which regions are refused, what the
 * descriptor holds afterwards, and how locks are counted and undone. The fixture switches the
 * configuration to enhanced mode with paging and supplies a resolver that knows one selector, so
 * linear addresses are predictable. One test goes through the kernel's selector table instead,
 * another switches to standard mode.
 */
#include "machine/config.h"
#include "machine/isaapi.h"
#include "machine/vds.h"
#include "kernel/winkernel.h"
#include "machinetest.h"

namespace vyr::machine {
namespace {

using testing::MachineTest;

constexpr WORD kLibraryFlags = 0x2C;  // no buffer, no remap, not across 128 KB
constexpr WORD kSelector = 0x1237;
// This lies 0x1000 below 0x20000, a boundary of both 64 KB and 128 KB, so small sizes reach or
// cross it.
constexpr uint32_t kSelectorBase = 0x1F000;

class VdsTest : public MachineTest {
 protected:
  void SetUp() override {
    saved_ = Config();
    MachineConfig enhanced = saved_;
    enhanced.mode = WinMode::Enhanced;
    enhanced.paging = true;
    // Set before the base class runs, because its machine reset takes settings from the
    // configuration.
    SetConfig(enhanced);
    MachineTest::SetUp();
    SetSelectorBaseResolver([](uint16_t selector) -> std::optional<uint32_t> {
      if (selector == kSelector) return kSelectorBase;
      return std::nullopt;
    });
  }
  void TearDown() override {
    SetSelectorBaseResolver(nullptr);
    // Restored before the base class resets the machine, so that later tests start from the
    // original configuration.
    SetConfig(saved_);
    MachineTest::TearDown();
  }
  MachineConfig saved_;
};

TEST_F(VdsTest, LockRefusesWhatDmaCannotReachInOnePiece) {
  struct Case {
    const char* what;
    WORD selector;
    DWORD offset;
    DWORD size;
    WORD flags;
    bool scattered;
    WORD error;
    // On a boundary or contiguity error the size becomes the part that would have fitted; on the
    // other errors it stays as asked.
    DWORD size_after;  // what the region size reads afterwards
  };
  // "Crosses 0x20000" starts at 0x1F000 + 0x800 = 0x1F800, so 0x800 bytes fit. The same region
  // passes with 0x0C, which lacks the 128 KB bit 0x20. With scattered pages the size stops at
  // 0x400, where the break begins.
  const Case cases[] = {
      {"inside one 128 KB block", kSelector, 0x0000, 0x0800, kLibraryFlags, false, 0, 0x0800},
      {"ends exactly at 0x20000", kSelector, 0x0000, 0x1000, kLibraryFlags, false, 0, 0x1000},
      {"crosses 0x20000", kSelector, 0x0800, 0x1000, kLibraryFlags, false, VDS_ERR_CROSSES_BOUNDARY, 0x0800},
      {"crosses 0x20000, allowed", kSelector, 0x0800, 0x1000, 0x0C, false, 0, 0x1000},
      {"crosses 64 KB when forbidden", kSelector, 0x0000, 0x2000, 0x10, false, VDS_ERR_CROSSES_BOUNDARY, 0x1000},
      {"pages not contiguous", kSelector, 0x0000, 0x1000, kLibraryFlags, true, VDS_ERR_NOT_CONTIGUOUS, 0x0400},
      {"unknown selector", 0x4444, 0, 0x1000, kLibraryFlags, false, VDS_ERR_INVALID_REGION, 0x1000},
      {"past the end of memory", kSelector, 0xFFFFFF00, 0x1000, kLibraryFlags, false, VDS_ERR_INVALID_REGION, 0x1000},
      {"reserved flag", kSelector, 0, 0x1000, 0x01, false, VDS_ERR_RESERVED_FLAGS, 0x1000},
  };
  for (const Case& c : cases) {
    // Locks from the previous row would otherwise spoil the count.
    ResetVds();
    if (c.scattered) MarkNonContiguous(kSelectorBase + 0x400, 0x200);
    DDS dds;
    dds.RegionSize = c.size;
    dds.Offset = c.offset;
    dds.Selector = c.selector;
    // Junk values, so that a successful lock has to write both fields itself.
    dds.BufferId = 0x5555;
    dds.PhysicalAddress = 0x55555555;
    EXPECT_EQ(VdsLockDmaRegion(&dds, c.flags), c.error) << c.what;
    EXPECT_EQ(dds.RegionSize, c.size_after) << c.what;
    if (c.error == 0) {
      EXPECT_EQ(dds.PhysicalAddress, kSelectorBase + c.offset) << c.what;
      EXPECT_EQ(dds.BufferId, 0) << c.what;
      EXPECT_EQ(LockedDmaRegionCount(), 1u) << c.what;
    } else {
      EXPECT_EQ(LockedDmaRegionCount(), 0u) << c.what;
    }
  }
}

TEST_F(VdsTest, UnlockUndoesALockOnce) {
  DDS dds;
  dds.RegionSize = 0x800;
  dds.Selector = kSelector;
  ASSERT_EQ(VdsLockDmaRegion(&dds, kLibraryFlags), 0);
  EXPECT_EQ(VdsUnlockDmaRegion(&dds, 0), 0);
  EXPECT_EQ(LockedDmaRegionCount(), 0u);
  // The descriptor still looks the same, but its lock is gone, so a second unlock is an error and
  // not a silent success.
  EXPECT_EQ(VdsUnlockDmaRegion(&dds, 0), VDS_ERR_NOT_LOCKED);
  EXPECT_EQ(VdsLockDmaRegion(nullptr, kLibraryFlags), VDS_ERR_INVALID_REGION);
}

TEST_F(VdsTest, SelectorsComeFromTheKernelsTable) {
  // Without the fixture's resolver the selector is looked up in the kernel's own table.
  SetSelectorBaseResolver(nullptr);
  const UINT sel = AllocSelector(0);
  ASSERT_NE(sel, 0);
  ASSERT_EQ(SetSelectorBase(sel, 0x3F800), sel);
  ASSERT_EQ(SetSelectorLimit(sel, 0xFFFF), 0);
  DDS dds;
  dds.RegionSize = 0x1000;
  dds.Offset = 0x100;
  dds.Selector = sel;
  EXPECT_EQ(VdsLockDmaRegion(&dds, kLibraryFlags), VDS_ERR_CROSSES_BOUNDARY) << "0x3F900 + 0x1000 crosses 0x40000";
  // The refused lock wrote the fitting length, 0x40000 - 0x3F900 = 0x700, into this field, so it
  // is set anew. 0x600 bytes end at 0x3FF00, short of the boundary.
  dds.RegionSize = 0x600;
  EXPECT_EQ(VdsLockDmaRegion(&dds, kLibraryFlags), 0);
  EXPECT_EQ(dds.PhysicalAddress, 0x3F900u);
  EXPECT_EQ(VdsUnlockDmaRegion(&dds, 0), 0);
  FreeSelector(sel);
  EXPECT_EQ(VdsLockDmaRegion(&dds, kLibraryFlags), VDS_ERR_INVALID_REGION) << "a freed selector names nothing";
}

TEST_F(VdsTest, StandardModeHasNoServices) {
  MachineConfig standard = Config();
  standard.mode = WinMode::Standard;
  // The mode changes without a machine reset: the services go by the configuration at the time of
  // the call.
  SetConfig(standard);
  DDS dds;
  dds.RegionSize = 0x800;
  dds.Selector = kSelector;
  EXPECT_EQ(VdsLockDmaRegion(&dds, kLibraryFlags), VDS_ERR_NOT_SUPPORTED);
  EXPECT_EQ(VdsUnlockDmaRegion(&dds, 0), VDS_ERR_NOT_SUPPORTED);
}

}  // namespace
}  // namespace vyr::machine
