#include "run_program.h"

#include <gtest/gtest.h>

namespace vyr::e2e {
namespace {

// The Remote Transport View from the Window menu: its return latch goes down and up again on the
// screen. The first picture is taken after two presses, so that it shows the latch as drawn
// released rather than the face as first painted.
TEST(RemoteView, LatchShowsPressedAndReleased) {
  ProgramRun run("remote_latch");
  const std::string up = run.Folder() + "/up.png", down = run.Folder() + "/down.png",
                    again = run.Folder() + "/again.png";
  RunResult r = run.Run("mmwave/VYRMM", "button \"OK\"\n"  // a first start has no wave device chosen
                                        "menu \"Window\" \"Remote Transport Window\"\n"
                                        "clickin \"VYR Remote Transport View\" 270 80\n"
                                        "clickin \"VYR Remote Transport View\" 270 80\n"
                                        "screenshot \"" + up + "\"\n" +
                                            "clickin \"VYR Remote Transport View\" 270 80\n"
                                            "screenshot \"" + down + "\"\n" +
                                            "clickin \"VYR Remote Transport View\" 270 80\n"
                                            "screenshot \"" + again + "\"\n" +
                                            "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string first = ReadFile(up), second = ReadFile(down), third = ReadFile(again);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first != second) << "the latch shows pressed";
  EXPECT_TRUE(first == third) << "the latch shows released";
}

// The foot switch with the remote shown presses its Play button; a multitrack start that is
// refused lets the button rise again with the switch.
TEST(RemoteView, FootSwitchPressesAndReleasesPlay) {
  ProgramRun run("remote_footswitch");
  const std::string up = run.Folder() + "/up.png", down = run.Folder() + "/down.png",
                    again = run.Folder() + "/again.png";
  RunResult r = run.Run("mmwave/VYRMM", "button \"OK\"\n"
                                        "menu \"Options\" \"Activate GamePort Switch Trigger\"\n"
                                        "menu \"Window\" \"Remote Transport Window\"\n"
                                        "switch 1 down\nwait 100\nswitch 1 up\nwait 100\n"
                                        "screenshot \"" + up + "\"\n" +
                                            "switch 1 down\nwait 100\n"
                                            "screenshot \"" + down + "\"\n" +
                                            "switch 1 up\nwait 100\n"
                                            "screenshot \"" + again + "\"\n" +
                                            "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string first = ReadFile(up), second = ReadFile(down), third = ReadFile(again);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first != second) << "Play shows pressed while the switch is down";
  EXPECT_TRUE(first == third) << "Play rose with the switch";
}

}  // namespace
}  // namespace vyr::e2e
