/*
 * Counts black pixels to check how the progress popup fills its bar, and checks that the message
 * popup exists once at most. A bar is opened with the step total already in UpdateBarSteps, then
 * moved on by one UpdateBarDisplay call per step, and can be cleared for a second pass. The bar's
 * rectangle, context and handle are globals that the helpers read directly. TearDown closes both
 * popups, which does nothing if they are not open.
 */
#include "core/popups/progresspopup.h"

#include "core/popups/messagepopup.h"
#include "gdi/objects.h"
#include "editor/sound_fixture.h"

#include <gtest/gtest.h>

namespace {

class ProgressPopup : public vyr::soundtest::StartedEditor {
 protected:
  void TearDown() override {
    DestroyBarDisplay();
    DestroyMessageWindow();
    StartedEditor::TearDown();
  }
  // The bar's columns as drawn: black from the trough's inner left edge, grey after.
  static int FilledColumns() {
    const RECT& g = rRectUpdateBarGraph;
    // One row, five pixels below the top of the bar, stands for the whole height. The two border
    // columns on each side are skipped, just as TroughLength takes four off the width.
    const int y = UpdateBarY + 5;
    int filled = 0;
    for (int x = g.left + 2; x < g.right - 2; ++x)
      if (GetPixel(UpdateBarDC, x, y) == RGB(0, 0, 0)) ++filled;
    return filled;
  }
  static int TroughLength() { return rRectUpdateBarGraph.right - rRectUpdateBarGraph.left - 4; }
};

TEST_F(ProgressPopup, StepTotalsGiveTheirBarLengthsAndFillExactly) {
  struct Case {
    uint32_t steps;
    int length;
  };
  // Below 300 steps each step is 300 / steps columns wide: 7 steps give 42 columns each and a bar
  // of 294. From 300 on, one column stands for steps / 300 + 1 steps: 1000 steps give 4 per column
  // and a bar of 250, and 17477 give 59 per column and a bar of 296. The trough is cut to that
  // length so that the last step ends exactly at its edge.
  const Case cases[] = {{0, 300}, {1, 300}, {7, 294}, {299, 299}, {300, 150}, {1000, 250}, {17477, 296}};
  for (const Case& c : cases) {
    UpdateBarSteps = c.steps;
    CreateBarDisplay();
    ASSERT_NE(hWndUpdateBar, 0);
    EXPECT_EQ(TroughLength(), c.length) << c.steps;
    EXPECT_EQ(FilledColumns(), 0) << c.steps;
    for (uint32_t i = 0; i < c.steps / 2; ++i) UpdateBarDisplay();
    // half of the steps fill half of the bar, to within one step's columns
    if (c.steps >= 2) { EXPECT_NEAR(FilledColumns(), c.length * (c.steps / 2) / c.steps, UpdateBarWidth) << c.steps; }
    for (uint32_t i = c.steps / 2; i < c.steps; ++i) UpdateBarDisplay();
    if (c.steps) { EXPECT_EQ(FilledColumns(), c.length) << c.steps; }
    // One call beyond the total must not draw past the trough.
    UpdateBarDisplay();
    EXPECT_LE(FilledColumns(), c.length) << "a step too many draws nothing outside the trough";
    DestroyBarDisplay();
    EXPECT_EQ(hWndUpdateBar, 0);
  }
}

TEST_F(ProgressPopup, PaintingRedrawsTheDonePartAndTheMessage) {
  UpdateBarSteps = 10;
  CreateBarDisplay();
  ShowBarDisplayMsg("\nBuilding Sound Peak Data File");
  for (int i = 0; i < 5; ++i) UpdateBarDisplay();
  // Erasing and repainting wipes what the steps drew, so the 150 columns must come from the
  // remembered progress: 5 of 10 steps at 30 columns each.
  InvalidateRect(hWndUpdateBar, nullptr, TRUE);
  UpdateWindow(hWndUpdateBar);
  EXPECT_EQ(FilledColumns(), 150);
  EXPECT_EQ(GetPixel(UpdateBarDC, rRectUpdateBarGraph.right - 4, UpdateBarY + 5), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(UpdateBarDC, 2, 2), RGB(192, 192, 192));
  EXPECT_STREQ(szUpdateBarMsg, "\nBuilding Sound Peak Data File");
  // The message area ends two pixels above the trough.
  EXPECT_EQ(rRectUpdateBarMsg.bottom, rRectUpdateBarGraph.top - 2);
}

TEST_F(ProgressPopup, ASecondPassRestartsTheBar) {
  UpdateBarSteps = 4;
  CreateBarDisplay();
  for (int i = 0; i < 3; ++i) UpdateBarDisplay();
  // Three steps of 75 columns have been drawn. The clear must reset the position as well as the
  // colour, or the next four steps would start at 225 instead of filling 300 from the left.
  ClearBarDisplayBar();
  EXPECT_EQ(FilledColumns(), 0);
  for (int i = 0; i < 4; ++i) UpdateBarDisplay();
  EXPECT_EQ(FilledColumns(), 300);
}

TEST_F(ProgressPopup, OpeningItAgainWhileOpenLeaksNothing) {
  UpdateBarSteps = 10;
  CreateBarDisplay();
  const HWND popup = hWndUpdateBar;
  const HDC dc = UpdateBarDC;
  const int objects = vyr::gdi::Objects().LiveCount();
  // The second call meets an open popup: it keeps the window and context but takes the new total,
  // so the trough shrinks from 300 to 150.
  UpdateBarSteps = 300;
  CreateBarDisplay();
  EXPECT_EQ(hWndUpdateBar, popup);
  EXPECT_EQ(UpdateBarDC, dc);
  EXPECT_EQ(vyr::gdi::Objects().LiveCount(), objects);
  EXPECT_EQ(TroughLength(), 150) << "the restart takes the new step total";
  DestroyBarDisplay();
  // The open popup owned two GDI objects, and closing it gives both back. The second close finds
  // no window, so the log shows a single destroy.
  EXPECT_EQ(vyr::gdi::Objects().LiveCount(), objects - 2);
  DestroyBarDisplay();
  EXPECT_EQ(Count("destroy \"VYRMESSAGE\" \"Standby...\""), 1);
}

TEST_F(ProgressPopup, StepsWithoutAPopupDoNothing) {
  UpdateBarDisplay();
  ClearBarDisplayBar();
  ClearBarDisplayMsg();
  ShowBarDisplayMsg("x");
  DestroyBarDisplay();
  EXPECT_EQ(hWndUpdateBar, 0);
}

TEST_F(ProgressPopup, TheMessagePopupIsOneAtATime) {
  lstrcpy(szMessageTitle, "MultiTrack Preload");
  lstrcpy(szMessageText, "MultiTrack Preload Complete!\n\nPress Any Key To Begin Playback!");
  MessageLength = static_cast<uint16_t>(lstrlen(szMessageText));
  // Set beforehand to show that opening the popup clears an old cancel; the same is done before
  // the close.
  nCancelFlag = 1;
  const HWND first = CreateMessageWindow(400, 100);
  ASSERT_NE(first, 0);
  EXPECT_EQ(nCancelFlag, 0);
  RECT r;
  GetWindowRect(first, &r);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.left, (nScreenMaxh - 400) / 2);
  lstrcpy(szMessageTitle, "Other");
  // While a popup is open the call returns it and ignores the new size and title, so the width
  // stays 400 and the caption stays the first one.
  EXPECT_EQ(CreateMessageWindow(200, 50), first);
  GetWindowRect(first, &r);
  EXPECT_EQ(r.right - r.left, 400);
  char caption[32];
  GetWindowText(first, caption, sizeof caption);
  EXPECT_STREQ(caption, "MultiTrack Preload");
  EXPECT_EQ(GetWindowLong(first, GWL_EXSTYLE) & WS_EX_TOPMOST, static_cast<LONG>(WS_EX_TOPMOST));
  nCancelFlag = 1;
  DestroyMessageWindow();
  EXPECT_EQ(hWndMessage, 0);
  EXPECT_EQ(nCancelFlag, 0);
  DestroyMessageWindow();
}

}  // namespace
