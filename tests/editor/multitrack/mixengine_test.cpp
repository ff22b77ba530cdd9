// The mixing engine against a mix the test computes itself from the source files: track layouts
// of regions, blanks, Breaks and lost files played from a cursor, gains of whole dB steps, and
// level steps that wait for a sample near zero.
#include "core/pending/pending_later.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "editing/regions.h"
#include "editing/tables.h"
#include "editor/multitrack/track_tables.h"
#include "editor/sound_fixture.h"
#include "multitrack/mixengine.h"
#include "multitrack/trackcue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kBlock = 2048;
constexpr uint16_t kHeader = 8;

using namespace vyr::tracktest;

struct Case {
  const char* name;
  std::vector<E> tracks[kTrackCount];
  uint32_t cursor = 0;
  uint16_t levels[kTrackCount] = {70, 70, 70, 70};
  uint16_t muted = 0;  // bit per track
};

// Source file k: frame i holds i + 1 + 5000k on the left and its negative on the right, so a
// dropped, doubled or misplaced byte shows.
constexpr uint32_t kSourceFrames[] = {40000, 30000, 3000};

class MixEngineTest : public vyr::soundtest::StartedEditor {
 protected:
  std::vector<std::vector<int16_t>> sources_;

  void SetUp() override {
    StartedEditor::SetUp();
    std::vector<std::vector<uint8_t>> files;
    for (uint16_t k = 0; k < 3; ++k) {
      files.push_back(vyr::soundtest::PatternFrames(kSourceFrames[k], 5000u * k));
      std::vector<int16_t> s(files.back().size() / 2);
      std::memcpy(s.data(), files.back().data(), files.back().size());
      sources_.push_back(s);
    }
    // Slot 3 is a file that went missing.
    PutSourceFiles(files);
  }
  void TearDown() override {
    CloseSourceFiles(3);
    StartedEditor::TearDown();
  }

  static void SetTables(const Case& c) { SetTracks(c.tracks, c.levels, c.muted, 3); }
  static void SetMix(uint16_t t, const std::vector<std::pair<uint16_t, uint32_t>>& steps) { SetTrackMix(t, steps); }

  // The engine's output from `cursor`, block by block until every track has ended.
  static std::vector<int16_t> RunEngine(uint32_t cursor, uint16_t block = kBlock) {
    std::vector<int16_t> out;
    std::vector<uint8_t> buff(block);
    LockMultiTrackEngine();
    MultiTrkCursor = cursor;
    SequencePos = cursor;
    FinishedTrackCount = 0;
    CueTrackSequences();
    CueTrackMixers();
    TrackIndex = TrackCount - 1;
    for (int n = 0; FinishedTrackCount < TrackCount && n < 1000; ++n) {
      std::memset(buff.data(), 0x55, block);
      PtrMixBuff = buff.data();
      MixLength = block;
      MixMultiTrackBlock();
      SequencePos += block;
      const auto* s = reinterpret_cast<const int16_t*>(buff.data());
      out.insert(out.end(), s, s + block / 2);
    }
    UnlockMultiTrackEngine();
    return out;
  }
};

// Gain of whole 6 dB steps, computed without the tables: -6 dB halves the magnitude, +6 dB
// doubles it up to the limit.
int16_t ReferenceGain(int16_t x, uint16_t level) {
  const int32_t m = x == -32768 ? 32767 : (x < 0 ? -x : x);
  int32_t g = m;
  if (level == 64) g = m / 2;
  if (level == 76) g = std::min(2 * m, 32767);
  return static_cast<int16_t>(x < 0 ? -g : g);
}

