// The Remote Transport View: its buttons by the mouse point, the winds on the virtual clock, and
// what it does while a transport runs or after it was closed.
#include "core/record/remoteview.h"
#include "core/transport/footswitch.h"
#include "core/program/mainwnd.h"
#include "core/transport/transport.h"
#include "harness/testapi.h"
#include "user/input.h"
#include "editor/view_fixture.h"
#include "editor/multitrack/blank_track.h"

namespace vyr::viewtest {
namespace {

class RemoteViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_NE(hWndRemote, 0);
    SetWindowPos(hWndRemote, 0, 100, 300, 320, 130, SWP_NOZORDER);
    ShowWindow(hWndRemote, SW_SHOW);
    UpdateWindow(hWndRemote);
    MultiTrkPos = MultiTrkCursor = MultiTrkLength = MultiTrkScrollPos = 0;
    RemoteLocatePos1 = RemoteLocatePos2 = RemoteLocatePos3 = 0;
  }
  void TearDown() override {
    if (TransportState != TS_STOPPED) StopTransport();
    SendMessage(hWndRemote, WM_CLOSE, 0, 0);
    nRemoteReturnFlag = nRemotePlayFlag = 0;
    RemotePressedRect = RECT{};
    ViewTest::TearDown();
  }

  static void Click(int x, int y) {
    SendMessage(hWndRemote, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessage(hWndRemote, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  static POINT Screen(int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(hWndRemote, &p);
    return p;
  }
  // A real press of the mouse button at a client point of the remote, held for `ms` of machine
  // time, released at screen point `up` (the same point when none).
  static void Hold(int x, int y, uint32_t ms, std::optional<POINT> up = std::nullopt) {
    const POINT down = Screen(x, y);
    user::InjectMouseButton(user::MouseButton::Left, true, down.x, down.y);
    Pump(ms);
    const POINT at = up.value_or(down);
    user::InjectMouseButton(user::MouseButton::Left, false, at.x, at.y);
    Pump(400);
  }
  // The main loop's message steps for `ms` of machine time.
  static void Pump(uint32_t ms) {
    const machine::Nanos end = machine::Now() + ms * machine::kMilli;
    MSG msg;
    while (machine::Now() < end) {
      while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      machine::Idle(machine::kMilli);
    }
  }
  static int Mid(int a, int b) { return (a + b) / 2; }
};

TEST_F(RemoteViewTest, MouseInRectCountsTheBorder) {
  struct Case {
    int16_t x, y;
    uint16_t in;
  } const cases[] = {{10, 67, 1}, {47, 92, 1}, {9, 67, 0}, {10, 93, 0}, {30, 80, 1}, {48, 80, 0}};
  for (const Case& c : cases) {
    MouseXCurrent = c.x;
    MouseYCurrent = c.y;
    EXPECT_EQ(MouseInRect(kRemoteRewindRect), c.in) << c.x << "," << c.y;
  }
}

TEST_F(RemoteViewTest, StoreLocateAndZero) {
  for (int i = 0; i < 3; ++i) {
    MultiTrkPos = 1000u * (i + 1);
    const RECT& s = kRemoteStoreRect[i];
    Click(s.left, s.top);  // on the border
    EXPECT_EQ(RemoteCuePos, 1000u * (i + 1));
  }
  EXPECT_EQ(RemoteLocatePos1, 1000u);
  EXPECT_EQ(RemoteLocatePos2, 2000u);
  EXPECT_EQ(RemoteLocatePos3, 3000u);
  const RECT& l2 = kRemoteLocateRect[1];
  Click(Mid(l2.left, l2.right), Mid(l2.top, l2.bottom));
  EXPECT_EQ(MultiTrkPos, 2000u);
  EXPECT_EQ(MultiTrkCursor, 2000u);
  EXPECT_EQ(RemoteCuePos, 2000u);
  Click(Mid(kRemoteZeroRect.left, kRemoteZeroRect.right), Mid(kRemoteZeroRect.top, kRemoteZeroRect.bottom));
  EXPECT_EQ(MultiTrkPos, 0u);
  EXPECT_EQ(MultiTrkCursor, 0u);
  EXPECT_EQ(RemoteCuePos, 0u);
  EXPECT_EQ(RemotePressedRect.right, 0);  // every button rose with the mouse button
}

TEST_F(RemoteViewTest, WhilePlayingOnlyStopAndStoreWork) {
  TransportState = TS_MIXPREVIEW;  // a running transport whose unit is not built
  RemoteLocatePos1 = 777;
  MultiTrkPos = 500000;
  Click(200, 15);  // locate 1
  Click(200, 80);  // zero
  EXPECT_EQ(MultiTrkPos, 500000u);
  SendMessage(hWndRemote, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 80));  // rewind
  EXPECT_EQ(RemoteRewindTimer, 0u);
  SendMessage(hWndRemote, WM_LBUTTONUP, 0, MAKELPARAM(20, 80));
  Click(260, 30);  // store 2
  EXPECT_EQ(RemoteLocatePos2, 500000u);
  Click(120, 80);  // stop
  EXPECT_EQ(TransportState, TS_STOPPED);
}

TEST_F(RemoteViewTest, RewindStopsAtZero) {
  MultiTrkPos = 100000;
  Hold(20, 80, 300);
  EXPECT_EQ(MultiTrkPos, 0u);
  EXPECT_EQ(MultiTrkCursor, 0u);
  EXPECT_EQ(TimeDisplayPos, 0u);
  EXPECT_EQ(RemoteRewindTimer, 0u);
}

TEST_F(RemoteViewTest, FastForwardStopsAtTheEndAndCentresIt) {
  struct Case {
    uint32_t length;
    uint32_t scroll;
  } const cases[] = {{1000000, 1000000 - 200000}, {150000, 0}};
  TrackAreaX = 100;
  TrackAreaRight = 500;
  MultiTrkZoom = 1000;  // 400 columns: a span of 400,000 bytes
  for (const Case& c : cases) {
    MultiTrkPos = 0;
    vyr::tracktest::PutBlankTrack(c.length);
    Hold(70, 80, 1000);
    EXPECT_EQ(MultiTrkPos, c.length);
    EXPECT_EQ(MultiTrkCursor, c.length);
    EXPECT_EQ(MultiTrkScrollPos, c.scroll);
    EXPECT_EQ(RemoteFastFwdTimer, 0u);
  }
  TrackAreaX = TrackAreaRight = 0;
  MultiTrkZoom = 1;
}

TEST_F(RemoteViewTest, ReleasingTheMouseAnywhereEndsAWind) {
  MultiTrkPos = 50 * RemoteWindStep;
  Hold(20, 80, 200, POINT{5, 5});  // released far outside the remote
  const uint32_t after = MultiTrkPos;
  EXPECT_LT(after, 50 * RemoteWindStep);
  EXPECT_EQ(RemoteRewindTimer, 0u);
  EXPECT_EQ(RemotePressedRect.right, 0);
  Pump(500);
  EXPECT_EQ(MultiTrkPos, after);
}

TEST_F(RemoteViewTest, ARefusedPlayRisesWithTheMouseButton) {
  MultiTrkCursor = 4321;
  SendMessage(hWndRemote, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 80));
  EXPECT_EQ(nRemotePlayFlag, 1u);
  EXPECT_EQ(RemotePlayStart, 4321u);
  EXPECT_EQ(RemotePressedRect.left, kRemotePlayRect.left);
  SendMessage(hWndRemote, WM_LBUTTONUP, 0, MAKELPARAM(160, 80));
  EXPECT_EQ(RemotePressedRect.right, 0);
}

TEST_F(RemoteViewTest, TheLatchToggles) {
  Click(270, 80);
  EXPECT_EQ(nRemoteReturnFlag, 1u);
  EXPECT_EQ(RemotePressedRect.right, 0);  // the latch is no held button
  Click(270, 80);
  EXPECT_EQ(nRemoteReturnFlag, 0u);
}

TEST_F(RemoteViewTest, AClickGivesTheFocusBack) {
  SetActiveWindow(hWndMain);
  SetActiveWindow(hWndRemote);
  EXPECT_EQ(hWndRemoteFocus, hWndMain);  // the window that lost activation to the remote
  SetFocus(hWndRemote);
  ASSERT_TRUE(harness::Script().ClickIn("VYR Remote Transport View", 270, 110).RunUntilIdle());
  const HWND focus = GetFocus();
  EXPECT_TRUE(focus == hWndMain || IsChild(hWndMain, focus)) << focus;
}

TEST_F(RemoteViewTest, ClosedItTakesNoPressesAndIsNotDrawn) {
  SendMessage(hWndRemote, WM_CLOSE, 0, 0);
  EXPECT_EQ(nRemoteFlag, 0u);
  EXPECT_TRUE(IsWindow(hWndRemote));
  EXPECT_FALSE(IsWindowVisible(hWndRemote));
  // The foot switch no longer presses the remote's Play.
  hWndActiveView = 0;
  GamePortSwitchTrigger(true);
  EXPECT_EQ(nRemotePlayFlag, 0u);
  EXPECT_EQ(RemotePressedRect.right, 0);
  // Shown again from the View menu, it is live once more.
  ShowWindow(hWndRemote, SW_SHOWNOACTIVATE);
  EXPECT_EQ(nRemoteFlag, 1u);
}

}  // namespace
}  // namespace vyr::viewtest
