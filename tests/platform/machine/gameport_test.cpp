/*
 * Checks the joystick switches as the BIOS call reports them, including contact bounce and calls
 * that are refused. Switch states persist between reads, so each step builds on the one before,
 * and bounce follows the simulated clock.
 */
#include "machine/clock.h"
#include "machine/gameport.h"
#include "machine/isaapi.h"
#include "machinetest.h"

namespace vyr::machine {
namespace {

using testing::MachineTest;

BYTE ReadSwitches() {
  // A preset value shows whether the call wrote AL at all.
  BYTE al = 0x55;
  EXPECT_EQ(BiosGamePort(0, &al), 0);
  return al;
}

using GamePortTest = MachineTest;

TEST_F(GamePortTest, SwitchesReadActiveLowInTheHighNibble) {
  EXPECT_EQ(ReadSwitches(), 0xF0) << "no joystick on the test machine: all released";
  struct Case {
    int n;
    bool down;
    BYTE al;
  };
  // Switch n clears bit n + 3 while down: 1 gives 0xE0, 3 then 0xA0, and releasing 1 brings back
  // 0xB0.
  const Case steps[] = {{1, true, 0xE0}, {3, true, 0xA0}, {1, false, 0xB0}, {4, true, 0x30}, {2, true, 0x10}};
  for (const Case& c : steps) {
    EXPECT_TRUE(SetGamePortSwitch(c.n, c.down));
    EXPECT_EQ(ReadSwitches(), c.al) << "switch " << c.n;
  }
  EXPECT_FALSE(SetGamePortSwitch(0, true));
  EXPECT_FALSE(SetGamePortSwitch(5, true));
}

TEST_F(GamePortTest, BouncingChangeFlickersOverItsTimeThenSettles) {
  BounceNextSwitchChange(2, 4 * kMilli);
  SetGamePortSwitch(1, true);
  std::vector<BYTE> seen;
  seen.push_back(ReadSwitches());
  for (int i = 0; i < 5; ++i) {
    Idle(kMilli);
    seen.push_back(ReadSwitches());
  }
  // Two bounces over 4 ms flip the switch every 1 ms, so readings at 0 to 5 ms alternate until it
  // settles pressed.
  EXPECT_EQ(seen, (std::vector<BYTE>{0xE0, 0xF0, 0xE0, 0xF0, 0xE0, 0xE0}));
  SetGamePortSwitch(1, false);
  EXPECT_EQ(ReadSwitches(), 0xF0);
  Idle(kMilli);
  EXPECT_EQ(ReadSwitches(), 0xF0) << "only the next change bounces";
}

TEST_F(GamePortTest, UnsupportedCallSetsTheCarryAndLeavesAl) {
  BYTE al = 0x55;
  EXPECT_EQ(BiosGamePort(1, &al), 1) << "only DX = 0 is served";
  EXPECT_EQ(al, 0x55);
  SetGamePortSupported(false);
  EXPECT_EQ(BiosGamePort(0, &al), 1);
  EXPECT_EQ(al, 0x55);
  EXPECT_EQ(BiosGamePort(0, nullptr), 1);
}

}  // namespace
}  // namespace vyr::machine
