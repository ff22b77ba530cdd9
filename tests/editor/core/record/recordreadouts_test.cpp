// The record window's dial: the needles' tips up the scale, the clip lamps, needles that leave
// nothing behind when they move or are reset, and the paint's current time. The dial on the
// screen is compared with one drawn apart: the meter bitmap with inverted needles at known tips.
#include "core/record/recordreadouts.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending_later.h"
#include "core/program/preferences.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "dos.h"
#include "harness/idle.h"
#include "kernel/task.h"
#include "win.h"

#include "editor/wave_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kDialW = 300, kDialH = 80;
// Positions are in client coordinates of the record window, where the dial's top left corner is at
// (8, 10). The dial therefore covers x 8 to 307 and y 10 to 89.
constexpr POINT kLeftPivot{91, 80}, kRightPivot{236, 80};
// Both rest tips lie 64 pixels left of their pivot and 22 above it: 91 - 64 = 27, 236 - 64 = 172
// and 80 - 58 = 22.
constexpr POINT kLeftRest{27, 58}, kRightRest{172, 58};
// FillRect leaves out the right and bottom edges, so each lamp is 8 by 4 pixels.
constexpr RECT kLeftLamp{106, 20, 114, 24}, kRightLamp{249, 20, 257, 24};

constexpr COLORREF kRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0);

class RecordReadoutsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hInstMain = vyr::kernel::ProgramInstance();
    vyr::harness::PushAnswer("OK");
    ASSERT_EQ(InitializeProc(), InitOk);
    ASSERT_TRUE(ChooseWaveDevices());
    DosSelectDrive(2);
    DosMakeDirectory("C:\\RREADOUT");
    ASSERT_EQ(DosChangeDirectory("C:\\RREADOUT"), 0u);
    OFSTRUCT of;
    // Take files from an earlier run are deleted first, so that OpenTakeFiles starts without them.
    // The results are ignored because the files may not exist.
    OpenFile("C:\\RREADOUT\\TAKE.WAV", &of, OF_DELETE);
    OpenFile("C:\\RREADOUT\\TAKE.WPD", &of, OF_DELETE);
    lstrcpy(szAppendExt, ".wav");
    ASSERT_TRUE(OpenTakeFiles("C:\\RREADOUT\\TAKE.WAV"));
    CreateRecordWindow();
    ASSERT_NE(hWndRecord, 0);
    Repaint(nullptr);
  }
  // The window is closed while its files are still open, and ShutdownProc comes last. The handles
  // and the cursor are globals, so they are set back to zero for the next test.
  void TearDown() override {
    if (hWndRecord) CloseRecordWindow();
    for (HFILE* f : {&HandleRecordFile, &HandleRecordPeakFile})
      if (*f > 0) _lclose(*f);
    HandleRecordFile = HandleRecordPeakFile = 0;
    MultiTrkCursor = 0;
    ShutdownProc();
  }

  static void Repaint(const RECT* part) {
    InvalidateRect(hWndRecord, part, TRUE);
    // A paint may ask for a second one of the whole dial.
    UpdateWindow(hWndRecord);
    UpdateWindow(hWndRecord);
  }

  // Sets both levels before a single draw, so one call can move both needles.
  static void Meter(uint16_t left, uint16_t right) {
    VuLeftLevel = left;
    VuRightLevel = right;
    DrawVuMeters();
  }

  // Pixels of the dial on the screen that differ from the bitmap with needles to `left` and
  // `right` and the lamps in their colours.
  static int DialDifferences(POINT left, POINT right, COLORREF leftLamp = kBlack, COLORREF rightLamp = kBlack) {
    // The expected dial is built in a memory bitmap and compared pixel by pixel with the window.
    // It uses the program's own bitmap and pen, so differences come from the positions, the lamps
    // or needles left behind.
    HDC screen = GetDC(hWndRecord);
    HDC expect = CreateCompatibleDC(screen);
    // The bitmap is made from the window's DC because a fresh memory DC holds a monochrome bitmap,
    // and one made compatible with that would lose the colours.
    HBITMAP canvas = CreateCompatibleBitmap(screen, kDialW, kDialH);
    HGDIOBJ oldCanvas = SelectObject(expect, canvas);
    HDC bits = CreateCompatibleDC(screen);
    HGDIOBJ oldBits = SelectObject(bits, hVuBit);
    BitBlt(expect, 0, 0, kDialW, kDialH, bits, 0, 0, SRCCOPY);
    SelectObject(bits, oldBits);
    DeleteDC(bits);
    // From here on, drawing uses the window's coordinates: the left pivot (91, 80) lands on canvas
    // pixel (83, 70). The copy above had to come first, as it addresses the canvas from (0, 0).
    SetViewportOrg(expect, -8, -10);
    // The lamps are filled before the needles are drawn, since a needle inverts whatever is
    // already under it.
    for (const auto& [lamp, colour] : {std::pair{kLeftLamp, leftLamp}, std::pair{kRightLamp, rightLamp}}) {
      HBRUSH brush = CreateSolidBrush(colour);
      FillRect(expect, &lamp, brush);
      DeleteObject(brush);
    }
    HGDIOBJ oldPen = SelectObject(expect, hPenBlack2);
    // R2_NOT inverts the destination whatever the pen's colour. Drawing the same line twice
    // removes it, so a needle drawn once too often shows up as a difference just as a missing one
    // does.
    SetROP2(expect, R2_NOT);
    for (const auto& [pivot, tip] : {std::pair{kLeftPivot, left}, std::pair{kRightPivot, right}}) {
      MoveTo(expect, pivot.x, pivot.y);
      LineTo(expect, tip.x, tip.y);
    }
    int differences = 0;
    for (int y = 10; y < 10 + kDialH; ++y)
      for (int x = 8; x < 8 + kDialW; ++x)
        if (GetPixel(screen, x, y) != GetPixel(expect, x, y)) ++differences;
    // The old objects go back first because a bitmap cannot be deleted while it is selected. The
    // pen belongs to the program and is not deleted here.
    SelectObject(expect, oldPen);
    SelectObject(expect, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(expect);
    ReleaseDC(hWndRecord, screen);
    return differences;
  }

  static COLORREF PixelAt(int x, int y) {
    HDC dc = GetDC(hWndRecord);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hWndRecord, dc);
    return c;
  }
};

