/*
 * Checks the texts and pixels of the time display, from single positions up to the start time of a
 * sequence entry. The text tests set the global time state and read the formatted buffers without
 * starting the editor. The display tests start it, activate views, send messages or scripted
 * clicks, and read pixels back from the Time View's device context. The sequence tests build on
 * these and write the region and sequence tables directly. As everything goes through shared
 * globals, each fixture resets them first, in a started editor after start-up.
 */
#include "core/views/timedisplay.h"

#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending_later.h"
#include "core/program/startup.h"
#include "core/views/timeview.h"
#include "core/views/viewgeometry.h"
#include "dos.h"
#include "harness/idle.h"
#include "harness/testapi.h"
#include "kernel/bytes.h"
#include "kernel/task.h"
#include "sync/smptetime.h"
#include "win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Rate {
  uint16_t code, fps, drop;
};
// The order must match the four texts in TextCase::smpte, which are looked up by the same index.
// Entry 3, 30 non-drop, is the default that ResetTimeState selects.
constexpr Rate kRates[] = {{SMPTE_24, 24, 0}, {SMPTE_25, 25, 0}, {SMPTE_30DROP, 30, 1}, {SMPTE_30, 30, 0}};

void UseRate(const Rate& r) {
  SmpteFormat = r.code;
  SmpteFramesPerSec = r.fps;
  SmpteDropFrame = r.drop;
}

// At 44100 Hz and 4 bytes per frame one second is 176,400 bytes, the unit in which the tests below
// write their positions.
void ResetTimeState() {
  SampleRate = 44100;
  BytesPerFrame = 4;
  UseRate(kRates[3]);
  SmpteDisplayFlag = SmpteGenerateFlag = SmpteTriggerFlag = SmpteSyncFlag = 0;
  SmpteStartOffset = 0;
  TrackingPercent = 100;
  TrackingRateValid = 0;
  nSampleDisplayFlag = nNoRemoteTimeFlag = nSeqStartQuietFlag = nSeqTimelineFlag = 0;
  TimeDisplayPos = TimeOffsetPos = 0;
}

// The text ShowCurrentTime put on the screen: the characters it draws of its mode's buffer.
std::string CurrentText() {
  switch (CurrentDisplayMode()) {
    case DM_SAMPLES: return std::string(szTimeText, kSampleTextChars);
    case DM_SMPTE: return std::string(szSmpteText, kTimeTextChars);
    case DM_CLOCK: break;
  }
  return std::string(szTimeText, kTimeTextChars);
}

class TimeTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTimeState(); }
};

