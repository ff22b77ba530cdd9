/*
 * Checks the memory and drawing helpers by comparing exact bytes, return values and pixel colours
 * with worked expectations. The memory tests run on plain local arrays, while the timer, drive and
 * drawing tests need a started editor. Canvas adds a 40 by 30 memory bitmap on light grey, so the
 * frame and button tests can read back single pixels. The gradient test paints a real window
 * instead, because the routine takes the window along with its device context.
 */
#include "core/popups/drawroutines.h"

#include "machine/clock.h"
#include "editor/sound_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// A character that is missing gives the address of the terminator, not null: "TAKE1.SND" has nine
// characters, so the search for '*' ends at text + 9.
TEST(FarMemory, FindCharStopsAtTheCharacterOrTheEnd) {
  char text[] = "TAKE1.SND";
  EXPECT_EQ(FindChar(text, '.'), text + 5);
  EXPECT_EQ(FindChar(text, '*'), text + 9);
  EXPECT_EQ(*FindChar(text, '*'), 0);
  const char* constant = "A*";
  EXPECT_EQ(FindChar(constant, '*'), constant + 1);
}

TEST(FarMemory, OverlappingMovesKeepTheBlock) {
  std::array<uint8_t, 16> up{}, down{};
  for (uint8_t i = 0; i < 16; ++i) up[i] = down[i] = static_cast<uint8_t>(i + 1);
  // Source 0..9 and target 4..13 overlap. A copy from the low end would overwrite up[4] with 1
  // before reading it as a source, so up[8] would get 1 instead of 5.
  MoveBytesUp(&up[4], &up[0], 10);  // opening a gap of 4
  MoveBytesDown(&down[0], &down[4], 10);  // closing it again
  const std::array<uint8_t, 16> upWanted = {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16};
  const std::array<uint8_t, 16> downWanted = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(up, upWanted);
  EXPECT_EQ(down, downWanted);
}

TEST(FarMemory, FillsCopiesAndFieldsByTheirCounts) {
  std::array<uint8_t, 8> b;
  b.fill(0x55);
  // The low byte of the value is what gets stored: 0x1234 fills three bytes with 0x34.
  FillBytes(b.data(), 0x1234, 3);
  EXPECT_EQ(b[2], 0x34);
  EXPECT_EQ(b[3], 0x55);
  FillBytes(b.data(), 0x00, 0);
  EXPECT_EQ(b[0], 0x34) << "a count of 0 does nothing";
  b.fill(0x55);
  FillWords(b.data(), 0xABCD, 5);  // two words: the odd byte stays
  EXPECT_EQ(GetFarWord(&b[0]), 0xABCD);
  EXPECT_EQ(GetFarWord(&b[2]), 0xABCD);
  EXPECT_EQ(b[4], 0x55);
  std::array<uint8_t, 8> c;
  c.fill(0);
  // Three bytes hold one whole word, so c[2] stays 0 here. The byte copy below does carry the
  // third byte, which is 0xCD because words lie low byte first.
  CopyWords(c.data(), b.data(), 3);
  EXPECT_EQ(c[1], 0xAB);
  EXPECT_EQ(c[2], 0);
  CopyBytes(c.data(), b.data(), 3);
  EXPECT_EQ(c[2], 0xCD);
  PutFarDword(&c[4], 0x01020304);
  EXPECT_EQ(c[4], 0x04);
  EXPECT_EQ(GetFarDword(&c[4]), 0x01020304u);
  PutFarWord(&c[0], 0xBEEF);
  EXPECT_EQ(c[0], 0xEF);
}

class DrawRoutines : public vyr::soundtest::StartedEditor {};

TEST_F(DrawRoutines, TimerDelayWaitsOnTheVirtualClock) {
  for (uint16_t ms : {1, 55, 500}) {
    const vyr::machine::Nanos before = vyr::machine::Now();
    TimerDelay(ms);
    const vyr::machine::Nanos waited = vyr::machine::Now() - before;
    // The delay may overrun but not fall short: a wait of 1 ms must take at least 1 ms and less
    // than 61 ms.
    EXPECT_GE(waited, ms * vyr::machine::kMilli) << ms;
    EXPECT_LT(waited, (ms + 60) * vyr::machine::kMilli) << ms;
  }
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, hWndMain, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "the timer is gone";
}

TEST_F(DrawRoutines, SelectDriveReportsWhetherTheDriveIsNowCurrent) {
  // SelectDrive counts drives from 1 and DosGetCurrentDrive from 0, so drive 3 reads back as 2. A
  // refused drive leaves the current one as it was.
  EXPECT_EQ(SelectDrive(3), 0);  // C:
  EXPECT_EQ(DosGetCurrentDrive(), 2u);
  EXPECT_EQ(SelectDrive(26), -1) << "Z: is not mapped";
  EXPECT_EQ(DosGetCurrentDrive(), 2u);
}

