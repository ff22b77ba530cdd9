// The back-end entries every build shares: the meter rule and the block scans, the per-build
// input, rate and conversion-rate steps, the sample-rate refusal, the record window's buttons
// and input-mixer program, the loop-play click, and the relocation of running playback, which
// must never rewrite a slot the card still plays.
#include "cards/cardrecord.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/transport/playback.h"
#include "core/program/preferences.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "dos.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "host/audio.h"
#include "isa.h"
#include "kernel/bytes.h"
#include "kernel/programs.h"
#include "kernel/task.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "machine/irqforce.h"
#include "mmsystem.h"
#include "editor/view_fixture.h"
#include "vyrisr.h"
#include "win.h"

#include "editor/wave_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace machine = vyr::machine;

// The build's value indexes the table, so the names must stay in the order of the CARDBUILD
// values, and the argument must be one of the six builds named here.
std::string BuildName(CARDBUILD b) {
  static const char* const names[] = {"MS", "PA", "CP", "CD", "SB", "MM"};
  return names[b];
}

// ---- Meters ----

TEST(CardRecordMeters, LevelsRiseAtOnceAndFallByTheStepNotBelowThePeak) {
  struct Case {
    uint16_t level, step, peak, peakMaxBefore;
    uint16_t level2, peakMax;
  };
  const Case cases[] = {
      {100, 300, 0, 0, 0, 0},              // the step exceeds the level: 0, not below
      {100, 300, 50, 0, 50, 50},           // falls, but not below the new peak
      {1000, 300, 0, 0, 700, 700},         // falls by the step
      {300, 300, 0, 0, 0, 0},
      {1000, 300, 5000, 0, 5000, 5000},    // rises at once and raises PeakMax
      {1000, 300, 5000, 6000, 5000, 6000},  // PeakMax only rises
      {1000, 300, 0, 900, 700, 900},
  };
  // The rule is the larger of the new peak and the level less the step, with the subtraction
  // stopping at 0. The levels are unsigned 16-bit values, so 100 - 300 without that stop would
  // wrap to 65336 and show as a nearly full meter. Both channels get the same peak and must agree.
  for (const Case& c : cases) {
    VuLeftLevel = VuRightLevel = c.level;
    VuDecayStep = c.step;
    PeakMax = c.peakMaxBefore;
    ApplyMeterPeaks(c.peak, c.peak);
    EXPECT_EQ(VuLeftLevel, c.level2) << c.level << " " << c.peak;
    EXPECT_EQ(VuRightLevel, c.level2) << c.level << " " << c.peak;
    EXPECT_EQ(PeakMax, c.peakMax) << c.level << " " << c.peak;
  }
}

TEST(CardRecordMeters, RecordReadyCountsMagnitudesAndTakePlayOnlyPositiveValues) {
  BlockBytes = 64;
  // A frame is four bytes, left sample first, so offset 8 is the left of frame 2 and offset 14 the
  // right of frame 3. All other samples stay 0, which leaves the three values below to decide
  // every expected peak.
  std::vector<uint8_t> block(BlockBytes, 0);
  PutLeS16(&block[8], -32768);  // left of frame 2
  PutLeS16(&block[14], 1200);   // right of frame 3
  PutLeS16(&block[22], -5000);  // right of frame 5
  std::vector<uint8_t> ring(size_t{BlockBytes} * 4);
  ISRINITFIFOPTR(ring.data(), ring.data() + ring.size() / 2);
  ISRSETMODE(ISRMODE_RECORD, BlockBytes, 4);
  ISRSETPCMACTIVEFLAG();
  // The library's record service notes the block it was handed as the one recorded last.
  WAVEHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(block.data());
  ISRDRIVERCALLBACK(0, MM_WIM_DATA, 0, reinterpret_cast<LPARAM>(&header), 0);
  ISRCLEARPCMACTIVEFLAG();
  // CardUpdatePeakMeters is given no pointer, so the cases that use it depend on this noted
  // address being the test block and not a slot of the ring.
  ASSERT_EQ(ISRGETLASTRECBUFFADDR(), block.data());

  struct Case {
    uint16_t state;
    bool takeScan;
    uint16_t left, right;
  };
  // A negative sample counts as one less than its magnitude: -32768 gives 32767, which still fits
  // a signed 16-bit value, and -5000 gives 4999. In record-ready the right channel is therefore
  // the larger of 1200 and 4999. In the other two states the negative samples drop out, leaving 0
  // on the left and 1200 on the right.
  const Case cases[] = {
      {TS_RECREADY, false, 32767, 4999},
      {TS_RECORD, false, 0, 1200},
      {TS_PLAYTAKE, true, 0, 1200},
  };
  for (const Case& c : cases) {
    TransportState = c.state;
    // Starting from zero keeps the decay out of the result, so the level read afterwards is the
    // scanned peak itself.
    VuLeftLevel = VuRightLevel = PeakMax = 0;
    VuDecayStep = 300;
    if (c.takeScan)
      CardScanBufferPeaks(block.data());
    else
      CardUpdatePeakMeters();
    EXPECT_EQ(VuLeftLevel, c.left) << c.state;
    EXPECT_EQ(VuRightLevel, c.right) << c.state;
    EXPECT_EQ(PeakMax, std::max(c.left, c.right)) << c.state;
  }
  TransportState = TS_STOPPED;
}

// ---- Tables of the builds ----

