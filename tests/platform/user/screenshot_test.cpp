/*
 * Draws real windows and compares single pixels of the screen surface with the system colours.
 * Places are worked out from the position given at creation plus the system metrics, so the checks
 * follow the frame and caption sizes. Text is checked by counting pixels of its colour in an area,
 * and the first test also saves the screen as a PNG.
 */
#include "user_fixture.h"

#include "gdi/surface.h"
#include "host/png_screenshot.h"
#include "kernel/resources.h"
#include "user/menutemplate.h"

#include <cstdlib>

namespace vyr::user::test {
namespace {

constexpr MenuTemplateItem kMenu[] = {
    {0, MF_POPUP, 0, "&File"},    {1, MF_STRING, 101, "&Open\tCtrl+O"}, {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, 102, "E&xit"}, {0, MF_POPUP, 0, "&Help"},            {1, MF_STRING, 201, "&About"},
};

// A COLORREF keeps red in its lowest byte, the surface keeps it in the highest of three: pure red
// is 0x0000FF as a COLORREF and 0xFF0000 here.
uint32_t Pixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The right and bottom limits are exclusive. Counting in an area shows that text is there without
// depending on the exact shape of its letters.
int CountPixels(int x0, int y0, int x1, int y1, uint32_t colour) {
  const gdi::Surface& s = gdi::Screen();
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += s.At(x, y) == colour;
  return n;
}

class ScreenshotTest : public UserTest {};

TEST_F(ScreenshotTest, CaptionMenuBarAndFrameAreDrawn) {
  RegisterResource(1, ResType::Menu, "SHOTMENU", kMenu, sizeof kMenu);
  Register("SHOTWND", 0, static_cast<HBRUSH>(COLOR_WINDOW + 1), "SHOTMENU");
  // Without a window the whole screen is invalidated, so the desktop is painted too, for the check
  // at (5, 5).
  InvalidateRect(0, nullptr, TRUE);
  HWND w = CreateWindow("SHOTWND", "Shot", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, 0, 0, 1, nullptr);
  ASSERT_NE(w, 0);
  ASSERT_NE(GetMenu(w), 0);
  Pump();

  const int frame = GetSystemMetrics(SM_CXFRAME);
  const int caption_top = 30 + frame;
  const int menu_top = caption_top + GetSystemMetrics(SM_CYCAPTION) - 1;
  const gdi::Surface& s = gdi::Screen();
  EXPECT_EQ(s.At(5, 5), Pixel(GetSysColor(COLOR_BACKGROUND))) << "desktop";
  // The window starts at x 40, so that column is its outer line and 41 is the first one inside it.
  // At y 100 both are well below the caption.
  EXPECT_EQ(s.At(40, 100), Pixel(GetSysColor(COLOR_WINDOWFRAME))) << "outer frame line";
  EXPECT_EQ(s.At(41, 100), Pixel(GetSysColor(COLOR_ACTIVEBORDER))) << "sizing frame";
  // the active caption between its boxes, with the title's text in the caption text colour
  EXPECT_EQ(s.At(100, caption_top + 2), Pixel(GetSysColor(COLOR_ACTIVECAPTION)));
  EXPECT_GT(CountPixels(150, caption_top, 230, caption_top + 18, Pixel(GetSysColor(COLOR_CAPTIONTEXT))), 10);
  // the menu bar: its background and dark text of "File" near its left end
  EXPECT_EQ(s.At(330, menu_top + 3), Pixel(GetSysColor(COLOR_MENU)));
  EXPECT_GT(CountPixels(44, menu_top, 80, menu_top + 18, Pixel(GetSysColor(COLOR_MENUTEXT))), 10);
  RECT client;
  GetClientRect(w, &client);
  POINT o{0, 0};
  ClientToScreen(w, &o);
  // One line separates the menu bar from the client area, hence the extra pixel.
  EXPECT_EQ(o.y, menu_top + GetSystemMetrics(SM_CYMENU) + 1);
  EXPECT_EQ(s.At(o.x + client.right / 2, o.y + client.bottom / 2), Pixel(GetSysColor(COLOR_WINDOW)));

  const char* tmp = std::getenv("VYR_TEST_TMP");
  // The picture goes one level above the temporary directory, or above the current one if the
  // variable isn't set.
  std::string path = std::string(tmp ? tmp : ".") + "/../user_window.png";
  std::string error;
  EXPECT_TRUE(host::SaveScreenshot(path, &error)) << error;
  kernel::ForgetResources(1);
}

TEST_F(ScreenshotTest, InactiveCaptionAfterAnotherWindowIsActivated) {
  HWND a = Top("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 120);
  HWND b = Top("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 20, 200, 120);
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_FALSE(query::IsCaptionActive(a));
  // Two pixels below the top frame is inside the caption. The x values 60 and 440 are each 40 from
  // the left edge of their window.
  const int y = 20 + GetSystemMetrics(SM_CXFRAME) + 2;
  EXPECT_EQ(gdi::Screen().At(60, y), Pixel(GetSysColor(COLOR_INACTIVECAPTION)));
  EXPECT_EQ(gdi::Screen().At(440, y), Pixel(GetSysColor(COLOR_ACTIVECAPTION)));
}

}  // namespace
}  // namespace vyr::user::test
