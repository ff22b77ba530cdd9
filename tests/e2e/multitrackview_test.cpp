// The MultiTrack and Mixer Views in the running MultiMedia build: four tracks arranged with the
// mouse (a Shift-drag, select buttons, the cursor, a mute) play as arranged; level steps made
// with a fader's arrow while the tracks play are heard in that play, stand in the saved edit
// list where they were made, and a second play from the start changes level exactly there.
#include "record_fixture.h"
#include "run_program.h"
#include "session_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

// Long enough that the region outlasts the preload: steps made early in the play are heard in it.
constexpr uint32_t kFileFrames = 60 * kRecordRate;
// Whole frames from a quiet sample to the next: the saw passes near zero every 64 frames.
constexpr uint32_t kSwitchWindow = 70;

int16_t Saw(uint32_t frame) { return static_cast<int16_t>((static_cast<int>(frame % 64) - 32) * 100); }

std::vector<uint8_t> SawSoundFile() {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  SetLe16(f, 4, static_cast<uint16_t>(kRecordRate));
  f.resize(8 + size_t{kFileFrames} * 4);
  for (uint32_t i = 0; i < kFileFrames; ++i) {
    SetLe16(f, 8 + size_t{i} * 4, static_cast<uint16_t>(Saw(i)));
    SetLe16(f, 10 + size_t{i} * 4, static_cast<uint16_t>(Saw(i)));
  }
  return f;
}

std::string Repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

struct Step {
  uint16_t level;
  uint32_t time;
};

// Track 1's mixer table and region 0's range, read from a saved edit list.
bool ReadSession(const std::vector<uint8_t>& edl, std::vector<Step>& steps, uint32_t& begin, uint32_t& end) {
  if (edl.size() < 8) return false;
  const size_t regions = 4 + size_t{Le16(edl, 0)} * Le16(edl, 2);
  if (regions + 4 + 40 > edl.size()) return false;
  begin = Le32(edl, regions + 4 + 24);
  end = Le32(edl, regions + 4 + 28);
  const char tag[] = "MIXER 1-4  ";
  auto at = std::search(edl.begin(), edl.end(), tag, tag + sizeof tag);
  if (at == edl.end()) return false;
  size_t pos = static_cast<size_t>(at - edl.begin()) + sizeof tag;
  const uint16_t count = Le16(edl, pos);
  pos += 4;
  for (uint16_t i = 0; i + 1 < count && pos + 6 <= edl.size(); ++i, pos += 6)
    steps.push_back({Le16(edl, pos), Le32(edl, pos + 2)});
  return true;
}

int16_t Left(const std::vector<uint8_t>& wav, size_t frame) { return static_cast<int16_t>(Le16(wav, 44 + frame * 4)); }

// The first frame at or after `from` that is not silent, followed by at least some sound.
size_t NextSound(const std::vector<uint8_t>& wav, size_t from, size_t frames) {
  for (size_t f = from; f < frames; ++f)
    if (Left(wav, f) != 0) return f;
  return frames;
}

// TAKE.SND opened and, at the SoundFile View's Out Full, 400 columns from its start made the
// region Long and added to track 1.
std::string LongRegionScript() {
  return "menu \"File\" \"Open SoundFile\"\ntype \"take\"\nkey enter\n"
         "menu \"Window\" \"SoundFile Window\"\nkey home\nkey b\n" +
         Keys("right", 400) + "key e\nmenu \"Regions\" \"Create New Region\"\ntype \"Long\"\nkey enter\nbutton \"Add =>>\"\n";
}

