/*
 * Checks a level scale in steps of 1 dB, with 70 as unity gain and 0 as silence. LevelToRatio
 * turns a level into a multiplier and a divisor, ScaleSample applies that pair to one sample, and
 * ScaleFrames applies a pair per channel to stereo frames. ScaleSample is the reference for the
 * frame loop, so its own edge cases are pinned by hand. The remaining tests cover the scale's text
 * and scrolling.
 */
#include "editing/level.h"

#include "kernel/bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(LevelToRatio, FollowsTheFactorTableAcrossTheScale) {
  struct Case {
    int16_t level;
    GAINRATIO ratio;
  };
  // The first number multiplies and the second divides, so level 100 gives 3160/100, or +30 dB.
  // Neighbours such as 50 and 49 or 10 and 9 sit where the factors change form. Level 0 is a case
  // of its own with a zero multiplier, while -1 goes on with 1/3550.
  const Case cases[] = {
      {110, {10000, 100}}, {100, {3160, 100}}, {91, {1120, 100}}, {90, {1000, 100}}, {71, {112, 100}},
      {70, {100, 100}},    {69, {100, 112}},   {50, {100, 1000}}, {49, {100, 1120}}, {30, {100, 10000}},
      {29, {10, 1120}},    {10, {10, 10000}},  {9, {1, 1120}},    {1, {1, 2820}},    {0, {0, 1}},
      {-1, {1, 3550}},     {-10, {1, 10000}},
  };
  for (const Case& c : cases) {
    // The filler makes a call that returns its result without storing it fail the second check.
    LevelRatio = {0x5555, 0x5555};
    EXPECT_EQ(LevelToRatio(c.level), c.ratio) << c.level;
    EXPECT_EQ(LevelRatio, c.ratio) << "the shared pair, level " << c.level;
  }
}

TEST(ScaleSample, SaturatesWithoutWrappingAndFlagsOnlyWhatWasLimited) {
  struct Case {
    int16_t level;
    int16_t sample;
    int16_t scaled;
    bool clipped;
  };
  // The quotient is truncated toward zero before the limit is tested: at level 71, 29257 * 112 /
  // 100 is 32767 and raises no flag, while 29258 gives 32768 and is limited. The negative limit is
  // -32767, not -32768.
  const Case cases[] = {
      {100, 1000, 31600, false},
      {100, 2000, 32767, true},
      {100, -2000, -32767, true},
      {100, -32768, -32767, true},
      {69, -32768, static_cast<int16_t>(-(32768 * 100 / 112)), false},
      {69, 32767, static_cast<int16_t>(32767 * 100 / 112), false},
      {69, -1, 0, false},
      {71, 29258, 32767, true},
      {71, 29257, 32767, false},
      {71, 29256, 32766, false},
      {0, -32768, 0, false},
      {0, 12345, 0, false},
      {1, 2819, 0, false},
      {1, -2820, -1, false},
  };
  for (const Case& c : cases) {
    uint16_t clip = 0;
    EXPECT_EQ(ScaleSample(c.sample, LevelToRatio(c.level), clip), c.scaled) << c.level << " " << c.sample;
    EXPECT_EQ(clip != 0, c.clipped) << c.level << " " << c.sample;
  }
}

