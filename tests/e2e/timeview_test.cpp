#include "run_program.h"

#include <gtest/gtest.h>

namespace vyr::e2e {
namespace {

// The Time View's lower button switches every field between clock time and sample counts and
// back; the screen shows it, and the second press gives back exactly the first picture. The
// first picture is taken after two presses, so that all three follow the same activation and
// focus changes.
TEST(TimeView, ModeButtonSwitchesTheScreenToSamplesAndBack) {
  ProgramRun run("timeview_mode");
  const std::string before = run.Folder() + "/before.png", samples = run.Folder() + "/samples.png",
                    back = run.Folder() + "/back.png";
  RunResult r = run.Run("mmwave/VYRMM", "button \"OK\"\n"  // a first start has no wave device chosen
                                        "clickin \"Time View\" 21 107\n"
                                        "clickin \"Time View\" 21 107\n"
                                        "screenshot \"" + before + "\"\n" +
                                            "clickin \"Time View\" 21 107\n"
                                            "screenshot \"" + samples + "\"\n" +
                                            "clickin \"Time View\" 21 107\n"
                                            "screenshot \"" + back + "\"\n" +
                                            "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string first = ReadFile(before), second = ReadFile(samples), third = ReadFile(back);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first != second) << "the sample counts show";
  EXPECT_TRUE(first == third) << "the clock times are back";
}

}  // namespace
}  // namespace vyr::e2e
