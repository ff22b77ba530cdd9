// The SMPTE modes on the card model: the switches with their menu checks, card commands and
// titles, the generator's start time read back from the tape it records, and the chase
// locate.
#include "cards/cardcaps.h"
#include "cards/cardrecord.h"
#include "core/pending/pending_later.h"
#include "core/program/startup.h"
#include "devices/tapemachine.h"
#include "editor/sync/midi_fixture.h"
#include "sync/miditrigger.h"
#include "sync/smptemodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vyr::devices::SmpteLabel;
using vyr::devices::TapeMachine;

// Drives the modes through menu messages and reads the result from flags, menu checks, titles and
// the card model's command log. A fatal failure in SetUp keeps the test body from running, so a
// body can count on a card that answered.
class SmpteModes : public vyr::miditest::MidiCardFixture {
 protected:
  void SetUp() override {
    MidiCardFixture::SetUp();
    ASSERT_EQ(InitMidiSmpteCard(), 0);
  }
  void TearDown() override {
    // Cleared directly because the menu switches do nothing once the card is shut down, which one
    // of the tests does.
    for (uint16_t* flag : {&SmpteGenerateFlag, &SmpteTriggerFlag, &SmpteChaseFlag}) *flag = 0;
    SmpteDisplayFlag = 0;
    SmpteStartOffset = 0;
    SmpteFormat = WriteSmpteFormat = SMPTE_30;
    SetSmpteRateFields();
    MidiCardFixture::TearDown();
  }
  static bool Checked(UINT id) { return (GetMenuState(hMenuMain, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  static std::string Title(HWND w) {
    char text[96] = "";
    GetWindowText(w, text, sizeof text);
    return text;
  }
  std::vector<uint8_t> CommandsSince(size_t from) const {
    // The start is a log length taken earlier; the clamp keeps the iterator inside the log, so a
    // start past its end gives an empty list.
    const std::vector<uint8_t>& all = card_->Commands();
    return std::vector<uint8_t>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
  }
};

enum Switch { kGen, kTrig, kChase };
// SendMessage returns only after the window procedure has handled the command, so flags, titles
// and the command log can be read right after a press.
void Press(Switch s) {
  switch (s) {
    case kGen: SendMessage(hWndMain, WM_COMMAND, kGenerateSmpteItem, 0); break;
    case kTrig: SendMessage(hWndMain, WM_COMMAND, kTriggerSmpteItem, 0); break;
    case kChase: SendMessage(hWndMain, WM_COMMAND, kChaseSmpteItem, 0); break;
  }
}

struct SwitchCase {
  const char* name;
  std::vector<Switch> presses;
  uint16_t gen, trig, chase;
  const char* timeTitle;
  std::vector<uint8_t> lastCommands;  // what the last press sent the card
};

TEST_F(SmpteModes, AtMostOneModeIsOnAndTheTitlesSayWhich) {
  const SwitchCase cases[] = {
      {"Chase over Trigger", {kTrig, kChase}, 0, 0, 1, "Smpte [30N] Chase", {MCC_SMPTE_ON, MCC_TIMECODE_ON}},
      {"Generate over Chase stops the reading", {kChase, kGen}, 1, 0, 0, "Smpte [30N] Gen",
       {MCC_TIMECODE_OFF, MCC_SMPTE_OFF}},
      {"Generate off gives the plain titles", {kGen, kGen}, 0, 0, 0, "Time View", {}},
      {"Chase off leaves the card reporting", {kChase, kChase}, 0, 0, 0, "Time View", {}},
      {"Trigger over Generate", {kGen, kTrig}, 0, 1, 0, "Smpte [30N] Trig", {}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    size_t before = 0;
    for (Switch s : c.presses) {
      // Taken anew before each press, so after the loop it marks the last one: in the first case
      // what Trigger sent is left out and only Chase's two commands are compared.
      before = card_->Commands().size();
      Press(s);
    }
    EXPECT_EQ(SmpteGenerateFlag, c.gen);
    EXPECT_EQ(SmpteTriggerFlag, c.trig);
    EXPECT_EQ(SmpteChaseFlag, c.chase);
    EXPECT_EQ(SmpteDisplayFlag, c.gen | c.trig | c.chase);
    EXPECT_EQ(Checked(kGenerateSmpteItem), c.gen == 1);
    EXPECT_EQ(Checked(kTriggerSmpteItem), c.trig == 1);
    EXPECT_EQ(Checked(kChaseSmpteItem), c.chase == 1);
    EXPECT_EQ(Title(hWndTime), c.timeTitle);
    EXPECT_EQ(CommandsSince(before), c.lastCommands);
    // A second press switches a mode off, so the next case begins with all three flags 0. The card
    // may still be reporting, as Chase off sends it nothing.
    for (Switch s : {kGen, kTrig, kChase})
      if ((s == kGen && SmpteGenerateFlag) || (s == kTrig && SmpteTriggerFlag) || (s == kChase && SmpteChaseFlag)) Press(s);
  }
}

TEST_F(SmpteModes, AModeTakesTheWriteFormatAndTriggerSwitchesNoteInputOff) {
  WriteSmpteFormat = SMPTE_25;
  ToggleMidiTrigger();
  // Makes the 0 expected at the end a change caused by the Trigger switch, not the starting state.
  ASSERT_EQ(RcvMidiTriggerFlag, 1);
  Press(kTrig);
  EXPECT_EQ(SmpteFormat, SMPTE_25);
  EXPECT_EQ(SmpteFramesPerSec, 25);
  EXPECT_EQ(Title(hWndTime), "Smpte [25] Trig");
  EXPECT_EQ(RcvMidiTriggerFlag, 0);
}

TEST_F(SmpteModes, WithoutTheCardTheSwitchesDoNothing) {
  ShutdownMidiSmpteCard();
  for (Switch s : {kGen, kTrig, kChase}) Press(s);
  EXPECT_EQ(SmpteGenerateFlag | SmpteTriggerFlag | SmpteChaseFlag | SmpteDisplayFlag, 0);
  EXPECT_EQ(Title(hWndTime), "Time View");
}

struct GenCase {
  const char* name;
  uint32_t position;
  uint16_t format;
  SMPTETIME offset;
  SmpteLabel first;  // the first frame the generator writes
  // Bytes from the position to the start of that first frame, as SetGeneratorStart returns them.
  uint32_t skip;
};

// The generator, loaded from a play position and started as the output starts, writes its
// frames on the tape from the loaded time.
TEST_F(SmpteModes, TheGeneratorStartsOnTheWholeFrameAfterThePosition) {
  // At 176,400 bytes a second a 30 fps frame is 5,880 bytes, so 100 bytes into one leaves 5,780.
  // At 25 fps it is 7,056 bytes, which puts the third case at 00:00:02:03; adding 01:00:59:24
  // carries through frames and seconds to 01:01:02:02.
  const GenCase cases[] = {
      {"inside a frame: the next frame, and the bytes up to it", 176400 + 100, SMPTE_30, 0, {0, 0, 1, 1}, 5780},
      {"on a second", 176400, SMPTE_30, 0, {0, 0, 1, 0}, 0},
      {"with the start offset", 176400 * 2 + 7056 * 3, SMPTE_25, PackSmpte({1, 0, 59, 24}), {1, 1, 2, 2}, 0},
      {"30 drop relabels a minute's first frame", 176400 * 60, SMPTE_30DROP, 0, {0, 1, 0, 2}, 0},
  };
  for (const GenCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmpteFormat = c.format;
    SetSmpteRateFields();
    SmpteStartOffset = c.offset;
    TapeMachine tape(card_);
    tape.Stripe({0, 0, 0, 0}, static_cast<uint8_t>(c.format), 0);
    // The tape must be recording before MCC_GENSTART, or entry 0 would not be the generator's
    // first frame.
    tape.Record();
    EXPECT_EQ(SetGeneratorStart(c.position), c.skip);
    SendMccCommand(MCC_GENSTART);
    RunFor(vyr::machine::kSecond / 5);
    StopGenerator();
    tape.Stop();
    ASSERT_FALSE(tape.Tape().empty());
    EXPECT_EQ(tape.Tape()[0].label, c.first);
    EXPECT_EQ(tape.Tape()[0].rate, c.format);
  }
}

TEST_F(SmpteModes, ChaseLocatesAheadOfTheReceivedTimeAndTriggerAtThePosition) {
  SetTrackingRate();
  const uint32_t advance = uint32_t{ChaseAdvanceSecs} * TrackingRate * BytesPerFrame;
  SmpteStartOffset = PackSmpte({0, 0, 10, 0});
  SmpteChaseFlag = 1;
  // Received below the offset: position 0, plus the advance.
  SmpteRcvPacked = PackSmpte({0, 0, 5, 0});
  // The argument has no say in Chase mode, where the position comes from the received time. The
  // pending start of 16 s is the 10 s offset plus an advance of 6 s.
  EXPECT_EQ(LocateChase(12345), 0u);
  EXPECT_EQ(MultiTrkCursor, advance);
  EXPECT_EQ(SmptePendingStart, PackSmpte({0, 0, 16, 0}));
  // Received 00:00:12:15: two and a half seconds past the offset.
  SmpteRcvPacked = PackSmpte({0, 0, 12, 15});
  LocateChase(0);
  // 12:15 less the 10 s offset is 2 s 15 frames, which at 30 fps is 5/2 s. The pending start is
  // again the received time plus 6 s.
  EXPECT_EQ(MultiTrkCursor, advance + uint32_t{TrackingRate} * BytesPerFrame * 5 / 2);
  EXPECT_EQ(SmptePendingStart, PackSmpte({0, 0, 18, 15}));
  EXPECT_FALSE(card_->ReaderOn());
  // Trigger mode: the given position, at the tracking rate, rounded to a whole frame.
  SmpteChaseFlag = 0;
  SmpteTriggerFlag = 1;
  MultiTrkCursor = 0;
  // The extra 100 bytes round up to frame 1, and the return value is what remains of that frame.
  // With the 10 s offset this gives a pending start of 00:00:11:01, while the cursor stays where
  // it was.
  EXPECT_EQ(LocateChase(uint32_t{TrackingRate} * BytesPerFrame + 100), uint32_t{TrackingRate} * BytesPerFrame / 30 - 100);
  EXPECT_EQ(MultiTrkCursor, 0u);
  EXPECT_EQ(SmptePendingStart, PackSmpte({0, 0, 11, 1}));
}

// Chase follows a new sample rate as Trigger does: the tracking rate is the new rate, corrected.
TEST_F(SmpteModes, TheTrackingRateFollowsARateChangeInChaseModeToo) {
  Press(kChase);
  TrackingPercent = 101;
  ASSERT_EQ(CardRecordSetSampleRate(CardBuildMM, 22050), 0);
  // A TrackingPercent of 101 is worth 10 Hz, not one percent: 22,050 becomes 22,060.
  EXPECT_EQ(TrackingRate, 22060);
  TrackingPercent = 100;
}

}  // namespace
