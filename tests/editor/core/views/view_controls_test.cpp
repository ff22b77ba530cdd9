// Driving the views: marking, zoom commands and their limits, the scroll bar, the bars'
// buttons, the minimum sizes and the window layout.
#include "core/program/mainwnd.h"
#include "core/views/viewbuttons.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "core/views/viewzoom.h"
#include "core/views/windowlayout.h"
#include "harness/testapi.h"
#include "editor/caption_fit.h"
#include "editor/view_fixture.h"

#include <string>

namespace {

using vyr::viewtest::SineThenSilence;

// 1200 peak entries in a 600-wide SoundFile View: 2 entries a column at zoom 1, MaxZoom 512.
constexpr uint32_t kFrames = 1200 * 256;

// Each test starts with a file open in both views at horizontal zoom 1, the sine in its first half
// and silence in its second, and the SoundFile View active. The views keep their state in globals
// such as MarkBegin, EditCursorPos, HorzZoom and PcmActiveFlag. A test sets these directly, drives
// the view by a call, a message or scripted input, and then reads the globals back.
class ViewControlsTest : public vyr::viewtest::ViewTest {
 protected:
  // The order matters: the base set-up comes first, then the file and the views, and only then can
  // a view be made active. The key tests depend on that last step, since they send keys without
  // clicking a view first.
  void SetUp() override {
    ViewTest::SetUp();
    OpenWithViews(SineThenSilence(kFrames, kFrames / 2));
    ActivateView(hWndSoundFile);
  }
  // The result depends on the zoom and view start at the moment of the call. At zoom 1 from the
  // file's start, column 100 is 100 * 2 entries * 1024 bytes = 204800. After a zoom or scroll the
  // same column gives another position.
  static uint32_t At(int x) { return SoundColumnToPos(x); }
  // SoundViewSetCursor takes its column from MouseXCurrent, so setting that global stands in for a
  // mouse move.
  static void PlaceEditCursor(int x) {
    MouseXCurrent = static_cast<int16_t>(x);
    SoundViewSetCursor();
  }
  // A click on a bar's button, where a user would click it.
  static bool Press(HWND bar, UINT id) {
    HWND button = GetDlgItem(bar, static_cast<int>(id));
    if (!button) return false;
    RECT r{};
    GetClientRect(button, &r);
    // The script clicks in screen coordinates, so the middle of the button is worked out in its
    // own client area and then converted.
    POINT p{static_cast<int16_t>(r.right / 2), static_cast<int16_t>(r.bottom / 2)};
    ClientToScreen(button, &p);
    vyr::harness::Script s;
    return s.Click(p.x, p.y).RunUntilIdle();
  }
  // The keys are handled before this returns, so a test can check the globals on its next line.
  static bool Keys(std::string_view keys) {
    vyr::harness::Script s;
    return s.Key(keys).RunUntilIdle();
  }
};

TEST_F(ViewControlsTest, TheNearerMarkMovesAndTheAreaNeverEndsBeforeItBegins) {
  struct Case {
    int begin, end, x;
    int newBegin, newEnd;
    bool moved;
  };
  const Case cases[] = {
      {100, 100, 99, 99, 100, true},     // nothing marked, to the left: the begin moves
      {100, 100, 101, 100, 101, true},   // to the right: the end
      {100, 100, 100, 100, 100, false},  // onto both: refused
      {100, 200, 120, 120, 200, true},
      {100, 200, 150, 100, 150, true},   // a tie moves the end
      {100, 200, 180, 100, 180, true},
      {100, 200, 250, 100, 250, true},
      {100, 200, 50, 50, 200, true},
  };
  for (const Case& c : cases) {
    MarkBegin = At(c.begin);
    MarkEnd = At(c.end);
    // Cleared for each case so that a value left by the previous one can't satisfy the check
    // below. Column 0 is not among the cases, so 0 can't pass for a cursor that moved.
    EditCursorPos = 0;
    nMarkPendingFlag = 0;
    MouseXCurrent = static_cast<int16_t>(c.x);
    SoundViewSetMark();
    EXPECT_EQ(MarkBegin, At(c.newBegin)) << c.begin << ".." << c.end << " at " << c.x;
    EXPECT_EQ(MarkEnd, At(c.newEnd)) << c.begin << ".." << c.end << " at " << c.x;
    EXPECT_LE(MarkBegin, MarkEnd);
    // The flag tells a move from a refusal: a mark set onto begin and end together leaves it at 0.
    EXPECT_EQ(nMarkPendingFlag, c.moved ? 1 : 0);
    if (c.moved) {
      EXPECT_EQ(EditCursorPos, At(c.x));
    }
  }
}

TEST_F(ViewControlsTest, DragMovesTheEditCursorAndKeysMark) {
  POINT a{100, 100}, b{180, 100};
  ClientToScreen(hWndSoundFile, &a);
  ClientToScreen(hWndSoundFile, &b);
  vyr::harness::Script drag;
  ASSERT_TRUE(drag.Drag(a.x, a.y, b.x, b.y).RunUntilIdle()) << drag.Error();
  EXPECT_EQ(EditCursorPos, At(180));
  EXPECT_EQ(SoundEditCursorX, 180);
  EXPECT_EQ(nMouseDragFlag, 0);

  // The begin is set at column 180 and the end comes along to the same place, which keeps the area
  // from ending before it begins.
  ASSERT_TRUE(Keys("b"));
  EXPECT_EQ(MarkBegin, At(180));
  EXPECT_EQ(MarkEnd, At(180));
  ASSERT_TRUE(Keys("shift+left shift+left"));
  EXPECT_EQ(MarkBegin, At(178)) << "with begin equal to end, Shift+Left moves the begin";
  EXPECT_EQ(MarkEnd, At(180));
  EXPECT_EQ(nMarkPendingFlag, 0) << "Shift released: the area is redrawn";
  EXPECT_EQ(MarkBeginShown, MarkBegin);
  // Shift+Left left the edit cursor at column 178. Five plain steps bring it to 183 without
  // touching the marks, and the sixth, with Shift, goes to 184 and takes the nearer mark, the end,
  // along.
  ASSERT_TRUE(Keys("right right right right right shift+right"));
  EXPECT_EQ(EditCursorPos, At(184));
  EXPECT_EQ(MarkEnd, At(184));
  ASSERT_TRUE(Keys("ctrl+left"));
  EXPECT_EQ(EditCursorPos, MarkBegin);
  EXPECT_EQ(PlayPos, MarkBegin);
  PlaceEditCursor(300);
  ASSERT_TRUE(Keys("e"));
  EXPECT_EQ(MarkEnd, At(300));
}

TEST_F(ViewControlsTest, ZoomStepsStopAtTheirLimits) {
  // 307200 frames over 600 columns make 512, the zoom at which a column is a single frame. The
  // steps below depend on this number.
  ASSERT_EQ(ZoomLimit(), 512);
  ZoomOut(hWndSoundFile);
  EXPECT_EQ(HorzZoom, 1) << "no zoom below 1";
  std::vector<uint16_t> seen;
  for (int i = 0; i < 6; ++i) {
    ZoomIn(hWndSoundFile);
    seen.push_back(HorzZoom);
  }
  // 2 entries a column: steps of 2, then by 8 in sample drawing, held to the limit.
  EXPECT_EQ(seen, (std::vector<uint16_t>{2, 16, 128, 512, 512, 512}));
  // Out of sample drawing the step is again 8, so 512 / 8 = 64. The way down therefore doesn't
  // retrace the way up, which went from 128 to 512 because of the limit.
  ZoomOut(hWndSoundFile);
  EXPECT_EQ(HorzZoom, 64);
}

TEST_F(ViewControlsTest, FullZoomButtonsRememberTheZoomBeforeThem) {
  ZoomIn(hWndSoundFile);
  ASSERT_EQ(HorzZoom, 2);
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnInFull));
  EXPECT_EQ(HorzZoom, 512);
  EXPECT_EQ(HorzZoomSaved, 2);
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnZoomOut));
  EXPECT_EQ(HorzZoom, 2) << "back to the zoom before In Full";
  // Zoom Out has put the zoom back to 2, so this press remembers 2 once more. The next one finds
  // the zoom already at the limit and clears what was remembered.
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnInFull));
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnInFull));
  EXPECT_EQ(HorzZoom, 512) << "the second press changes nothing";
  EXPECT_EQ(HorzZoomSaved, 0) << "but forgets the remembered zoom";
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnOutFull));
  EXPECT_EQ(HorzZoom, 1);
  EXPECT_EQ(HorzZoomSaved, 0) << "the limit itself is not remembered";
}

