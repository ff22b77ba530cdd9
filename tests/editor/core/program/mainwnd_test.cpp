/*
 * Starts the whole editor for each test, sends it menu commands, system commands and scripted
 * input, and checks the globals, menu marks and windows that result. SetUp gives the test a folder
 * of its own, starts the editor and then empties the event log, so Count sees only what the test
 * caused. Script runs go through Run, which adds the accelerator table so that keys work as in the
 * real message loop. Locks and flags are plain globals that the tests set directly.
 */
#include "core/program/mainwnd.h"

#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "core/views/viewbuttons.h"
#include "dos.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "harness/testapi.h"
#include "kernel/task.h"
#include "win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Each test runs in a process of its own (CTest), so each starts the editor once.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = std::string("C:\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Eleven characters are "C:\" plus the eight that a DOS name allows, so CommandLockBeeps...
    // becomes C:\CommandL. Tests whose names begin with the same eight letters share a folder, and
    // for that reason the result of DosMakeDirectory is not checked.
    folder.resize(std::min<size_t>(folder.size(), 11));
    DosMakeDirectory(folder.c_str());
    ASSERT_EQ(DosChangeDirectory(folder.c_str()), 0u);
    hInstMain = vyr::kernel::ProgramInstance();
    // The answer must be queued before the start, because the notice comes up inside
    // InitializeProc and waits there.
    vyr::harness::PushAnswer("OK");  // the card's start-up notice with the default preferences
    ASSERT_EQ(InitializeProc(), InitOk);
    accel_ = LoadAccelerators(hInstMain, "VYR");
    ASSERT_NE(accel_, 0);
    vyr::harness::ClearEventLines();
  }
  void TearDown() override { ShutdownProc(); }

  bool Run(vyr::harness::Script& s) {
    s.UseAccelerators(hWndMain, accel_);
    return s.RunUntilIdle();
  }
  static int Count(const std::string& prefix) {
    const auto& lines = vyr::harness::EventLines();
    // Lines are matched by how they begin, so "messagebox" counts every box and a longer prefix
    // picks out one title, text and answer.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  HACCEL accel_ = 0;
};