// Positions at each rate: the second's last frame, the second, the last frame before a minute,
// the minute, and the largest whole-frame position of 32 bits.
struct TextCase {
  uint16_t rate;
  uint32_t position;
  const char* clock;
  const char* samples;
  const char* smpte[4];  // 24, 25, 30 drop-frame, 30 non-drop
};
// Clock texts can differ from real time: at 11025 Hz the minute is 661,500 frames, and 661500 * 10
// / 110 = 60,136 ms, shown as 00:01:00.13. SMPTE divides by the exact rate and wraps after 24
// hours, so the last 11025 Hz position, 27:03:11 in real time, shows as 03:03:11. Drop-frame skips
// numbers 00 and 01 at a minute's start, except each tenth minute, so one minute reads
// 00:01:00:02.
const TextCase kTextCases[] = {
      {11025, 0, "00:00:00.00", "0000000000", {"00:00:00:00", "00:00:00:00", "00:00:00:00", "00:00:00:00"}},
      {11025, 44096u, "00:00:01.00", "0000011024", {"00:00:00:23", "00:00:00:24", "00:00:00:29", "00:00:00:29"}},
      {11025, 44100u, "00:00:01.00", "0000011025", {"00:00:01:00", "00:00:01:00", "00:00:01:00", "00:00:01:00"}},
      {11025, 2645996u, "00:01:00.13", "0000661499", {"00:00:59:23", "00:00:59:24", "00:00:59:29", "00:00:59:29"}},
      {11025, 2646000u, "00:01:00.13", "0000661500", {"00:01:00:00", "00:01:00:00", "00:01:00:02", "00:01:00:00"}},
      {11025, 0xFFFFFFFCu, "27:06:52.89", "1073741823", {"03:03:11:13", "03:03:11:13", "03:03:22:16", "03:03:11:16"}},
      {22050, 0, "00:00:00.00", "0000000000", {"00:00:00:00", "00:00:00:00", "00:00:00:00", "00:00:00:00"}},
      {22050, 88196u, "00:00:01.00", "0000022049", {"00:00:00:23", "00:00:00:24", "00:00:00:29", "00:00:00:29"}},
      {22050, 88200u, "00:00:01.00", "0000022050", {"00:00:01:00", "00:00:01:00", "00:00:01:00", "00:00:01:00"}},
      {22050, 5291996u, "00:01:00.13", "0001322999", {"00:00:59:23", "00:00:59:24", "00:00:59:29", "00:00:59:29"}},
      {22050, 5292000u, "00:01:00.13", "0001323000", {"00:01:00:00", "00:01:00:00", "00:01:00:02", "00:01:00:00"}},
      {22050, 0xFFFFFFFCu, "13:33:26.44", "1073741823", {"13:31:35:18", "13:31:35:19", "13:32:24:15", "13:31:35:23"}},
      {44100, 0, "00:00:00.00", "0000000000", {"00:00:00:00", "00:00:00:00", "00:00:00:00", "00:00:00:00"}},
      {44100, 176396u, "00:00:00.99", "0000044099", {"00:00:00:23", "00:00:00:24", "00:00:00:29", "00:00:00:29"}},
      {44100, 176400u, "00:00:01.00", "0000044100", {"00:00:01:00", "00:00:01:00", "00:00:01:00", "00:00:01:00"}},
      {44100, 10583996u, "00:00:59.99", "0002645999", {"00:00:59:23", "00:00:59:24", "00:00:59:29", "00:00:59:29"}},
      {44100, 10584000u, "00:01:00.00", "0002646000", {"00:01:00:00", "00:01:00:00", "00:01:00:02", "00:01:00:00"}},
      {44100, 0xFFFFFFFCu, "06:45:47.88", "1073741823", {"06:45:47:21", "06:45:47:22", "06:46:12:08", "06:45:47:26"}},
      {48000, 0, "00:00:00.00", "0000000000", {"00:00:00:00", "00:00:00:00", "00:00:00:00", "00:00:00:00"}},
      {48000, 191996u, "00:00:00.99", "0000047999", {"00:00:00:23", "00:00:00:24", "00:00:00:29", "00:00:00:29"}},
      {48000, 192000u, "00:00:01.00", "0000048000", {"00:00:01:00", "00:00:01:00", "00:00:01:00", "00:00:01:00"}},
      {48000, 11519996u, "00:00:59.99", "0002879999", {"00:00:59:23", "00:00:59:24", "00:00:59:29", "00:00:59:29"}},
      {48000, 11520000u, "00:01:00.00", "0002880000", {"00:01:00:00", "00:01:00:00", "00:01:00:02", "00:01:00:00"}},
      {48000, 0xFFFFFFFCu, "06:12:49.62", "1073741823", {"06:12:49:14", "06:12:49:15", "06:13:12:00", "06:12:49:18"}},
};

TEST_F(TimeTextTest, PositionsShowTheirTextInEveryModeAndFrameRate) {
  SmpteGenerateFlag = 1;  // SMPTE at the sample rate
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, position " + std::to_string(c.position));
    SampleRate = c.rate;
    TimeDisplayPos = c.position;
    SmpteDisplayFlag = 0;
    ShowCurrentTime();
    EXPECT_EQ(CurrentText(), c.clock);
    // SmpteDisplayFlag is switched on here and stays on, so clearing nSampleDisplayFlag afterwards
    // is enough to bring up the SMPTE texts.
    nSampleDisplayFlag = 1;
    SmpteDisplayFlag = 1;  // samples win over SMPTE
    ShowCurrentTime();
    EXPECT_EQ(CurrentText(), c.samples);
    nSampleDisplayFlag = 0;
    for (int r = 0; r < 4; ++r) {
      UseRate(kRates[r]);
      ShowCurrentTime();
      EXPECT_EQ(CurrentText(), c.smpte[r]) << kRates[r].fps << (kRates[r].drop ? " drop" : "") << " fps";
    }
    // Returns to 30 non-drop so that the next position does not begin with the rate of the loop's
    // last pass changed by a later reordering of the table.
    UseRate(kRates[3]);
  }
}