TEST_F(ViewControlsTest, VerticalZoomIsHeldToWhatTheHeightAllows) {
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnUp));
  EXPECT_EQ(VertZoom, 2);
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnZeroDb));
  EXPECT_EQ(VertZoom, 1);
  EXPECT_EQ(VertZoomSaved, 2);
  ASSERT_TRUE(Keys("pageup"));
  EXPECT_EQ(VertZoom, 2) << "the remembered zoom comes back";
  // Far more steps than the limit needs, so the zoom has to stop at SoundVertScale by itself.
  for (int i = 0; i < 20; ++i) VerticalZoomIn(hWndSoundFile);
  EXPECT_EQ(VertZoom, SoundVertScale);
  // Kept before the resize, which computes SoundVertScale anew from the wave height.
  const uint16_t tall = SoundVertScale;
  // A taller window has a smaller scale, and the zoom is held to it.
  SetClientSize(hWndSoundFile, 600, 600);
  EXPECT_LT(SoundVertScale, tall);
  EXPECT_LE(VertZoom, SoundVertScale);
  EXPECT_GE(VertZoom, 1);
  // Down halves the zoom. Half of the new scale shows that the resize had brought the zoom down to
  // the new limit and not back to 1.
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnDown));
  EXPECT_EQ(VertZoom, SoundVertScale / 2);
}

