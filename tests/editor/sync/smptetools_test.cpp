#include "sync/smptetools.h"

#include "core/pending/pending.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/views/timeview.h"
#include "devices/tapemachine.h"
#include "harness/testapi.h"
#include "editor/editing/session_fixture.h"
#include "midi_fixture.h"
#include "editor/wave_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vyr::devices::SmpteLabel;
using vyr::devices::TapeMachine;

using vyr::miditest::Packed;

std::string Text(SMPTETIME t) {
  const SMPTEFIELDS f = UnpackSmpte(t);
  char text[16];
  wsprintf(text, "%02u:%02u:%02u:%02u", f.Hours, f.Minutes, f.Seconds, f.Frames);
  return text;
}

// Client points of the time editor's spin bar arrows: hours, minutes, seconds, frames.
enum BAR { Hours, Minutes, Seconds, Frames };
constexpr int kBarX[] = {80, 116, 152, 188};
constexpr int kUpY = 72, kDownY = 100;

class SmpteToolsTest : public vyr::miditest::MidiCardFixture {
 protected:
  void SetUp() override {
    MidiCardFixture::SetUp();
    ASSERT_EQ(InitMidiSmpteCard(), 0);
    // Time code read from tape with no SMPTE mode on starts Sync play, which needs the card.
    ASSERT_TRUE(ChooseWaveDevices());
    SmpteFormat = SMPTE_30;
    SetSmpteRateFields();
  }
  void TearDown() override {
    StopTransport();
    if (hWndCalibrate) DestroyCalibrateWindow();
    SmpteDisplayFlag = 0;
    SmpteGenerateFlag = 0;
    SmpteStartOffset = 0;
    UnpackSmpteStartOffset();
    WriteSmpteStart = WriteSmpteTrigger = 0;
    WriteSmpteFormat = SMPTE_30;
    TrackingPercent = 100;
    TrackingRateValid = 0;
    MidiCardFixture::TearDown();
  }
  static void Post(HWND to, UINT id) { PostMessage(to, WM_COMMAND, id, 0); }
  static bool Checked(UINT id) { return (GetMenuState(hMenuMain, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  static void Arrow(vyr::harness::Script& s, const char* title, BAR bar, bool up, int times = 1) {
    for (int i = 0; i < times; ++i) s.ClickIn(title, kBarX[bar], up ? kUpY : kDownY);
  }
};

// The start offset edited from the Time View's offset button while a SMPTE mode is on: the arrows
// step their fields (drop frame skips the labels that do not exist), Reset gives 00:00:00:00,
// Cancel gives back the time from before, and OK keeps the edited time.
TEST_F(SmpteToolsTest, TheStartOffsetEditorStepsResetsCancelsAndKeeps) {
  struct Step {
    BAR bar;
    bool up;
    int times;
  };
  struct Case {
    const char* what;
    uint16_t format;
    SMPTETIME start;
    std::vector<Step> steps;
    bool reset;
    const char* button;
    SMPTETIME expected;
  };
  const Case cases[] = {
      {"frames up in drop frame", SMPTE_30DROP, Packed(0, 1, 0, 29), {{Frames, true, 1}}, false, "OK", Packed(0, 1, 0, 2)},
      {"every field", SMPTE_30, Packed(1, 2, 3, 4), {{Hours, true, 2}, {Minutes, false, 3}, {Seconds, false, 4}, {Frames, true, 1}},
       false, "OK", Packed(3, 59, 59, 5)},
      {"frames down below 0 at 25", SMPTE_25, Packed(0, 0, 0, 0), {{Frames, false, 1}}, false, "OK", Packed(0, 0, 0, 24)},
      {"changes, then Cancel", SMPTE_30, Packed(1, 2, 3, 4), {{Hours, true, 2}, {Frames, false, 1}}, false, "Cancel",
       Packed(1, 2, 3, 4)},
      {"Reset", SMPTE_30, Packed(1, 2, 3, 4), {}, true, "OK", 0},
  };
  SmpteDisplayFlag = 1;
  for (const Case& c : cases) {
    SmpteFormat = c.format;
    SetSmpteRateFields();
    SmpteStartOffset = c.start;
    UnpackSmpteStartOffset();
    Post(hWndTime, kTimeOffsetButton);
    vyr::harness::Script s;
    for (const Step& st : c.steps) Arrow(s, "Smpte Start Offset", st.bar, st.up, st.times);
    if (c.reset) s.Button("Reset", "Smpte Start Offset");
    s.Button(c.button, "Smpte Start Offset");
    ASSERT_TRUE(s.RunUntilIdle()) << c.what << ": " << s.Error();
    EXPECT_EQ(Text(SmpteStartOffset), Text(c.expected)) << c.what;
    EXPECT_EQ(Text(LiveCueResult), Text(c.expected)) << c.what;
    EXPECT_EQ(Text(PackSmpte(SmpteOffsetFields)), Text(c.expected)) << c.what << ": the offset fields follow";
    EXPECT_EQ(hWndLiveCue, 0) << c.what;
    EXPECT_EQ(LiveCueActiveFlag, 0) << c.what;
    EXPECT_EQ(nCommandLockFlag, 0) << c.what;
    EXPECT_TRUE(IsWindowEnabled(hWndTime)) << c.what << ": the views are enabled again";
  }
}

// Live Cue takes the time last received from the tape.
TEST_F(SmpteToolsTest, LiveCueTakesTheReceivedTime) {
  TapeMachine tape(card_);
  tape.Stripe({2, 10, 20, 0}, vyr::devices::kSmpte25, 200);
  SendMccCommand(MCC_SMPTE_ON);
  tape.Play();
  RunFor(vyr::machine::kSecond / 2);
  tape.Stop();
  RunFor(vyr::machine::kSecond / 10);
  // With no mode on the tape's code started Sync play; the editor opens only when stopped.
  StopTransport();
  const SMPTETIME received = SmpteRcvPacked;
  ASSERT_EQ(UnpackSmpte(received).Minutes, 10u) << "frames came from the tape";
  SmpteDisplayFlag = 1;
  Post(hWndTime, kTimeOffsetButton);
  vyr::harness::Script s;
  s.Button("Live Cue", "Smpte Start Offset").Button("OK", "Smpte Start Offset");
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  EXPECT_EQ(Text(SmpteStartOffset), Text(received));
}

// The tracking percentage: the arrows stop at 1 and 200, a page either way gives 100, the thumb
// at 0 gives 1; each change recomputes the tracking rate.
TEST_F(SmpteToolsTest, CalibrationKeepsTheTrackingPercentageInItsRange) {
  Post(hWndMain, 1660);
  vyr::harness::Script open;
  ASSERT_TRUE(open.RunUntilIdle()) << open.Error();
  ASSERT_NE(hWndCalibrate, 0);
  EXPECT_TRUE(Checked(1660));
  char caption[64] = "";
  GetWindowText(hWndCalibrate, caption, sizeof caption);
  EXPECT_STREQ(caption, "Calibrate Smpte Tracking");
  struct Step {
    uint16_t before;
    WPARAM code;
    uint16_t pos;
    uint16_t after;
  };
  const Step steps[] = {
      {150, SB_PAGELEFT, 0, 100},   {150, SB_PAGERIGHT, 0, 100}, {200, SB_LINERIGHT, 0, 200},
      {1, SB_LINELEFT, 0, 1},       {100, SB_THUMBPOSITION, 0, 1}, {100, SB_THUMBPOSITION, 170, 170},
      {100, SB_LINERIGHT, 0, 101},  {100, SB_LINELEFT, 0, 99},
  };
  for (const Step& st : steps) {
    TrackingPercent = st.before;
    SetScrollPos(hWndCalibrateScroll, SB_CTL, st.before, FALSE);
    TrackingRate = 0;
    TrackingRateValid = 1;
    SendMessage(hWndCalibrate, WM_HSCROLL, st.code, MAKELPARAM(st.pos, hWndCalibrateScroll));
    EXPECT_EQ(TrackingPercent, st.after) << st.before << " code " << st.code;
    EXPECT_EQ(GetScrollPos(hWndCalibrateScroll, SB_CTL), st.after) << st.before << " code " << st.code;
    EXPECT_EQ(TrackingRate, SampleRate + (int{st.after} - 100) * 10) << "the rate follows " << st.after;
  }
  SendMessage(hWndCalibrate, WM_CLOSE, 0, 0);
  EXPECT_EQ(hWndCalibrate, 0);
  EXPECT_FALSE(Checked(1660));
}

// Write Smpte To Tape at once (no trigger point): Format cycles through the rates, Set Start
// edits the start time, Start generates from it at the chosen rate onto the tape, and the window
// reads SMPTE while it is open.
TEST_F(SmpteToolsTest, WriteSmpteToTapeGeneratesFromTheStartTimeAtTheChosenRate) {
  TapeMachine tape(card_);
  tape.Stripe({0, 0, 0, 0}, vyr::devices::kSmpte30, 0);
  tape.Record();
  // The formats the window showed, one entry per change, and whether the views were ever
  // unlocked while it was open (the time editor it opens must leave them locked).
  static std::vector<uint16_t>* watched = nullptr;
  static bool unlockedWhileOpen = false;
  static const bool hooked = [] {
    vyr::harness::AddIdleHook([] {
      if (!watched || !hWndWriteSmpte) return;
      if (watched->empty() || watched->back() != WriteSmpteFormat) watched->push_back(WriteSmpteFormat);
      if (!nCommandLockFlag || IsWindowEnabled(hWndTime)) unlockedWhileOpen = true;
    });
    return true;
  }();
  (void)hooked;
  std::vector<uint16_t> formats;
  watched = &formats;
  unlockedWhileOpen = false;
  const size_t commandsBefore = card_->Commands().size();
  Post(hWndMain, 1650);
  vyr::harness::Script s;
  const char* w = "Write Smpte To Tape";
  for (int i = 0; i < 6; ++i) s.Button("Format", w);
  s.Button("Set Start", w);
  Arrow(s, "Write Smpte Start Offset", Hours, true, 1);
  Arrow(s, "Write Smpte Start Offset", Minutes, true, 2);
  s.Button("OK", "Write Smpte Start Offset");
  s.Button("Start", w).Wait(200);
  // Ignored while the generator runs.
  s.Button("Format", w).Button("Set Start", w).Wait(100);
  s.Button("Stop", w).Button("OK", w);
  const bool ran = s.RunUntilIdle();
  watched = nullptr;
  ASSERT_TRUE(ran) << s.Error();
  ASSERT_FALSE(formats.empty());
  formats.erase(formats.begin());  // the initial 30 non drop
  EXPECT_EQ(formats, (std::vector<uint16_t>{SMPTE_24, SMPTE_25, SMPTE_30DROP, SMPTE_30, SMPTE_24, SMPTE_25}));
  EXPECT_EQ(WriteSmpteFormat, SMPTE_25) << "Format is ignored while generating";
  EXPECT_EQ(Text(WriteSmpteStart), "01:02:00:00");
  EXPECT_EQ(hWndWriteSmpte, 0);
  EXPECT_EQ(WriteSmpteActiveFlag, 0);
  EXPECT_EQ(WriteSmpteGenerating, 0);
  EXPECT_FALSE(card_->Generating());
  EXPECT_FALSE(unlockedWhileOpen) << "the views stay locked after the nested time editor";
  EXPECT_EQ(nCommandLockFlag, 0);
  const std::vector<uint8_t> cmds(card_->Commands().begin() + static_cast<long>(commandsBefore), card_->Commands().end());
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds.front(), MCC_SMPTE_ON);
  EXPECT_EQ(cmds.back(), MCC_SMPTE_OFF);
  const auto& frames = tape.Tape();
  ASSERT_GE(frames.size(), 4u) << "about 200 ms at 25 frames a second";
  EXPECT_EQ(frames[0].label, (SmpteLabel{1, 2, 0, 0}));
  EXPECT_EQ(frames[3].label, (SmpteLabel{1, 2, 0, 3}));
  EXPECT_EQ(frames[0].rate, vyr::devices::kSmpte25);
  EXPECT_TRUE(frames[0].written);
}

// The trigger wait compares the trigger point with the first frame that arrives, never with the
// work time it cleared as it began: a point the tape has already passed is reported as passed,
// a later one is reached when the tape gets there.
TEST_F(SmpteToolsTest, TheTriggerWaitComparesWithTheFirstFrameReceived) {
  struct Case {
    SMPTETIME trigger;
    WRITETRIGGER first;
    WRITETRIGGER afterOneSecond;
  };
  const Case cases[] = {
      {Packed(0, 0, 9, 0), WriteTriggerPassed, WriteTriggerReached},
      {Packed(0, 0, 10, 12), WriteTriggerWaiting, WriteTriggerReached},
      {Packed(0, 0, 30, 0), WriteTriggerWaiting, WriteTriggerWaiting},
  };
  SendMccCommand(MCC_SMPTE_ON);
  SendMccCommand(MCC_TIMECODE_ON);
  for (const Case& c : cases) {
    TapeMachine tape(card_);
    tape.Stripe({0, 0, 10, 0}, vyr::devices::kSmpte25, 100);
    WriteSmpteTrigger = c.trigger;
    SmpteRcvTime = {};
    PackSmpteWork();
    SmpteFirstFrameFlag = 0;
    EXPECT_EQ(WriteSmpteTriggerStep(), WriteTriggerWaiting) << Text(c.trigger) << ": nothing received yet";
    EXPECT_EQ(SmpteFirstFrameFlag, 0) << Text(c.trigger) << ": no comparison was made";
    tape.Play();
    while (SmpteRcvPacked == 0) RunFor(vyr::machine::kMilli);
    EXPECT_EQ(WriteSmpteTriggerStep(), c.first) << Text(c.trigger) << " against " << Text(SmpteRcvPacked);
    RunFor(vyr::machine::kSecond);
    EXPECT_EQ(WriteSmpteTriggerStep(), c.afterOneSecond) << Text(c.trigger) << " against " << Text(SmpteRcvPacked);
    tape.Stop();
    RunFor(vyr::machine::kSecond / 10);
  }
}

}  // namespace

namespace vyr::sessiontest {
namespace {

class EntrySmptePositionTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    OpenSound(MakeSoundFile("A.SND", 10000));
    CreateRegionNamed(0, 4000, "Four");
    CreateRegionNamed(0, 1000, "One");
    SampleRate = 44100;
    SmpteFormat = SMPTE_30;
    SetSmpteRateFields();
    SmpteDisplayFlag = 1;
    SmpteGenerateFlag = 1;
  }
  void TearDown() override {
    SmpteDisplayFlag = SmpteGenerateFlag = 0;
    SmpteStartOffset = 0;
    UnpackSmpteStartOffset();
    SessionTest::TearDown();
  }
};

// A click on the Time View's sequence-start field opens the time editor on the selected entry's
// start (the offset added); the edited time, less the offset, moves the entry alone, without a
// question. A time below the offset moves it to the start; the multitrack position is kept.
TEST_F(EntrySmptePositionTest, TheEditedTimeMovesTheSelectedEntry) {
  constexpr uint32_t kSecond = 44100 * 4;  // one second of stereo 16-bit at the real rate
  struct Case {
    const char* what;
    uint16_t format;
    SMPTETIME offset;
    BAR bar;
    bool up;
    int times;
    std::vector<Entry> after;
  };
  const Case cases[] = {
      {"one second later", SMPTE_30, 0, Seconds, true, 1, {{SEQ_BLANK, kSecond}, {1, 0}}},
      {"the offset is taken off", SMPTE_30, Packed(0, 0, 10, 0), Seconds, true, 2, {{SEQ_BLANK, 2 * kSecond}, {1, 0}}},
      {"below the offset", SMPTE_30, Packed(0, 0, 10, 0), Seconds, false, 1, {{1, 0}}},
      // 00:01:00:02 is the label of frame 1800, one minute in.
      {"a drop-frame label is counted", SMPTE_30DROP, 0, Minutes, true, 1, {{SEQ_BLANK, 60 * kSecond}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SmpteFormat = c.format;
    SetSmpteRateFields();
    SmpteStartOffset = c.offset;
    UnpackSmpteStartOffset();
    SetTrack(0, {{SEQ_BLANK, 1000}, {1, 0}});
    SelectLine(Sequence(), 1);
    MultiTrkPos = 12;
    harness::Script s;
    s.ClickIn("Time View", 100, 62);
    for (int i = 0; i < c.times; ++i) s.ClickIn("Smpte Position", kBarX[c.bar], c.up ? kUpY : kDownY);
    s.Button("OK", "Smpte Position");
    ASSERT_TRUE(s.RunUntilIdle()) << c.what << ": " << s.Error();
    EXPECT_EQ(Track(0), c.after) << c.what;
    EXPECT_EQ(MultiTrkPos, 12u) << c.what;
    EXPECT_EQ(hWndLiveCue, 0) << c.what;
  }
}

}  // namespace
}  // namespace vyr::sessiontest
