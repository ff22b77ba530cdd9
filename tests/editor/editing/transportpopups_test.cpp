/*
 * Drives the four transport popups through their menu commands and scroll messages, and compares
 * the value, the thumb and the menu check mark after each step. One table of pointers to the
 * editor's globals lets the same steps run on every popup. Each popup is closed before the next
 * one opens, and a separate test covers where two of them reappear.
 */
#include "editing/transportpopups.h"

#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "editor/sound_fixture.h"
#include "harness/testapi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TransportPopupsTest : public vyr::soundtest::StartedEditor {
 protected:
  // A test stopped by an ASSERT can leave its popup open, so all of them are destroyed here before
  // the editor itself is taken down.
  void TearDown() override {
    PcmActiveFlag = 0;
    DestroyTransportPopups();
    DestroyMultiTrkPreLoadWindow();
    DestroyChaseAdvanceWindow();
    StartedEditor::TearDown();
  }
  static void Command(UINT id) {
    PostMessage(hWndMain, WM_COMMAND, id, 0);
    // The empty script types nothing; it only runs the message loop until the posted command has
    // been handled.
    vyr::harness::Script s;
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  static bool Checked(UINT id) { return (GetMenuState(hMenuMain, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  static std::string Caption(HWND w) {
    char t[64] = "";
    GetWindowText(w, t, sizeof t);
    return t;
  }
};

// Holds addresses, not values, because opening, scrolling and closing a popup change these globals
// while the case is in use.
struct Case {
  UINT command;
  const char* caption;
  HWND* window;
  HWND* scroll;
  uint16_t* value;
  uint16_t minimum;
  const uint16_t* maximum;
};

TEST_F(TransportPopupsTest, EachValueStepsToItsLimitsAndNoFurther) {
  PreviewPreLoadMax = MultiTrkPreLoadMax = 90;  // a back-end's own maximum
  const uint16_t preRollTop = PreRollMax, chaseTop = ChaseAdvanceMax;
  const Case cases[] = {
      {1540, "PreRoll / PostRoll", &hWndPreRoll, &hWndPreRollScroll, &PreRollBlocks, 1, &preRollTop},
      {1542, "Preview PreLoad", &hWndPreviewPreLoad, &hWndPreviewPreLoadScroll, &PreviewPreLoadBlocks, 4,
       &PreviewPreLoadMax},
      {1544, "MultiTrack PreLoad", &hWndMultiTrkPreLoad, &hWndMultiTrkPreLoadScroll, &MultiTrkPreLoadBlocks, 4,
       &MultiTrkPreLoadMax},
      {1566, "SMPTE Chase Advance", &hWndChaseAdvance, &hWndChaseAdvanceScroll, &ChaseAdvanceSecs, 2, &chaseTop},
  };
  for (const Case& c : cases) {
    Command(c.command);
    ASSERT_NE(*c.window, 0) << c.caption;
    EXPECT_EQ(Caption(*c.window), c.caption);
    EXPECT_TRUE(Checked(c.command)) << c.caption;
    EXPECT_EQ(GetScrollPos(*c.scroll, SB_CTL), *c.value) << c.caption << ": the thumb starts at the value";
    // The steps below expect start - 1 and then start again, so the initial value must lie above
    // the minimum.
    const uint16_t start = *c.value;
    // Packs the message the 16-bit way: the code alone in wParam, the position in the low word of
    // lParam and the scroll bar's handle in the high word.
    auto scroll = [&](WPARAM code, uint16_t pos = 0) {
      SendMessage(*c.window, WM_HSCROLL, code, MAKELPARAM(pos, *c.scroll));
      return *c.value;
    };
    struct Step {
      WPARAM code;
      uint16_t pos;
      uint16_t expected;
      int thumb;  // where the thumb is afterwards
      const char* what;
    };
    const uint16_t top = *c.maximum;
    // Each step starts where the one before ended, so the order matters. With a minimum of 4 and a
    // top of 90, the drag to 0 sets the value to 4 while the thumb stays at 90; the release then
    // moves the thumb to 4 as well.
    const Step steps[] = {
        {SB_LINELEFT, 0, static_cast<uint16_t>(start - 1), start - 1, "a line left"},
        {SB_LINERIGHT, 0, start, start, "a line right"},
        {SB_PAGERIGHT, 0, top, top, "a page right"},
        {SB_LINERIGHT, 0, top, top, "a line right at the top"},
        {SB_THUMBTRACK, 0, c.minimum, top, "the thumb dragged to the left end (it is not moved)"},
        {SB_THUMBPOSITION, 0, c.minimum, c.minimum, "the thumb released"},
        {SB_PAGERIGHT, 0, top, top, "a page right"},
        {SB_PAGELEFT, 0, c.minimum, c.minimum, "a page left"},
        {SB_LINELEFT, 0, c.minimum, c.minimum, "a line left at the bottom"},
    };
    for (const Step& s : steps) {
      EXPECT_EQ(scroll(s.code, s.pos), s.expected) << c.caption << ": " << s.what;
      EXPECT_EQ(GetScrollPos(*c.scroll, SB_CTL), s.thumb) << c.caption << ": " << s.what;
    }
    // The steps ended at the minimum, where a page right would otherwise jump to the top, so an
    // unchanged value shows that the flag blocks it.
    PcmActiveFlag = 1;
    EXPECT_EQ(scroll(SB_PAGERIGHT), c.minimum) << c.caption << ": nothing changes while a transport runs";
    PcmActiveFlag = 0;
    // A second command only brings the open popup forward.
    const HWND open = *c.window;
    Command(c.command);
    EXPECT_EQ(*c.window, open);
    SendMessage(*c.window, WM_CLOSE, 0, 0);
    // Closing resets the globals to 0, which is why the handle kept in `open` is needed to ask
    // whether the window is really gone.
    EXPECT_EQ(*c.window, 0) << c.caption;
    EXPECT_EQ(*c.scroll, 0) << c.caption;
    EXPECT_FALSE(IsWindow(open)) << c.caption;
    EXPECT_FALSE(Checked(c.command)) << c.caption;
  }
  PreRollBlocks = 40;
  Command(1540);
  SendMessage(hWndPreRoll, WM_HSCROLL, SB_PAGERIGHT, MAKELPARAM(0, hWndPreRollScroll));
  EXPECT_EQ(PreRollBlocks, 200) << "the pre-roll reaches 200 whatever the back-end set";
}

TEST_F(TransportPopupsTest, ThePreRollReopensWhereItWasAndTheChaseAdvanceAtAQuarterOfTheScreen) {
  const int quarter = GetSystemMetrics(SM_CYSCREEN) / 4;
  for (UINT command : {1540u, 1566u}) {
    Command(command);
    // A reference to the global, so after the second command `w` is the reopened window and not
    // the closed one.
    HWND& w = command == 1540 ? hWndPreRoll : hWndChaseAdvance;
    ASSERT_NE(w, 0);
    SetWindowPos(w, 0, 13, 17, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessage(w, WM_CLOSE, 0, 0);
    Command(command);
    ASSERT_NE(w, 0);
    RECT r;
    GetWindowRect(w, &r);
    if (command == 1540) {
      EXPECT_EQ(r.left, 13);
      EXPECT_EQ(r.top, 17);
    } else {
      // The move to 17 must be forgotten: on a screen 768 lines high the top is back at 192.
      EXPECT_EQ(r.top, quarter);
    }
    EXPECT_EQ(r.right - r.left, 314);
  }
}

}  // namespace
