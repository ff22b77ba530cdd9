#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vyr::e2e {
namespace {

bool Has(const RunResult& r, const std::string& line) {
  return std::find(r.events.begin(), r.events.end(), line) != r.events.end();
}

// Directory Path Setup stores what is typed in upper case, and Save Preferences writes it into
// VYR.PRF at its field; the About box opens from the menu and closes on a key.
TEST(Popups, PathSetupAndAboutFromTheMenus) {
  ProgramRun run("popups");
  const std::string script =
      "button \"OK\"\n"  // a first start has no wave device chosen
      "menu \"Options\" \"Directory Path Setup\"\n"
      "clickin \"Directory Path Setup\" 200 24\n"
      "type \"c:\\\\mixer\\\\mix.exe\"\n"
      "button \"OK\"\n"
      "menu \"Info\" \"About\"\n"
      "wait 100\n"
      "key x\n"
      "answer \"OK\"\n"
      "menu \"File\" \"Save Preferences\"\n"
      "menu \"File\" \"Exit\"\n";
  RunResult r = run.Run("mmwave/VYRMM", script);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(Has(r, "create \"VYRSETUP\" \"Directory Path Setup\""));
  EXPECT_TRUE(Has(r, "destroy \"VYRSETUP\" \"Directory Path Setup\""));
  EXPECT_TRUE(Has(r, "create \"VYRMESSAGE\" \"About\""));
  EXPECT_TRUE(Has(r, "destroy \"VYRMESSAGE\" \"About\""));
  EXPECT_TRUE(Has(r, "messagebox \"INFORMATION\" \"Preferences Have Been Saved\" -> OK"));
  std::string prefs = ReadFile(run.DriveC("VYR.PRF"));
  ASSERT_EQ(prefs.size(), 760u);
  EXPECT_EQ(std::string(prefs.c_str() + 630), "C:\\MIXER\\MIX.EXE");
}

}  // namespace
}  // namespace vyr::e2e