TEST_F(ViewControlsTest, ScrollBarCodes) {
  ZoomIn(hWndSoundFile);  // zoom 2: one entry a column, still from the peak file
  ASSERT_TRUE(SoundViewUnits().peaks);
  // The width of the view in bytes of the peak file: 4 bytes an entry * 600 columns = 2400, half
  // of the 4800 bytes that 1200 entries take.
  const uint32_t span = SoundViewUnits().bpc * SoundWidth();

  SendMessage(hWndSoundFile, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(EditCursorPos, SoundFileLength);
  EXPECT_EQ(SoundViewStart + span, PeakFileLength) << "the view's right edge at the data end";
  EXPECT_EQ(GetScrollPos(hWndSoundFile, SB_HORZ), 100);

  SendMessage(hWndSoundFile, WM_HSCROLL, SB_PAGELEFT, 0);
  EXPECT_EQ(EditCursorPos, 0u);
  EXPECT_EQ(SoundViewStart, 0u);

  SendMessage(hWndSoundFile, WM_HSCROLL, SB_LINERIGHT, 0);
  // A line step is half a view. One byte of peak data stands for 256 bytes of sound, as a 4-byte
  // entry covers 256 frames of 4 bytes, so 1200 * 256 = 307200.
  EXPECT_EQ(EditCursorPos, span / 2 * 256);
  SendMessage(hWndSoundFile, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(EditCursorPos, span * 256);
  SendMessage(hWndSoundFile, WM_HSCROLL, SB_LINELEFT, 0);
  EXPECT_EQ(EditCursorPos, span / 2 * 256);

  const uint32_t start = SoundViewStart;
  // The thumb position travels in lParam, as in 16-bit Windows, and not in the high word of wParam
  // as Win32 scroll bars send it.
  SendMessage(hWndSoundFile, WM_HSCROLL, SB_THUMBTRACK, 75);
  EXPECT_EQ(EditCursorPos, ThumbToPos(75));
  EXPECT_EQ(SoundViewStart, start) << "tracking redraws nothing";
  SendMessage(hWndSoundFile, WM_HSCROLL, SB_THUMBPOSITION, 75);
  EXPECT_EQ(GetScrollPos(hWndSoundFile, SB_HORZ), 75);
  // The new position is centred: it is turned into a peak file offset, half a view is taken off,
  // and the mask drops the start to a whole 4-byte entry. A position of 921600 gives 3600 - 1200 =
  // 2400.
  EXPECT_EQ(SoundViewStart, ((ThumbToPos(75) >> 8) - span / 2) & ~3u);

  // While a play runs the page and thumb codes set the file position too.
  PcmActiveFlag = 1;
  struct Move {
    WPARAM code;
    LPARAM thumb;
    uint32_t pos;
  };
  for (const Move& m : {Move{SB_PAGELEFT, 0, 0}, Move{SB_PAGERIGHT, 0, SoundFileLength},
                        Move{SB_THUMBTRACK, 40, ThumbToPos(40)}}) {
    // A value that is neither the start nor the end of the file, so the check fails if the scroll
    // code leaves the file position alone.
    SoundFilePos = 4000;
    SendMessage(hWndSoundFile, WM_HSCROLL, m.code, m.thumb);
    EXPECT_EQ(EditCursorPos, m.pos) << m.code;
    EXPECT_EQ(SoundFilePos, m.pos) << m.code;
  }
  PcmActiveFlag = 0;
}

TEST_F(ViewControlsTest, FullViewClicksPlaceThePlayPosition) {
  ActivateView(hWndSoundFile);
  SendMessage(hWndFull, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 20));
  EXPECT_EQ(hWndActiveView, hWndFull);
  EXPECT_EQ(PlayPos, 0u) << "a click that activates does only that";
  // The same click again, now that the view is active. It lands in the waveform, so it moves the
  // play position and leaves the edit cursor at 0.
  SendMessage(hWndFull, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 20));
  EXPECT_EQ(PlayPos, FullColumnToPos(200));
  EXPECT_EQ(FullPlayCursorShownX, 200);
  EXPECT_EQ(EditCursorPos, 0u);
  SendMessage(hWndFull, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, FullWaveHeight + 5));
  EXPECT_EQ(PlayPos, FullColumnToPos(150));
  EXPECT_EQ(EditCursorPos, PlayPos) << "a click on the ruler moves the edit cursor too";
  // While a marked play runs, a click does nothing.
  PcmActiveFlag = 1;
  TransportState = TS_PLAYMARKED;
  // Column 50 differs from the 150 set before, so a click that got through would show in PlayPos.
  SendMessage(hWndFull, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 20));
  EXPECT_EQ(PlayPos, FullColumnToPos(150));
  TransportState = TS_STOPPED;
}

