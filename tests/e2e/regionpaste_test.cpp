// In the running MultiMedia build a user cuts a file into regions and pastes one back at the
// edit cursor three ways: reversed (Ctrl+R), as it is (the Regions menu), and through the
// Vari-Pitch window at no change of pitch.
#include "run_program.h"
#include "session_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

// The file after `frames` were written from frame `at` on.
void PasteFrames(std::vector<uint8_t>& file, uint32_t at, const std::vector<uint8_t>& frames) {
  std::copy(frames.begin(), frames.end(), file.begin() + 8 + 4 * at);
}

TEST(RegionPaste, ReversePlainAndVariPitchInTheRunningProgram) {
  ProgramRun run("regionpaste");
  session::ChooseWaveOut(run);
  auto file = session::CountingSoundFile(1000);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  // After the session script the edit cursor is at frame 420 and Chorus is selected.
  RunResult r = run.Run("mmwave/VYRMM", VerseAndChorusScript() +
                                            "menu \"Window\" \"SoundFile Window\"\n" + Keys("right", 20) +
                                            "key ctrl+r\nbutton \"OK\" in \"WARNING!\"\n"
                                            "menu \"Window\" \"SoundFile Window\"\n" + Keys("right", 20) +
                                            "menu \"Regions\" \"Paste Region\"\nbutton \"OK\" in \"WARNING!\"\n"
                                            "menu \"Window\" \"SoundFile Window\"\n" + Keys("right", 20) +
                                            "menu \"Regions\" \"Paste And Vari-Pitch Region\"\n"
                                            "button \"Paste To Snd File\"\nbutton \"OK\" in \"WARNING!\"\n"
                                            "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::vector<uint8_t> chorus(file.begin() + 8 + 4 * 300, file.begin() + 8 + 4 * 420);
  std::vector<uint8_t> reversed(chorus.size());
  for (size_t i = 0; i < chorus.size() / 4; ++i) std::copy_n(&chorus[chorus.size() - 4 * (i + 1)], 4, &reversed[4 * i]);
  PasteFrames(file, 440, reversed);
  PasteFrames(file, 460, chorus);
  PasteFrames(file, 480, chorus);
  const auto after = ReadBytes(run.DriveC("TAKE.SND"));
  EXPECT_TRUE(after == file) << after.size();
  EXPECT_TRUE(EventsStartingWith(r, "messagebox").empty());
}

}  // namespace
}  // namespace vyr::e2e