// 11025 / 100 is cut to 110, so one second becomes 11025 * 10 / 110 = 1002 ms; 22050 gives 1002 as
// well. 44100 and 48000 divide evenly and give 1000. FormatClockText takes frames here, not bytes.
TEST_F(TimeTextTest, ClockDividesTheRateBy100WithTruncation) {
  struct Case {
    uint16_t rate;
    uint32_t millisecs;
  };
  for (const Case& c : {Case{11025, 1002}, Case{22050, 1002}, Case{44100, 1000}, Case{48000, 1000}}) {
    SampleRate = c.rate;
    FormatClockText(c.rate);  // one second of frames
    EXPECT_EQ(TimeMillisecs, c.millisecs) << c.rate;
    EXPECT_EQ(TimeSeconds, 1);
    EXPECT_EQ(std::string(szTimeText), c.rate < 44100 ? "00:00:01.002 " : "00:00:01.000 ");
  }
}

TEST_F(TimeTextTest, LengthsAndOffsetsIgnoreTheTimeOffsetAndTheStartOffset) {
  // One second of offset and an empty selection: a length that took the offset into account would
  // not come out as zero in the four mode combinations below.
  TimeOffsetPos = 176400;
  MarkBegin = MarkEnd = 1000;
  for (uint16_t smpte : {uint16_t{0}, uint16_t{1}}) {
    SmpteDisplayFlag = smpte;
    for (uint16_t samples : {uint16_t{0}, uint16_t{1}}) {
      nSampleDisplayFlag = samples;
      ShowMarkedLength();
      const std::string shown = samples ? std::string(szTimeText, 10)
                                : smpte ? std::string(szSmpteText, 11) : std::string(szTimeText, 11);
      EXPECT_EQ(shown, samples ? "0000000000" : smpte ? "00:00:00:00" : "00:00:00.00");
    }
  }
  nSampleDisplayFlag = 0;
  SmpteDisplayFlag = 1;
  // The fields are hours, minutes, seconds and frames, so this is a start offset of one hour. It
  // must show up in the offset field but not in the two-second length.
  SmpteStartOffset = PackSmpte({1, 0, 0, 0});
  MarkBegin = 0;
  MarkEnd = 176400 * 2;
  ShowMarkedLength();
  EXPECT_EQ(std::string(szSmpteText, 11), "00:00:02:00") << "a length has no start offset";
  ShowTimeOffset();
  EXPECT_EQ(std::string(szSmpteText, 11), "01:00:00:00") << "the offset field shows the start offset";
  SmpteDisplayFlag = 0;
  nSampleDisplayFlag = 1;
  ShowTimeOffset();
  EXPECT_EQ(std::string(szTimeText, 11), "00:00:01.00") << "the time offset is a clock time in sample display";
}