TEST(CardRecordTables, RecordInputsStepInEachBuildsOrder) {
  struct Case {
    CARDBUILD build;
    uint16_t input;
    bool digital;
    uint16_t next;
  };
  // Inputs step in a closed ring for each build, such as 0, 3, 2 and back to 0 for PA. An input
  // outside the ring stays as it is, like PA's input 1. On CP the step from 0 to 1 also needs the
  // digital argument; without it the input stays at 0.
  const Case cases[] = {
      {CardBuildMS, 0, false, 2}, {CardBuildMS, 2, false, 0}, {CardBuildMS, 3, false, 3},
      {CardBuildPA, 0, false, 3}, {CardBuildPA, 3, false, 2}, {CardBuildPA, 2, false, 0},
      {CardBuildPA, 1, false, 1}, {CardBuildSB, 0, false, 3}, {CardBuildSB, 3, false, 0},
      {CardBuildSB, 2, false, 2}, {CardBuildCP, 0, true, 1},  {CardBuildCP, 0, false, 0},
      {CardBuildCP, 1, true, 0},  {CardBuildCD, 5, true, 0},  {CardBuildMM, 0, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextRecordInputOf(c.build, c.input, c.digital), c.next) << BuildName(c.build) << " " << c.input;

  EXPECT_STREQ(RecordInputNameOf(CardBuildMS, 2, false), "  Mic In ");
  EXPECT_STREQ(RecordInputNameOf(CardBuildMS, 2, true), " Mic In ") << "the paint's own spelling";
  EXPECT_STREQ(RecordInputNameOf(CardBuildPA, 3, false), "  CD In  ");
  EXPECT_STREQ(RecordInputNameOf(CardBuildCD, 1, true), " Digital ");
  EXPECT_STREQ(RecordInputNameOf(CardBuildMM, 0, true), " Line In ");
  // An input the build does not have gives a null pointer, not an empty string, so a caller has to
  // test the result before drawing it.
  EXPECT_EQ(RecordInputNameOf(CardBuildMM, 1, true), nullptr);
  EXPECT_EQ(RecordInputNameOf(CardBuildSB, 2, true), nullptr);
}

TEST(CardRecordTables, RateButtonStepsEachBuildsCodesAndLeavesOthers) {
  struct Case {
    CARDBUILD build;
    uint16_t code;
    bool steps;
    uint16_t next, rate;
  };
  const Case cases[] = {
      {CardBuildMS, 1, true, 2, 22050},   {CardBuildMS, 3, true, 1, 11025},  {CardBuildMS, 4, false, 4, 0},
      {CardBuildSB, 2, true, 3, 44100},   {CardBuildPA, 2, true, 4, 32000},  {CardBuildPA, 4, true, 3, 44100},
      {CardBuildPA, 3, true, 5, 48000},   {CardBuildMM, 5, true, 1, 11025},  {CardBuildMM, 9, false, 9, 0},
      {CardBuildCP, 128, true, 64, 48000}, {CardBuildCD, 64, true, 192, 32000}, {CardBuildCD, 192, true, 128, 44100},
      {CardBuildCP, 3, false, 3, 0},
  };
  for (const Case& c : cases) {
    // The current code and the stored preference must move together, so both start equal and both
    // are checked.
    CardRateCode = Prefs.CardRateCode = c.code;
    // 1 is not a rate of any build, so finding it afterwards shows that a refused step left
    // SampleRate alone.
    SampleRate = 1;
    EXPECT_EQ(CardRecordNextSampleRate(c.build), c.steps) << BuildName(c.build) << " " << c.code;
    EXPECT_EQ(CardRateCode, c.next) << BuildName(c.build) << " " << c.code;
    EXPECT_EQ(Prefs.CardRateCode, c.next) << BuildName(c.build) << " " << c.code;
    EXPECT_EQ(SampleRate, c.steps ? c.rate : 1) << BuildName(c.build) << " " << c.code;
  }
}

TEST(CardRecordTables, ConversionRatesStepThroughTheCardsRates) {
  struct Case {
    CARDBUILD build;
    uint16_t rate, next;
  };
  const Case cases[] = {
      {CardBuildMS, 11025, 22050}, {CardBuildSB, 44100, 11025}, {CardBuildSB, 32000, 44100},
      {CardBuildPA, 22050, 32000}, {CardBuildMM, 32000, 44100}, {CardBuildMM, 48000, 11025},
      {CardBuildCP, 32000, 44100}, {CardBuildCD, 48000, 32000}, {CardBuildCD, 11025, 44100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextConvertRateOf(c.build, c.rate), c.next) << BuildName(c.build) << " " << c.rate;
  // A rate outside a build's sequence goes to 44100 on every build. This differs from the record
  // window's rate button, which leaves an unknown code where it is.
  for (uint16_t b = 0; b < CardBuildCount; ++b)
    EXPECT_EQ(NextConvertRateOf(static_cast<CARDBUILD>(b), 8000), 44100) << BuildName(static_cast<CARDBUILD>(b));

  // Ten bytes hold the nine characters of "44,100 Hz" and the terminator. The leading zero in
  // "08,000 Hz" keeps lower rates at the same width.
  char text[10];
  FormatConvertRate(44100, text);
  EXPECT_STREQ(text, "44,100 Hz");
  FormatConvertRate(8000, text);
  EXPECT_STREQ(text, "08,000 Hz");
}

// ---- With the editor started ----

class CardRecordEditorTest : public vyr::viewtest::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_TRUE(ChooseWaveDevices());
    // Choosing the devices comes first, so whatever it logs is dropped and Messages() counts just
    // the boxes of the test body.
    vyr::harness::ClearEventLines();
  }
  void TearDown() override {
    // The transport stops before the take files are closed, so nothing is still using the handles.
    // The record window goes before the base class takes the editor down.
    StopTransport();
    if (hWndRecord) CloseRecordWindow();
    // Zero means the file was never opened and a negative value is a failed open; neither may be
    // passed to _lclose.
    for (HFILE* f : {&HandleRecordFile, &HandleRecordPeakFile})
      if (*f > 0) _lclose(*f);
    HandleRecordFile = HandleRecordPeakFile = 0;
    hWndInputMixer = 0;
    ViewTest::TearDown();
  }

  // Files left by an earlier run are deleted first, and the take files are opened before the
  // window is created. A failed assertion in here returns from this helper but does not end the
  // calling test.
  void OpenRecordWindow() {
    OFSTRUCT of;
    OpenFile("CARDREC.WAV", &of, OF_DELETE);
    OpenFile("CARDREC.WPD", &of, OF_DELETE);
    lstrcpy(szAppendExt, ".wav");
    ASSERT_TRUE(OpenTakeFiles("CARDREC.WAV"));
    CreateRecordWindow();
    ASSERT_NE(hWndRecord, 0);
  }

  // The message boxes shown since SetUp.
  static std::vector<std::string> Messages() {
    std::vector<std::string> boxes;
    // Searching backwards from position 0 can match only at the start of the line, so a line that
    // merely mentions a message box further on is not collected.
    for (const std::string& line : vyr::harness::EventLines())
      if (line.rfind("messagebox ", 0) == 0) boxes.push_back(line);
    return boxes;
  }

  static bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(hWndRecord, id)) != 0; }
  static std::string TextOf(int id) {
    char text[64] = "";
    GetWindowText(GetDlgItem(hWndRecord, id), text, sizeof text);
    return text;
  }
};

