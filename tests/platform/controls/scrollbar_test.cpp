/*
 * Presses keys on scroll bar controls and checks the notifications their parent window receives.
 * Make creates a control, Key sends it a key, and the resulting messages are read from
 * Log().heard, which is cleared between keys so that the entries can be counted from zero.
 */
#include "ctltest.h"

namespace vyr::user::test {
namespace {

using ScrollBarTest = ControlTest;

TEST_F(ScrollBarTest, KeysReachTheParentWithEveryCodeAndTheControlsHandle) {
  const HWND bar = Make("SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, 5730, 8, 46, 294, 22);
  SetScrollRange(bar, SB_CTL, 0, 200, FALSE);
  SetScrollPos(bar, SB_CTL, 100, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100);
  EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  struct Case {
    WPARAM vk;
    WPARAM code;
  };
  const Case cases[] = {{VK_LEFT, SB_LINELEFT}, {VK_RIGHT, SB_LINERIGHT}, {VK_PRIOR, SB_PAGELEFT},
                        {VK_NEXT, SB_PAGERIGHT}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
  for (const Case& c : cases) {
    Log().heard.clear();
    Key(bar, c.vk);
    ASSERT_EQ(Log().heard.size(), 2u) << c.vk;
    EXPECT_EQ(Log().heard[0].message, WM_HSCROLL);
    EXPECT_EQ(Log().heard[0].wParam, c.code);
    // No key moves the bar itself: the position is still the 100 set above in every pass, and
    // changing it is left to the parent.
    EXPECT_EQ(Log().heard[0].low, 100) << "the position rides along";
    EXPECT_EQ(Log().heard[0].high, bar);
    EXPECT_EQ(Log().heard[1].wParam, SB_ENDSCROLL);
  }
  Log().heard.clear();
  Key(bar, VK_UP);
  EXPECT_TRUE(Log().heard.empty()) << "a horizontal bar ignores the vertical arrows";

  const HWND spin = Make("SCROLLBAR", "", SBS_VERT, 5728, 300, 10, 20, 34);
  Key(spin, VK_UP);
  ASSERT_FALSE(Log().heard.empty());
  EXPECT_EQ(Log().heard[0].message, WM_VSCROLL);
  EXPECT_EQ(Log().heard[0].wParam, SB_LINEUP);
}

}  // namespace
}  // namespace vyr::user::test
