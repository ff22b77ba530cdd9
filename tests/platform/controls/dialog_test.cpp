/*
 * Builds dialogs from registered templates and drives them through the dialog manager with
 * injected keys, direct messages and the item functions. Modal tests inject their keys before
 * DialogBox, whose own loop then takes them from the queue; modeless tests call Pump to deliver
 * them. Proc has no access to the fixture, so it logs commands in the DialogRun behind Current,
 * which SetUp resets. Buttons that close a dialog return their id plus 100, which keeps a result
 * distinct from a bare id.
 */
#include "ctltest.h"
#include "gdi/sysfont.h"
#include "kernel/resources.h"
#include "user/controls/dialogtemplate.h"
#include "user/input.h"

#include <string>
#include <vector>

namespace vyr::user::test {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// A dialog like the program's text-entry dialog, with a second push button and a check box.
constexpr DialogItemTemplate kItems[] = {
    {"STATIC", "&Name:", -1, kChild | SS_LEFT, 6, 7, 40, 10},
    {"EDIT", "", 220, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 6, 100, 12},
    {"BUTTON", "&Loud", 230, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 6, 24, 60, 12},
    {"BUTTON", "Disabled", 240, kChild | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 70, 24, 60, 12},
    {"BUTTON", "OK", IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 35, 56, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 91, 56, 40, 14},
};
// Positions and sizes are in dialog units, which scale with the dialog's font. The order of kItems
// is also the tab order.
constexpr DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN,
                                    70, 88, 167, 76, "Input Text", "Helv", 8, kItems};

struct DialogRun {
  std::vector<int> commands;
  std::vector<HWND> focus_seen;  // the focus when each command came
  bool init_returns_true = true;
};
DialogRun& Current() {
  static DialogRun run;
  return run;
}

BOOL CALLBACK Proc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Returning FALSE tells the dialog manager that the focus is already set; with TRUE it would
      // move the focus to the first tab stop.
      if (!Current().init_returns_true) {
        SetFocus(GetDlgItem(dlg, IDCANCEL));
        return FALSE;
      }
      return TRUE;
    case WM_COMMAND:
      // The edit field reports its changes through WM_COMMAND as well, with id 220, and those are
      // left out of the log.
      if (wParam == IDOK || wParam == IDCANCEL || wParam == 230) {
        Current().commands.push_back(static_cast<int>(wParam));
        Current().focus_seen.push_back(GetFocus());
        // The check box is logged but leaves the dialog open.
        if (wParam != 230) EndDialog(dlg, static_cast<int>(wParam) + 100);
      }
      return TRUE;
    default: return FALSE;
  }
}

class DialogTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterResource(0, ResType::Dialog, "TESTDLG", &kDialog, sizeof kDialog);
    Current() = DialogRun{};
  }
  static void Press(UINT vk, bool shift = false) {
    // Shift goes down before the key and comes up after it, so it is held for the whole stroke.
    if (shift) InjectKey(VK_SHIFT, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    if (shift) InjectKey(VK_SHIFT, false);
  }
  // Feeds the queue to a modeless dialog as its owner's loop would.
  static void Pump(HWND dlg) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      // IsDialogMessage handles Tab, Enter, Escape and mnemonics. A message it has taken must not
      // be dispatched again, or the control would see the key twice.
      if (!IsDialogMessage(dlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
  static int IdOf(HWND h) { return GetDlgCtrlID(h); }
};

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  struct Case {
    std::vector<UINT> keys;
    int result;
  };
  // In the last case the focus starts in the edit field and three tabs lead through 230 and OK to
  // Cancel, skipping the disabled button. Enter then presses Cancel, not the default button, which
  // gives 2 + 100 = 102.
  const Case cases[] = {
      {{VK_RETURN}, IDOK + 100},
      {{VK_ESCAPE}, IDCANCEL + 100},
      {{VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL + 100},  // Enter on a push button presses it
  };
  for (const Case& c : cases) {
    Current() = DialogRun{};
    for (UINT k : c.keys) Press(k);
    EXPECT_EQ(DialogBox(0, "TESTDLG", parent_, &Proc), c.result);
  }
  // A missing template gives -1, which no button of Proc can return.
  EXPECT_EQ(DialogBox(0, "NOSUCHDLG", parent_, &Proc), -1);
}

TEST_F(DialogTest, TabVisitsTabStopsInTemplateOrder) {
  const HWND dlg = CreateDialog(0, "TESTDLG", parent_, &Proc);
  ASSERT_NE(dlg, 0);
  EXPECT_EQ(IdOf(GetFocus()), 220) << "WM_INITDIALOG returning TRUE focuses the first tab stop";
  const int forward[] = {230, IDOK, IDCANCEL, 220};  // the static and the disabled button are skipped
  for (int id : forward) {
    Press(VK_TAB);
    Pump(dlg);
    EXPECT_EQ(IdOf(GetFocus()), id);
  }
  // The last forward step wrapped to the edit field, so going back from there wraps the other way,
  // to Cancel.
  Press(VK_TAB, true);
  Pump(dlg);
  EXPECT_EQ(IdOf(GetFocus()), IDCANCEL) << "Shift+Tab goes back";
  DestroyWindow(dlg);
}

// Without the FALSE return the focus would end on the edit field, 220, as in the tab test.
TEST_F(DialogTest, FocusChosenInInitDialogIsKept) {
  Current().init_returns_true = false;
  const HWND dlg = CreateDialog(0, "TESTDLG", parent_, &Proc);
  ASSERT_NE(dlg, 0);
  EXPECT_EQ(IdOf(GetFocus()), IDCANCEL);
  DestroyWindow(dlg);
}

TEST_F(DialogTest, MnemonicsAndTypedText) {
  const HWND dlg = CreateDialog(0, "TESTDLG", parent_, &Proc);
  ASSERT_NE(dlg, 0);
  for (char c : std::string("ab")) {
    // Letter keys use the code of the capital, so 'a' is injected as 'A'; with Shift up it still
    // arrives as a small letter.
    InjectKey(static_cast<uint16_t>(c - 'a' + 'A'), true);
    InjectKey(static_cast<uint16_t>(c - 'a' + 'A'), false);
  }
  Pump(dlg);
  char text[16] = {};
  GetDlgItemText(dlg, 220, text, sizeof text);
  EXPECT_STREQ(text, "ab") << "letters typed in the edit field are its text, not mnemonics";
  // Alt is held around the L, so the key works as a mnemonic although the focus is in the edit
  // field.
  InjectKey(VK_MENU, true);
  InjectKey('L', true);
  InjectKey('L', false);
  InjectKey(VK_MENU, false);
  Pump(dlg);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 230), 1u) << "Alt+L checks the box";
  EXPECT_EQ(Current().commands, (std::vector<int>{230}));
  DestroyWindow(dlg);
}