// Bevels and the gradient on a memory bitmap.
class Canvas : public DrawRoutines {
 protected:
  void SetUp() override {
    DrawRoutines::SetUp();
    dc_ = CreateCompatibleDC(0);
    HDC screen = GetDC(0);
    // The bitmap is made from the screen's context because a new memory context holds a monochrome
    // bitmap, and one compatible with it would lose the colours.
    bitmap_ = CreateCompatibleBitmap(screen, 40, 30);
    ReleaseDC(0, screen);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, 40, 30};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  }
  void TearDown() override {
    // The bitmap has to leave the context before it is deleted, since GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    DrawRoutines::TearDown();
  }
  COLORREF At(int x, int y) { return GetPixel(dc_, x, y); }
  HDC dc_ = 0;
  HBITMAP bitmap_ = 0;
  HGDIOBJ old_ = 0;
};

TEST_F(Canvas, RaisedAndSunkenFramesSwapTheirEdges) {
  const RECT r{0, 0, 20, 20};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // A known pen is selected first so that the SelectObject further down, which returns the pen it
  // replaces, can show that the frame routine put it back.
  HGDIOBJ pen = SelectObject(dc_, GetStockObject(NULL_PEN));
  DrawRaisedFrame(dc_, &r, red);
  EXPECT_EQ(At(0, 0), RGB(0, 0, 0)) << "black outline";
  EXPECT_EQ(At(1, 5), RGB(255, 255, 255)) << "white left edge";
  EXPECT_EQ(At(5, 1), RGB(255, 255, 255)) << "white top edge";
  EXPECT_EQ(At(5, 18), RGB(0, 0, 0)) << "black bottom edge";
  EXPECT_EQ(At(18, 5), RGB(0, 0, 0)) << "black right edge";
  EXPECT_EQ(At(9, 9), RGB(255, 0, 0)) << "filled with the brush";
  EXPECT_EQ(SelectObject(dc_, pen), GetStockObject(NULL_PEN)) << "the pen is restored";
  const RECT s{20, 0, 40, 20};
  DrawSunkenFrame(dc_, &s, red);
  EXPECT_EQ(At(21, 5), RGB(0, 0, 0));
  EXPECT_EQ(At(25, 18), RGB(255, 255, 255));
  DeleteObject(red);
}

TEST_F(Canvas, ButtonEdgesAreTwoPixelsWide) {
  const RECT r{0, 0, 20, 20};
  DrawButtonDown(dc_, &r);
  EXPECT_EQ(At(1, 10), RGB(128, 128, 128));
  EXPECT_EQ(At(2, 10), RGB(128, 128, 128));
  EXPECT_EQ(At(10, 19), RGB(255, 255, 255));
  EXPECT_EQ(At(18, 10), RGB(255, 255, 255));
  EXPECT_EQ(At(10, 10), RGB(192, 192, 192)) << "no fill";
  DrawButtonUp(dc_, &r);
  EXPECT_EQ(At(1, 10), RGB(255, 255, 255));
  EXPECT_EQ(At(10, 19), RGB(128, 128, 128));
}

TEST_F(DrawRoutines, TheGradientRunsFromMagentaInBands) {
  HWND w = CreateWindow("VYRMESSAGE", "gradient", WS_POPUP | WS_VISIBLE, 0, 0, 60, 260, 0, 0, hInstMain, nullptr);
  ASSERT_NE(w, 0);
  RECT client;
  GetClientRect(w, &client);
  HDC dc = GetDC(w);
  RECT all = client;
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  GradientFillWindow(w, dc);
  // Band k has the shade 255 - 2k, so band 1 is 253 and band 127 is 1. A client height of 260
  // gives bands of 2 rows, and the 4 rows from 256 on keep the black fill.
  const int band = client.bottom / 128;
  EXPECT_EQ(GetPixel(dc, 5, 0), RGB(255, 0, 255));
  EXPECT_EQ(GetPixel(dc, 5, band), RGB(253, 0, 253));
  EXPECT_EQ(GetPixel(dc, 5, 127 * band), RGB(1, 0, 1));
  if (client.bottom % 128) {
    EXPECT_EQ(GetPixel(dc, 5, 128 * band), RGB(0, 0, 0));
  }
  ReleaseDC(w, dc);
  DestroyWindow(w);
}

}  // namespace