TEST(MixerView, ArrowStepsMadeDuringPlayAreHeardWhereTheyStand) {
  RecordRun run("mixer_levels");
  WriteBytes(run.DriveC("TAKE.SND"), SawSoundFile());
  const std::string clicks = Repeat("clickin \"Mixer View\" 69 198\nwait 120\n", 6);
  const std::string script =
      LongRegionScript() +
      "menu \"Window\" \"MultiTrack Window\"\nmenu \"Window\" \"Mixer Window\"\n" +
      // Zoomed out so that the whole track fits: the view never scrolls and a click left of
      // the tracks puts the cursor back at 0.
      Repeat("button \"Zm Out\" in \"MultiTrack View\"\n", 4) +
      "clickin \"MultiTrack View\" 40 30 right\nwait 300\n" +
      clicks +
      "wait 26000\n"
      "clickin \"MultiTrack View\" 40 30\nclickin \"MultiTrack View\" 40 30 right\nwait 26000\n"
      "menu \"File\" \"Save EditListFile\"\ntype \"lev\"\nkey enter\nanswer \"No\"\nmenu \"File\" \"Exit\"\n";
  RunResult r = run.Run(script, 120);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  ASSERT_EQ(boxes.size(), 1u) << boxes[0];
  EXPECT_NE(boxes[0].find("Save Current EditList File Before Exiting?"), std::string::npos) << boxes[0];

  std::vector<Step> steps;
  uint32_t begin = 0, end = 0;
  ASSERT_TRUE(ReadSession(ReadBytes(run.DriveC("lev.EDL")), steps, begin, end)) << "no edit list saved";
  ASSERT_EQ(begin, 0u);
  ASSERT_EQ(steps.size(), 6u) << "one step per arrow click";
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].level, 69 - i) << "1 dB down per click";
    if (i) {
      EXPECT_GT(steps[i].time, steps[i - 1].time) << "each at the position heard when it was made";
    }
  }
  EXPECT_GT(steps[0].time, 0u);
  EXPECT_LT(steps.back().time, end);

  const auto wav = ReadBytes(run.Capture());
  ASSERT_GT(wav.size(), 44u);
  const size_t frames = (wav.size() - 44) / 4;
  const uint32_t length = end / 4;
  const size_t first = NextSound(wav, 0, frames);
  const size_t second = NextSound(wav, first + length + 64, frames);
  ASSERT_LT(second + length, frames) << "the second play was not captured: first " << first << " length " << length << " second " << second;

  // The second play: each frame at the gain of the step in effect, switching within a quiet
  // sample of each step's place.
  auto gain = [](uint16_t level) { return std::pow(10.0, (int{level} - 70) / 20.0); };
  int checked = 0;
  for (uint32_t f = 0; f < length; ++f) {
    const int16_t in = Saw(f);
    if (std::abs(in) < 1000) continue;
    uint16_t level = 70;
    bool switching = false;
    for (const Step& s : steps) {
      if (s.time / 4 <= f) level = s.level;
      if (f >= s.time / 4 && f < s.time / 4 + kSwitchWindow) switching = true;
    }
    if (switching) continue;
    const double want = in * gain(level);
    ASSERT_NEAR(Left(wav, second + f), want, std::abs(want) * 0.02 + 2) << "frame " << f << " level " << level;
    ++checked;
  }
  EXPECT_GT(checked, static_cast<int>(length / 2));
  // The first play was heard going down as the clicks came.
  EXPECT_EQ(Left(wav, first + 40), Saw(40));
  const double late = Left(wav, first + length - 24) / static_cast<double>(Saw(length - 24));
  EXPECT_NEAR(late, gain(64), 0.02) << "the steps reached the running play; region end " << end << " first step " << steps[0].time;
}

