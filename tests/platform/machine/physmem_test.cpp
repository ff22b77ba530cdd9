/*
 * Checks the simulated physical memory: the movable tops of conventional and extended memory,
 * bounds of spans, and windows that devices place in upper memory. Layout, contents and windows
 * are shared state that the fixture resets around each test.
 */
#include "machine/config.h"
#include "machine/physmem.h"
#include "machinetest.h"

namespace vyr::machine {
namespace {

using testing::MachineTest;

using PhysMemTest = MachineTest;

TEST_F(PhysMemTest, LayoutMovesTheTopsAndTheMapFollows) {
  const MemoryLayout layout{0x60000, 0x300000};
  ASSERT_TRUE(SetMemoryLayout(layout));
  EXPECT_EQ(ConventionalTop(), 0x60000u);
  EXPECT_EQ(PhysSize(), 0x300000u);
  const std::vector<MemoryRegion> map = MemoryMap();
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map[0].kind, MemoryKind::Conventional);
  EXPECT_EQ(map[1].kind, MemoryKind::Unused);
  EXPECT_EQ(map[1].base, 0x60000u);
  // The gap runs from the lowered top to 0xA0000: 0xA0000 - 0x60000 = 0x40000.
  EXPECT_EQ(map[1].size, 0x40000u);
  EXPECT_EQ(map[2].kind, MemoryKind::Upper);
  EXPECT_EQ(map[3].kind, MemoryKind::Extended);
  EXPECT_EQ(map[3].base + map[3].size, 0x300000u);

  EXPECT_FALSE(SetMemoryLayout({0xA0001, 0x300000})) << "conventional memory ends at 0xA0000";
  // 0x180000 is 1.5 MB, which leaves just half a megabyte above the first.
  EXPECT_FALSE(SetMemoryLayout({0x60000, 0x180000})) << "at least 1 MB of extended memory";
  EXPECT_EQ(PhysSize(), 0x300000u) << "a refused layout changes nothing";

  *PhysPtr(0x1234) = 7;
  ResetPhysMem();
  EXPECT_EQ(PhysSize(), 0x300000u) << "the memory's own reset keeps the chosen layout";
  EXPECT_EQ(*PhysPtr(0x1234), 0);
  ResetMachine();
  EXPECT_EQ(ConventionalTop(), Config().conventional_kb * 1024u) << "the machine's reset goes back to the machine file";
}

TEST_F(PhysMemTest, SpansStopAtTheEndAndWindowsAreTheDevicesStorage) {
  EXPECT_EQ(PhysSpan(PhysSize() - 4, 4).size(), 4u);
  EXPECT_TRUE(PhysSpan(PhysSize() - 4, 5).empty());
  // Start plus length wraps past 32 bits to 1, so a plain comparison of the sum with the size
  // would accept it.
  EXPECT_TRUE(PhysSpan(0xFFFFFFFF, 2).empty());

  // The variable's address serves as the owner's identity; its value is not used.
  int card = 0;
  ASSERT_TRUE(MapUpperWindow(0xD0000, 0x8000, &card));
  EXPECT_FALSE(MapUpperWindow(0xD4000, 0x1000, &card)) << "windows do not overlap";
  // 0xFC000 + 0x8000 = 0x104000, past 0x100000.
  EXPECT_FALSE(MapUpperWindow(0xFC000, 0x8000, &card)) << "windows end at 1 MB";
  std::span<uint8_t> window = UpperWindow(&card);
  ASSERT_EQ(window.size(), 0x8000u);
  window[0x10] = 0xA5;
  EXPECT_EQ(*PhysPtr(0xD0010), 0xA5) << "what the device stores the programs read";
  // The last byte of the window, 0xD0000 + 0x7FFF.
  EXPECT_EQ(UpperWindowOwner(0xD7FFF), &card);
  UnmapUpperWindow(&card);
  EXPECT_TRUE(UpperWindow(&card).empty());
}

}  // namespace
}  // namespace vyr::machine