TEST_F(ViewControlsTest, ThePlayCursorLeavingTheViewScrollsItWhenTracking) {
  ZoomIn(hWndSoundFile);  // one entry a column: the view shows half the file
  PlaybackTrackingFlag = 1;
  PcmActiveFlag = 1;
  nTickReadFlag = 0;
  // Entry 900 lies outside the 600 entries on show. Centring it gives a start of 900 - 300 = 600,
  // which is also the last start that still fills the view, and puts the play cursor at column
  // 300.
  PlayPos = 900 * 1024;
  ShowPlayPosition();
  EXPECT_EQ(SoundViewStart, 600u * 4) << "the end of the file at the right edge";
  EXPECT_EQ(SoundPlayCursorShownX, 300);
  EXPECT_EQ(SoundEditCursorX, 0);
}

TEST_F(ViewControlsTest, BarButtonsSendTheirCommands) {
  // Taken before the Zoom In press further down: after it, columns 100 and 200 would stand for
  // other positions than the ones marked.
  const uint32_t at100 = At(100), at200 = At(200);
  PlaceEditCursor(100);
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnMarkBegin));
  EXPECT_EQ(MarkBegin, at100);
  PlaceEditCursor(200);
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnMarkEnd));
  EXPECT_EQ(MarkEnd, at200);
  EXPECT_EQ(MarkEndShown, MarkEnd);
  ASSERT_TRUE(Press(hWndSoundButtons, kBtnZoomIn));
  EXPECT_EQ(HorzZoom, 2);

  struct Case {
    UINT id;
    uint32_t playPos;
    HWND active;
  };
  const Case cases[] = {
      {kBtnCueMarkEnd, at200, hWndFull},
      {kBtnCueCursor, at200, hWndFull},
      {kBtnCueMarkBegin, at100, hWndFull},
      {kBtnCueStart, 0, hWndFull},
  };
  // The cue buttons must set both the play position and the file position, whether or not a play
  // is running.
  for (const uint16_t running : {0, 1}) {
    PcmActiveFlag = running;
    for (const Case& c : cases) {
      // Activated anew for each press, so that finding the Full View active afterwards is the work
      // of the button.
      ActivateView(hWndSoundFile);
      SoundFilePos = 12345;
      ASSERT_TRUE(Press(hWndFullButtons, c.id)) << c.id;
      EXPECT_EQ(PlayPos, c.playPos) << c.id << " running " << running;
      EXPECT_EQ(SoundFilePos, c.playPos) << c.id << " running " << running;
      EXPECT_EQ(hWndActiveView, c.active) << c.id;
    }
  }
  PcmActiveFlag = 0;
  // A position that is neither a mark nor the edit cursor's current place, so only a real transfer
  // can make the two equal.
  PlayPos = at100 + 4000;
  ASSERT_TRUE(Press(hWndFullButtons, kBtnTransfer));
  EXPECT_EQ(EditCursorPos, PlayPos);
  EXPECT_EQ(hWndActiveView, hWndSoundFile);
}

