// The foot switch on the virtual clock: a bouncing contact acts once per press, the option and a
// missing BIOS service gate it, the record window's remote view turns presses into Record and
// Stop, and the Remote Transport View's Play and Stop follow it.
#include "core/transport/footswitch.h"
#include "core/program/mainwnd.h"
#include "core/record/recordwindow.h"
#include "core/record/remoterecordview.h"
#include "core/record/remoteview.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "machine/gameport.h"
#include "editor/view_fixture.h"
#include "editor/wave_session.h"

#include <vector>

namespace vyr::viewtest {
namespace {

using machine::kMilli;

std::vector<WPARAM> RecordCommands;

LRESULT CALLBACK FakeRecordProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) RecordCommands.push_back(wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class FootSwitchTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    machine::ResetGamePort();
    ReleaseGamePortSwitchStates();
    GamePortTriggerFlag = 1;
    RecordCommands.clear();
  }
  void TearDown() override {
    TransportState = TS_STOPPED;
    nRecRemoteFlag = 0;
    nCommandLockFlag = 0;
    GamePortTriggerFlag = 0;
    if (hWndRecord) DestroyWindow(hWndRecord);
    hWndRecord = 0;
    nRecordWindowFlag = 0;
    machine::ResetGamePort();
    ReleaseGamePortSwitchStates();
    ViewTest::TearDown();
  }

  // The idle steps of the main loop for `ms` milliseconds of machine time, polled every
  // millisecond.
  static void Idle(uint32_t ms) {
    for (uint32_t i = 0; i < ms; ++i) {
      ServiceTransport();
      PollGamePortSwitch();
      machine::Idle(kMilli);
    }
  }
  static void Press(bool down) {
    machine::SetGamePortSwitch(1, down);
    Idle(60);
  }

  static void OpenFakeRecordWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = FakeRecordProc;
    wc.hInstance = hInstMain;
    wc.lpszClassName = "FAKERECORD";
    RegisterClass(&wc);
    hWndRecord = CreateWindow("FAKERECORD", "Record", WS_POPUP, 0, 0, 50, 50, 0, 0, hInstMain, nullptr);
    ASSERT_NE(hWndRecord, 0);
    nRecordWindowFlag = 1;
  }
};

// A running transport whose unit is not built: the general stop ends it.
constexpr uint16_t kSomeTransport = TS_MIXPREVIEW;

TEST_F(FootSwitchTest, EachPressActsAndReleasesDoNothing) {
  OpenFakeRecordWindow();
  nRecRemoteFlag = 1;
  Press(true);
  Press(false);
  Press(true);
  Press(true);  // held: nothing more
  EXPECT_EQ(RecordCommands, (std::vector<WPARAM>{5406, 5406}));
}

TEST_F(FootSwitchTest, APressStopsARunningTransport) {
  TransportState = kSomeTransport;
  Press(true);
  EXPECT_EQ(TransportState, TS_STOPPED);
}

TEST_F(FootSwitchTest, ABouncingContactActsOncePerPressAndRelease) {
  OpenFakeRecordWindow();
  nRecRemoteFlag = 1;
  for (int i = 0; i < 2; ++i) {
    machine::BounceNextSwitchChange(3, 15 * kMilli);
    Press(true);
    machine::BounceNextSwitchChange(3, 15 * kMilli);
    Press(false);
  }
  EXPECT_EQ(RecordCommands, (std::vector<WPARAM>{5406, 5406}));
}

TEST_F(FootSwitchTest, AReleaseDuringTheSettleTimeIsTakenAfterIt) {
  OpenFakeRecordWindow();
  nRecRemoteFlag = 1;
  machine::SetGamePortSwitch(1, true);
  Idle(5);
  machine::SetGamePortSwitch(1, false);
  Idle(60);
  machine::SetGamePortSwitch(1, true);
  Idle(60);
  EXPECT_EQ(RecordCommands, (std::vector<WPARAM>{5406, 5406}));
}

TEST_F(FootSwitchTest, TheOptionGatesTheSwitch) {
  OpenFakeRecordWindow();
  nRecRemoteFlag = 1;
  GamePortTriggerFlag = 0;
  Press(true);
  EXPECT_TRUE(RecordCommands.empty());
  // Held since before the option came on: one press at the first poll.
  GamePortTriggerFlag = 1;
  PollGamePortSwitch();
  EXPECT_EQ(RecordCommands.size(), 1u);
  // Off and on again with the switch where it was: nothing.
  GamePortTriggerFlag = 0;
  Idle(60);
  GamePortTriggerFlag = 1;
  Idle(60);
  EXPECT_EQ(RecordCommands.size(), 1u);
}

TEST_F(FootSwitchTest, ABiosWithoutTheServiceLeavesTheSwitchReleased) {
  OpenFakeRecordWindow();
  nRecRemoteFlag = 1;
  machine::SetGamePortSupported(false);
  Press(true);
  EXPECT_TRUE(RecordCommands.empty());
  machine::SetGamePortSupported(true);
  Idle(60);
  EXPECT_EQ(RecordCommands.size(), 1u);  // read as pressed once the service answers
}