TEST_F(RecordReadoutsTest, PaintShowsTheDialWithBothNeedlesAtRest) {
  EXPECT_EQ(DialDifferences(kLeftRest, kRightRest), 0);
  EXPECT_EQ(VuNeedleTip(0).x, kLeftRest.x);
  EXPECT_EQ(VuNeedleTip(1).y, kRightRest.y);
}

TEST_F(RecordReadoutsTest, TipRisesAndFallsAtTheScaleBoundaries) {
  // Level 14335 gives 14335 / 256 = 55, still a rise of 6, while 14336 gives 56 and a rise of 12.
  // The pairs of neighbouring levels test both sides of each step.
  struct Case {
    uint16_t level;
    int16_t dx, rise;
  };
  // d = level / 256 pixels right of the rest tip; the rise steps at d = 32, 56, 72 and 96.
  constexpr Case kCases[] = {{8191, 31, 0},   {8192, 32, 6},   {14335, 55, 6},  {14336, 56, 12}, {18431, 71, 12},
                             {18432, 72, 6},  {24575, 95, 6},  {24576, 96, 0},  {255, 0, 0},     {30000, 117, 0}};
  // The cases share one dial without a reset, so each comparison also proves that the previous
  // case's needle was erased. The rise is subtracted because y grows downwards.
  for (const Case& c : kCases) {
    Meter(c.level, 0);
    const POINT tip{static_cast<int16_t>(kLeftRest.x + c.dx), static_cast<int16_t>(kLeftRest.y - c.rise)};
    EXPECT_EQ(VuNeedleTip(0).x, tip.x) << c.level;
    EXPECT_EQ(VuNeedleTip(0).y, tip.y) << c.level;
    EXPECT_EQ(DialDifferences(tip, kRightRest), 0) << "level " << c.level << ": the needle is drawn once, the old one gone";
  }
  // Level 14336 moves the right tip 56 pixels right and 12 up, to y = 58 - 12 = 46. The left
  // needle must return to rest in the same draw.
  Meter(0, 14336);
  EXPECT_EQ(DialDifferences(kLeftRest, POINT{static_cast<int16_t>(kRightRest.x + 56), 46}), 0) << "the right needle";
}

