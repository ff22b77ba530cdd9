// Every build's card start-up on a fresh machine: no board address (card builds) or no wave
// device chosen (MultiMedia build) is said once, and the editor still runs and exits normally.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vyr::e2e {
namespace {

TEST(TransportStartup, UnconfiguredCardIsReportedOnceAndTheEditorRuns) {
  struct Case {
    const char* build;
    const char* text;
  };
  const Case cases[] = {
      {"multisound/VYRMS", "Invalid Turtle Beach Board Address!\\nCheck Setup Options"},
      {"proaudio/VYRMV", "Invalid Pro Audio Board Address!\\nCheck Setup Options"},
      {"carddplus/VYRCP", "Invalid CardD Board Address!\\nCheck Setup Options"},
      {"cardd/VYRCD", "Invalid CardD Board Address!\\nCheck Setup Options"},
      {"sb16/VYRSB", "Invalid SoundBlaster Address!\\nCheck Setup Options"},
      {"mmwave/VYRMM", "No Hardware Device Selected!\\nCheck Setup Options\\nAnd Then Save Preferences."},
  };
  for (const Case& c : cases) {
    ProgramRun run(std::string("card_") + (std::strrchr(c.build, '/') + 1));
    RunResult r = run.Run(c.build, "button \"OK\"\nmenu \"File\" \"Exit\"\n");
    EXPECT_EQ(r.exit_code, 0) << c.build << "\n" << r.stderr_text;
    const auto boxes = EventsStartingWith(r, "messagebox");
    ASSERT_EQ(boxes.size(), 1u) << c.build;
    EXPECT_EQ(boxes[0], std::string("messagebox \"WARNING!\" \"") + c.text + "\" -> OK") << c.build;
    EXPECT_FALSE(EventsStartingWith(r, "destroy \"VYRMAIN\"").empty()) << c.build;
  }
}

}  // namespace
}  // namespace vyr::e2e