// A transport button as the bar gets it. Without a chosen device a start may refuse with a
// message box; it gets its answer, and a play that did start is stopped.
void SendPlayButton(UINT id) {
  // The answer has to be waiting before the message is sent, because SendMessage doesn't return
  // while a message box is open.
  vyr::harness::PushAnswer("OK");
  SendMessage(hWndFullButtons, WM_COMMAND, id, 0);
  std::string unused;
  // If no box came up the answer is still queued. It is taken out here so that it can't answer
  // some later box.
  while (vyr::harness::TakeAnswer(unused)) {
  }
  if (PcmActiveFlag) StopTransport();
}

TEST_F(ViewControlsTest, PlayMarkedStartsInsideTheMarkOrAtItsBegin) {
  MarkBegin = At(100);
  MarkEnd = At(200);
  struct Case {
    uint32_t cursor, start;
  };
  // The begin belongs to the marked area and the end does not: a cursor exactly on the end starts
  // at the begin, just like one outside the area.
  const Case cases[] = {{At(150), At(150)}, {At(100), At(100)}, {At(200), At(100)}, {At(50), At(100)}};
  for (const Case& c : cases) {
    EditCursorPos = c.cursor;
    SendPlayButton(kBtnPlayMarked);
    EXPECT_EQ(PlayPos, c.start) << c.cursor;
  }
}

TEST_F(ViewControlsTest, PlayStartsWhereTheActiveViewPoints) {
  // The edit cursor and the play position are set apart so that the result shows which of them the
  // start was taken from.
  EditCursorPos = At(300);
  PlayPos = At(20);
  ActivateView(hWndFull);
  SendPlayButton(kBtnPlay);
  EXPECT_EQ(SoundFilePos, At(20)) << "the Full View plays from the play position";
  EXPECT_EQ(PlayPos, At(20));
  EXPECT_EQ(GetFocus(), hWndFull);
  ActivateView(hWndSoundFile);
  SendPlayButton(kBtnPlay);
  EXPECT_EQ(SoundFilePos, At(300)) << "the SoundFile View plays from the edit cursor";
  EXPECT_EQ(PlayPos, At(300));
  // The play cursor is checked in the Full View's own units. Column 300 here is byte 614400, and
  // at 3 entries a column there that is column 200.
  EXPECT_EQ(FullPlayCursorShownX, PosToColumn(At(300), FullViewUnits()));
}

