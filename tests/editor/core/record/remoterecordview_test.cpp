// The Remote Record View: its buttons reach the record window only while that window is open,
// closing it restores the main window, and a half-duplex card keeps sync record disabled.
#include "cards/cardcaps.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/record/remoterecordview.h"
#include "editor/view_fixture.h"

#include <vector>

namespace vyr::viewtest {
namespace {

// Filled by the window procedure and read by the tests. SendMessage returns after the command is
// handled, so the list can be checked straight away.
std::vector<WPARAM> Received;

LRESULT CALLBACK FakeRecordProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) Received.push_back(wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A plain popup stands in for the record window, so that the commands the view sends can be
// recorded without a recording being started.
class RemoteRecordViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_NE(hWndRecRemote, 0);
    Received.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = FakeRecordProc;
    wc.hInstance = hInstMain;
    wc.lpszClassName = "FAKERECWND";
    // The result is not checked because registering the same name again in one process fails and
    // leaves the first class usable. The check on the window handle below covers a real failure.
    RegisterClass(&wc);
    hWndRecord = CreateWindow("FAKERECWND", "Record", WS_POPUP, 0, 0, 50, 50, 0, 0, hInstMain, nullptr);
    ASSERT_NE(hWndRecord, 0);
    // The view looks at this flag as well as the handle, so both must be set for a button to be
    // forwarded.
    nRecordWindowFlag = 1;
  }
  void TearDown() override {
    if (hWndRecord) DestroyWindow(hWndRecord);
    hWndRecord = 0;
    nRecordWindowFlag = 0;
    nRecRemoteFlag = 0;
    ViewTest::TearDown();
  }
};

TEST_F(RemoteRecordViewTest, ButtonsForwardToTheRecordWindow) {
  struct Case {
    int button;
    WPARAM sent;
  } const cases[] = {
      {kRecRemoteStop, 5400}, {kRecRemoteRecord, 5406}, {kRecRemoteReTake, 5414}, {kRecRemoteSync, 5422}};
  for (const Case& c : cases) {
    // Comparing with a list of one element also fails if a button sends its command twice or sends
    // another besides.
    Received.clear();
    SendMessage(hWndRecRemote, WM_COMMAND, static_cast<WPARAM>(c.button), 0);
    EXPECT_EQ(Received, std::vector<WPARAM>{c.sent}) << c.button;
  }
}

// The two conditions are tested apart: first a living window with the flag at 0, then a set flag
// with a handle whose window is destroyed.
TEST_F(RemoteRecordViewTest, NothingReachesAClosedRecordWindow) {
  nRecordWindowFlag = 0;
  SendMessage(hWndRecRemote, WM_COMMAND, kRecRemoteRecord, 0);
  DestroyWindow(hWndRecord);
  nRecordWindowFlag = 1;  // a flag left set by mistake does not reach a destroyed window either
  SendMessage(hWndRecRemote, WM_COMMAND, kRecRemoteStop, 0);
  // The window is already gone; a zero handle keeps TearDown from destroying it again.
  hWndRecord = 0;
  EXPECT_TRUE(Received.empty());
}

TEST_F(RemoteRecordViewTest, ShownMinimisesAndClosedRestoresTheMainWindow) {
  ShowRemoteRecordView();
  EXPECT_EQ(nRecRemoteFlag, 1u);
  EXPECT_TRUE(IsWindowVisible(hWndRecRemote));
  EXPECT_TRUE(IsIconic(hWndMain));
  EXPECT_TRUE(RecRemoteShown());
  // Closing hides the view and does not destroy it, so its handle can still be queried below. The
  // main window comes back maximised.
  SendMessage(hWndRecRemote, WM_CLOSE, 0, 0);
  EXPECT_EQ(nRecRemoteFlag, 0u);
  EXPECT_FALSE(IsWindowVisible(hWndRecRemote));
  EXPECT_TRUE(IsZoomed(hWndMain));
  EXPECT_FALSE(RecRemoteShown());
}

TEST_F(RemoteRecordViewTest, AHalfDuplexCardDisablesSyncRecord) {
  const uint16_t duplex = HalfDuplexFlag;
  for (const uint16_t half : {uint16_t{0}, uint16_t{1}}) {
    HalfDuplexFlag = half;
    // The view is built anew for each value, after the flag is set, so that the button's state is
    // decided under that value.
    DestroyWindow(hWndRecRemote);
    CreateRemoteRecordView();
    ASSERT_NE(hWndRecRemote, 0);
    EXPECT_EQ(IsWindowEnabled(hWndRecRemoteSync) != 0, half == 0) << half;
    EXPECT_TRUE(IsWindowEnabled(hWndRecRemoteRecord));
  }
  HalfDuplexFlag = duplex;
}

TEST_F(RemoteRecordViewTest, ItsButtonsAreEnabledWithTheRecordWindowsOwn) {
  struct Case {
    int id;
    HWND twin;
  } const cases[] = {{kRecRecordButton, hWndRecRemoteRecord}, {kRecMuteButton, hWndRecRemoteMute}};
  for (const Case& c : cases) {
    EnableRecordButton(c.id, false);
    EXPECT_FALSE(IsWindowEnabled(c.twin)) << c.id;
    EnableRecordButton(c.id, true);
    EXPECT_TRUE(IsWindowEnabled(c.twin)) << c.id;
  }
  // The loop leaves the Record twin enabled, so it would show as disabled here if the Stop button
  // affected it.
  EnableRecordButton(kRecStopButton, false);
  EXPECT_TRUE(IsWindowEnabled(hWndRecRemoteRecord)) << "only the three twins follow";
}

TEST_F(RemoteRecordViewTest, ReadoutsAreDrawnInTheViewWhileItIsShown) {
  // Pixels of the record text colour inside a readout's box of the view.
  auto lit = [](RECREMOTEREADOUT which) {
    // The readout's position is the middle of its top edge: the box reaches 50 pixels to either
    // side and 16 down.
    const POINT at = RecRemoteReadoutAt[which];
    int count = 0;
    for (int y = at.y; y < at.y + 16; ++y)
      for (int x = at.x - 50; x < at.x + 50; ++x)
        if (GetPixel(RecRemoteDC, x, y) == RecTextColor) ++count;
    return count;
  };
  SetRecordTextColor(RecTextColorReady);  // also forces every readout to be drawn again
  RecordPos = 4 * 44100 * 65;               // 1:05 at 44.1 kHz
  DrawRecordTimes();
  EXPECT_EQ(lit(RecRemoteElapsed), 0) << "nothing is drawn in a hidden view";
  ShowRemoteRecordView();
  // The pending paint is carried out first, so that it cannot come later and cover the readouts.
  UpdateWindow(hWndRecRemote);
  // RecordPos has not changed since the draw in the hidden view, so the colour is set again to
  // force the readouts to be redrawn.
  SetRecordTextColor(RecTextColorReady);
  DrawRecordTimes();
  EXPECT_GT(lit(RecRemoteElapsed), 0);
  EXPECT_GT(lit(RecRemoteFrames), 0);
}

}  // namespace
}  // namespace vyr::viewtest
