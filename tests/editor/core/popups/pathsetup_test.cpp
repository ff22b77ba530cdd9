/*
 * Drives the input mixer path window from menu command to close and checks what it leaves in
 * Prefs, in the global window handles and in the command lock. Open sends the command that creates
 * the window, and TypeInField queues a click and typing in a script that takes effect when the
 * script runs. The remaining tests look at the locked views, the window's place and its painted
 * pixels.
 */
#include "core/popups/pathsetup.h"

#include "core/program/mainwnd.h"
#include "core/program/preferences.h"
#include "harness/testapi.h"
#include "editor/sound_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PathSetup : public vyr::soundtest::StartedEditor {
 protected:
  void Open() {
    SendMessage(hWndMain, WM_COMMAND, 1722, 0);
    // A failed ASSERT in this helper returns from Open alone; the calling test would carry on.
    ASSERT_NE(hWndPathSetup, 0);
  }
  // A click in the edit field, then the text typed.
  static void TypeInField(vyr::harness::Script& s, const char* text) {
    // The plate is drawn from x = 10, so bmWidth + 20 lies ten pixels to the right of it, inside
    // the edit field. The click gives the field the focus that the typed keys need.
    s.ClickIn("Directory Path Setup", BitmapInfo[BkPlate4BitIndex].bmWidth + 20, 24).Type(text);
  }
};

TEST_F(PathSetup, OkStoresTheFieldInUpperCase) {
  // Starting from an empty path means that the stored text can come from nothing but the typing.
  Prefs.szInputMixerPath[0] = 0;
  Open();
  vyr::harness::Script s;
  TypeInField(s, "c:\\mixer\\mix.exe /q");
  s.Button("OK");
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  EXPECT_STREQ(Prefs.szInputMixerPath, "C:\\MIXER\\MIX.EXE /Q");
  EXPECT_EQ(hWndPathSetup, 0);
  EXPECT_EQ(hWndPathSetupEdit, 0);
  EXPECT_EQ(nCommandLockFlag, 0);
  EXPECT_TRUE(IsWindowEnabled(hWndFull));
  WNDCLASS wc;
  EXPECT_FALSE(GetClassInfo(hInstMain, "VYRSETUP", &wc)) << "the class goes with the window";
}

TEST_F(PathSetup, CancelKeepsThePathAndAnEmptyFieldStoresNothing) {
  lstrcpy(Prefs.szInputMixerPath, "OLD.EXE");
  Open();
  char shown[128];
  GetWindowText(hWndPathSetupEdit, shown, sizeof shown);
  EXPECT_STREQ(shown, "OLD.EXE");
  vyr::harness::Script cancel;
  TypeInField(cancel, "new");
  cancel.Button("Cancel");
  ASSERT_TRUE(cancel.RunUntilIdle()) << cancel.Error();
  EXPECT_STREQ(Prefs.szInputMixerPath, "OLD.EXE");
  EXPECT_EQ(hWndPathSetup, 0);

  Open();
  // Open has filled the field with OLD.EXE again, so it must be emptied by hand. OK then replaces
  // the old path with an empty one rather than keeping it.
  SetWindowText(hWndPathSetupEdit, "");
  vyr::harness::Script ok;
  ok.Button("OK");
  ASSERT_TRUE(ok.RunUntilIdle()) << ok.Error();
  EXPECT_STREQ(Prefs.szInputMixerPath, "");
}

TEST_F(PathSetup, WhileOpenTheViewsAreLockedAndCommandsBeep) {
  Open();
  EXPECT_FALSE(IsWindowEnabled(hWndFull));
  EXPECT_FALSE(IsWindowEnabled(hWndSoundFile));
  EXPECT_FALSE(IsWindowEnabled(hWndEditList));
  EXPECT_FALSE(IsWindowEnabled(hWndTime));
  EXPECT_EQ(nCommandLockFlag, 1);
  // With the lock held the command is refused with one beep instead of being carried out.
  SendMessage(hWndMain, WM_COMMAND, 1730, 0);
  EXPECT_EQ(Count("beep"), 1);
  RECT r, full;
  GetWindowRect(hWndPathSetup, &r);
  GetWindowRect(hWndFull, &full);
  EXPECT_EQ(r.top, full.top);
  EXPECT_EQ(r.right - r.left, 540);
  EXPECT_EQ(r.left, (nScreenMaxh - 540) / 2);
  DestroyPathSetupWindow();
  EXPECT_TRUE(IsWindowEnabled(hWndFull));
  EXPECT_EQ(nCommandLockFlag, 0);
}

// The window keeps a device context taken before it is shown; its paint draws the plate and the
// label through it once the window is on screen.
TEST_F(PathSetup, ThePaintDrawsThePlateAndTheLabel) {
  Open();
  ASSERT_TRUE(vyr::harness::Script().RunUntilIdle());
  const BITMAP& plate = BitmapInfo[BkPlate4BitIndex];
  HDC dc = GetDC(hWndPathSetup);
  int notGreen = 0, label = 0;
  for (int y = 10; y < 10 + plate.bmHeight; ++y)
    for (int x = 10; x < 10 + plate.bmWidth; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      // Green is the bare window background, so each pixel of another colour counts as drawn. More
      // than half of the plate's area must differ, which leaves room for green inside the bitmap
      // itself.
      if (c != RGB(0, 128, 0)) ++notGreen;
      if (y >= 18 && y < 34 && x >= 40 && x < 152 && c == RGB(0, 0, 0)) ++label;
    }
  ReleaseDC(hWndPathSetup, dc);
  EXPECT_GT(notGreen, plate.bmWidth * plate.bmHeight / 2) << "the plate bitmap is drawn";
  EXPECT_GT(label, 20) << "\"Input Mixer Path\" is drawn";
  SendMessage(hWndPathSetup, WM_COMMAND, 6002, 0);
}

}  // namespace