TEST_F(DialogTest, ItemHelpers) {
  const HWND dlg = CreateDialog(0, "TESTDLG", parent_, &Proc);
  ASSERT_NE(dlg, 0);
  SetDlgItemInt(dlg, 220, static_cast<UINT>(-42), TRUE);
  BOOL ok = FALSE;
  // Cutting the result to 16 bits recovers the sign, so the comparison holds whatever the width of
  // UINT.
  EXPECT_EQ(static_cast<int16_t>(GetDlgItemInt(dlg, 220, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  struct Case {
    const char* text;
    BOOL is_signed;
    BOOL ok;
    UINT value;
  };
  // Spaces around the digits are accepted, but a minus sign in an unsigned read or a trailing
  // letter fails the whole text. 65535 is the largest value; 65536 fails instead of wrapping. Each
  // failure returns 0, so only ok tells it from a real zero.
  const Case cases[] = {{"  123 ", FALSE, TRUE, 123}, {"-5", FALSE, FALSE, 0}, {"12a", TRUE, FALSE, 0},
                        {"65535", FALSE, TRUE, 65535}, {"65536", FALSE, FALSE, 0}, {"", FALSE, FALSE, 0}};
  for (const Case& c : cases) {
    SetDlgItemText(dlg, 220, c.text);
    EXPECT_EQ(GetDlgItemInt(dlg, 220, &ok, c.is_signed), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  CheckDlgButton(dlg, 230, 1);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 230), 1u);
  // An id with no control behind it yields 0 from both calls.
  EXPECT_EQ(SendDlgItemMessage(dlg, 999, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(GetDlgItem(dlg, 999), 0);
  // The low word is the default button's id, and the high word marks that there is one.
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  SendMessage(dlg, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(LOWORD(static_cast<uint32_t>(SendMessage(dlg, DM_GETDEFID, 0, 0))), IDCANCEL);
  // Four by eight dialog units make one average character cell. Its size in pixels depends on the
  // font, so only positive results are checked.
  RECT r{0, 0, 4, 8};
  MapDialogRect(dlg, &r);
  EXPECT_GT(r.right, 0);
  EXPECT_GT(r.bottom, 0);
  DestroyWindow(dlg);
}

TEST_F(DialogTest, PaintingAndClosingLeaveNoDrawingObjectsBehind) {
  // Both baselines are taken anew in each round, so the final comparison uses the second round's,
  // after the caches were filled.
  int objects = 0;
  int dcs = 0;
  // the first round fills the window manager's caches of system-colour brushes
  for (int round = 0; round < 2; ++round) {
    objects = gdi::LiveObjectCount();
    dcs = gdi::LiveDCCount();
    const HWND dlg = CreateDialog(0, "TESTDLG", parent_, &Proc);
    ASSERT_NE(dlg, 0);
    ShowWindow(dlg, SW_SHOW);
    Press(VK_TAB);
    Pump(dlg);  // every control paints, one of them focused
    UpdateWindow(dlg);
    EXPECT_GT(gdi::LiveObjectCount(), objects) << "the dialog's own font";
    DestroyWindow(dlg);
    // Clears out messages still queued after the window is gone, before the counts are taken
    // again.
    Pump(dlg);
  }
  EXPECT_EQ(gdi::LiveObjectCount(), objects);
  EXPECT_EQ(gdi::LiveDCCount(), dcs);
}

int g_private_messages = 0;

// Counts messages to show that the private class really receives them, then hands them to
// DefDlgProc, which brings in Proc and the usual dialog behaviour.
LRESULT CALLBACK PrivateDialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_private_messages;
  return DefDlgProc(hwnd, message, wParam, lParam);
}

TEST_F(DialogTest, PrivateDialogClassRunsThroughDefDlgProc) {
  WNDCLASS wc;
  wc.lpfnWndProc = &PrivateDialogClassProc;
  // DefDlgProc keeps its own data in these extra window bytes, so a private dialog class has to
  // reserve them.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "PRIVATEDLG";
  RegisterClass(&wc);
  // A copy, because kDialog is constant and the other tests need it without a class name. Static
  // storage keeps the registered address valid after this test ends.
  static DialogTemplate with_class = kDialog;
  with_class.class_name = "PRIVATEDLG";
  RegisterResource(0, ResType::Dialog, "PRIVDLG", &with_class, sizeof with_class);
  g_private_messages = 0;
  Press(VK_ESCAPE);
  EXPECT_EQ(DialogBox(0, "PRIVDLG", parent_, &Proc), IDCANCEL + 100);
  EXPECT_GT(g_private_messages, 0);
}

HWND g_owner = 0;
// Starts as true so that the test fails if the command never reaches OwnerCheckProc.
bool g_owner_enabled_in_loop = true;

BOOL CALLBACK OwnerCheckProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Posted, not sent, so that it is handled inside the modal loop, when the owner should be
    // disabled, and not during the set-up.
    PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == IDCANCEL) {
    g_owner_enabled_in_loop = IsWindowEnabled(g_owner) != 0;
    EndDialog(dlg, 7);
    return TRUE;
  }
  return FALSE;
}

TEST_F(DialogTest, ModalDialogDisablesItsOwner) {
  g_owner = parent_;
  EXPECT_EQ(DialogBox(0, "TESTDLG", parent_, &OwnerCheckProc), 7);
  EXPECT_FALSE(g_owner_enabled_in_loop);
  EXPECT_TRUE(IsWindowEnabled(parent_)) << "enabled again afterwards";
}

// WS_GROUP opens a group that runs until the next item with that style: 1 to 3 form one group, 4
// is alone in the second, and OK closes it.
constexpr DialogItemTemplate kRadioItems[] = {
    {"BUTTON", "5", 1, kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 6, 6, 40, 12},
    {"BUTTON", "6", 2, kChild | BS_AUTORADIOBUTTON, 6, 20, 40, 12},
    {"BUTTON", "7", 3, kChild | BS_AUTORADIOBUTTON, 6, 34, 40, 12},
    {"BUTTON", "Cascade", 4, kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 60, 6, 60, 12},
    {"BUTTON", "OK", IDOK, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 60, 40, 40, 14},
};
constexpr DialogTemplate kRadioDialog = {WS_POPUP | WS_CAPTION | DS_ABSALIGN, 10, 10, 130, 60, "DMA", nullptr, 0,
                                         kRadioItems};

TEST_F(DialogTest, RadioGroupsFollowClicksAndArrows) {
  RegisterResource(0, ResType::Dialog, "RADIODLG", &kRadioDialog, sizeof kRadioDialog);
  const HWND dlg = CreateDialog(0, "RADIODLG", parent_, &Proc);
  ASSERT_NE(dlg, 0);
  // Checked before the click, so that a click in the first group that wrongly cleared other groups
  // would show here.
  CheckDlgButton(dlg, 4, 1);
  CheckRadioButton(dlg, 1, 3, 1);
  const HWND second = GetDlgItem(dlg, 2);
  // The click also gives the second button the focus, which is where the Down key below starts
  // from.
  SendMessage(second, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
  SendMessage(second, WM_LBUTTONUP, 0, At(2, 2));
  EXPECT_EQ(IsDlgButtonChecked(dlg, 1), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 2), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 4), 1u) << "another group is left alone";
  Press(VK_DOWN);
  Pump(dlg);
  EXPECT_EQ(IdOf(GetFocus()), 3) << "the arrow moves within the group";
  EXPECT_EQ(IsDlgButtonChecked(dlg, 3), 1u) << "and checks the radio button it lands on";
  EXPECT_EQ(IsDlgButtonChecked(dlg, 2), 0u);
  // From 3 the arrow returns to 1 and does not go on to 4, which belongs to the next group.
  Press(VK_DOWN);
  Pump(dlg);
  EXPECT_EQ(IdOf(GetFocus()), 1) << "round to the group's first";
  DestroyWindow(dlg);
}

}  // namespace
}  // namespace vyr::user::test
