/*
 * Checks the About box: how it closes, which messages pass while it is open, and what it paints.
 * The box runs a message loop of its own, so the tests post the menu command and let a script act
 * inside that loop, then look at the globals and the event log. The painting tests skip the loop,
 * create a window themselves and read back its pixels.
 */
#include "core/popups/aboutbox.h"

#include "core/pending/pending.h"
#include "core/program/windowprocs.h"
#include "harness/testapi.h"
#include "mmsystem.h"
#include "editor/sound_fixture.h"
#include "user/wm.h"

#include <gtest/gtest.h>

namespace {

class AboutBoxTest : public vyr::soundtest::StartedEditor {
 protected:
  // The flag is cleared before the editor is shut down, as one test leaves it set.
  void TearDown() override {
    PcmActiveFlag = 0;
    StartedEditor::TearDown();
  }
  // Menu command 1820 and the script's steps, taken while the box's own loop runs.
  bool RunAbout(vyr::harness::Script& s) {
    // Posted and not sent: a sent command would stay in the box's loop before the script had
    // started.
    PostMessage(hWndMain, WM_COMMAND, 1820, 0);
    return s.RunUntilIdle();
  }
  // One creation and one destruction show that the box opened once and was really closed; the
  // handles, the flag and the picture's handle must be back at 0 as well.
  void ExpectClosed() {
    EXPECT_EQ(hWndAbout, 0);
    EXPECT_EQ(hWndAboutOk, 0);
    EXPECT_EQ(AboutActiveFlag, 0);
    EXPECT_EQ(TambBit, 0);
    EXPECT_EQ(Count("create \"VYRMESSAGE\" \"About\""), 1);
    EXPECT_EQ(Count("destroy \"VYRMESSAGE\" \"About\""), 1);
  }
};

TEST_F(AboutBoxTest, AnyKeyClosesIt) {
  vyr::harness::Script s;
  s.Wait(50).Key("x");
  ASSERT_TRUE(RunAbout(s)) << s.Error();
  ExpectClosed();
  EXPECT_EQ(Count("beep"), 0);
}

TEST_F(AboutBoxTest, AClickOutsideOkBeepsAndOkCloses) {
  vyr::harness::Script s;
  // The beep must leave the box open, or the script would find no OK button to press.
  s.ClickIn("About", 5, 5).Button("OK");
  ASSERT_TRUE(RunAbout(s)) << s.Error();
  ExpectClosed();
  EXPECT_EQ(Count("beep"), 1);
}

TEST_F(AboutBoxTest, OkDoesNothingWhileATransportRuns) {
  PcmActiveFlag = 1;
  vyr::harness::Script s;
  // The click after OK shows by its beep that the box is still there. The key then closes it, even
  // with the flag set.
  s.Button("OK").ClickIn("About", 5, 5).Key("enter");
  ASSERT_TRUE(RunAbout(s)) << s.Error();
  ExpectClosed();
  EXPECT_EQ(Count("beep"), 1) << "the box was still open after OK";
}

int WaveReports = 0, OtherPosts = 0;

// Stands in for the main window's procedure and counts what arrives. Wave reports stop here, as no
// real device stands behind them; everything else goes on to WNDMAINPROC, which still has to
// handle the menu command.
LRESULT Spy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == MM_WOM_DONE || m == MM_WIM_DATA) {
    ++WaveReports;
    return 0;
  }
  if (m == WM_USER + 7) ++OtherPosts;
  return WNDMAINPROC(h, m, w, l);
}

TEST_F(AboutBoxTest, WaveDeviceReportsStillReachTheMainWindow) {
  const LONG old = SetWindowLong(hWndMain, GWL_WNDPROC, vyr::user::ProcToken(Spy));
  PostMessage(hWndMain, WM_COMMAND, 1820, 0);
  // These three are queued behind the command, so they are still waiting when the box's loop
  // starts and are taken out by it.
  PostMessage(hWndMain, MM_WOM_DONE, 0, 0);
  PostMessage(hWndMain, WM_USER + 7, 0, 0);
  PostMessage(hWndMain, MM_WIM_DATA, 0, 0);
  vyr::harness::Script s;
  s.Wait(20).Key("x");
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  SetWindowLong(hWndMain, GWL_WNDPROC, old);
  EXPECT_EQ(WaveReports, 2);
  EXPECT_EQ(OtherPosts, 0) << "everything else is dropped while the box is open";
  ExpectClosed();
}

TEST_F(AboutBoxTest, PaintingShowsTextAndPictureOnPaleYellow) {
  hWndAbout = CreateWindow("VYRMESSAGE", "About", WS_POPUP | WS_VISIBLE, 0, 0, 500, 200, 0, 0, hInstMain, nullptr);
  HDC dc = GetDC(hWndAbout);
  PaintAboutBox(dc);
  EXPECT_EQ(GetPixel(dc, 495, 195), RGB(255, 255, 192));
  int text = 0;
  // Counts the pixels that differ from the background in a band near the top, which shows that
  // text is drawn without depending on the exact shape of the letters.
  for (int y = 10; y < 40; ++y)
    for (int x = 150; x < 350; ++x)
      if (GetPixel(dc, x, y) != RGB(255, 255, 192)) ++text;
  EXPECT_GT(text, 20) << "the product name is drawn";
  ReleaseDC(hWndAbout, dc);
  DestroyWindow(hWndAbout);
  hWndAbout = 0;
}

// The OK button sits 30 pixels above the bottom of the text column: the about text (three lines
// and an empty one) and the card description end above it.
TEST_F(AboutBoxTest, TheTextEndsAboveTheOkButton) {
  vyr::harness::Script s;
  s.Key("x");
  ASSERT_TRUE(RunAbout(s)) << s.Error();  // the box as opened once keeps the picture's size
  BITMAP bm{};
  HBITMAP picture = LoadBitmap(hInstMain, "TambBit");
  ASSERT_NE(picture, 0);
  GetObject(picture, sizeof bm, &bm);
  DeleteObject(picture);
  lstrcpy(szCardDescription, "For Creative Labs SoundBlaster 16\nAnd 16Asp");  // the longest description
  // The caption's height is added because the size given to CreateWindow includes it, while the
  // painting has the client area alone.
  hWndAbout = CreateWindow("VYRMESSAGE", "About", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, bm.bmWidth + 300,
                           GetSystemMetrics(SM_CYCAPTION) + bm.bmHeight + 20, 0, 0, hInstMain, nullptr);
  RECT client;
  GetClientRect(hWndAbout, &client);
  HDC dc = GetDC(hWndAbout);
  PaintAboutBox(dc);
  int lowest = -1;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = bm.bmWidth + 20; x < client.right - 10; ++x)
      if (GetPixel(dc, x, y) != RGB(255, 255, 192)) lowest = y;
  ReleaseDC(hWndAbout, dc);
  DestroyWindow(hWndAbout);
  hWndAbout = 0;
  // If nothing were drawn, lowest would stay at -1 and pass the check below.
  ASSERT_GT(lowest, 10);
  EXPECT_LT(lowest, client.bottom - 30) << "text under the OK button";
}

}  // namespace