TEST_F(CardRecordEditorTest, SampleRateTheCardLacksIsRefusedWithTheRateInTheMessage) {
  CardRateCode = 3;
  SampleRate = 44100;
  vyr::harness::PushAnswer("OK");
  EXPECT_EQ(CardRecordSetSampleRate(CardBuildMS, 32000), 1);
  EXPECT_EQ(CardRateCode, 3);
  EXPECT_EQ(SampleRate, 44100);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            "messagebox \"WARNING!\" \"The Sample Rate Of 32000 Is Not Supported By This SoundCard\" -> OK");

  struct Case {
    CARDBUILD build;
    uint16_t rate, code;
  };
  // No further answer is queued for these calls, because an accepted rate shows no box. The count
  // of one checked after the loop is the refusal above.
  for (const Case& c : {Case{CardBuildPA, 32000, 4}, Case{CardBuildCP, 44100, 128}, Case{CardBuildMM, 22050, 2}}) {
    EXPECT_EQ(CardRecordSetSampleRate(c.build, c.rate), 0) << BuildName(c.build);
    EXPECT_EQ(CardRateCode, c.code) << BuildName(c.build);
    EXPECT_EQ(SampleRate, c.rate) << BuildName(c.build);
  }
  EXPECT_EQ(Messages().size(), 1u) << "an accepted rate says nothing";
}

// A stand-in for the card's conversion-rate popup: one button for each rate.
TEST_F(CardRecordEditorTest, ConvertRateInDrawsTheNewRateOnItsButtonOnlyWhileThePopupExists) {
  hWndConvRates = CreateWindow("VYRMESSAGE", "SET CONVERSION RATES", WS_POPUP | WS_VISIBLE | WS_CAPTION, 100, 100,
                               300, 120, hWndMain, 0, hInstMain, nullptr);
  ASSERT_NE(hWndConvRates, 0);
  // The button has no caption, so the text that appears later has to come from the rate step. Its
  // position and size are the same rectangle that buttonPixels reads: columns 20 to 129 and rows
  // 20 to 43.
  CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 110, 24, hWndConvRates,
               static_cast<HMENU>(kConvRateInButton), hInstMain, nullptr);
  UpdateWindow(hWndConvRates);
  auto buttonPixels = [] {
    std::vector<COLORREF> px;
    HDC dc = GetDC(hWndConvRates);
    for (int y = 20; y < 44; ++y)
      for (int x = 20; x < 130; ++x) px.push_back(GetPixel(dc, x, y));
    ReleaseDC(hWndConvRates, dc);
    return px;
  };
  const std::vector<COLORREF> before = buttonPixels();
  ConvertRateIn = 8000;
  CardNextConvertRateIn();
  EXPECT_EQ(ConvertRateIn, 44100);
  const std::vector<COLORREF> after = buttonPixels();
  EXPECT_NE(before, after) << "the rate text is drawn on the Rate In button";
  EXPECT_GT(CountOf(after, kConvRateBackground), 0) << "on the popup's grey";

  // hWndConvRates keeps the destroyed window's number until the end of the test, so the next step
  // runs with a stale handle rather than a zero one.
  DestroyWindow(hWndConvRates);
  CardNextConvertRateIn();
  EXPECT_EQ(ConvertRateIn, 48000) << "the rate still steps with the popup gone";
  hWndConvRates = 0;
}

