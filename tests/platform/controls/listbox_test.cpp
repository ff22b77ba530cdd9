/*
 * Sends list box windows the messages, keys and mouse events that a program or user would, and
 * checks lines, selection and parent notifications. Lines are read back through the control's own
 * messages, so each content check also tests the count and text replies. Log() records what
 * reached the parent, and its vkey hook supplies the parent's answer when the list asks about a
 * key. The selection persists between steps, so many expectations depend on the step before.
 */
#include "ctltest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vyr::user::test {
namespace {

class ListBoxTest : public ControlTest {
 protected:
  std::vector<std::string> Lines(HWND list) {
    std::vector<std::string> out;
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buf[64] = {};
      const LRESULT len = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      // LB_GETTEXT returns the text length without the terminator, so it must agree with the
      // string that was copied.
      EXPECT_EQ(len, static_cast<LRESULT>(std::string(buf).size()));
      out.push_back(buf);
    }
    return out;
  }
  static void Add(HWND list, const char* text) { SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
};

TEST_F(ListBoxTest, SortedListOrdersCaseInsensitivelyAndSearchesByPrefix) {
  const HWND list = Make("LISTBOX", "Regions", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 5300);
  for (const char* t : {"take 2", "Intro", "TAKE 1", "bridge", "intro b"}) Add(list, t);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"bridge", "Intro", "intro b", "TAKE 1", "take 2"}));
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("TAKE")), 3);
  // The search begins after the given line, so starting at 3 skips "TAKE 1" and finds "take 2" at
  // 4. A start of -1 begins at the first line.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 3, reinterpret_cast<LPARAM>("take")), 4);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("INTRO")), 1);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(Log().Notifications(list).empty()) << "changes made by messages notify nobody";
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, 0), LB_ERR);
  // The return value is the number of lines left, 4 of 5.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 4);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "the selected line moved up with the deletion";
}

TEST_F(ListBoxTest, UnsortedListKeepsOrderAndItemData) {
  const HWND list = Make("LISTBOX", "Play Sequence", LBS_NOTIFY | LBS_USETABSTOPS, 5310);
  Add(list, "[End Of Sequence]");
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("1\tTake")), 0);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"1\tTake", "[End Of Sequence]"}));
  // The value needs more than 16 bits, so an item data field cut to one word would fail here.
  EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 1, 0x12345678), 0);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0x12345678);
  const int16_t stops[] = {20, 60};
  EXPECT_TRUE(SendMessage(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)));
}

TEST_F(ListBoxTest, KeysAskTheParentFirstWhenItWantsKeyboardInput) {
  const HWND list = Make("LISTBOX", "", LBS_NOTIFY | LBS_WANTKEYBOARDINPUT, 5300);
  for (const char* t : {"a", "b", "c", "d", "e"}) Add(list, t);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  // The parent's answer decides what the list does with the key: -2 means nothing more, -1 asks
  // for the default action, and an index of 0 or more selects that line.
  Log().vkey = [](WPARAM vk) -> LRESULT {
    if (vk == VK_DELETE || vk == VK_SPACE) return -2;  // the parent acted itself
    if (vk == VK_F2) return 4;                          // the parent names the line
    return -1;
  };
  struct Case {
    WPARAM vk;
    int selection;
    bool selchange;
  };
  // The cases run in order on one list, each starting from the selection left by the one before:
  // 1, then 1, 2, 2, 4, 0 and 0. The last shows that an arrow which cannot move sends no
  // LBN_SELCHANGE. Reordering the rows changes the expected values.
  const Case cases[] = {{VK_DELETE, 1, false}, {VK_DOWN, 2, true}, {VK_SPACE, 2, false}, {VK_F2, 4, true},
                        {VK_HOME, 0, true},    {VK_UP, 0, false}};
  for (const Case& c : cases) {
    Log().heard.clear();
    Key(list, c.vk);
    ASSERT_FALSE(Log().heard.empty());
    EXPECT_EQ(Log().heard[0].message, WM_VKEYTOITEM);
    EXPECT_EQ(Log().heard[0].wParam, c.vk);
    EXPECT_EQ(Log().heard[0].low, list);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), c.selection) << c.vk;
    const auto notes = Log().Notifications(list);
    // Comparing with a list of one entry means that a doubled LBN_SELCHANGE fails as well.
    EXPECT_EQ(notes == std::vector<WORD>{LBN_SELCHANGE}, c.selchange) << c.vk;
  }
}

TEST_F(ListBoxTest, WithoutKeyboardInputStyleTheParentIsNotAsked) {
  const HWND list = Make("LISTBOX", "", LBS_NOTIFY, 102);
  for (const char* t : {"[..]", "[sub]", "[tmp]"}) Add(list, t);
  Key(list, VK_END);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  for (const Heard& h : Log().heard) EXPECT_NE(h.message, WM_VKEYTOITEM);
  Type(list, "[");
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "a character selects the next line starting with it";
}

TEST_F(ListBoxTest, MouseSelectsAndDoubleClickNotifies) {
  const HWND list = Make("LISTBOX", "", LBS_NOTIFY, 102);
  for (const char* t : {"one", "two", "three"}) Add(list, t);
  const LRESULT h = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
  ASSERT_GT(h, 0);
  const int y = static_cast<int>(h + h / 2);  // the second line
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, At(5, y));
  SendMessage(list, WM_LBUTTONUP, 0, At(5, y));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, At(5, y));
  SendMessage(list, WM_LBUTTONUP, 0, At(5, y));
  const auto notes = Log().Notifications(list);
  // The double click lands on the line already selected, so it adds LBN_DBLCLK but no second
  // LBN_SELCHANGE.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), LBN_SELCHANGE), 1);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), LBN_DBLCLK), 1);
}

TEST_F(ListBoxTest, RedrawOffStillChangesTheContents) {
  const HWND list = Make("LISTBOX", "", LBS_SORT, 1);
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  for (const char* t : {"b", "a"}) Add(list, t);
  // Painting now clears any update region still pending, so the one found below comes from turning
  // redraw back on.
  UpdateWindow(list);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(list, &update, FALSE)) << "turning redraw on repaints";
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vyr::user::test
