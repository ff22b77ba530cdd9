/*
 * Drives edit, button and combo box windows with messages, typed characters and mouse clicks, then
 * checks the control's own answers together with the notifications recorded in Log(). The three
 * fixture names are aliases of ControlTest and only group the tests. The log keeps growing during
 * a test, so exact counts depend on when it is read or cleared. Several tests also check that
 * changes made by a message stay silent while the same change made by the user is reported.
 */
#include "ctltest.h"

#include <algorithm>
#include <string>

namespace vyr::user::test {
namespace {

std::string TextOf(HWND hwnd) {
  char buf[256] = {};
  GetWindowText(hwnd, buf, sizeof buf);
  return buf;
}

using EditTest = ControlTest;

TEST_F(EditTest, LimitUpperCaseAndNotifications) {
  const HWND edit = Make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE, 220, 10, 10, 200, 24);
  SendMessage(edit, EM_LIMITTEXT, 8, 0);
  // The text has 12 characters and the limit is 8, so the last four are refused. EN_UPDATE and
  // EN_CHANGE come once for each accepted character, which makes 8 of each, while refusals show up
  // as EN_MAXTEXT.
  Type(edit, "c:\\vyr\\takes");
  EXPECT_EQ(TextOf(edit), "C:\\VYR\\T");
  const auto notes = Log().Notifications(edit);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), EN_CHANGE), 8);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), EN_UPDATE), 8);
  EXPECT_GE(std::count(notes.begin(), notes.end(), EN_MAXTEXT), 1);
  Type(edit, "\b\b");
  EXPECT_EQ(TextOf(edit), "C:\\VYR");
}

TEST_F(EditTest, SelectionMessagesAndReplace) {
  const HWND edit = Make("EDIT", "take.wav", WS_BORDER | ES_AUTOHSCROLL, 220, 10, 10, 200, 24);
  EXPECT_EQ(TextOf(edit), "take.wav");
  // The selection travels as two 16-bit halves of lParam, start in the low word and end in the
  // high word. An end of 0xFFFF is -1 and means the end of the text, so "take.wav" reports 0 to 8.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 8));
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(5, 8));
  // Positions 5 to 8 hold "wav". The replacement leaves an empty selection behind the inserted
  // text, at 5 + 3 = 8.
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("snd"));
  EXPECT_EQ(TextOf(edit), "take.snd");
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(8, 8));
  SetWindowText(edit, "new");
  EXPECT_EQ(TextOf(edit), "new");
  EXPECT_EQ(GetWindowTextLength(edit), 3);
}

TEST_F(EditTest, FieldWithoutAutoScrollTakesOnlyWhatFits) {
  const HWND edit = Make("EDIT", "", WS_BORDER, 220, 10, 10, 40, 24);
  Type(edit, std::string(50, 'W'));
  // The number of characters that fit depends on the font, so the test only requires that some
  // were taken and some refused.
  const size_t kept = TextOf(edit).size();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 50u);
  const HWND scrolling = Make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 221, 10, 40, 40, 24);
  Type(scrolling, std::string(50, 'W'));
  EXPECT_EQ(TextOf(scrolling).size(), 50u);
}

using ButtonTest = ControlTest;

TEST_F(ButtonTest, ClickSendsCommandWithIdAndHandleAsWindowsDoes) {
  const HWND ok = Make("BUTTON", "OK", BS_PUSHBUTTON, 6000, 10, 10, 80, 24);
  SendMessage(ok, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessage(ok, WM_LBUTTONUP, 0, At(5, 5));
  ASSERT_EQ(Log().heard.size(), 1u);
  EXPECT_EQ(Log().heard[0].message, WM_COMMAND);
  // WM_COMMAND carries the control id in wParam, the window handle in the low word of lParam and
  // the notification code in the high word.
  EXPECT_EQ(Log().heard[0].wParam, 6000);
  EXPECT_EQ(Log().heard[0].low, ok);
  EXPECT_EQ(Log().heard[0].high, BN_CLICKED);
  Log().heard.clear();
  SendMessage(ok, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  // The button is 80 wide, so x = 300 lies outside it. The release still goes to the button, which
  // has to notice that the pointer left.
  SendMessage(ok, WM_MOUSEMOVE, MK_LBUTTON, At(300, 5));
  SendMessage(ok, WM_LBUTTONUP, 0, At(300, 5));
  EXPECT_TRUE(Log().heard.empty()) << "released outside: no click";
  // Nothing has been logged since the clear, so the single BN_CLICKED must come from the space
  // bar.
  Key(ok, VK_SPACE);
  SendMessage(ok, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(Log().Notifications(ok), (std::vector<WORD>{BN_CLICKED}));
}

TEST_F(ButtonTest, AutoCheckBoxToggles) {
  const HWND box = Make("BUTTON", "Cascade", BS_AUTOCHECKBOX, 4, 10, 100, 80, 20);
  for (int expected : {1, 0}) {
    SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
    SendMessage(box, WM_LBUTTONUP, 0, At(2, 2));
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), expected);
  }
  EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0) & 0x0004, 0) << "not left pushed";
  const HWND push = Make("BUTTON", "OK", BS_PUSHBUTTON, 5, 100, 100, 80, 20);
  SendMessage(push, BM_SETCHECK, 1, 0);
  EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0) << "a push button has no check";
}