TEST_F(CardRecordEditorTest, RecordButtonsFollowTheCardsAbilities) {
  // These settings are made before the window opens because the buttons are enabled or greyed at
  // that moment. The second half therefore closes the window and opens it again with the opposite
  // values.
  HalfDuplexFlag = 1;
  MonitorFlag = 1;
  Prefs.szInputMixerPath[0] = '\0';
  OpenRecordWindow();
  EXPECT_FALSE(Enabled(kRecSyncButton));
  EXPECT_EQ(nSyncRecordOffFlag, 1);
  EXPECT_FALSE(Enabled(kRecMixerButton)) << "no input-mixer command line";
  EXPECT_FALSE(Enabled(kRecMonitorButton)) << "the MultiMedia build has no monitor";
  EXPECT_FALSE(Enabled(kRecInputButton));
  EXPECT_EQ(nMonitorOffFlag, 1);
  EXPECT_EQ(TextOf(kRecMonitorButton), "Monitor [On]");
  // The call still changes the flag and the caption although the button itself is greyed on this
  // build.
  CardMonitorOff();
  EXPECT_EQ(MonitorFlag, 0);
  EXPECT_EQ(TextOf(kRecMonitorButton), "Monitor [Off]");
  CardRefreshMonitor();
  EXPECT_EQ(TextOf(kRecMonitorButton), "Monitor [Off]");
  CloseRecordWindow();

  HalfDuplexFlag = 0;
  lstrcpy(Prefs.szInputMixerPath, "INMIXER.EXE");
  OpenRecordWindow();
  EXPECT_TRUE(Enabled(kRecSyncButton));
  EXPECT_EQ(nSyncRecordOffFlag, 0);
  EXPECT_TRUE(Enabled(kRecMixerButton));
}

TEST_F(CardRecordEditorTest, PaintShowsTheInputAndOnlyARateCodeOfTheCard) {
  RecordInput = 0;
  CardRateCode = 3;
  OpenRecordWindow();
  // Green text pixels in a band around a setting's position.
  auto greenAround = [](int16_t x, int16_t y) {
    // Only exact matches of the ready colour count, in a band 80 columns wide centred on x and 14
    // rows high from y. Other text and the background add nothing.
    int green = 0;
    HDC dc = GetDC(hWndRecord);
    for (int row = y; row < y + 14; ++row)
      for (int col = x - 40; col < x + 40; ++col) green += GetPixel(dc, col, row) == RecTextColorReady ? 1 : 0;
    ReleaseDC(hWndRecord, dc);
    return green;
  };
  auto repaint = [] {
    // The background has to be erased as well, or the rate text of the earlier paint would remain
    // and be counted in the last check.
    InvalidateRect(hWndRecord, nullptr, TRUE);
    UpdateWindow(hWndRecord);
  };
  repaint();
  EXPECT_GT(greenAround(kInputTextX, kInputTextY), 0) << "\" Line In \"";
  EXPECT_GT(greenAround(kRateTextX, kRateTextY), 0) << "\"44,100 Hz\"";
  // The input text is checked again after this change, which proves that the window was painted
  // and that the rate text alone was left out.
  CardRateCode = 9;
  repaint();
  EXPECT_GT(greenAround(kInputTextX, kInputTextY), 0);
  EXPECT_EQ(greenAround(kRateTextX, kRateTextY), 0) << "no text for a code the card lacks";
  CardRateCode = 3;
}

// The input-mixer program: an in-process program whose window becomes active when it starts.
HWND gMixerWindow = 0;
int gMixerDestroys = 0;

// Counting the message shows that the mixer was told to close, whether or not its window is gone
// afterwards. The test reads the count before its own DestroyWindow, which can raise it again.
LRESULT MixerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) ++gMixerDestroys;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The back-end finds the mixer by looking at the active window once the program has started, so
// the window must be shown and activated before this returns. A result above 31 is what WinExec
// reports for a successful start.
UINT StartTestMixer(LPCSTR, UINT show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = MixerProc;
  wc.hInstance = hInstMain;
  wc.lpszClassName = "CARDRECMIXER";
  RegisterClass(&wc);
  gMixerWindow =
      CreateWindow("CARDRECMIXER", "Mixer", WS_POPUP | WS_CAPTION, 50, 50, 200, 100, 0, 0, hInstMain, nullptr);
  ShowWindow(gMixerWindow, show);
  SetActiveWindow(gMixerWindow);
  return 33;
}

TEST_F(CardRecordEditorTest, InputMixerStartsTopmostAndIsClosedByTheSecondPress) {
  vyr::kernel::RegisterProgram("CRMIXER", StartTestMixer);
  lstrcpy(Prefs.szInputMixerPath, "CRMIXER.EXE");
  OpenRecordWindow();
  gMixerDestroys = 0;
  CardRunInputMixer();
  ASSERT_NE(hWndInputMixer, 0);
  EXPECT_EQ(hWndInputMixer, gMixerWindow);
  EXPECT_TRUE(GetWindowLong(hWndInputMixer, GWL_EXSTYLE) & WS_EX_TOPMOST);
  CardRunInputMixer();
  EXPECT_EQ(hWndInputMixer, 0);
  EXPECT_EQ(gMixerDestroys, 1) << "the mixer's window was told to go";
  EXPECT_TRUE(Messages().empty());
  DestroyWindow(gMixerWindow);
  vyr::kernel::UnregisterProgram("CRMIXER");

  // A program without a window of its own leaves the record window active: that is not taken
  // for the mixer (it would be sent WM_DESTROY later).
  vyr::kernel::RegisterProgram("CRNOWIN", [](LPCSTR, UINT) -> UINT { return 33; });
  lstrcpy(Prefs.szInputMixerPath, "CRNOWIN.EXE");
  // The active window is set explicitly, since closing the first mixer may have left another one
  // active and the case depends on the record window being found there.
  SetActiveWindow(hWndRecord);
  CardRunInputMixer();
  EXPECT_EQ(hWndInputMixer, 0);
  EXPECT_TRUE(Messages().empty());
  vyr::kernel::UnregisterProgram("CRNOWIN");
}