TEST_F(FootSwitchTest, CommandLockStopsPressesButNotTheRecordRemote) {
  nCommandLockFlag = 1;
  Press(true);
  EXPECT_EQ(TransportState, TS_STOPPED);
  Press(false);
  OpenFakeRecordWindow();
  nRecRemoteFlag = 1;
  Press(true);
  EXPECT_EQ(RecordCommands, std::vector<WPARAM>{5406});
}

// Held down through a spell without the BIOS service: once the service answers again the switch
// counts as pressed anew, since the failure left every state released.
TEST_F(FootSwitchTest, ABiosFailureWhileHeldMakesTheNextReadingAPress) {
  OpenFakeRecordWindow();
  nRecRemoteFlag = 1;
  Press(true);
  ASSERT_EQ(RecordCommands.size(), 1u);
  machine::SetGamePortSupported(false);
  Idle(60);
  machine::SetGamePortSupported(true);
  Idle(60);
  EXPECT_EQ(RecordCommands, (std::vector<WPARAM>{5406, 5406}));
}

// With a sound file open and no remote view, a press plays from where the active view points.
TEST_F(FootSwitchTest, APressPlaysFromTheActiveView) {
  ASSERT_TRUE(ChooseWaveDevices());
  OpenWithViews(SineThenSilence(65536, 4096));
  struct Case {
    HWND* view;
    uint32_t start;  // where the play begins
  };
  const Case cases[] = {{&hWndFull, 4 * 1000}, {&hWndSoundFile, 4 * 3000}};
  for (const Case& c : cases) {
    PlayPos = 4 * 1000;
    EditCursorPos = 4 * 3000;
    ActivateView(*c.view);
    machine::SetGamePortSwitch(1, true);
    PollGamePortSwitch();
    EXPECT_EQ(TransportState, TS_PLAYFILE);
    EXPECT_EQ(FifoPosTable[0], c.start) << "the first slot heard";
    EXPECT_EQ(PlayPos, c.start) << "the play cursor";
    StopTransport();
    machine::SetGamePortSwitch(1, false);
    Idle(2 * kFootSwitchSettleMs + 20);  // the press and the release each settle
  }
}

TEST_F(FootSwitchTest, CommandLockKeepsAPressFromStartingPlay) {
  ASSERT_TRUE(ChooseWaveDevices());
  OpenWithViews(SineThenSilence(65536, 4096));
  ActivateView(hWndFull);
  nCommandLockFlag = 1;
  Press(true);
  EXPECT_EQ(TransportState, TS_STOPPED);
  Press(false);
  nCommandLockFlag = 0;
  Press(true);
  EXPECT_EQ(TransportState, TS_PLAYFILE) << "unlocked, the same press plays";
  StopTransport();
}

TEST_F(FootSwitchTest, RecordRemoteTogglesRecordAndStop) {
  OpenFakeRecordWindow();
  nRecRemoteFlag = 1;
  Press(true);
  Press(false);
  TransportState = TS_RECORD;  // as the record window's Record leaves it
  Press(true);
  EXPECT_EQ(RecordCommands, (std::vector<WPARAM>{5406, 5400}));
}

TEST_F(FootSwitchTest, NothingGoesToARecordWindowThatHasClosed) {
  OpenFakeRecordWindow();
  nRecRemoteFlag = 1;
  DestroyWindow(hWndRecord);
  Press(true);
  EXPECT_TRUE(RecordCommands.empty());
  EXPECT_EQ(TransportState, TS_STOPPED);
}

TEST_F(FootSwitchTest, RemoteTransportPlayRefusedRisesOnRelease) {
  ShowWindow(hWndRemote, SW_SHOWNOACTIVATE);
  ASSERT_EQ(nRemoteFlag, 1u);
  Press(true);
  EXPECT_EQ(nRemotePlayFlag, 1u);
  EXPECT_EQ(RemotePressedRect.left, kRemotePlayRect.left);
  Press(false);
  EXPECT_EQ(RemotePressedRect.right, 0);
  ShowWindow(hWndRemote, SW_HIDE);
  nRemotePlayFlag = 0;
}

TEST_F(FootSwitchTest, RemoteTransportStopReturnsWithTheLatch) {
  ShowWindow(hWndRemote, SW_SHOWNOACTIVATE);
  TransportState = kSomeTransport;
  nRemoteReturnFlag = 1;
  RemotePlayStart = 1234;
  MultiTrkPos = MultiTrkCursor = 99999;
  Press(true);
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(MultiTrkCursor, 1234u);
  EXPECT_EQ(MultiTrkPos, 1234u);
  EXPECT_EQ(RemotePressedRect.left, kRemoteStopRect.left);
  Press(false);
  EXPECT_EQ(RemotePressedRect.left, 0);
  ShowWindow(hWndRemote, SW_HIDE);
  nRemoteReturnFlag = 0;
}

}  // namespace
}  // namespace vyr::viewtest
