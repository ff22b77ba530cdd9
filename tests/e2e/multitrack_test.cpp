// Four-track play in the running MultiMedia build: a track built from marked regions with
// "Add =>>", played from the multitrack cursor by the Remote Transport View's Play, is heard
// byte for byte in the captured output and ends by itself.
#include "record_fixture.h"
#include "run_program.h"
#include "session_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

// Verse and Chorus of TAKE.SND, back to back on track 1.
std::vector<uint8_t> TrackAudio(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> expected(file.begin() + 8 + 4 * 40, file.begin() + 8 + 4 * 240);
  expected.insert(expected.end(), file.begin() + 8 + 4 * 300, file.begin() + 8 + 4 * 420);
  return expected;
}

TEST(MultiTrackPlay, RemotePlayMixesTheTrackFromTheCursorAndEnds) {
  RecordRun run("multitrack_play");
  const auto file = CountingSoundFile(20000);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  const std::string script = VerseAndChorusScript() +
                             "menu \"Window\" \"Remote Transport Window\"\n"
                             "clickin \"VYR Remote Transport View\" 160 80\n"
                             "wait 3000\n"
                             "menu \"File\" \"Exit\"\n";
  RunResult r = run.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  EXPECT_TRUE(boxes.empty()) << boxes[0];

  const auto wav = ReadBytes(run.Capture());
  const auto expected = TrackAudio(file);
  ASSERT_GE(wav.size(), 44u + expected.size()) << "the tracks were not played";
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav.begin() + 44)) << "played audio differs";
  EXPECT_TRUE(std::all_of(wav.begin() + 44 + static_cast<long>(expected.size()), wav.end(),
                          [](uint8_t b) { return b == 0; }))
      << "the play went on past the tracks";
}

}  // namespace
}  // namespace vyr::e2e