// The reciprocal multiply must give the plain division's result for every sample at every
// level the scale reaches, and raise the flag for exactly the samples that were limited: each
// level's samples are scaled as two runs, those the step keeps and those it limits, on the
// left with the right channel kept and on the right with the left kept.
TEST(ScaleFrames, MatchTheScaleStepForEverySampleAtEveryLevel) {
  for (int16_t level = -10; level <= 110; ++level) {
    const GAINRATIO r = LevelToRatio(level);
    // One flag covers a whole call, so a mixed run would hide a kept sample that raised it; on its
    // own, the kept run must leave the flag at 0.
    std::vector<int16_t> kept, limited;
    for (uint32_t i = 0; i < 65536; ++i) {
      uint16_t clip = 0;
      ScaleSample(static_cast<int16_t>(i), r, clip);
      (clip ? limited : kept).push_back(static_cast<int16_t>(i));
    }
    for (const bool onLeft : {true, false}) {
      for (auto [run, flag] : {std::pair{&kept, 0}, std::pair{&limited, 1}}) {
        if (run->empty()) continue;
        // Each frame: the sample on one side, -32768 on the kept side.
        std::vector<uint8_t> frames(run->size() * 4);
        for (size_t i = 0; i < run->size(); ++i) {
          PutLeS16(&frames[i * 4 + (onLeft ? 0 : 2)], (*run)[i]);
          // Scaling this side by mistake would show: at level 100, -32768 comes back as -32767
          // with the flag set.
          PutLeS16(&frames[i * 4 + (onLeft ? 2 : 0)], -32768);
        }
        // Frame by frame, the run takes the loop a processor without vectors runs.
        std::vector<uint8_t> single = frames;
        // These gather the flags over all the one-frame calls; a limited run must end at 1, not at
        // a count of frames.
        uint16_t singleLeft = 0, singleRight = 0;
        for (size_t i = 0; i < run->size(); ++i)
          ScaleFrames(&single[i * 4], 1, r, r, !onLeft, onLeft, singleLeft, singleRight);
        uint16_t leftClip = 0, rightClip = 0;
        ScaleFrames(frames.data(), static_cast<uint32_t>(run->size()), r, r, !onLeft, onLeft, leftClip, rightClip);
        EXPECT_EQ(onLeft ? leftClip : rightClip, flag) << "level " << level;
        EXPECT_EQ(onLeft ? rightClip : leftClip, 0) << "a kept channel raises no flag, level " << level;
        EXPECT_EQ(singleLeft, leftClip) << "level " << level;
        EXPECT_EQ(singleRight, rightClip) << "level " << level;
        EXPECT_TRUE(single == frames) << "frame by frame as in one call, level " << level;
        int wrong = 0;
        for (size_t i = 0; i < run->size(); ++i) {
          uint16_t unused = 0;
          const int16_t want = ScaleSample((*run)[i], r, unused);
          const int16_t got = GetLeS16(&frames[i * 4 + (onLeft ? 0 : 2)]);
          const int16_t other = GetLeS16(&frames[i * 4 + (onLeft ? 2 : 0)]);
          if ((got != want || other != -32768) && wrong++ < 3)
            ADD_FAILURE() << "level " << level << " sample " << (*run)[i] << ": " << got << " != " << want
                          << ", kept side " << other;
        }
      }
    }
  }
}

TEST(FormatLevelDb, PadsTheDecibelsAndKeepsTheLength) {
  struct Case {
    uint16_t level;
    const char* text;
  };
  const Case cases[] = {{0, " -70 db "}, {65, " - 5 db "}, {69, " - 1 db "}, {70, "   0 db "},
                        {71, " + 1 db "}, {100, " +30 db "}};
  for (const Case& c : cases) {
    // With this filler a missing terminator cannot pass by chance. The number shown is the level
    // less 70, so 65 reads - 5, and padding keeps each text at eight characters.
    std::memset(szLevelText, 0x55, sizeof szLevelText);
    LevelTextLength = -1;
    FormatLevelDb(c.level);
    EXPECT_STREQ(szLevelText, c.text);
    EXPECT_EQ(LevelTextLength, static_cast<int16_t>(std::strlen(c.text)));
  }
}

TEST(LevelScroll, StepsStopAtTheEndsAndPageRightIsZeroDb) {
  struct Case {
    uint16_t from;
    WPARAM code;
    uint16_t thumb;
    uint16_t to;
    bool changed;
  };
  // The result is true for the line, page and thumb codes even where the level stays put, as with
  // SB_LINELEFT at 0 or SB_THUMBPOSITION, which ignores the thumb. SB_PAGERIGHT goes to 70 from
  // either side, so 99 moves down.
  const Case cases[] = {
      {0, SB_LINELEFT, 0, 0, true},       {100, SB_LINERIGHT, 0, 100, true}, {50, SB_LINELEFT, 0, 49, true},
      {50, SB_LINERIGHT, 0, 51, true},    {33, SB_PAGELEFT, 0, 0, true},     {3, SB_PAGERIGHT, 0, 70, true},
      {99, SB_PAGERIGHT, 0, 70, true},    {20, SB_THUMBTRACK, 85, 85, true}, {20, SB_THUMBPOSITION, 85, 20, true},
      {20, SB_ENDSCROLL, 85, 20, false},  {20, SB_TOP, 0, 20, false},
  };
  for (const Case& c : cases) {
    uint16_t level = c.from;
    EXPECT_EQ(LevelScroll(level, c.code, c.thumb), c.changed) << c.from << " code " << c.code;
    EXPECT_EQ(level, c.to) << c.from << " code " << c.code;
  }
}

}  // namespace
