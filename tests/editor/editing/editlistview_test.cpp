/*
 * Drives the edit list window through focus changes, key scripts and sent messages, and checks
 * what its two lists, its painted headings and the session tables show afterwards. SetUp shows the
 * window and makes region 0, Four, on which the tests build. Headings are judged by the colour of
 * one pixel read from the window, so it has to be visible and painted.
 */
#include "editing/editlistview.h"

#include "core/program/mainwnd.h"
#include "editor/editing/session_fixture.h"

namespace vyr::sessiontest {
namespace {

class EditListViewTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ShowWindow(hWndEditList, SW_SHOW);
    OpenSound(MakeSoundFile("A.SND", 10000));
    CreateRegionNamed(0, 4000, "Four");
    harness::ClearEventLines();
  }
  // Reads a pixel near the left edge for the regions, or 12 left of the middle for the sequence;
  // with a client area 420 wide that is x = 198.
  static COLORREF HeadingPixel(bool sequence) {
    RECT rc{};
    GetClientRect(hWndEditList, &rc);
    const int x = sequence ? rc.right / 2 - 12 : 4;
    HDC dc = GetDC(hWndEditHeader);
    const COLORREF c = GetPixel(dc, x, 2);
    ReleaseDC(hWndEditHeader, dc);
    return c;
  }
  static bool Keys(const std::string& keys) {
    harness::Script s;
    return s.Key(keys).RunUntilIdle();
  }
};

constexpr COLORREF kPurple = RGB(128, 0, 128), kMagenta = RGB(255, 0, 255);

TEST_F(EditListViewTest, TheFocusedListsHeadingIsMagenta) {
  hWndListFocus = 0;
  PaintEditListHeader();
  EXPECT_EQ(HeadingPixel(false), kPurple);
  EXPECT_EQ(HeadingPixel(true), kPurple);
  // "Add =>>" with no list focused yet gives the focus to the Play Sequence list.
  harness::Script s;
  ASSERT_TRUE(s.Button("Add =>>").RunUntilIdle()) << s.Error();
  EXPECT_EQ(hWndListFocus, Sequence());
  EXPECT_EQ(GetFocus(), Sequence());
  EXPECT_EQ(HeadingPixel(true), kMagenta);
  EXPECT_EQ(HeadingPixel(false), kPurple);
  EXPECT_EQ(Track(0).size(), 1u);
  SetFocus(Regions());
  EXPECT_EQ(hWndListFocus, Regions());
  EXPECT_EQ(HeadingPixel(false), kMagenta);
  EXPECT_EQ(HeadingPixel(true), kPurple);
}

TEST_F(EditListViewTest, DelOnTheListsEditsWhatTheyShow) {
  SetTrack(0, {{0, 0}, {SEQ_BLANK, 1000}, {0, 0}});
  SetFocus(Sequence());
  SelectLine(Sequence(), 3);
  ASSERT_TRUE(Keys("delete"));
  EXPECT_TRUE(Boxes().empty()) << "Del on the end line does nothing";
  SelectLine(Sequence(), 1);
  harness::PushAnswer("OK");
  ASSERT_TRUE(Keys("shift+delete"));
  EXPECT_EQ(Track(0).size(), 3u) << "Shift+Del on a blank leaves it";
  SelectLine(Sequence(), 0);
  harness::PushAnswer("OK");
  ASSERT_TRUE(Keys("delete"));
  EXPECT_EQ(Track(0), (std::vector<Entry>{{SEQ_BLANK, 1000}, {0, 0}}));
  EXPECT_EQ(GetFocus(), Sequence());
  SetFocus(Regions());
  SelectLine(Regions(), 0);
  harness::PushAnswer("OK");
  ASSERT_TRUE(Keys("delete"));
  EXPECT_EQ(ListLineCount(Regions()), 0);
  // Deleting the region also takes out the entry that names it; the blank names none and stays.
  EXPECT_EQ(Track(0), (std::vector<Entry>{{SEQ_BLANK, 1000}}));
  EXPECT_EQ(GetFocus(), Regions());
}

TEST_F(EditListViewTest, ANarrowViewSnapsTo420AndCloseHidesIt) {
  SetClientSize(hWndEditList, 300, 200);
  RECT rc{};
  GetClientRect(hWndEditList, &rc);
  EXPECT_EQ(rc.right - rc.left, 420);
  RECT list{};
  GetWindowRect(Sequence(), &list);
  EXPECT_EQ(list.right - list.left, 420 / 2 + 14) << "the lists follow the width";
  SendMessage(hWndEditList, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(hWndEditList));
  EXPECT_EQ(GetMenuState(hMenuMain, 1520, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(hWndActiveView, hWndFull);
}

TEST_F(EditListViewTest, ADoubleClickedRegionIsShownWithItsRangeMarked) {
  CreateRegionNamed(800, 2400, "Middle");
  MarkBegin = MarkEnd = 0;
  // The low word of lParam is the list's handle and the high word the notification, the way 16-bit
  // Windows packs WM_COMMAND.
  SendMessage(hWndEditList, WM_COMMAND, kRegionsListId, MAKELPARAM(Regions(), LBN_DBLCLK));
  EXPECT_EQ(MarkBegin, 800u);
  EXPECT_EQ(MarkEnd, 2400u);
  EXPECT_EQ(hWndActiveView, hWndSoundFile);
  EXPECT_EQ(GetSelectedRegion(), 0u);
  EXPECT_STREQ(szSelRegionText, "Middle");
  EXPECT_EQ(SelRegionTextLength, 6);
  SelectLine(Regions(), -1);
  harness::PushAnswer("OK");
  // The result is a status, not a region number: 0 came back above for Middle, which is region 1,
  // and 1 means that no line is selected. QuerySelectedRegion answers the same, with no box answer
  // queued for it.
  EXPECT_EQ(GetSelectedRegion(), 1u);
  EXPECT_TRUE(SawBox("No Region Currently Selected!"));
  EXPECT_EQ(QuerySelectedRegion(), 1u);
}

}  // namespace
}  // namespace vyr::sessiontest