// The Time View, the record window and the remote view on a started editor.
class TimeDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = std::string("C:\\T") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Eleven characters are the drive, colon, backslash and the eight of a DOS directory name, so
    // "T" and the first seven letters of the test name remain. Two tests alike in those letters
    // would share a folder.
    folder.resize(std::min<size_t>(folder.size(), 11));
    DosMakeDirectory(folder.c_str());
    ASSERT_EQ(DosChangeDirectory(folder.c_str()), 0u);
    hInstMain = vyr::kernel::ProgramInstance();
    vyr::harness::PushAnswer("OK");  // a first start has no wave device chosen
    ASSERT_EQ(InitializeProc(), InitOk);
    // Has to follow InitializeProc, so that whatever start-up left in these globals does not reach
    // the tests.
    ResetTimeState();
  }
  // The remote test destroys its window but leaves the flag, window and device context set, so
  // they are cleared before ShutdownProc can come across them.
  void TearDown() override {
    nRemoteFlag = 0;
    hWndRemote = 0;
    RemoteDC = 0;
    ShutdownProc();
  }

  // The field's black box, less its bevel, as the bitmap places it.
  static RECT FieldInside(TIMEFIELD field) {
    const int16_t top = static_cast<int16_t>(TimeFieldAnchor[field].y - 2 + 1);
    return RECT{71, top, 181, static_cast<int16_t>(top + 18)};
  }
  // Collects the 110 * 18 = 1980 colours row by row, so two equal vectors mean that the field
  // looks exactly the same.
  static std::vector<COLORREF> FieldPixels(TIMEFIELD field) {
    const RECT box = FieldInside(field);
    std::vector<COLORREF> pixels;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) pixels.push_back(GetPixel(TimeDC, x, y));
    return pixels;
  }
  // Matches pure green and nothing near it, so a device context used with TextColumns must draw
  // its text in exactly this colour.
  static bool IsText(COLORREF c) { return c == RGB(0, 255, 0); }
  // Columns of the field that hold text pixels.
  static std::pair<int, int> TextColumns(HDC dc, TIMEFIELD field) {
    const RECT box = FieldInside(field);
    int first = -1, last = -1;
    for (int x = box.left; x < box.right; ++x)
      for (int y = box.top; y < box.bottom; ++y)
        if (IsText(GetPixel(dc, x, y))) {
          if (first < 0) first = x;
          last = x;
        }
    return {first, last};
  }
};

TEST_F(TimeDisplayTest, ANarrowerTextLeavesNothingOfTheWiderOneBeside) {
  const POINT at = TimeFieldAnchor[TimeFieldCurrent];
  DrawTimeField(TimeDC, at.x, at.y, "00:00:00:00", 11);
  const auto wide = TextColumns(TimeDC, TimeFieldCurrent);
  DrawTimeField(TimeDC, at.x, at.y, "1", 1);
  const auto narrow = TextColumns(TimeDC, TimeFieldCurrent);
  const int width = LOWORD(GetTextExtent(TimeDC, "1", 1));
  // Makes sure that the wide text really reached well beyond the narrow one; otherwise the two
  // checks below would prove nothing about leftovers.
  ASSERT_GT(wide.second - wide.first, 3 * width);
  // The text is centred on the anchor, so it may reach half its width to each side; the extra
  // pixel allows for rounding of an odd width.
  EXPECT_GE(narrow.first, at.x - width / 2 - 1);
  EXPECT_LE(narrow.second, at.x + width / 2 + 1);

  // And through the displays: sample counts after a clock time, in the current-time field.
  TimeDisplayPos = 0xFFFFFFFCu;
  ShowCurrentTime();
  nSampleDisplayFlag = 1;
  TimeDisplayPos = 4;
  ShowCurrentTime();
  const auto samples = TextColumns(TimeDC, TimeFieldCurrent);
  const int samplesWidth = LOWORD(GetTextExtent(TimeDC, "0000000001", 10));
  EXPECT_GE(samples.first, at.x - samplesWidth / 2 - 1);
  EXPECT_LE(samples.second, at.x + samplesWidth / 2 + 1);
}

// With an offset of 2 s, position 1 s would wrap around in unsigned arithmetic, so a wave view has
// to show zero there, and 3 s shows as 1 s. The edit list takes no offset and shows position 1 s
// as it is.
TEST_F(TimeDisplayTest, BeforeTheTimeOffsetAWaveViewShowsZeroAndOtherViewsTheFullTime) {
  TimeOffsetPos = 176400 * 2;
  TimeDisplayPos = 176400;
  ActivateView(hWndFull);
  ShowCurrentTime();
  EXPECT_EQ(CurrentText(), "00:00:00.00");
  TimeDisplayPos = 176400 * 3;
  ShowCurrentTime();
  EXPECT_EQ(CurrentText(), "00:00:01.00");
  ActivateView(hWndEditList);
  TimeDisplayPos = 176400;
  ShowCurrentTime();
  EXPECT_EQ(CurrentText(), "00:00:01.00");
  const auto text = TextColumns(TimeDC, TimeFieldCurrent);
  EXPECT_GT(text.second, text.first) << "the Time View shows it";
}

