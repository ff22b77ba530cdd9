// A session built in the running MultiMedia build: two areas of a file marked from the
// keyboard, made regions by name, added to the play sequence with "Add =>>" and played from the
// first entry, byte for byte into a captured WAV file.
#include "session_run.h"

#include <algorithm>

namespace vyr::e2e {
namespace {

using namespace session;

TEST(Session, TwoRegionsAddedToTheSequencePlayBackToBack) {
  ProgramRun run("session_play");
  ChooseWaveOut(run);
  if (HasFatalFailure()) return;

  const auto file = CountingSoundFile(20000);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  const std::string capture = run.Folder() + "/played.wav";
  run.SetMachineExtra("[audio]\nout = file:" + capture + "\n");
  const std::string script = VerseAndChorusScript() +
                             "key home\n"
                             "key space\n"
                             "wait 3000\n"
                             "menu \"File\" \"Exit\"\n";
  RunResult r = run.Run("mmwave/VYRMM", script);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  EXPECT_TRUE(boxes.empty()) << boxes[0];

  const auto wav = ReadBytes(capture);
  const std::vector<uint8_t> expected = TwoRegionAudio(file);
  ASSERT_GE(wav.size(), 44u + expected.size()) << "the sequence was not played";
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav.begin() + 44)) << "played audio differs";
  EXPECT_TRUE(std::all_of(wav.begin() + 44 + static_cast<long>(expected.size()), wav.end(),
                          [](uint8_t b) { return b == 0; }))
      << "the play went on past the sequence";
}

}  // namespace
}  // namespace vyr::e2e