TEST(MultiTrackView, FourTracksArrangedWithTheMousePlayAsArranged) {
  RecordRun run("multitrack_arrange");
  const auto file = CountingSoundFile(20000);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  // 61-pixel tracks; at 4 bytes a column Verse (200 frames) is 200 columns, Chorus 120.
  // After "Add =>>" the EditList View is the active one: the first click only activates.
  const std::string activate = "clickin \"MultiTrack View\" 40 50\n";
  auto select = [&](int track) {
    return activate + "clickin \"MultiTrack View\" 100 " + std::to_string(61 * track + 20) + "\n";
  };
  auto cursorAt = [](int track, int x) {
    return "clickin \"MultiTrack View\" " + std::to_string(x) + " " + std::to_string(61 * track + 45) + "\n";
  };
  const std::string script =
      VerseAndChorusScript() + "menu \"Window\" \"MultiTrack Window\"\n" +
      Repeat("button \"Zm In\" in \"MultiTrack View\"\n", 10) +
      // Chorus on track 1, 50 columns later by a Shift-drag.
      "dragin \"MultiTrack View\" 390 19 440 19 shift\n" +
      // Chorus added to tracks 2, 3 and 4 at the cursor, 200, 400 and 600 bytes in.
      select(1) + cursorAt(1, 180) + "button \"Add =>>\"\n" + select(2) + cursorAt(2, 230) + "button \"Add =>>\"\n" +
      select(3) + cursorAt(3, 280) + "button \"Add =>>\"\n" +
      // Track 3 muted; played from the start with the right button.
      activate + "clickin \"MultiTrack View\" 100 " + std::to_string(61 * 2 + 44) + "\n" +
      "clickin \"MultiTrack View\" 40 30\nclickin \"MultiTrack View\" 40 30 right\nwait 3000\nmenu \"File\" \"Exit\"\n";
  RunResult r = run.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  EXPECT_TRUE(boxes.empty()) << boxes[0];

  // Each track's entries as byte ranges of the file placed on the timeline.
  struct Piece {
    uint32_t at, from, bytes;
  };
  const Piece pieces[] = {
      {0, 40 * 4, 200 * 4},         // track 1: Verse
      {1000, 300 * 4, 120 * 4},     // track 1: Chorus after the 200-byte blank the drag made
      {200, 300 * 4, 120 * 4},      // track 2
      {600, 300 * 4, 120 * 4},      // track 4 (track 3 is muted)
  };
  std::vector<uint16_t> mix(1480 / 2, 0);
  for (const Piece& p : pieces)
    for (uint32_t b = 0; b < p.bytes; b += 2)
      mix[(p.at + b) / 2] = static_cast<uint16_t>(mix[(p.at + b) / 2] + Le16(file, 8 + p.from + b));
  const auto wav = ReadBytes(run.Capture());
  ASSERT_GE(wav.size(), 44u + 1480u) << "the tracks were not played";
  for (size_t i = 0; i < mix.size(); ++i)
    ASSERT_EQ(Le16(wav, 44 + 2 * i), mix[i]) << "byte " << 2 * i << " of the mix";
  EXPECT_TRUE(std::all_of(wav.begin() + 44 + 1480, wav.end(), [](uint8_t b) { return b == 0; }))
      << "the play went on past the tracks";
}

// With the MultiTrack View shown, the record window's MT Play / Sync Record plays the tracks
// from the cursor while the take records the input.
TEST(MultiTrackView, SyncRecordPlaysTheTracksWhileTheTakeRecords) {
  RecordRun run("multitrack_sync");
  WriteBytes(run.DriveC("TAKE.SND"), SawSoundFile());
  const std::string script = LongRegionScript() + "menu \"Window\" \"MultiTrack Window\"\n" +
                             "menu \"File\" \"Record SoundFile\"\ntype \"synced\"\nkey enter\n"
                             "button \"MT Play / Sync Record\"\nwait 2000\nbutton \"Stop\"\nwait 100\n"
                             "button \"Exit / Save\"\nmenu \"File\" \"Exit\"\n";
  RunResult r = run.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  const auto wav = ReadBytes(run.Capture());
  const size_t frames = wav.size() > 44 ? (wav.size() - 44) / 4 : 0;
  ASSERT_GT(frames, kRecordRate) << "the tracks were not played";
  const size_t first = NextSound(wav, 0, frames);
  for (uint32_t f = 0; f < kRecordRate; f += 97) ASSERT_EQ(Left(wav, first + f), Saw(f)) << "frame " << f;
  const std::string take = FindNamed(run.DriveC(""), "synced.snd");
  ASSERT_FALSE(take.empty()) << "no take on drive C:";
  const auto recorded = ReadBytes(take);
  ASSERT_GT(recorded.size(), 8u + 4u * kRecordRate) << "the take did not record along";
  const auto runs = RunsOf(recorded, 8);
  ASSERT_EQ(runs.size(), 1u) << "the take is not one pass of the input";
}

}  // namespace
}  // namespace vyr::e2e