TEST_F(TimeDisplayTest, OffsetButtonTakesThePlayPositionOrTheEditCursor) {
  PlayPos = 176400 * 5;
  EditCursorPos = 176400 * 7;
  struct Case {
    HWND view;
    uint32_t offset;
    const char* later;  // 8 s shown after the capture
  };
  // The Full View captures the play position, 5 s, and the Sound File view the edit cursor, 7 s.
  // Position 8 s then reads 8 - 5 = 3 s and 8 - 7 = 1 s.
  for (const Case& c : {Case{hWndFull, 176400 * 5, "00:00:03.00"}, Case{hWndSoundFile, 176400 * 7, "00:00:01.00"}}) {
    ActivateView(c.view);
    SendMessage(hWndTime, WM_COMMAND, kTimeOffsetButton, 0);
    EXPECT_EQ(TimeOffsetPos, c.offset);
    EXPECT_EQ(GetFocus(), c.view);
    TimeDisplayPos = 176400 * 8;
    ShowCurrentTime();
    EXPECT_EQ(CurrentText(), c.later);
  }
  SmpteDisplayFlag = 1;  // the SMPTE start offset is edited instead
  // Posted, not sent: the dialog runs its own message loop, so SendMessage would not return before
  // the script had a chance to press Cancel. The offset keeps the 7 s of the last case.
  PostMessage(hWndTime, WM_COMMAND, kTimeOffsetButton, 0);
  vyr::harness::Script s;
  s.Button("Cancel", "Smpte Start Offset");
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  EXPECT_EQ(TimeOffsetPos, 176400u * 7);
}

TEST_F(TimeDisplayTest, ModeButtonSwitchesBetweenTimeAndSamplesAndRepaints) {
  PlayPos = TimeDisplayPos = 176400;  // what the Full View shows when it gets the focus back
  ActivateView(hWndFull);
  ShowCurrentTime();
  // Reference picture of the clock text. The field must differ from it after the first click and
  // match it pixel for pixel after the second.
  const std::vector<COLORREF> clock = FieldPixels(TimeFieldCurrent);
  vyr::harness::Script s;
  s.ClickIn("Time View", 12 + 9, 98 + 9);
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  EXPECT_EQ(nSampleDisplayFlag, 1);
  EXPECT_EQ(GetFocus(), hWndFull);
  const std::vector<COLORREF> repainted = FieldPixels(TimeFieldCurrent);
  EXPECT_NE(repainted, clock);
  // Draws the sample count once more, 176400 / 4 = 44100 frames. If the pixels stay the same, the
  // click itself had already repainted the field with that text.
  ShowCurrentTime();
  EXPECT_EQ(std::string(szTimeText, 10), "0000044100");
  EXPECT_EQ(FieldPixels(TimeFieldCurrent), repainted) << "the repaint showed the sample count";
  vyr::harness::Script again;
  again.ClickIn("Time View", 12 + 9, 98 + 9);
  ASSERT_TRUE(again.RunUntilIdle()) << again.Error();
  EXPECT_EQ(nSampleDisplayFlag, 0);
  EXPECT_EQ(FieldPixels(TimeFieldCurrent), clock);
}