TEST_F(ViewControlsTest, ButtonPlacesOfBothBars) {
  struct Case {
    int index;
    bool resizing;
    int x, width;
  };
  // 812 wide: w = 101, w / 2 = 50, width / 16 = 50.
  const Case cases[] = {{0, false, 0, 101},   {3, false, 303, 101}, {4, false, 404, 50},
                        {5, false, 454, 101}, {6, false, 555, 50},  {7, false, 606, 101},
                        {8, false, 707, 105}, {7, true, 605, 101},  {8, true, 706, 106}};
  // Buttons 4 and 6 are half as wide, so nine buttons share eight widths. At rest button 7 stands
  // at 6 * 101 = 606; while resizing it follows button 6 directly, at 555 + 50 = 605. The last
  // button takes what is left: 812 - 707 = 105, or 812 - 706 = 106.
  for (const Case& c : cases) {
    const BUTTONPLACE p = SoundButtonPlace(c.index, 812, c.resizing);
    EXPECT_EQ(p.x, c.x) << c.index << (c.resizing ? " resizing" : "");
    EXPECT_EQ(p.width, c.width) << c.index << (c.resizing ? " resizing" : "");
  }
  // This bar has eight equal places, so the last starts at 7 * 101 = 707 and again takes the
  // remainder.
  EXPECT_EQ(FullButtonPlace(7, 812).x, 707);
  EXPECT_EQ(FullButtonPlace(7, 812).width, 105);
  HWND playMrk = GetDlgItem(hWndFullButtons, static_cast<int>(kBtnPlayMarked));
  EXPECT_EQ(playMrk, hWndPlayMrkButton);
  char text[16] = "";
  RelabelPlayMrkButton(true);
  GetWindowText(playMrk, text, sizeof text);
  EXPECT_STREQ(text, "Loop Mrk");
}

TEST_F(ViewControlsTest, TheWidestCaptionOfEachBarFitsItsButton) {
  RelabelPlayMrkButton(true);  // "Loop Mrk"
  vyr::captiontest::ExpectWidestCaptionFits(hWndFullButtons, "Full View bar");
  vyr::captiontest::ExpectWidestCaptionFits(hWndSoundButtons, "SoundFile View bar");
  RelabelPlayMrkButton(false);
}

TEST_F(ViewControlsTest, ViewsKeepTheirLeastSizes) {
  // Both sizes asked for are below the minimum. The least sizes hold for the whole window with its
  // frame, which is why GetWindowRect is compared.
  SetClientSize(hWndFull, 300, 20);
  RECT r{};
  GetWindowRect(hWndFull, &r);
  EXPECT_EQ(r.right - r.left, 580);
  EXPECT_EQ(r.bottom - r.top, ButtonHeight + 80);
  SetClientSize(hWndSoundFile, 300, 50);
  GetWindowRect(hWndSoundFile, &r);
  EXPECT_EQ(r.right - r.left, 496);
  EXPECT_EQ(r.bottom - r.top, ButtonHeight + 120);
  RECT bar{};
  GetWindowRect(hWndSoundButtons, &bar);
  RECT client{};
  GetClientRect(hWndSoundFile, &client);
  EXPECT_EQ(bar.right - bar.left, client.right) << "the bar follows the view's width";
}