TEST_F(CardRecordEditorTest, InputMixerThatCannotStartSaysSoAndKeepsNoWindow) {
  lstrcpy(Prefs.szInputMixerPath, "C:\\NOWHERE\\NOMIXER.EXE");
  OpenRecordWindow();
  vyr::harness::PushAnswer("OK");
  CardRunInputMixer();
  EXPECT_EQ(hWndInputMixer, 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "messagebox \"WARNING!\" \"Mixer Failre! Check Path!\" -> OK");

  // A card build enables the two buttons again.
  EnableRecordButton(kRecMonitorButton, true);
  EnableRecordButton(kRecInputButton, true);
  // The second attempt fails like the first and shows its own box, so it needs an answer of its
  // own.
  vyr::harness::PushAnswer("OK");
  CardRecordRunInputMixer(CardBuildSB);
  EXPECT_TRUE(Enabled(kRecMonitorButton));
  EXPECT_TRUE(Enabled(kRecInputButton));
}

TEST_F(CardRecordEditorTest, ResetForgetsAMixerWindowTheUserClosed) {
  OpenRecordWindow();
  struct Case {
    CARDBUILD build;
    bool buttonsAfter;
  };
  for (const Case& c : {Case{CardBuildMM, false}, Case{CardBuildPA, true}}) {
    HWND mixer = CreateWindow("VYRMESSAGE", "Mixer", WS_POPUP, 0, 0, 50, 50, 0, 0, hInstMain, nullptr);
    hWndInputMixer = mixer;
    // Both buttons start greyed, so an enabled button after the reset can only be the reset's
    // work. The PA build enables them again; the MultiMedia build leaves them greyed.
    EnableRecordButton(kRecMonitorButton, false);
    EnableRecordButton(kRecInputButton, false);
    CardRecordResetMeters(c.build);
    EXPECT_EQ(hWndInputMixer, mixer) << "a mixer still running is kept";
    DestroyWindow(mixer);
    PeakMax = 1234;
    CardRecordResetMeters(c.build);
    EXPECT_EQ(hWndInputMixer, 0) << BuildName(c.build);
    EXPECT_EQ(PeakMax, 0) << "the meters are at rest";
    EXPECT_EQ(Enabled(kRecMonitorButton), c.buttonsAfter) << BuildName(c.build);
    EXPECT_EQ(Enabled(kRecInputButton), c.buttonsAfter) << BuildName(c.build);
    // The stale handle is not sent anything by the close either.
    hWndInputMixer = mixer;
    CardRecordCloseInputMixer(c.build);
    EXPECT_EQ(hWndInputMixer, 0);
  }
}

TEST_F(CardRecordEditorTest, LoopPlayClickMovesTheNearerMarkButNeverOntoTheOther) {
  OpenWithViews(vyr::soundtest::PatternFrames(44100 * 4));
  struct Case {
    int16_t begin, end, click;  // columns of the SoundFile View
    int16_t begin2, end2;
    bool moves;
  };
  // The distance to each mark decides which one moves. A click at 120 is 20 from the begin and 180
  // from the end, so the begin moves. At 400 the end is nearer, by 100 against 300. At 200 both
  // are 100 away and the end takes the tie.
  const Case cases[] = {
      {100, 300, 200, 100, 200, true},  // half-way: the end moves
      {100, 300, 120, 120, 300, true},
      {100, 300, 400, 100, 400, true},
      {150, 150, 150, 150, 150, false},  // at both marks: nothing changes
  };
  for (const Case& c : cases) {
    // Playback always starts over columns 100 to 300, and the marks are set to the case's columns
    // afterwards. The last case needs this order, since its two marks coincide and would give no
    // range to start with.
    MarkBegin = SoundColumnToPos(100);
    MarkEnd = SoundColumnToPos(300);
    SoundFilePos = MarkBegin;
    LoopOnPlayMrkFlag = 1;
    StartPlayMarked();
    ASSERT_EQ(TransportState, TS_PLAYMARKED);
    MarkBegin = SoundColumnToPos(c.begin);
    MarkEnd = SoundColumnToPos(c.end);
    const uint32_t startBefore = PlayStartPos, endBefore = PlayEndPos, editBefore = EditCursorPos;
    const WORD headBefore = ISRGETBUFFERHEAD();
    MouseXCurrent = c.click;
    CardRelocateLoopPlay();
    const std::string at = std::to_string(c.click);
    EXPECT_EQ(MarkBegin, SoundColumnToPos(c.begin2)) << at;
    EXPECT_EQ(MarkEnd, SoundColumnToPos(c.end2)) << at;
    EXPECT_EQ(TransportState, TS_PLAYMARKED) << at;
    if (c.moves) {
      const uint32_t h = SoundColumnToPos(c.click);
      EXPECT_EQ(EditCursorPos, h) << at;
      EXPECT_EQ(SoundEditCursorX, c.click) << at;
      // The expected columns tell which mark moved, and the matching bound of the running playback
      // must have followed it: PlayStartPos for the begin, otherwise PlayEndPos.
      EXPECT_EQ(c.begin2 != c.begin ? PlayStartPos : PlayEndPos, h) << at;
      EXPECT_GE(PlayPos, PlayStartPos) << at;
      EXPECT_LE(PlayPos, PlayEndPos) << at;
    } else {
      EXPECT_EQ(PlayStartPos, startBefore);
      EXPECT_EQ(PlayEndPos, endBefore);
      EXPECT_EQ(EditCursorPos, editBefore);
      EXPECT_EQ(ISRGETBUFFERHEAD(), headBefore) << "nothing requeued";
    }
    StopTransport();
  }
}

