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
    ASSERT_NE(hWndPathSetup, 0);
  }
  // A click in the edit field, then the text typed.
  static void TypeInField(vyr::harness::Script& s, const char* text) {
    s.ClickIn("Directory Path Setup", BitmapInfo[BkPlate4BitIndex].bmWidth + 20, 24).Type(text);
  }
};

TEST_F(PathSetup, OkStoresTheFieldInUpperCase) {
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

}  // namespace