// What the case should sound like: each track's timeline from the cursor, gained and summed
// with wrap-around, padded with silence to `samples`.
std::vector<int16_t> ReferenceMix(const Case& c, const std::vector<std::vector<int16_t>>& sources, size_t samples) {
  std::vector<std::vector<int16_t>> lines(kTrackCount);
  for (uint16_t t = 0; t < kTrackCount; ++t) {
    if ((c.muted >> t) & 1) continue;
    for (const E& e : c.tracks[t]) {
      if (e.kind == kBlank) lines[t].insert(lines[t].end(), e.length / 2, 0);
      if (e.kind == kRegion)
        for (uint32_t i = e.begin / 2; i < (e.begin + e.length) / 2; ++i)
          lines[t].push_back(i < sources[e.file].size() ? ReferenceGain(sources[e.file][i], c.levels[t]) : 0);
    }
  }
  std::vector<int16_t> mix(samples, 0);
  for (uint16_t t = 0; t < kTrackCount; ++t)
    for (size_t i = c.cursor / 2; i < lines[t].size() && i - c.cursor / 2 < samples; ++i)
      mix[i - c.cursor / 2] = static_cast<int16_t>(static_cast<uint16_t>(mix[i - c.cursor / 2]) +
                                                   static_cast<uint16_t>(lines[t][i]));
  return mix;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"one region from the start", {{{kRegion, 0, 0, 4000}}}},
      {"regions back to back across the read-ahead",
       {{{kRegion, 0, 400, 120000}, {kRegion, 1, 8, 70000}}}},
      {"four tracks, entries mid-block and on block boundaries",
       {{{kRegion, 0, 0, 3 * kBlock}, {kRegion, 1, 4, 1000}},
        {{kBlank, 0, 0, 1000}, {kRegion, 1, 100, 9000}},
        {{kBlank, 0, 0, 2 * kBlock}, {kRegion, 2, 0, 5000}, {kBlank, 0, 0, 12}, {kRegion, 0, 8000, 4000}},
        {{kRegion, 2, 0, 2 * kBlock + 4}}}},
      {"cursor inside a region and inside a blank", {{{kRegion, 0, 0, 20000}}, {{kBlank, 0, 0, 6000}, {kRegion, 1, 0, 8000}}}, 4100},
      {"a blank of whole blocks before a region, played from the blank's start",
       {{{kRegion, 0, 0, 4 * kBlock}, {kBlank, 0, 0, 2 * kBlock}, {kRegion, 1, 0, 5000}}}, 4 * kBlock},
      {"a lost file is skipped without time",
       {{{kRegion, 0, 0, 3000}, {kLost, 0, 0, 8000}, {kRegion, 1, 0, 3000}}, {{kLost, 0, 0, 4000}}}},
      {"a lost file at the cursor leaves nothing to read",
       {{{kRegion, 0, 0, 2 * kBlock}, {kLost, 0, 4000, 2 * kBlock}}, {{kRegion, 1, 0, 6 * kBlock}}}, 2 * kBlock},
      {"muted tracks are not mixed", {{{kRegion, 0, 0, 9000}}, {{kRegion, 1, 0, 9000}}}, 0, {70, 70, 70, 70}, 0b10},
      {"gains of -6 and +6 dB on loud tracks, sums wrapping",
       {{{kRegion, 0, 100000, 40000}}, {{kRegion, 0, 100000, 40000}}, {{kRegion, 1, 20000, 8000}}},
       0, {76, 76, 64, 70}},
      {"a region past the end of its file plays silence after the last byte",
       {{{kRegion, 0, 0, 60000}, {kRegion, 2, 8000, 20000}}}},
  };
  return cases;
}

TEST_F(MixEngineTest, TrackLayoutsMixAsTheReference) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    SetTables(c);
    const std::vector<int16_t> out = RunEngine(c.cursor);
    ASSERT_FALSE(out.empty());
    const std::vector<int16_t> expected = ReferenceMix(c, sources_, out.size());
    size_t first = 0;
    while (first < out.size() && out[first] == expected[first]) ++first;
    EXPECT_EQ(first, out.size()) << "first difference at byte " << first * 2 << " of " << out.size() * 2;
  }
}

TEST_F(MixEngineTest, BreakOnOneTrackEndsEveryTrackAtTheEndOfItsBlock) {
  Case c{"break", {{{kRegion, 0, 0, 20000}}, {{kRegion, 1, 0, 20000}}, {{kRegion, 2, 0, 1000}, {kBreak}}}};
  SetTables(c);
  const std::vector<int16_t> out = RunEngine(0);
  // The Break at 1000 bytes lies in the first block: that block carries the other tracks to its
  // end, and nothing follows.
  ASSERT_EQ(out.size(), kBlock / 2u);
  EXPECT_EQ(out, ReferenceMix(c, sources_, out.size()));
  // A Break after the cursor ends the length there, whatever the other tracks hold; one at or
  // before the cursor does not.
  MultiTrkCursor = 0;
  CalcActiveTracksLength();
  EXPECT_EQ(MultiTrkLength, 1000u);
  Case later{"break later", {{{kRegion, 0, 0, 20000}}, {{kRegion, 2, 0, 1000}, {kBreak}, {kRegion, 1, 0, 4000}}}};
  SetTables(later);
  CalcActiveTracksLength();
  EXPECT_EQ(MultiTrkLength, 1000u);
  MultiTrkCursor = 2000;
  CalcActiveTracksLength();
  EXPECT_EQ(MultiTrkLength, 20000u);
}