// ---- Relocation of a running take playback ----

std::vector<uint8_t> ReadHostFile(const std::string& path) {
  // A file that cannot be opened yields an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A run of consecutive frame values in what was heard.
struct HeardRun {
  uint32_t first, frames;
};

// The runs up to the first silent frame; `onlySilenceAfter` tells whether nothing but silence
// follows.
std::vector<HeardRun> RunsOf(const std::vector<uint8_t>& audio, bool* onlySilenceAfter) {
  // A frame extends the current run when its value is one more than the last. Heard values 1, 2,
  // 3, 150001, 150002, 0 give the runs {1, 3} and {150001, 2}. A repeated or torn block breaks the
  // sequence and shows up as an extra run.
  std::vector<HeardRun> runs;
  size_t k = 0;
  for (; k + 4 <= audio.size(); k += 4) {
    const uint32_t v = GetLe32(&audio[k]);
    if (v == 0) break;
    if (!runs.empty() && runs.back().first + runs.back().frames == v)
      ++runs.back().frames;
    else
      runs.push_back({v, 1});
  }
  *onlySilenceAfter = std::all_of(audio.begin() + static_cast<long>(k), audio.end(), [](uint8_t b) { return b == 0; });
  return runs;
}

// The MultiMedia build on the virtual clock, its wave-out device capturing to a file, with a
// take whose frame i holds i + 1.
class TakeRelocationTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kTakeFrames = 44100 * 5;

  void SetUp() override {
    const char* tmp = std::getenv("VYR_TEST_TMP");
    capture_ = std::string(tmp ? tmp : "/tmp") + "/cardrecord-take.wav";
    std::filesystem::remove(capture_);
    machine::MachineConfig config = machine::Config();
    config.clock = machine::ClockMode::Virtual;
    config.audio_out = "file:" + capture_;
    // The clock and the capture file have to be configured before the program starts and opens its
    // card.
    machine::SetConfig(config);
    vyr::host::ResetAudioCaptures();
    hInstMain = vyr::kernel::ProgramInstance();
    vyr::harness::PushAnswer("OK");
    ASSERT_EQ(InitializeProc(), InitOk);
    Prefs.WaveOutDevice = 0;
    // The card was already started by InitializeProc, so it is shut down and started again to open
    // with the wave-out device chosen just above.
    CardShutdown();
    ASSERT_EQ(CardInitialize(), 0);
    DosSelectDrive(2);
    DosMakeDirectory("C:\\CARDREC");
    ASSERT_EQ(DosChangeDirectory("C:\\CARDREC"), 0u);

    std::vector<uint8_t> frames(size_t{kTakeFrames} * 4);
    // Counting from 1 keeps the value 0 free to mean silence, which is where RunsOf stops.
    for (uint32_t i = 0; i < kTakeFrames; ++i) PutLe32(&frames[size_t{i} * 4], i + 1);
    HFILE f = _lcreat("RELOC.SND", 0);
    ASSERT_GT(f, 0);
    for (size_t at = 0; at < frames.size(); at += 32768) {
      const UINT n = static_cast<UINT>(std::min<size_t>(32768, frames.size() - at));
      ASSERT_EQ(_lwrite(f, reinterpret_cast<LPCSTR>(frames.data() + at), n), n);
    }
    _lclose(f);
    HandleRecordFile = _lopen("RELOC.SND", OF_READ);
    ASSERT_GT(HandleRecordFile, 0);
    // The file holds bare frames with no header, so a byte position in the take is also its
    // position in the file. RecordPos and RecordLength are in bytes, four to a frame: the length
    // is 220500 * 4 = 882000.
    RecordHeaderSize = 0;
    RecordPos = 0;
    RecordLength = kTakeFrames * 4;
  }

  void TearDown() override {
    StopTransport();
    if (HandleRecordFile > 0) _lclose(HandleRecordFile);
    HandleRecordFile = 0;
    ShutdownProc();
  }

  static void RunFor(machine::Nanos span) { RunTransportFor(span); }

  // The captured sound starts after a 44-byte WAV header. A file too short to hold one counts as
  // no audio.
  std::vector<uint8_t> Captured() const {
    auto file = ReadHostFile(capture_);
    return file.size() < 44 ? std::vector<uint8_t>{} : std::vector<uint8_t>(file.begin() + 44, file.end());
  }

  std::string capture_;
};

