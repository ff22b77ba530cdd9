// The MultiMedia build plays a sound file opened from the menu to its end when Play is pressed
// in the Full View, byte for byte into a captured WAV file.
#include "session_run.h"

#include <algorithm>

namespace vyr::e2e {
namespace {

using namespace session;

TEST(Playback, PlayInTheFullViewPlaysTheOpenedFileToItsEnd) {
  ProgramRun run("pb_fullview");
  ChooseWaveOut(run);
  if (HasFatalFailure()) return;

  const auto file = CountingSoundFile(60013);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  const std::string capture = run.Folder() + "/played.wav";
  run.SetMachineExtra("[audio]\nout = file:" + capture + "\n");
  RunResult r = run.Run("mmwave/VYRMM",
                        "menu \"File\" \"Open SoundFile\"\n"
                        "type \"take\"\n"
                        "key enter\n"
                        "button \"Play\"\n"
                        "wait 5000\n"
                        "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(EventsStartingWith(r, "messagebox").empty()) << EventsStartingWith(r, "messagebox")[0];

  const auto wav = ReadBytes(capture);
  ASSERT_GE(wav.size(), 44u + file.size() - 8) << "the file was not played to its end";
  EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), wav.begin() + 44)) << "played audio differs";
  EXPECT_TRUE(std::all_of(wav.begin() + 44 + static_cast<long>(file.size() - 8), wav.end(),
                          [](uint8_t b) { return b == 0; }))
      << "the play went on past the end of the file";
}

}  // namespace
}  // namespace vyr::e2e