TEST_F(ViewControlsTest, RefreshAllWindowsFitsTheScreen) {
  struct Case {
    int16_t w, h;
    int16_t fullY, fullH;
  };
  const Case cases[] = {{640, 480, 2, ButtonHeight + 66}, {1024, 768, 4, ButtonHeight + 80}};
  for (const Case& c : cases) {
    // Only the screen size is replaced; the other measures stay those of the running program, so
    // the expected heights can be given relative to ButtonHeight.
    PREFSLAYOUT l = CurrentPrefsLayout();
    l.ScreenW = c.w;
    l.ScreenH = c.h;
    PREFERENCES p{};
    ComputeWindowLayout(p, l);
    EXPECT_EQ(p.wpFull.y, c.fullY) << c.w;
    EXPECT_EQ(p.wpFull.h, c.fullH) << c.w;
    // The gap above the Full View is repeated between the two views: on the smaller screen 2 +
    // (ButtonHeight + 66) + 2.
    EXPECT_EQ(p.wpSoundFile.y, c.fullY + c.fullH + c.fullY) << c.w;
    EXPECT_EQ(p.wpRecord.w, 550);
  }
  vyr::harness::Script cancel;
  // The answer is queued before the command is sent, since the command waits for it. The width is
  // then still the 600 client pixels of the set-up plus a frame on each side.
  ASSERT_TRUE(cancel.Answer("Cancel").Run("")) << cancel.Error();
  SendMessage(hWndMain, WM_COMMAND, 1724, 0);
  RECT r{};
  GetWindowRect(hWndFull, &r);
  EXPECT_EQ(r.right - r.left, 600 + 2 * GetSystemMetrics(SM_CXFRAME)) << "Cancel changes nothing";
  vyr::harness::Script ok;
  ASSERT_TRUE(ok.Answer("OK").Run("")) << ok.Error();
  SendMessage(hWndMain, WM_COMMAND, 1724, 0);
  GetWindowRect(hWndFull, &r);
  EXPECT_EQ(r.right - r.left, Prefs.wpFull.w);
  EXPECT_EQ(r.bottom - r.top, Prefs.wpFull.h);
  EXPECT_TRUE(IsZoomed(hWndMain));
}

}  // namespace

namespace {

TEST_F(ViewControlsTest, BarsAreLeftAloneUntilStartUpIsComplete) {
  RECT before{};
  GetWindowRect(hWndSoundButtons, &before);
  SetupCompleteFlag = 0;
  // A real change of width from 600 to 700, which would resize the bar if start-up were complete.
  SetClientSize(hWndSoundFile, 700, 240);
  RECT after{};
  GetWindowRect(hWndSoundButtons, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  SetupCompleteFlag = 1;
}

TEST_F(ViewControlsTest, TinyViewsAndTinyFilesNeverDivideByZero) {
  // Views smaller than their bars and rulers, then a file narrower than the views.
  SetClientSize(hWndFull, 600, 10);
  SetClientSize(hWndSoundFile, 600, 10);
  for (HWND view : {hWndFull, hWndSoundFile}) {
    // A minimized window has an empty client area. Invalidating and updating it asks for a paint
    // at once, in the state where a width or height of 0 could reach a division.
    ShowWindow(view, SW_MINIMIZE);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    ShowWindow(view, SW_RESTORE);
  }
  EXPECT_GE(FullVertScale, 1);
  // The vertical zoom is held to this scale, so a scale of 0 would force the zoom to 0 as well.
  EXPECT_GE(SoundVertScale, 1);
  // 300 frames are fewer than the 600 columns, so frames per column come to 0 in whole numbers.
  // Zooming and scrolling must still work from a limit of at least 1.
  OpenWithViews(SineThenSilence(300, 300));
  EXPECT_EQ(HorzZoom, 1);
  ZoomIn(hWndSoundFile);
  VerticalZoomIn(hWndSoundFile);
  MouseXCurrent = 500;
  SoundViewSetCursor();
  EXPECT_EQ(EditCursorPos, SoundFileLength) << "no edit cursor past the end";
  // Page right puts the data's end at the right edge. With less data than a view that start would
  // be negative, and in an unsigned value it would wrap to a huge offset.
  SendMessage(hWndSoundFile, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(SoundViewStart, 0u) << "a file shorter than the view starts at 0, not below it";
}

TEST_F(ViewControlsTest, ALengthChangeRetitlesTheFullView) {
  // Only the length is changed, no other file is opened; AdjustViewsToLength has to bring the
  // title and the zoom limit in line with it.
  SoundFileLength = 44100u * 4 * 3661;  // 1:01:01 of frames
  AdjustViewsToLength();
  char title[160] = "";
  GetWindowText(hWndFull, title, sizeof title);
  EXPECT_STREQ(title, "Full View [VIEW.RAW - 1:01:02]") << "rounded up by a second";
  // 161450100 frames / 600 columns = 269083, which doesn't fit in 16 bits.
  EXPECT_EQ(MaxZoom, SoundFileLength / 4 / 600);
}

}  // namespace
