// A session saved as an edit list in one run of the MultiMedia build and opened in the next plays
// the same sequence; a damaged edit list is refused with its message and changes nothing.
#include "session_run.h"

#include <algorithm>

namespace vyr::e2e {
namespace {

using namespace session;

TEST(EditListFile, ASavedSessionOpensInTheNextRunAndPlaysTheSameSequence) {
  ProgramRun run("edl_reopen");
  ChooseWaveOut(run);
  if (HasFatalFailure()) return;
  const auto file = CountingSoundFile(20000);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  RunResult build = run.Run("mmwave/VYRMM", VerseAndChorusScript() +
                                                "menu \"File\" \"Save EditListFile\"\ntype \"song\"\nkey enter\n"
                                                "answer \"No\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(build.exit_code, 0) << build.stderr_text;
  // The name is kept as typed; drive C: finds it in any case.
  ASSERT_FALSE(ReadBytes(run.DriveC("song.EDL")).empty()) << "no edit list saved";

  const std::string capture = run.Folder() + "/played.wav";
  run.SetMachineExtra("[audio]\nout = file:" + capture + "\n");
  WriteBytes(run.DriveC("BAD.EDL"), {1, 0, 130, 0, 'x'});
  RunResult play = run.Run("mmwave/VYRMM",
                           "menu \"File\" \"Open EditListFile\"\ntype \"bad\"\nanswer \"OK\"\nkey enter\n"
                           "menu \"File\" \"Open EditListFile\"\ntype \"song\"\nkey enter\n"
                           "clickin \"EditList View [C:\\\\song.EDL]\" 500 30\n"
                           "key space\nwait 3000\nanswer \"No\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(play.exit_code, 0) << play.stderr_text;
  const auto boxes = EventsStartingWith(play, "messagebox");
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Not Proper EditList Format!"), std::string::npos) << boxes[0];

  const auto wav = ReadBytes(capture);
  const auto expected = TwoRegionAudio(file);
  ASSERT_GE(wav.size(), 44u + expected.size()) << "the sequence was not played";
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav.begin() + 44)) << "played audio differs";
}

}  // namespace
}  // namespace vyr::e2e
