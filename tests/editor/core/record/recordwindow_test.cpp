// The Record SoundFile window's setting controls with the MultiMedia back-end: the record level
// bar, Rate and its lock, Input and Monitor, and the states in which each acts.
#include "core/record/recordwindow.h"

#include "cards/cardcaps.h"
#include "core/files/filedialogs.h"
#include "core/files/soundfile.h"
#include "core/transport/recordtransport.h"
#include "core/transport/transport.h"
#include "editor/sound_fixture.h"
#include "editor/wave_session.h"

#include <string>
#include <vector>

namespace {

class RecordSettingsTest : public vyr::soundtest::StartedEditor {
 protected:
  void SetUp() override {
    StartedEditor::SetUp();
    ASSERT_TRUE(ChooseWaveDevices());
    lstrcpy(szAppendExt, ".wav");
    ASSERT_TRUE(OpenTakeFiles((vyr::soundtest::TestFolder() + "\\TAKE.WAV").c_str()));
    CreateRecordWindow();
    ASSERT_NE(hWndRecord, 0);
    vyr::harness::ClearEventLines();
  }
  void TearDown() override {
    TransportState = TS_STOPPED;
    DropAnswers();
    if (hWndRecord) CloseRecordWindow();
    if (HandleRecordFile > 0) _lclose(HandleRecordFile);
    if (HandleRecordPeakFile > 0) _lclose(HandleRecordPeakFile);
    HandleRecordFile = HandleRecordPeakFile = 0;
    StartedEditor::TearDown();
  }
  static void Press(int id) { SendMessage(hWndRecord, WM_COMMAND, static_cast<WPARAM>(id), 0); }
  static void DropAnswers() {
    std::string unused;
    while (vyr::harness::TakeAnswer(unused)) {
    }
  }
};

// Arrows step by one between 1 and the card's maximum; the page area and a thumb release go
// back to the default; tracking the thumb does nothing. The thumb follows every change.
TEST_F(RecordSettingsTest, TheLevelBarStepsAndReturnsToTheDefault) {
  const HWND bar = GetDlgItem(hWndRecord, kRecLevelBar);
  ASSERT_NE(bar, 0);
  const uint16_t def = RecordLevelDefault, top = RecordLevelMax;
  ASSERT_GT(def, 2);
  ASSERT_LT(def + 2, top);
  struct Case {
    UINT code;
    int times;
    uint16_t level;
  };
  const Case cases[] = {
      {SB_LINELEFT, 1, static_cast<uint16_t>(def - 1)},
      {SB_LINELEFT, def + 3, 1},
      {SB_PAGERIGHT, 1, def},
      {SB_LINERIGHT, 2, static_cast<uint16_t>(def + 2)},
      {SB_THUMBTRACK, 1, static_cast<uint16_t>(def + 2)},
      {SB_PAGELEFT, 1, def},
      {SB_LINERIGHT, top + 3, top},
      {SB_THUMBPOSITION, 1, def},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.times; ++i) {
      vyr::harness::PushAnswer("OK");  // this back-end tells that it cannot set the level
      SendMessage(hWndRecord, WM_HSCROLL, c.code, MAKELONG(5, bar));
    }
    DropAnswers();
    EXPECT_EQ(RecordLevel, c.level) << "code " << c.code;
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.level) << "code " << c.code;
  }
  TransportState = TS_RECORD;
  vyr::harness::PushAnswer("OK");  // were the bar to act
  vyr::harness::PushAnswer("OK");
  SendMessage(hWndRecord, WM_HSCROLL, SB_PAGERIGHT, MAKELONG(5, bar));
  SendMessage(hWndRecord, WM_HSCROLL, SB_LINELEFT, MAKELONG(5, bar));
  EXPECT_EQ(RecordLevel, def) << "the bar is still while recording";
}

TEST_F(RecordSettingsTest, RateStepsOnlyWhenIdleAndRefusesATakeWithData) {
  struct Case {
    const char* name;
    uint16_t state;
    uint16_t locked;
    bool steps;
    int messages;
  };
  const Case cases[] = {
      {"idle", TS_STOPPED, 0, true, 0},
      {"rec ready", TS_RECREADY, 0, true, 0},
      {"locked", TS_STOPPED, 1, false, 1},
      {"playing the take", TS_PLAYTAKE, 0, false, 0},
      {"recording", TS_RECORD, 1, false, 0},
  };
  for (const Case& c : cases) {
    TransportState = c.state;
    nTakeRateLockFlag = c.locked;
    const uint16_t before = CardRateCode;
    vyr::harness::ClearEventLines();
    vyr::harness::PushAnswer("OK");
    Press(kRecRateButton);
    DropAnswers();
    EXPECT_EQ(CardRateCode != before, c.steps) << c.name;
    EXPECT_EQ(Count("messagebox"), c.messages) << c.name << "\n" << Events();
    if (c.messages) {
      EXPECT_EQ(Count("messagebox \"WARNING!\" \"Pre-Recorded Header Data Exists!\\nUse ReTake To Clear This Data "
                      "First\\n\""),
                1)
          << Events();
    }
    TransportState = TS_STOPPED;
  }
}

// With the record input on it goes off for the change and on again; with it off it stays off.
TEST_F(RecordSettingsTest, InputKeepsTheRecordInputAsItWasAndActsOnlyWhenIdle) {
  struct Case {
    uint16_t state;
    uint16_t inputOn;
  };
  for (const Case& c : {Case{TS_STOPPED, 1}, Case{TS_STOPPED, 0}, Case{TS_RECREADY, 1}, Case{TS_PLAYTAKE, 1}}) {
    TransportState = c.state;
    nRecordInputFlag = c.inputOn;
    Press(kRecInputButton);
    EXPECT_EQ(nRecordInputFlag, c.inputOn) << "state " << c.state;
  }
}

TEST_F(RecordSettingsTest, MonitorTogglesExceptWhileTheTakeOrTheTracksPlay) {
  struct Case {
    uint16_t state;
    bool toggles;
  };
  const Case cases[] = {{TS_STOPPED, true},      {TS_RECREADY, true},     {TS_RECORD, true},
                        {TS_PLAYTAKE, false},    {TS_MULTITRACK, false},  {TS_MULTITRACKREC, false}};
  for (const Case& c : cases) {
    MonitorFlag = 0;
    TransportState = c.state;
    Press(kRecMonitorButton);
    EXPECT_EQ(MonitorFlag, c.toggles ? 1 : 0) << "state " << c.state;
    TransportState = TS_STOPPED;
  }
}

}  // namespace