TEST_F(RecordReadoutsTest, ClipLampLightsAt32512AndStaysLitUntilTheReset) {
  // These points lie inside the lamps, clear of their edges.
  const int lx = 110, ly = 22, rx = 253, ry = 22;
  Meter(32511, 32511);
  EXPECT_EQ(PixelAt(lx, ly), kBlack);
  EXPECT_EQ(PixelAt(rx, ry), kBlack);
  Meter(32512, 0);
  EXPECT_EQ(PixelAt(lx, ly), kRed);
  EXPECT_EQ(PixelAt(rx, ry), kBlack) << "each channel has its own lamp";
  Meter(100, 0);
  EXPECT_EQ(PixelAt(lx, ly), kRed) << "a falling level leaves the lamp lit";
  // Level 100 is less than 256, so the needle is back at its rest tip and the lit left lamp is
  // what differs from a dial at rest.
  EXPECT_EQ(DialDifferences(kLeftRest, kRightRest, kRed, kBlack), 0);
  ResetVuMeters();
  EXPECT_EQ(PixelAt(lx, ly), kBlack);
  EXPECT_EQ(VuLeftLevel, 0);
  EXPECT_EQ(PeakMax, 0);
}

TEST_F(RecordReadoutsTest, NoNeedleIsLeftBehindByResetsAndRepaints) {
  // Two different pairs of levels make both needles move before the reset, which must then erase
  // the second position and not the first.
  Meter(20000, 9000);
  Meter(12000, 26000);
  ResetVuMeters();
  EXPECT_EQ(DialDifferences(kLeftRest, kRightRest), 0) << "the reset";
  Meter(20000, 9000);
  Repaint(nullptr);
  EXPECT_EQ(DialDifferences(kLeftRest, kRightRest), 0) << "a whole paint";
  // Something covered the left half of the dial: its paint must not leave half a needle on the
  // right half.
  Meter(9000, 20000);
  // The part ends at x = 150, while the right needle runs from its pivot at 236 to a tip at 172 +
  // 78 = 250. It lies wholly outside the part and can be gone only if the painting reached
  // further.
  const RECT half{0, 0, 150, 120};
  Repaint(&half);
  EXPECT_EQ(DialDifferences(kLeftRest, kRightRest), 0) << "a paint of part of the dial";
  RECT at;
  GetWindowRect(hWndRecord, &at);
  // With the left of the dial off the screen, a paint may again cover only part of it. If that
  // alone led to a request for another paint, the requests would not end, so no update region may
  // remain.
  MoveWindow(hWndRecord, -100, at.top, at.right - at.left, at.bottom - at.top, TRUE);
  Repaint(nullptr);
  EXPECT_FALSE(GetUpdateRect(hWndRecord, nullptr, FALSE)) << "a dial partly off the screen is painted once";
  MoveWindow(hWndRecord, at.left, at.top, at.right - at.left, at.bottom - at.top, TRUE);
  Repaint(nullptr);
  // The back-end's reset copies the bitmap over the needles and parks them before resetting.
  Meter(20000, 20000);
  CardResetRecordMeters();
  EXPECT_EQ(DialDifferences(kLeftRest, kRightRest), 0) << "parked needles";
}

TEST_F(RecordReadoutsTest, PaintShowsTheMultitrackCursorAsTheCurrentTime) {
  // The box of 120 by 18 pixels lies to the right of the dial and holds the time text.
  auto field = [] {
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(hWndRecord);
    for (int y = 74; y < 92; ++y)
      for (int x = 315; x < 435; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(hWndRecord, dc);
    return pixels;
  };
  auto lit = [](const std::vector<COLORREF>& pixels) {
    int count = 0;
    for (COLORREF c : pixels) count += c == RecTextColor;
    return count;
  };
  MultiTrkCursor = 0;
  Repaint(nullptr);
  const std::vector<COLORREF> zero = field();
  EXPECT_GT(lit(zero), 0);
  // The cursor counts bytes, so bytes per frame times frames per second times 61 is one minute and
  // one second.
  MultiTrkCursor = uint32_t{BytesPerFrame} * SampleRate * 61;
  Repaint(nullptr);
  EXPECT_EQ(TimeDisplayPos, MultiTrkCursor);
  // The length is given explicitly, so the comparison does not depend on a terminating null.
  EXPECT_EQ(std::string(szTimeText, kTimeTextChars), "00:01:01.00");
  EXPECT_NE(field(), zero);
  MultiTrkCursor = 0;
  Repaint(nullptr);
  // Going back to zero must give the very same pixels; remains of the longer time's digits would
  // make the two fields differ.
  EXPECT_EQ(field(), zero) << "the text is drawn over a cleared field";
}

}  // namespace