TEST_F(TimeDisplayTest, CloseHidesTheViewAndUnchecksItsMenuItem) {
  SendMessage(hWndMain, WM_COMMAND, 1530, 0);
  ASSERT_EQ(GetMenuState(hMenuMain, 1530, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  // Closing must hide the window, not destroy it: hWndTime stays valid, and the menu item loses
  // the check mark that the command above gave it.
  SendMessage(hWndTime, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(hWndTime));
  EXPECT_FALSE(IsWindowVisible(hWndTime));
  EXPECT_EQ(GetMenuState(hMenuMain, 1530, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(TimeDisplayTest, MouseUpReleasesTheCursor) {
  // Confines the cursor to ten pixels so that the release is visible: afterwards the clip
  // rectangle is as wide as the screen again.
  RECT small{10, 10, 20, 20};
  ClipCursor(&small);
  SendMessage(hWndTime, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  RECT clip{};
  GetClipCursor(&clip);
  EXPECT_EQ(clip.right - clip.left, GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(TimeDisplayTest, RemoteShowsClockTimeAndNeverThroughAClosedWindow) {
  ActivateView(hWndFull);
  hWndRemote = CreateWindow("VYRREMOTE", "Remote", WS_POPUP | WS_VISIBLE, 0, 0, 260, 60, 0, 0, hInstMain, nullptr);
  ASSERT_NE(hWndRemote, 0);
  BringWindowToTop(hWndRemote);
  UpdateWindow(hWndRemote);
  RemoteDC = GetDC(hWndRemote);
  // The test creates the remote window itself and therefore prepares its device context too. Green
  // is the colour IsText looks for, and centred text lands around x = 130 in the 260-pixel window.
  SetTextColor(RemoteDC, RGB(0, 255, 0));
  SetBkColor(RemoteDC, RGB(0, 0, 0));
  SetTextAlign(RemoteDC, TA_CENTER);
  nRemoteFlag = 1;
  TimeOffsetPos = 176400;
  TimeDisplayPos = 176400 * 3;
  nSampleDisplayFlag = 1;
  ShowCurrentTime();
  // Position 3 s with an offset of 1 s: szTimeText ends up holding the remote's clock text,
  // without the offset, although the display is set to samples. In clock display below, the remote
  // reuses the current time and reads 3 - 1 = 2 s.
  EXPECT_EQ(std::string(szTimeText, 11), "00:00:03.00") << "the remote takes no offset and no samples";
  bool drawn = false;
  for (int x = 90; x < 170 && !drawn; ++x)
    for (int y = 37; y < 53 && !drawn; ++y) drawn = IsText(GetPixel(RemoteDC, x, y));
  EXPECT_TRUE(drawn);

  nSampleDisplayFlag = 0;
  ShowCurrentTime();
  EXPECT_EQ(std::string(szTimeText, 11), "00:00:02.00") << "in clock display it shows the current time's values";

  // The window goes away while nRemoteFlag, hWndRemote and RemoteDC are not reset here, so
  // ShowCurrentTime has to notice by itself. The normal display must still work: 9 - 1 = 8 s.
  ReleaseDC(hWndRemote, RemoteDC);
  DestroyWindow(hWndRemote);
  TimeDisplayPos = 176400 * 9;
  ShowCurrentTime();  // must not draw through the released DC
  EXPECT_EQ(std::string(szTimeText, 11), "00:00:08.00");
}

// The Play Sequence list and the tables its entries come from.
class SequenceStartTest : public TimeDisplayTest {
 protected:
  void SetUp() override {
    TimeDisplayTest::SetUp();
    list_ = GetDlgItem(hWndEditList, 5310);
    ASSERT_NE(list_, 0);
    // Lines left in the list would shift the line numbers, which have to equal the entry numbers
    // in the sequence table.
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
  }
  struct Entry {
    uint16_t region;
    uint32_t value;
  };
  // Regions: 0 is 1 s long, 1 is a Break region, 2 is 2 s long.
  void Fill(std::initializer_list<Entry> entries) {
    auto* regions = static_cast<uint8_t*>(GlobalLock(hRegionTable));
    const uint32_t ranges[3][2] = {{0, 176400}, {0, 0}, {176400, 176400 * 3}};
    for (int r = 0; r < 3; ++r) {
      uint8_t* rec = regions + r * kRegionRecordBytes;
      std::fill(rec, rec + kRegionRecordBytes, 0);
      rec[0] = static_cast<uint8_t>('A' + r);
      PutLe32(rec + 24, ranges[r][0]);
      PutLe32(rec + 28, ranges[r][1]);
      PutLe16(rec + 32, r == 1 ? 255 : 0);
    }
    GlobalUnlock(hRegionTable);
    auto* seq = static_cast<uint8_t*>(GlobalLock(hSeqTable));
    int i = 0;
    for (const Entry& e : entries) {
      PutLe16(seq + i * kSeqEntryBytes, e.region);
      PutLe32(seq + i * kSeqEntryBytes + 2, e.value);
      SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("entry"));
      ++i;
    }
    PutLe16(seq + i * kSeqEntryBytes, 0xFFFF);
    SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[End Of Sequence]"));
    GlobalUnlock(hSeqTable);
  }
  // LB_SETCURSEL sends the parent no selection message, so the start time has to be computed by a
  // direct call.
  uint32_t StartOf(int line) {
    SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    ShowSequenceStartTime();
    return SeqEntryStartPos;
  }
  HWND list_ = 0;
};

TEST_F(SequenceStartTest, EntriesBeforeTheSelectedOneAddUpAndABreakStartsAgain) {
  Fill({{0, 0}, {0xFFFD, 4000}, {2, 0}, {1, 0}, {0, 0}, {2, 0}});
  EXPECT_EQ(SeqEntryStartPos, 0u);
  ShowSequenceStartTime();
  EXPECT_EQ(SeqEntryStartPos, 0u) << "no line selected";
  EXPECT_EQ(StartOf(0), 0u);
  EXPECT_EQ(StartOf(2), 176400u + 4000);
  EXPECT_EQ(StartOf(3), 176400u * 3 + 4000);
  EXPECT_EQ(StartOf(4), 0u) << "the Break region restarts the count";
  EXPECT_EQ(StartOf(6), 176400u * 3) << "the end line";
  EXPECT_EQ(std::string(szTimeText, 11), "00:00:03.00");
  nSeqTimelineFlag = 1;
  EXPECT_EQ(StartOf(5), 176400u * 4 + 4000) << "on the whole timeline a Break does not restart it";
  nSeqTimelineFlag = 0;
  SmpteDisplayFlag = 1;
  EXPECT_EQ(StartOf(5), 176400u * 4 + 4000) << "nor in SMPTE display";
}

TEST_F(SequenceStartTest, InSmpteSyncACueMovesTheStartUpWhenLater) {
  SmpteSyncFlag = 1;
  SmpteDisplayFlag = 1;
  SmpteGenerateFlag = 1;
  // Here the value of an entry is its cue. Entry 0 starts at 10 s and lasts 1 s, so entry 1 starts
  // at 11 s, its cue of 1 s being past. Entry 2 could start at 13 s but waits for its cue at 20 s.
  Fill({{0, PackSmpte({0, 0, 10, 0})}, {2, PackSmpte({0, 0, 1, 0})}, {0, PackSmpte({0, 0, 20, 0})}});
  EXPECT_EQ(StartOf(1), 176400u * 11) << "entry 0 waits for its cue, entry 1's cue is earlier";
  EXPECT_EQ(StartOf(2), 176400u * 20) << "the selected entry's own cue";
  EXPECT_EQ(std::string(szSmpteText, 11), "00:00:20:00");
  // A click on the entry field shows the entry's start first (the position editor takes it).
  SendMessage(list_, LB_SETCURSEL, 1, 0);
  // Cleared so that the clicks show which field recomputes it: y = 40 leaves it at 0, y = 60 sets
  // it to 11 s again. The second click is posted because it opens a dialog that the script must
  // close.
  SeqEntryStartPos = 0;
  SendMessage(hWndTime, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 40));
  EXPECT_EQ(SeqEntryStartPos, 0u) << "the marked-length field";
  PostMessage(hWndTime, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 60));
  vyr::harness::Script s;
  s.Button("Cancel", "Smpte Position");
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  EXPECT_EQ(SeqEntryStartPos, 176400u * 11);
  nSeqStartQuietFlag = 1;
  // An empty string as a marker: any text formatted by the quiet call would overwrite its first
  // byte.
  szSmpteText[0] = 0;
  StartOf(1);
  EXPECT_EQ(szSmpteText[0], 0) << "quiet computes without drawing";
}

}  // namespace