TEST_F(TakeRelocationTest, HeardAudioJumpsToTheNewPositionWithoutATornOrRepeatedBlock) {
  PlayTake();
  ASSERT_EQ(TransportState, TS_PLAYTAKE);
  RunFor(machine::kSecond);
  ASSERT_EQ(TransportState, TS_PLAYTAKE);
  // The device's position is read immediately before the relocation, so it marks how much of the
  // old audio could have been heard by then.
  MMTIME heard{};
  heard.wType = TIME_BYTES;
  ASSERT_EQ(waveOutGetPosition(hWaveOut, &heard, sizeof heard), MMSYSERR_NOERROR);
  const uint32_t heardFrames = heard.u.cb / 4;
  const uint32_t newFrame = 150000;
  RecordPos = newFrame * 4;
  CardRelocateTakePlay();
  // From frame 150000 there are 70500 frames left, about 1.6 seconds, so 30 seconds is ample for
  // playback to end by itself.
  RunFor(30 * machine::kSecond);
  ASSERT_EQ(PcmActiveFlag, 0) << "the take played to its end";

  bool onlySilenceAfter = false;
  const std::vector<HeardRun> runs = RunsOf(Captured(), &onlySilenceAfter);
  ASSERT_EQ(runs.size(), 2u) << "one run before the relocation and one after";
  EXPECT_EQ(runs[0].first, 1u);
  EXPECT_GT(runs[0].frames, 44100u / 2) << "the take was heard up to the relocation";
  // The device is stopped for the refill: what it still held of the old audio is not heard.
  EXPECT_LE(runs[0].frames, heardFrames + 441) << "heard " << heardFrames << " frames at the relocation";
  EXPECT_EQ(runs[1].first, newFrame + 1) << "playback continues from the new position";
  EXPECT_EQ(runs[1].frames, kTakeFrames - newFrame) << "and plays the rest of the take";
  EXPECT_TRUE(onlySilenceAfter) << "only silence after the take";
  EXPECT_EQ(RecordPos, RecordLength) << "the position is where playback ended";
}

// ---- The card builds' requeue against a card that interrupts at any point ----

// A card model: each interrupt copies the slot at the tail, unless the ring is empty, as the
// library's card handler does; it notes each slot's first value and whether the slot was whole.
constexpr uint8_t kIrq = 5;
constexpr uint16_t kBlock = 256, kSlots = 16;
std::vector<uint32_t> gHeard;
int gTorn = 0;

// Equal positions mean an empty ring, and then nothing is heard. Every slot is written with one
// repeated value, so a first and last value that differ show a slot caught in the middle of a
// refill. The write to port 0x20 ends the interrupt at the controller; without it the next one on
// this line would not be delivered. The tests also call this directly to drain the ring.
void CardTakesSlot() {
  const WORD tail = ISRGETBUFFERTAIL();
  if (tail != ISRGETBUFFERHEAD()) {
    const uint8_t* slot = PtrFifoStart + size_t{tail} * kBlock;
    gHeard.push_back(GetLe32(slot));
    if (GetLe32(slot) != GetLe32(slot + kBlock - 4)) ++gTorn;
    ISRSETBUFFERTAIL(static_cast<WORD>((tail + 1) % kSlots));
  }
  outp(0x20, 0x60 + kIrq);
}

void FillSlotWith(uint8_t* slot, uint32_t value, bool preemptHalfWay) {
  for (uint16_t at = 0; at < kBlock; at += 4) {
    // A preemption point half-way, where the card's interrupt may come.
    if (preemptHalfWay && at == kBlock / 2) GetTickCount();
    PutLe32(slot + at, value);
  }
}

uint32_t gNextValue = 0;
// The value goes up by one for each slot, so the list of heard values shows both the order of the
// new slots and whether one was skipped or played twice.
uint16_t ReadNewAudio(uint8_t* slot) {
  FillSlotWith(slot, gNextValue++, true);
  return kBlock;
}
uint16_t FillNewAudio(uint16_t slots) { return FillSlotsFromHead(slots, ReadNewAudio); }
// A source that ends half-way through its next slot.
uint16_t gAudioSlotsLeft = 0;
// The whole slot is written but just 128 of its 256 bytes are reported as audio, as for a source
// that runs out half-way. After that the result is 0 and the slot is not touched.
uint16_t ReadLastAudio(uint8_t* slot) {
  if (!gAudioSlotsLeft) return 0;
  --gAudioSlotsLeft;
  ReadNewAudio(slot);
  return kBlock / 2;
}
uint16_t FillLastAudio(uint16_t slots) { return FillSlotsFromHead(slots, ReadLastAudio); }

class CardRequeueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ring_.assign(size_t{kBlock} * kSlots, 0);
    PtrFifoStart = ring_.data();
    BlockBytes = kBlock;
    FifoBlockCount = kSlots;
    PlayLatencyBlocks = 2;
    nPagingFlag = 0;
    EndOfDataFlag = 0;
    ISRINITFIFOPTR(ring_.data(), ring_.data() + ring_.size() / 2);
    oldVector_ = DosGetVector(0x08 + kIrq);
    // The handler is in place before the line is unmasked and interrupts are enabled, so the first
    // interrupt already reaches this card model.
    DosSetVector(0x08 + kIrq, &CardTakesSlot);
    ASSERT_TRUE(SetIrqValues(kIrq));
    UnmaskCardInterrupt();
    _enable();
  }
  void TearDown() override {
    // Interrupts still waiting are dropped before the old vector returns, and the ring pointer is
    // cleared because the buffer is freed with the fixture.
    machine::ClearForcedIrqs();
    DosSetVector(0x08 + kIrq, oldVector_);
    PtrFifoStart = nullptr;
  }

  // Slots 2 to 7 queued with old audio (slot k holds 0x10000 + k), the card at slot 2.
  void QueueOldAudio() {
    // All sixteen slots get a value of their own, including those outside the queue, so a slot
    // played by mistake can be recognised. New audio counts from 0x20000 and cannot be confused
    // with it.
    for (uint16_t k = 0; k < kSlots; ++k) FillSlotWith(ring_.data() + size_t{k} * kBlock, 0x10000u + k, false);
    ISRSETMODE(ISRMODE_PLAY, kBlock, kSlots);
    ISRSETBUFFERTAIL(2);
    ISRSETBUFFERHEAD(8);
    gHeard.clear();
    gTorn = 0;
    gNextValue = 0x20000;
  }

  std::vector<uint8_t> ring_;
  vyr::machine::InterruptHandler oldVector_{};
};

TEST_F(CardRequeueTest, CardInterruptAnywhereHearsTheKeptSlotsThenOnlyWholeNewOnes) {
  for (uint32_t nth = 0; nth < 40; ++nth) {
    QueueOldAudio();
    // Three interrupts are armed at every second call, so with nth = 5 they are set for counts 5,
    // 7 and 9. Moving nth from 0 to 39 shifts the group through the requeue. Those it never
    // reaches are cleared afterwards, so they cannot fire in the next pass.
    for (uint32_t burst = 0; burst < 3; ++burst) machine::ForceIrqAfterCall("ISRGETBUFFERTAIL", nth + 2 * burst, kIrq);
    EXPECT_EQ(RequeuePlaySlots(FillNewAudio, false), 2u) << nth;
    machine::ClearForcedIrqs();
    // The card goes on until the ring is empty.
    while (ISRGETBUFFERTAIL() != ISRGETBUFFERHEAD()) CardTakesSlot();
    EXPECT_EQ(gTorn, 0) << "a slot was heard while being refilled, interrupt at " << nth;
    // Two slots are kept, as many as PlayLatencyBlocks, and two new ones follow. Starting from
    // slot 2 that puts the head at 6. The list has to be the same wherever the interrupts fell,
    // even when the card took slots during the refill.
    const std::vector<uint32_t> expected = {0x10002, 0x10003, 0x20000, 0x20001};
    EXPECT_EQ(gHeard, expected) << "interrupt at " << nth;
    EXPECT_EQ(ISRGETBUFFERHEAD(), 6) << nth;
  }
}

TEST_F(CardRequeueTest, StoppedDeviceOrShortQueueKeepsOnlyWhatIsThere) {
  QueueOldAudio();
  ISRSETBUFFERHEAD(3);  // one slot queued
  EXPECT_EQ(RequeuePlaySlots(FillNewAudio, false), 1u);
  EXPECT_EQ(ISRGETBUFFERHEAD(), 6) << "the preload's other three slots after the kept one";
  QueueOldAudio();
  // With the device stopped, all four slots from the tail at 2 can be rewritten, so the head again
  // ends at 6 but the first value heard is already new.
  EXPECT_EQ(RequeuePlaySlots(FillNewAudio, true), 0u) << "a stopped device needs none kept";
  EXPECT_EQ(ISRGETBUFFERHEAD(), 6);
  while (ISRGETBUFFERTAIL() != ISRGETBUFFERHEAD()) CardTakesSlot();
  const std::vector<uint32_t> expected = {0x20000, 0x20001, 0x20002, 0x20003};
  EXPECT_EQ(gHeard, expected);
}

TEST_F(CardRequeueTest, RefillOfAnEndingSourceCountsTheSilentSlotsItQueues) {
  struct Case {
    uint16_t latency;
    uint16_t silent;  // latency - 1: the cap, as in the preload
  };
  for (const Case& c : {Case{2, 1}, Case{3, 2}, Case{4, 3}}) {
    PlayLatencyBlocks = c.latency;
    QueueOldAudio();
    EndOfDataFlag = 0;
    // One half-filled slot is all the audio there is, so slot 2 takes it and silence starts at
    // slot 3. With a latency of 4 the three silent slots bring the head to 2 + 1 + 3 = 6.
    gAudioSlotsLeft = 1;
    ASSERT_EQ(RequeuePlaySlots(FillLastAudio, true), 0u);
    EXPECT_EQ(PreloadSilentBlocks, c.silent) << c.latency;
    EXPECT_EQ(ISRGETBUFFERHEAD(), 2 + 1 + PreloadSilentBlocks) << "the audio slot and each silent one counted, latency "
                                                               << c.latency;
    for (uint16_t k = 0; k < PreloadSilentBlocks; ++k) {
      const uint8_t* slot = PtrFifoStart + size_t{3u + k} * kBlock;
      // These slots held old audio before the refill, so zeros throughout show that they were
      // really overwritten and not just counted.
      EXPECT_TRUE(std::all_of(slot, slot + kBlock, [](uint8_t b) { return b == 0; })) << c.latency << " slot " << k;
    }
  }
  PlayLatencyBlocks = 2;
}

}  // namespace
