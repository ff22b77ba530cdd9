// The time ruler's ticks and labels, drawing from samples in the Full View, and the SoundFile
// View's geometry through a resize and a maximise. Labels are compared with the same text drawn
// in the views' own font, so the test follows the font wherever its glyphs fall.
#include "core/pending/pending.h"
#include "core/program/mainwnd.h"
#include "core/views/timedisplay.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "editor/view_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using vyr::viewtest::kBlack;
using vyr::viewtest::SineThenSilence;

// 1200 peak entries in a 600-wide SoundFile View: 2 entries (2048 bytes) a column at zoom 1.
constexpr uint32_t kFrames = 1200 * 256;
constexpr COLORREF kRulerYellow = RGB(255, 255, 0);

class RulerTest : public vyr::viewtest::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    OpenWithViews(SineThenSilence(kFrames, kFrames / 2));
  }
  void TearDown() override {
    TimeOffsetPos = 0;
    SmpteDisplayFlag = 0;
    ViewTest::TearDown();
  }
  static void Repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
  }
  static int RulerTop() { return rcSoundClient.bottom - RulerHeight; }

  // The columns of the SoundFile View's tick row, left of the unit label, that hold black.
  static std::vector<int> Ticks(int spacing) {
    std::vector<int> ticks;
    const int y = rcSoundClient.bottom - 2;  // inside the tick marks, below the labels
    for (int x = 1; x < SoundWidth() - spacing; ++x)
      if (Pixel(hWndSoundFile, x, y) == kBlack) ticks.push_back(x);
    return ticks;
  }

  // Whether the SoundFile View's ruler shows `text` centred at column x: over the text's extent,
  // from below the ruler's top line down to the ticks, its pixels are those of the same text
  // drawn in the bold font on the ruler's yellow.
  static ::testing::AssertionResult LabelAt(int x, const char* text) {
    constexpr int kRefW = 240, kRefX = kRefW / 2;
    HDC view = GetDC(hWndSoundFile);
    HDC mem = CreateCompatibleDC(view);
    HBITMAP bitmap = CreateCompatibleBitmap(view, kRefW, RulerHeight);
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    const RECT all{0, 0, kRefW, RulerHeight};
    HBRUSH yellow = CreateSolidBrush(kRulerYellow);
    FillRect(mem, &all, yellow);
    DeleteObject(yellow);
    HGDIOBJ oldFont = SelectObject(mem, hFontBold);
    SetTextAlign(mem, TA_CENTER);
    SetBkMode(mem, TRANSPARENT);
    const int n = static_cast<int>(std::strlen(text));
    TextOut(mem, kRefX, 0, text, n);
    const int half = LOWORD(GetTextExtent(mem, text, n)) / 2 + 1;
    const int top = RulerTop();
    int differ = 0, inked = 0;
    for (int dy = 1; dy <= RulerHeight - RulerHeight / 4; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        if (x + dx < 1) continue;  // the edit cursor's column
        const COLORREF want = GetPixel(mem, kRefX + dx, dy);
        if (want != kRulerYellow) ++inked;
        if (GetPixel(view, x + dx, top + dy) != want) ++differ;
      }
    SelectObject(mem, oldFont);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(hWndSoundFile, view);
    if (inked == 0) return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing";
    if (differ) return ::testing::AssertionFailure() << differ << " pixels differ from \"" << text << "\" at " << x;
    return ::testing::AssertionSuccess();
  }

  struct LABEL {
    int x;
    const char* text;
  };
  static void ExpectLabels(std::initializer_list<LABEL> labels) {
    for (const LABEL& l : labels) EXPECT_TRUE(LabelAt(l.x, l.text));
  }
};

// A tick of 80 columns of 2048 bytes spans 929 ms: labels show hundredths. Before the time
// offset a label reads zero, after it the time since the offset.
TEST_F(RulerTest, LabelsInHundredthsFollowTheTimeOffset) {
  ASSERT_EQ(SoundColumnToPos(40), 40u * 2048);
  ExpectLabels({{40, "0:00.46"}, {120, "0:01.39"}, {200, "0:02.32"}, {280, "0:03.25"}});
  TimeOffsetPos = SoundColumnToPos(200);
  Repaint(hWndSoundFile);
  ExpectLabels({{120, "0:00.00"}, {200, "0:00.00"}, {280, "0:00.92"}, {360, "0:01.85"}});
}