using ComboTest = ControlTest;

TEST_F(ComboTest, SimpleComboIsAnEditOverAnOpenList) {
  const HWND combo = Make("COMBOBOX", "", CBS_SIMPLE | CBS_SORT | WS_VSCROLL, 101, 10, 10, 150, 200);
  for (const char* t : {"take2.snd", "mix.snd", "take1.snd"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  char buf[32] = {};
  SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "mix.snd");
  // Sorting puts the lines in the order mix, take1, take2, so the first one starting with "take"
  // is at index 1.
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("take")), 1);
  EXPECT_EQ(TextOf(combo), "take1.snd") << "the name field shows the selected line";
  const HWND edit = GetWindow(combo, GW_CHILD);
  ASSERT_NE(edit, 0);
  SetFocus(combo);
  EXPECT_TRUE(GetFocus() != combo && IsChild(combo, GetFocus())) << "the focus goes to the name field";
  // The key goes to the edit child, yet the list selection moves from 1 to 2: the name field has
  // to pass arrow keys on to the list.
  SendMessage(GetFocus(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(TextOf(combo), "take2.snd");
  const auto notes = Log().Notifications(combo);
  EXPECT_NE(std::find(notes.begin(), notes.end(), CBN_SELCHANGE), notes.end());
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(TextOf(combo), "");
}

TEST_F(ComboTest, DropDownListKeepsOnlyItsFaceAndStepsWithArrows) {
  const HWND combo = Make("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 104, 10, 10, 150, 120);
  RECT rc;
  GetWindowRect(combo, &rc);
  EXPECT_LT(rc.bottom - rc.top, 60) << "the template height is the dropped list's";
  for (const char* t : {"All Files  *.*", "VYR Sound File  *.snd", "Wave File  *.wav"}) {
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  }
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(TextOf(combo), "VYR Sound File  *.snd");
  EXPECT_TRUE(Log().Notifications(combo).empty());
  Key(combo, VK_DOWN);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  Key(combo, VK_DOWN);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2) << "stops at the end";
  Type(combo, "a");
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  // Three keys give only two notifications. The first arrow moves from 1 to 2, the second changes
  // nothing at the last line, and the letter moves to 0. The earlier CB_SETCURSEL adds none.
  EXPECT_EQ(Log().Notifications(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("wave")), 2);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  Key(combo, VK_ESCAPE);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
}

// A dropped list with more lines than it shows has its scroll bar, so the mouse reaches every line.
TEST_F(ComboTest, ADroppedListLongerThanItsRoomScrolls) {
  const HWND combo = Make("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 104, 10, 10, 150, 90);
  for (const char* t : {"One  *.1", "Two  *.2", "Three  *.3", "Four  *.4", "Five  *.5", "Six  *.6", "Seven  *.7"})
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT face;
  GetWindowRect(combo, &face);
  // The dropped list is found by position: a point 5 pixels below the closed face belongs to it
  // and not to the combo itself.
  const HWND list = WindowFromPoint(POINT{static_cast<int16_t>(face.left + 5), static_cast<int16_t>(face.bottom + 5)});
  ASSERT_NE(list, 0);
  ASSERT_NE(list, combo);
  int low = 0, high = 0;
  GetScrollRange(list, SB_VERT, &low, &high);
  EXPECT_GT(high, low) << "the list scrolls";
  RECT lr, client;
  GetWindowRect(list, &lr);
  GetClientRect(list, &client);
  // A difference of more than 8 pixels between window and client width is more than thin borders
  // would take.
  EXPECT_LT(client.right, lr.right - lr.left - 8) << "room is kept for the scroll bar";
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
}  // namespace vyr::user::test
