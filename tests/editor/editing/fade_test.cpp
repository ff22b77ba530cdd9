#include "editing/fade.h"

#include "editing/processframe.h"
#include "kernel/bytes.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vyr::processtest::ProcessFixture;

void SetFade(uint16_t start, uint16_t end, uint16_t curve) {
  FadeStartVolume = start;
  FadeEndVolume = end;
  FadeCurveType = curve;
}

TEST(FadeSteps, TheFirstStepAndItsIncrementFollowTheCurve) {
  struct Case {
    uint16_t curve;
    uint32_t first, increment;
  };
  // A 10-second fade of 44,100-Hz stereo from 0 dB to silence.
  const Case cases[] = {{FADE_LINEAR, 12600, 0}, {FADE_LOGR, 6390, 180}, {FADE_ANTILOGR, 18810, 180}};
  for (const Case& c : cases) {
    SetFade(70, 0, c.curve);
    InitFadeSteps(1764000);
    EXPECT_EQ(FadeStepLength + 1, c.first) << c.curve;
    EXPECT_EQ(FadeStepIncrement, c.increment) << c.curve;
    EXPECT_EQ(FadeLevelSpan, 70);
    EXPECT_EQ(FadeDownFlag, 1);
    EXPECT_EQ(FadeLevel, 70);
  }
}

// The level of every sample of a constant input, by the steps' lengths taken one by one: the
// level changes by 1 dB at each step's end and stays at the end level once it gets there.
std::vector<int16_t> ExpectedFade(uint16_t start, uint16_t end, uint16_t curve, uint32_t samples, int16_t input,
                                  int& finalLevel) {
  SetFade(start, end, curve);
  InitFadeSteps(samples * 2);
  int64_t length = int64_t{FadeStepLength} + 1;
  const int64_t step = curve == FADE_ANTILOGR ? -int64_t{FadeStepIncrement} : int64_t{FadeStepIncrement};
  int level = start;
  int64_t left = length;
  std::vector<int16_t> out;
  for (uint32_t k = 0; k < samples; ++k) {
    uint16_t clip = 0;
    out.push_back(ScaleSample(input, LevelToRatio(static_cast<int16_t>(level)), clip));
    if (--left == 0) {
      length = std::max<int64_t>(length + step, 1);
      left = length;
      if (level != end) level += end > start ? 1 : -1;
    }
  }
  finalLevel = level;
  return out;
}

// Every fade whose area holds its steps reaches its end level and stays there; a shorter one
// stops on its way, never past it.
TEST(FadeDataFilter, ChangesTheLevelAtEachStepBoundaryAndStopsAtTheEndLevel) {
  struct Case {
    uint16_t start, end, curve;
    uint32_t samples;
  };
  const Case cases[] = {
      {70, 0, FADE_LINEAR, 70 * 300},   {70, 0, FADE_LOGR, 70 * 300},   {70, 0, FADE_ANTILOGR, 70 * 300},
      {20, 80, FADE_LINEAR, 60 * 250},  {20, 80, FADE_LOGR, 60 * 250},  {20, 80, FADE_ANTILOGR, 60 * 250},
      {70, 0, FADE_LINEAR, 40},         {66, 66, FADE_LINEAR, 1000},    {70, 0, FADE_LOGR, 70 * 40 + 33},
      // Longer than the steps add up to: the rest holds the end level.
      {70, 0, FADE_LINEAR, 70 * 300 + 599}, {70, 5, FADE_ANTILOGR, 65 * 300 + 2000}, {30, 100, FADE_LOGR, 70 * 300 + 599},
  };
  for (const Case& c : cases) {
    int finalLevel = 0;
    const std::vector<int16_t> want = ExpectedFade(c.start, c.end, c.curve, c.samples, 10000, finalLevel);
    std::vector<uint8_t> block(size_t{c.samples} * 2);
    for (size_t i = 0; i < block.size(); i += 2) PutLeS16(&block[i], 10000);
    SetFade(c.start, c.end, c.curve);
    InitFadeSteps(c.samples * 2);
    // In two blocks, the second starting inside a frame's step: the steps carry over.
    const uint32_t first = (c.samples / 3) * 2;
    FadeDataFilter(block.data(), first);
    FadeDataFilter(block.data() + first, static_cast<uint32_t>(block.size()) - first);
    int wrong = 0;
    for (uint32_t k = 0; k < c.samples; ++k)
      if (GetLeS16(&block[k * 2]) != want[k] && wrong++ < 3)
        ADD_FAILURE() << c.start << "->" << c.end << " curve " << c.curve << " sample " << k << ": "
                      << GetLeS16(&block[k * 2]) << " != " << want[k];
    if (c.samples >= 70u * 300) {
      EXPECT_EQ(finalLevel, c.end) << "the table's long fades reach their end";
    }
    EXPECT_EQ(FadeLevel, finalLevel) << c.start << "->" << c.end << " curve " << c.curve;
  }
}

class ProcessFadeTest : public ProcessFixture {
 protected:
  void TearDown() override {
    if (hWndFade) DestroyFadeWindow();
    ProcessFixture::TearDown();
  }
};

TEST_F(ProcessFadeTest, WritesTheFadeAndUndoGivesTheOriginalBack) {
  std::vector<uint8_t> data(4 * 30000);
  for (size_t i = 0; i < data.size(); i += 2) PutLeS16(&data[i], static_cast<int16_t>(12000 - (i % 4000)));
  OpenSound(data);
  Mark(4 * 1000, 4 * 25000);
  ASSERT_EQ(CreateFadeWindow(), 0u);
  FadeCurveType = FADE_LOGR;
  PostMessage(hWndFade, WM_COMMAND, kFadeProcessButton, 0);
  vyr::harness::Script s;
  s.Button("OK", "WARNING!");
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  EXPECT_EQ(hWndFade, 0);
  // The same fade over a copy: its steps counted from the mark's first sample.
  std::vector<uint8_t> want = data;
  SetFade(70, 0, FADE_LOGR);
  InitFadeSteps(4 * 24000);
  FadeDataFilter(want.data() + 4 * 1000, 4 * 24000);
  EXPECT_TRUE(SoundData() == want);
  EXPECT_TRUE(Boxes().empty()) << Events();
  Undo();
  EXPECT_TRUE(SoundData() == data);
}

}  // namespace