// Zoomed in to 8 frames a column a tick spans 14 ms: labels show thousandths.
TEST_F(RulerTest, LabelsInThousandthsWhenATickSpansLessThan100Ms) {
  HorzZoom = 64;
  SoundViewStart = kViewNotPlaced;
  CenterSoundView();
  Repaint(hWndSoundFile);
  ASSERT_EQ(SoundColumnToPos(40), 40u * 32);
  ExpectLabels({{40, "0:00.007"}, {120, "0:00.021"}, {200, "0:00.036"}});
  TimeOffsetPos = SoundColumnToPos(120);
  Repaint(hWndSoundFile);
  ExpectLabels({{40, "0:00.000"}, {120, "0:00.000"}, {200, "0:00.014"}});
}

// Ticks every 80 columns from 40, or every 90 from 45 with the SMPTE display, and none between.
TEST_F(RulerTest, TicksLieEvery80OrEvery90WithSmpteAndNowhereElse) {
  struct Case {
    uint16_t smpte;
    int spacing;
    std::vector<int> ticks;
  };
  const Case cases[] = {{0, 80, {40, 120, 200, 280, 360, 440}}, {1, 90, {45, 135, 225, 315, 405, 495}}};
  for (const Case& c : cases) {
    SmpteDisplayFlag = c.smpte;
    Repaint(hWndSoundFile);
    EXPECT_EQ(Ticks(c.spacing), c.ticks) << "SMPTE " << c.smpte;
  }
}

// A resize keeps the first byte shown, where a re-centring on the edit cursor would move it.
TEST_F(RulerTest, AResizeKeepsTheViewStartAndTheEditCursorOverItsPosition) {
  HorzZoom = 16;
  SoundViewStart = kViewNotPlaced;
  EditCursorPos = 4 * 100000;
  CenterSoundView();
  Repaint(hWndSoundFile);
  const uint32_t start = SoundViewStart;
  const int16_t cursor = SoundEditCursorX;
  ASSERT_GT(cursor, 200);
  SetClientSize(hWndSoundFile, 520, 240);
  ASSERT_EQ(SoundWidth(), 520);
  EXPECT_EQ(SoundViewStart, start) << "the view moved";
  // The new width changes the bytes a column covers: the cursor moves to the column that now
  // holds its position.
  EXPECT_NE(SoundEditCursorX, cursor);
  EXPECT_LE(SoundColumnToPos(SoundEditCursorX), EditCursorPos);
  EXPECT_GT(SoundColumnToPos(SoundEditCursorX + 1), EditCursorPos);
  EXPECT_EQ(SoundEditCursorShownX, SoundEditCursorX);
  // On the screen: the old line is gone and the new one drawn once, as a fresh paint has them.
  UpdateWindow(hWndSoundFile);
  const int bottom = rcSoundClient.bottom;
  const auto atOld = Column(hWndSoundFile, cursor, SoundWaveTop, bottom);
  const auto atNew = Column(hWndSoundFile, SoundEditCursorX, SoundWaveTop, bottom);
  Repaint(hWndSoundFile);
  EXPECT_EQ(Column(hWndSoundFile, cursor, SoundWaveTop, bottom), atOld);
  EXPECT_EQ(Column(hWndSoundFile, SoundEditCursorX, SoundWaveTop, bottom), atNew);
}

TEST_F(RulerTest, AMaximisedSoundFileViewTakesTheMainWindowsSizeLessCaptionAndMenu) {
  RECT main{};
  GetWindowRect(hWndMain, &main);
  ShowWindow(hWndSoundFile, SW_MAXIMIZE);
  RECT r{};
  GetWindowRect(hWndSoundFile, &r);
  EXPECT_EQ(r.right - r.left, main.right - main.left);
  EXPECT_EQ(r.bottom - r.top,
            main.bottom - main.top - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYMENU));
  ShowWindow(hWndSoundFile, SW_RESTORE);
}

// A file of 100 peak entries in the 600-wide Full View: one entry a column, so it draws from
// the samples: a full-scale sine fills the height, silence adds no point at all (drawn from
// peaks it would be a line two pixels high).
TEST_F(RulerTest, TheFullViewDrawsShortFilesFromTheSamples) {
  OpenWithViews(SineThenSilence(100 * 256, 50 * 256));
  ASSERT_FALSE(FullViewUnits().peaks);
  int highest = FullWaveHeight, lowest = 0;
  for (int x = 90; x < 110; ++x) {
    const auto sine = Column(hWndFull, x, 0, FullWaveHeight);
    for (int y = 0; y < FullWaveHeight; ++y)
      if (sine[y] == kBlack) {
        highest = std::min(highest, y);
        lowest = std::max(lowest, y);
      }
  }
  EXPECT_LE(highest, 2);
  EXPECT_GE(lowest, FullWaveHeight - 3);
  EXPECT_EQ(CountOf(Column(hWndFull, 400, 0, FullWaveHeight), kBlack), 0);
}

}  // namespace