TEST_F(MainWindowTest, CommandLockBeepsAtEveryCommandButMultiTrackWindow) {
  nCommandLockFlag = 1;
  SendMessage(hWndMain, WM_COMMAND, 1730, 0);  // would toggle playback tracking
  EXPECT_EQ(PlaybackTrackingFlag, 0);
  EXPECT_EQ(Count("beep"), 1);
  SendMessage(hWndMain, WM_COMMAND, 1550, 0);
  EXPECT_EQ(Count("beep"), 1) << "MultiTrack Window is not locked";
  // System commands are locked as well: the minimise adds the second beep and the window does not
  // become an icon.
  SendMessage(hWndMain, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(Count("beep"), 2);
  EXPECT_FALSE(IsIconic(hWndMain));
  nCommandLockFlag = 0;
  SendMessage(hWndMain, WM_COMMAND, 1730, 0);
  EXPECT_EQ(PlaybackTrackingFlag, 1);
  EXPECT_EQ(GetMenuState(hMenuMain, 1730, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}

TEST_F(MainWindowTest, EveryViewsCloseHidesItAndUnchecksItsMenuItem) {
  struct Case {
    HWND* view;
    UINT item;
    // A pointer to the member lets one loop read the saved place of each view from Prefs.
    WINPOS PREFERENCES::*saved;
  };
  const Case cases[] = {{&hWndFull, 1502, &PREFERENCES::wpFull},
                        {&hWndSoundFile, 1510, &PREFERENCES::wpSoundFile},
                        {&hWndEditList, 1520, &PREFERENCES::wpEditList},
                        {&hWndTime, 1530, &PREFERENCES::wpTime}};
  for (const Case& c : cases) {
    const HWND view = *c.view;
    ASSERT_TRUE(IsWindowVisible(view)) << c.item;
    // Copies the live window places into Prefs. Doing it before and after the close shows that a
    // hidden view keeps its last place, which is where it has to open again.
    CopyLivePrefs();
    const WINPOS before = Prefs.*c.saved;
    SendMessage(view, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(view)) << c.item << ": hidden, not destroyed";
    EXPECT_FALSE(IsWindowVisible(view)) << c.item;
    EXPECT_EQ(GetMenuState(hMenuMain, c.item, MF_BYCOMMAND) & MF_CHECKED, 0u) << c.item;
    CopyLivePrefs();
    const WINPOS after = Prefs.*c.saved;
    EXPECT_TRUE(after.x == before.x && after.y == before.y && after.w == before.w && after.h == before.h)
        << c.item << ": the saved place is kept";
    SendMessage(hWndMain, WM_COMMAND, c.item, 0);
    EXPECT_TRUE(IsWindowVisible(view)) << c.item << " opens again from the Window menu";
    EXPECT_EQ(GetMenuState(hMenuMain, c.item, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED) << c.item;
  }
}

TEST_F(MainWindowTest, WhileATransportRunsOnlySizingSystemCommandsPass) {
  PcmActiveFlag = 1;
  SendMessage(hWndMain, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessage(hWndMain, WM_CLOSE, 0, 0);
  SendMessage(hWndMain, WM_COMMAND, 1080, 0);
  // A script with no steps still runs the message loop until it is idle, so a close that had been
  // posted rather than done at once would show up before the check.
  vyr::harness::Script idle;
  ASSERT_TRUE(Run(idle)) << idle.Error();
  EXPECT_TRUE(IsWindow(hWndMain));
  SendMessage(hWndMain, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(hWndMain));
  SendMessage(hWndMain, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(hWndMain));
  // Cleared before TearDown, since the flag has just been shown to hold back closing.
  PcmActiveFlag = 0;
}

TEST_F(MainWindowTest, CloseAsksToSaveTheEditListAndCancelKeepsRunning) {
  // Any value but 0 marks a list as loaded; no file is open behind the 7, so it is set back to 0
  // at the end of the test.
  HandleEdlFile = 7;  // an edit list is loaded
  Prefs.SaveOnExitPromptFlag = 1;
  vyr::harness::Script cancel;
  // The answer is queued ahead of the menu choice because the message box waits inside that step.
  cancel.Answer("Cancel").Menu({"File", "Exit"});
  ASSERT_TRUE(Run(cancel)) << cancel.Error();
  EXPECT_TRUE(IsWindow(hWndMain));
  EXPECT_EQ(Count("messagebox \"NOTICE!\" \"Save Current EditList File Before Exiting?\" -> Cancel"), 1);

  vyr::harness::Script no;
  no.Answer("No").Menu({"File", "Exit"});
  // The return value is left unused here because the run ends with the program quitting; QuitSeen
  // is what tells.
  Run(no);
  EXPECT_TRUE(no.QuitSeen());
  EXPECT_FALSE(IsWindow(hWndMain));
  HandleEdlFile = 0;
}

TEST_F(MainWindowTest, NoQuestionWithoutAnEditListOrWithPromptingOff) {
  HandleEdlFile = 7;
  // The command toggles the option, which is on by default. With it off, a loaded list no longer
  // brings up the question.
  SendMessage(hWndMain, WM_COMMAND, 1746, 0);  // Save On Exit Prompting off
  EXPECT_EQ(Prefs.SaveOnExitPromptFlag, 0);
  vyr::harness::Script exit;
  exit.Menu({"File", "Exit"});
  Run(exit);
  EXPECT_TRUE(exit.QuitSeen());
  EXPECT_EQ(Count("messagebox"), 0);
  HandleEdlFile = 0;
}

TEST_F(MainWindowTest, GreyedItemsIgnoreTheirAccelerators) {
  EXPECT_EQ(GetMenuState(hMenuMain, 1560, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(hMenuMain, 1450, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << "no rack library here";
  vyr::harness::Script keys;
  // The key goes through the accelerator table, which knows nothing of grey menu items; the
  // command has to be stopped after the translation.
  keys.Key("alt+shift+x");
  ASSERT_TRUE(Run(keys)) << keys.Error();
  EXPECT_FALSE(IsWindowVisible(hWndMixer)) << "Mixer Window stays greyed until the MultiTrack View is shown";
  EXPECT_EQ(GetMenuState(hMenuMain, 1560, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(MainWindowTest, ZoomFactorOptionsMoveOneCheckMark) {
  struct Case {
    UINT command;
    uint16_t factor;
    bool check2, check3;
  };
  // The rows run in order and each builds on the one before: 2 is chosen, 3 takes over, 3 again
  // switches the zoom option off, then 2 on and off. Choosing the current factor again gives 0 and
  // no check mark.
  const Case cases[] = {{1734, 2, true, false}, {1736, 3, false, true}, {1736, 0, false, false}, {1734, 2, true, false},
                        {1734, 0, false, false}};
  for (const Case& c : cases) {
    SendMessage(hWndMain, WM_COMMAND, c.command, 0);
    EXPECT_EQ(ZoomFactorOption, c.factor);
    EXPECT_EQ((GetMenuState(hMenuMain, 1734, MF_BYCOMMAND) & MF_CHECKED) != 0, c.check2);
    EXPECT_EQ((GetMenuState(hMenuMain, 1736, MF_BYCOMMAND) & MF_CHECKED) != 0, c.check3);
  }
}

TEST_F(MainWindowTest, ActivatingTheActiveViewOnlyGivesItTheFocus) {
  // The result is 1 when the active view changes and 0 when it was active already or the lock
  // forbids the change. In the second case the focus still goes to the view.
  EXPECT_EQ(ActivateView(hWndFull), 1);
  EXPECT_EQ(hWndActiveView, hWndFull);
  EXPECT_EQ(ActivateView(hWndFull), 0);
  EXPECT_EQ(GetFocus(), hWndFull);
  nActivateLockFlag = 1;
  EXPECT_EQ(ActivateView(hWndSoundFile), 0);
  EXPECT_EQ(hWndActiveView, hWndFull);
  nActivateLockFlag = 0;
}

TEST_F(MainWindowTest, LoopOnPlayMrkSetsTheOptionAndRelabelsItsButton) {
  struct Case {
    uint16_t flag;
    const char* label;
  };
  ASSERT_NE(hWndPlayMrkButton, 0);
  // The same command is sent twice: the first turns the loop on and the second turns it off again,
  // and the button's label follows each time.
  for (const Case& c : {Case{1, "Loop Mrk"}, Case{0, "Play Mrk"}}) {
    SendMessage(hWndMain, WM_COMMAND, 1732, 0);
    EXPECT_EQ(LoopOnPlayMrkFlag, c.flag);
    EXPECT_EQ(LoopOnPlayMrkOption, c.flag) << "the option a marked play restores at its stop";
    EXPECT_EQ((GetMenuState(hMenuMain, 1732, MF_BYCOMMAND) & MF_CHECKED) != 0, c.flag != 0);
    char text[32] = "";
    GetWindowText(hWndPlayMrkButton, text, sizeof text);
    EXPECT_STREQ(text, c.label);
  }
}

TEST_F(MainWindowTest, TheEditMenuStartsGreyed) {
  for (UINT id : {1110u, 1120u, 1130u, 1140u, 1150u, 1160u, 1170u, 1180u, 1182u, 1184u})
    EXPECT_EQ(GetMenuState(hMenuMain, id, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << id;
}

TEST_F(MainWindowTest, ActivatingAViewOtherThanTheEditListClearsTheListFocus) {
  // A real list box is made so that hWndListFocus holds a valid window when the views are
  // switched.
  const HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, hWndEditList, 0, hInstMain, nullptr);
  ASSERT_NE(list, 0);
  ActivateView(hWndEditList);
  hWndListFocus = list;
  ActivateView(hWndEditList);
  EXPECT_EQ(hWndListFocus, list) << "the EditList View keeps its list focus";
  ActivateView(hWndSoundFile);
  EXPECT_EQ(hWndListFocus, 0);
  // Set again by hand, because the switch to the Sound File View has just cleared it and the Full
  // View must be seen to do the same.
  hWndListFocus = list;
  ActivateView(hWndFull);
  EXPECT_EQ(hWndListFocus, 0);
}

TEST_F(MainWindowTest, ExitDeletesTheUndoFile) {
  char folder[128];
  GetCurPath(folder);
  lstrcpy(szUndoPath, folder);
  // The name is joined on directly, so the path from GetCurPath has to end in a backslash.
  const std::string undo = std::string(folder) + "VYR.UDO";
  HFILE f = _lcreat(undo.c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  // The file is closed again before the exit so that no handle of the test is left on the file to
  // be deleted.
  _lclose(f);
  vyr::harness::Script exit;
  exit.Menu({"File", "Exit"});
  Run(exit);
  EXPECT_TRUE(exit.QuitSeen());
  OFSTRUCT of;
  EXPECT_EQ(OpenFile(undo.c_str(), &of, OF_EXIST), HFILE_ERROR) << "VYR.UDO outlived the exit";
  szUndoPath[0] = 0;
}

}  // namespace