TEST_F(MixEngineTest, ActiveLengthCountsLostFilesAsNothing) {
  Case c{"lost", {{{kRegion, 0, 0, 4000}, {kLost, 0, 0, 90000}}, {{kBlank, 0, 0, 3000}, {kRegion, 1, 0, 2000}}}};
  SetTables(c);
  MultiTrkCursor = 0;
  CalcActiveTracksLength();
  EXPECT_EQ(MultiTrkLength, 5000u);
  TrackMuteFlag[1] = 1;
  CalcActiveTracksLength();
  EXPECT_EQ(MultiTrkLength, 4000u);
}

struct GainCase {
  uint16_t level;
  int16_t in;
  int16_t out;
};

TEST_F(MixEngineTest, LevelsScaleByTheirTables) {
  const GainCase cases[] = {
      {70, 12345, 12345}, {70, -32768, -32768},  // 0 dB is left bit-exact
      {71, 1000, 1120},   {71, 29256, 32766},   {71, 29257, 32767}, {71, -30000, -32767},
      {76, 16383, 32766}, {76, 16384, 32767},   {75, 1000, 1780},
      {100, 1023, 32736}, {100, 1024, 32767},   {0, 32767, 10},     {0, -32768, -10},
      {69, 1120, 1000},   {64, -32768, -16383}, {58, 30001, 7500},
  };
  for (const GainCase& g : cases) {
    SCOPED_TRACE(g.level);
    Case c{"gain", {{{kRegion, 0, 0, kBlock}}}};
    c.levels[0] = g.level;
    SetTables(c);
    // Every sample of the one region becomes the probe value.
    auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
    const HFILE f = static_cast<HFILE>(FileRecHandle(FileRecord(files, 0)));
    GlobalUnlock(hFileTable);
    std::vector<uint8_t> block(kBlock);
    for (uint16_t i = 0; i < kBlock; i += 2) PutLeS16(&block[i], g.in);
    const std::string path = vyr::soundtest::TestFolder() + "\\SRC0.SND";
    _lclose(f);
    std::vector<uint8_t> bytes(kHeader, 0);
    bytes.insert(bytes.end(), block.begin(), block.end());
    vyr::soundtest::WriteDosFile(path.c_str(), bytes);
    files = static_cast<uint8_t*>(GlobalLock(hFileTable));
    SetFileRecHandle(FileRecord(files, 0), static_cast<int16_t>(_lopen(path.c_str(), OF_READ)));
    GlobalUnlock(hFileTable);
    const std::vector<int16_t> out = RunEngine(0);
    ASSERT_GE(out.size(), kBlock / 2u);
    EXPECT_EQ(out[0], g.out);
    EXPECT_EQ(out[kBlock / 2 - 1], g.out);
  }
}

// A level change at a byte position switches each channel at its first sample below 256 in
// magnitude from there, whatever the block boundaries.
TEST_F(MixEngineTest, LevelStepsWaitForASampleNearZero) {
  const std::string path = vyr::soundtest::TestFolder() + "\\STEP.SND";
  const uint32_t frames = 4 * kBlock / 4;
  std::vector<uint8_t> bytes(kHeader, 0);
  for (uint32_t i = 0; i < frames; ++i) {
    uint8_t fr[4];
    // Left: loud until frame 1500, then quiet; right: always loud.
    PutLeS16(fr, static_cast<int16_t>(i < 1500 ? 4000 : 200));
    PutLeS16(fr + 2, -4000);
    bytes.insert(bytes.end(), fr, fr + 4);
  }
  vyr::soundtest::WriteDosFile(path.c_str(), bytes);
  auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  _lclose(static_cast<HFILE>(FileRecHandle(FileRecord(files, 2))));
  SetFileRecHandle(FileRecord(files, 2), static_cast<int16_t>(_lopen(path.c_str(), OF_READ)));
  GlobalUnlock(hFileTable);
  Case c{"step", {{{kRegion, 2, 0, frames * 4}}}};
  SetTables(c);
  // Two entries at frame 1000 (only the last, -6 dB, takes effect), one at frame 3000 (+6 dB).
  SetMix(0, {{70, 0}, {40, 4000}, {64, 4000}, {76, 12000}});
  const std::vector<int16_t> out = RunEngine(0);
  ASSERT_GE(out.size(), frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    SCOPED_TRACE(i);
    const int16_t left = i < 1500 ? 4000 : (i < 3000 ? 100 : 400);
    // Never near zero: the right channel keeps the gain before each change, to the end.
    const int16_t right = i < 3000 ? -4000 : -2000;
    ASSERT_EQ(out[2 * i], left);
    ASSERT_EQ(out[2 * i + 1], right);
  }
}

}  // namespace
