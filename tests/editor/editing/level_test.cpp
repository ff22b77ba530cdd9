#include "editing/level.h"

#include "kernel/bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

TEST(LevelToRatio, FollowsTheFactorTableAcrossTheScale) {
  struct Case {
    int16_t level;
    GAINRATIO ratio;
  };
  const Case cases[] = {
      {110, {10000, 100}}, {100, {3160, 100}}, {91, {1120, 100}}, {90, {1000, 100}}, {71, {112, 100}},
      {70, {100, 100}},    {69, {100, 112}},   {50, {100, 1000}}, {49, {100, 1120}}, {30, {100, 10000}},
      {29, {10, 1120}},    {10, {10, 10000}},  {9, {1, 1120}},    {1, {1, 2820}},    {0, {0, 1}},
      {-1, {1, 3550}},     {-10, {1, 10000}},
  };
  for (const Case& c : cases) {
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
// level's samples are scaled as two runs, those the step keeps and those it limits.
TEST(ScaleSamples, MatchTheScaleStepForEverySampleAtEveryLevel) {
  for (int16_t level = -10; level <= 110; ++level) {
    const GAINRATIO r = LevelToRatio(level);
    std::vector<uint8_t> kept, limited;
    std::vector<int16_t> keptWant, limitedWant;
    for (uint32_t i = 0; i < 65536; ++i) {
      uint16_t clip = 0;
      const int16_t s = static_cast<int16_t>(i);
      const int16_t want = ScaleSample(s, r, clip);
      auto& run = clip ? limited : kept;
      run.push_back(static_cast<uint8_t>(i));
      run.push_back(static_cast<uint8_t>(i >> 8));
      (clip ? limitedWant : keptWant).push_back(want);
    }
    for (auto [run, want, flag] : {std::tuple{&kept, &keptWant, 0}, std::tuple{&limited, &limitedWant, 1}}) {
      if (want->empty()) continue;
      uint16_t clip = 0;
      ScaleSamples(run->data(), static_cast<uint32_t>(want->size()), 1, r, clip);
      EXPECT_EQ(clip, flag) << "level " << level;
      int wrong = 0;
      for (size_t i = 0; i < want->size(); ++i)
        if (GetLeS16(&(*run)[i * 2]) != (*want)[i] && wrong++ < 3)
          ADD_FAILURE() << "level " << level << ": " << GetLeS16(&(*run)[i * 2]) << " != " << (*want)[i];
    }
  }
}

TEST(ScaleSamples, TouchOnlyTheirOwnChannel) {
  std::vector<uint8_t> frames(4 * 1500);
  for (size_t i = 0; i < frames.size(); i += 2) PutLeS16(&frames[i], static_cast<int16_t>(i * 11 - 16000));
  const std::vector<uint8_t> before = frames;
  uint16_t clip = 0;
  ScaleSamples(frames.data() + 2, 1500, 2, LevelToRatio(64), clip);
  for (size_t i = 0; i < frames.size(); i += 4) {
    ASSERT_EQ(GetLe16(&frames[i]), GetLe16(&before[i])) << "left word of frame " << i / 4;
    uint16_t unused = 0;
    ASSERT_EQ(GetLeS16(&frames[i + 2]), ScaleSample(GetLeS16(&before[i + 2]), LevelToRatio(64), unused));
  }
  EXPECT_EQ(clip, 0);
}

TEST(FormatLevelDb, PadsTheDecibelsAndKeepsTheLength) {
  struct Case {
    uint16_t level;
    const char* text;
  };
  const Case cases[] = {{0, " -70 db "}, {65, " - 5 db "}, {69, " - 1 db "}, {70, "   0 db "},
                        {71, " + 1 db "}, {100, " +30 db "}};
  for (const Case& c : cases) {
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
