/*
 * Drives the mixer window and the level envelope of the multitrack view with clicks, drags and
 * commands, then checks the tables of level steps, the faders and the message boxes. A step is an
 * Entry holding a level and a time in bytes, with level 70 as 0 dB. Fader changes are recorded at
 * the multitrack cursor, so a test places the cursor before it touches a fader. Where a table is
 * written directly and the fader must agree with it, SetFadersFromCursor follows. Answers to
 * message boxes are pushed before the action that opens the box.
 */
#include "multitrack/mixerview.h"

#include "editor/multitrack/multitrack_fixture.h"
#include "multitrack/mixentries.h"
#include "multitrack/mixenvelope.h"
#include "multitrack/mixmark.h"
#include "user/input.h"

namespace vyr::sessiontest {
namespace {

// The arrow buttons of fader i: x 30 to 40 right of its knob's left edge.
constexpr int ArrowX(int fader) { return 34 + 70 * fader + 35; }
// Heights of the up and down arrows in the mixer window. They are the same for each fader; ArrowX
// picks the fader, for example 34 + 140 + 35 = 209 for fader 2.
constexpr int kUpY = 68, kDownY = 198;

class MixerViewTest : public MultiTrackTest {
 protected:
  void SetUp() override {
    MultiTrackTest::SetUp();
    SendMessage(hWndMain, WM_COMMAND, 1560, 0);
    // Clicks go to screen points, so the mixer must lie on top to receive them.
    BringWindowToTop(hWndMixer);
    UpdateWindow(hWndMixer);
    // This is the time that recorded steps carry in the tests below, unless they move the cursor.
    SetCursorAt(4000);
  }
  static std::vector<Entry> Steps(std::initializer_list<std::pair<uint16_t, uint32_t>> steps) {
    std::vector<Entry> out;
    for (const auto& [level, time] : steps) out.push_back({level, time});
    return out;
  }
};

TEST_F(MixerViewTest, ArrowsRecordStepsAndABackAndForthLeavesNone) {
  ASSERT_TRUE(ClickMixer(ArrowX(0), kUpY));
  EXPECT_EQ(Mix(0), Steps({{71, 4000}}));
  EXPECT_EQ(TrackLevel[0], 71);
  ASSERT_TRUE(ClickMixer(ArrowX(0), kUpY));
  EXPECT_EQ(Mix(0), Steps({{72, 4000}})) << "a step at the same place changes in place";
  ASSERT_TRUE(ClickMixer(ArrowX(0), kDownY));
  ASSERT_TRUE(ClickMixer(ArrowX(0), kDownY));
  // The level before the cursor is 70, as the table holds nothing earlier. Up twice and down twice
  // is 70 again, so a step would change nothing.
  EXPECT_TRUE(Mix(0).empty()) << "back to the level before: the step goes";
  // Another fader, another table; the knob follows the level.
  ASSERT_TRUE(ClickMixer(ArrowX(2), kDownY));
  EXPECT_EQ(Mix(2), Steps({{69, 4000}}));
  EXPECT_TRUE(Mix(0).empty());
  // Fader 3 has not been touched and serves as the reference: the row just above its knob shows
  // the bare slot.
  EXPECT_EQ(Pixel(hWndMixer, FaderKnobX(2) + 10, FaderKnobTop(70)),
            Pixel(hWndMixer, FaderKnobX(3) + 10, FaderKnobTop(70) - 1))
      << "the knob moved a pixel down, its old top row shows the slot again";
  // Knob and slot must differ in colour here, or the comparison above would prove nothing.
  EXPECT_NE(Pixel(hWndMixer, FaderKnobX(3) + 10, FaderKnobTop(70)),
            Pixel(hWndMixer, FaderKnobX(3) + 10, FaderKnobTop(70) - 1));
  // At the top of the scale the arrow does nothing.
  SetMix(1, Steps({{100, 0}}));
  SetFadersFromCursor();
  ASSERT_TRUE(ClickMixer(ArrowX(1), kUpY));
  EXPECT_EQ(Mix(1), Steps({{100, 0}}));
}

TEST_F(MixerViewTest, AKnobDragRecordsOneStepAtTheRelease) {
  const int x = FaderKnobX(1) + 10, y = FaderKnobTop(70) + 6;
  // One pixel is one dB: 10 pixels up from level 70 gives 80.
  ASSERT_TRUE(DragMixer(x, y, x, y - 10));
  EXPECT_EQ(Mix(1), Steps({{80, 4000}}));
  ASSERT_TRUE(DragMixer(x, y - 10, x, y - 10));
  EXPECT_EQ(Mix(1), Steps({{80, 4000}})) << "a click on the knob records nothing new";
  // A full table takes no more steps.
  std::vector<Entry> full;
  // Levels alternate between 60 and 61, so no step repeats the one before it. The last time is 797
  // * 4 = 3188, which leaves the cursor at 8000 behind them all.
  for (uint32_t i = 0; i < 798; ++i) full.push_back({static_cast<uint16_t>(60 + i % 2), i * 4});
  SetMix(0, full);
  SetCursorAt(8000);
  harness::PushAnswer("OK");
  ASSERT_TRUE(ClickMixer(ArrowX(0), kUpY));
  EXPECT_TRUE(SawBox("Maximum Mix Entries Reached!"));
  EXPECT_EQ(Mix(0), full);
  full.pop_back();
  SetMix(0, full);
  ASSERT_TRUE(ClickMixer(ArrowX(0), kUpY));
  EXPECT_EQ(Mix(0).size(), 798u) << "the 798th is still taken";
}

TEST_F(MixerViewTest, ARightClickDuringADragGivesZeroDbAndNoDragWhilePlaying) {
  const int x = FaderKnobX(2) + 10, y = FaderKnobTop(70) + 6;
  SetMix(2, Steps({{60, 0}}));
  SetFadersFromCursor();
  POINT p{static_cast<int16_t>(x), static_cast<int16_t>(FaderKnobTop(60) + 6)};
  ClientToScreen(hWndMixer, &p);
  user::InjectMouseMove(p.x, p.y);
  user::InjectMouseButton(user::MouseButton::Left, true, p.x, p.y);
  // Five pixels up would be level 65. The right click comes before the left button is released, so
  // 70 is recorded and 65 never shows up in the table.
  user::InjectMouseMove(p.x, p.y - 5);
  user::InjectMouseButton(user::MouseButton::Right, true, p.x, p.y - 5);
  user::InjectMouseButton(user::MouseButton::Right, false, p.x, p.y - 5);
  user::InjectMouseButton(user::MouseButton::Left, false, p.x, p.y - 5);
  harness::Script s;
  ASSERT_TRUE(s.RunUntilIdle());
  EXPECT_EQ(TrackLevel[2], 70);
  EXPECT_EQ(Mix(2), Steps({{60, 0}, {70, 4000}}));
  PcmActiveFlag = 1;
  ASSERT_TRUE(DragMixer(x, y, x, y - 10));
  // Cleared before the check, so that a failure does not leave the flag set.
  PcmActiveFlag = 0;
  EXPECT_EQ(TrackLevel[2], 70) << "a knob does not drag while a transport runs";
}

TEST_F(MixerViewTest, FadeWritesOneDbStepsToTheNextChange) {
  struct Case {
    std::vector<Entry> before;
    uint32_t cursor;
    std::vector<Entry> after;
  };
  std::vector<Entry> ten = {{60, 100}};
  // From the cursor at 200 to the next change at 1200 there are 1000 bytes for ten steps of 1 dB,
  // hence 100 apart: 61 at 200 up to 70 at 1100. The old step at 1200 stays.
  for (uint16_t i = 0; i < 10; ++i) ten.push_back({static_cast<uint16_t>(61 + i), 200u + 100u * i});
  ten.push_back({70, 1200});
  const Case cases[] = {
      {{{60, 100}, {70, 1200}}, 200, ten},
      // Too close for a spacing: every step at the cursor, only the last stays.
      {{{60, 100}, {70, 230}}, 200, {{60, 100}, {70, 200}, {70, 230}}},
      // The fader already at the next level: nothing is written.
      {{{70, 100}, {70, 1200}}, 200, {{70, 100}, {70, 1200}}},
  };
  for (const Case& c : cases) {
    SetMix(0, c.before);
    SetCursorAt(c.cursor);
    // The fade starts from the fader's level, so the fader must first take the level in force at
    // the cursor.
    SetFadersFromCursor();
    harness::PushAnswer("OK");
    SendMessage(hWndMain, WM_COMMAND, 1356, 0);
    EXPECT_EQ(Mix(0), c.after) << c.before.size() << " " << c.before.back().value;
    EXPECT_EQ(MultiTrkPos, c.cursor);
  }
  harness::ClearEventLines();
  // The only step lies before the cursor, so there is no later change to fade to.
  SetMix(0, {{60, 100}});
  harness::PushAnswer("OK");
  SendMessage(hWndMain, WM_COMMAND, 1356, 0);
  EXPECT_TRUE(SawBox("No End Volume Currently Set!"));
}

TEST_F(MixerViewTest, NextAndClearAllWorkOnTheirFadersTrack) {
  SetMix(3, {{60, 1000}, {80, 6000}, {70, 9000}});
  // The ids advance by 2 for each fader, so + 6 is fader 3. From 4000 the next step is the one at
  // 6000; the one at 1000 is already past.
  SendMessage(hWndMixer, WM_COMMAND, kMixerNextId + 6, 0);
  EXPECT_EQ(MultiTrkCursor, 6000u);
  EXPECT_EQ(TrackLevel[3], 80);
  SendMessage(hWndMixer, WM_COMMAND, kMixerNextId + 6, 0);
  SendMessage(hWndMixer, WM_COMMAND, kMixerNextId + 6, 0);
  EXPECT_EQ(MultiTrkCursor, 9000u) << "no later step: the cursor stays";
  harness::PushAnswer("Cancel");
  SendMessage(hWndMixer, WM_COMMAND, kMixerClearId + 6, 0);
  EXPECT_EQ(Mix(3).size(), 3u);
  harness::PushAnswer("OK");
  SendMessage(hWndMixer, WM_COMMAND, kMixerClearId + 6, 0);
  EXPECT_TRUE(Mix(3).empty());
}

TEST_F(MixerViewTest, TheEnvelopeDrawsEachStepInItsBand) {
  SetMix(0, {{80, 1600}, {60, 3200}});
  RefreshMultiTrackView();
  // Band 36 to 63 of track 1: 0 dB at 45, +10 dB at 43, -10 dB at 47.
  EXPECT_EQ(At(180, 45), kYellow);
  // A column x shows byte (x - 130) * 16: 180 is 800, before the first step, 300 is 2720, at level
  // 80, and 400 is 4320, at level 60. Column 230 is 1600, where the level changes.
  EXPECT_EQ(At(300, 43), RGB(0, 255, 0));
  EXPECT_EQ(At(400, 47), RGB(0, 128, 0));
  EXPECT_EQ(At(230, 44), kBlack) << "the step";
  struct Case {
    uint16_t level;
    int16_t top, bottom, y;
  };
  // However small the band, no division by zero and the line stays in it.
  const Case cases[] = {{70, 36, 63, 45}, {100, 36, 63, 37}, {0, 36, 63, 63}, {70, 36, 37, 37}, {90, 36, 36, 36},
                        {70, 36, 20000, 13000}};
  for (const Case& c : cases) EXPECT_EQ(EnvelopeY(c.level, c.top, c.bottom), c.y) << c.level << " " << c.bottom;
  // No pixel is checked: painting only has to get through with tracks this low.
  TrackHeight = 20;
  PaintMixEnvelopes();
}

TEST_F(MixerViewTest, AMarkedAreaMovesAndClearsItsSteps) {
  SetMix(0, {{60, 1000}, {80, 2000}, {75, 5000}});
  RefreshMultiTrackView();
  // Marked in the bottom strip from x 180 (800) to 280 (2400).
  ASSERT_TRUE(DragView(180, kHeight - 5, 280, kHeight - 5));
  EXPECT_EQ(MixMarkBegin, 800u);
  EXPECT_EQ(MixMarkEnd, 2400u);
  // Dragged 16 columns later: its steps move 256 bytes.
  ASSERT_TRUE(DragView(200, 55, 216, 55));
  // 16 columns of 16 bytes are 256. The steps at 1000 and 2000 lie inside the mark of 800 to 2400
  // and move with it; the one at 5000 stays.
  EXPECT_EQ(Mix(0), (std::vector<Entry>{{60, 1256}, {80, 2256}, {75, 5000}}));
  EXPECT_EQ(MixMarkBegin, 1056u);
  harness::PushAnswer("OK");
  SendMessage(hWndMain, WM_COMMAND, 1358, 0);
  EXPECT_EQ(Mix(0), (std::vector<Entry>{{75, 5000}}));
  // A click outside the mark above the strip forgets it.
  ASSERT_TRUE(DragView(400, 55, 401, 55));
  // Equal ends mean that nothing is marked, which is what the command below then reports.
  EXPECT_EQ(MixMarkBegin, MixMarkEnd);
  harness::ClearEventLines();
  harness::PushAnswer("OK");
  SendMessage(hWndMain, WM_COMMAND, 1358, 0);
  EXPECT_TRUE(SawBox("No Currently Marked Mixer Area!"));
}

}  // namespace
}  // namespace vyr::sessiontest
