/*
 * Checks the order in which the message queue hands out its messages, how filters, size limits and
 * broadcasts work, and when timers fire. Most tests read the queue directly with PeekMessage
 * instead of pumping, so that each step can be examined. Time is the machine's virtual clock:
 * empty polls and Idle move it forward, so loops that poll for a timer come to an end without real
 * waiting.
 */
#include "user_fixture.h"

#include "harness/faults.h"
#include "machine/config.h"
#include "user/input.h"

namespace vyr::user::test {
namespace {

class QueueTest : public UserTest {};

TEST_F(QueueTest, PostedBeforeInputBeforePaintBeforeTimer) {
  HWND w = Top("order", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 200, 150);
  Pump();
  SetTimer(w, 7, 5, nullptr);
  // Polls until the timer is due but leaves its message waiting, so that all four kinds of message
  // are ready together below.
  while (!PeekMessage(nullptr, w, WM_TIMER, WM_TIMER, PM_NOREMOVE)) {
  }
  InvalidateRect(w, nullptr, TRUE);
  InjectKey('A', true);
  SetFocus(w);
  // Posted last and yet expected first: the kind of message decides the order, not the time it
  // arrived.
  PostMessage(w, WM_USER + 1, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  // The timer stays set and could go on giving messages, so the loop stops at four. Each message
  // is dispatched because WM_PAINT keeps coming back until the window has been painted.
  for (int i = 0; i < 4 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
    order.push_back(msg.message);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

}  // namespace
}  // namespace vyr::user::test

namespace vyr::user::test {
namespace {

TEST_F(QueueTest, FiltersLeaveOtherMessagesWaiting) {
  HWND a = Top("a", WS_OVERLAPPED, 0, 0, 50, 50);
  HWND b = Top("b", WS_OVERLAPPED, 0, 0, 50, 50);
  PostMessage(a, WM_USER + 1, 1, 0);
  PostMessage(b, WM_USER + 2, 2, 0);
  PostMessage(a, WM_USER + 3, 3, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2u) << "window filter";
  // Messages 1 and 3 remain after the window filter took 2. This peek looks past 1 without
  // removing anything, so the next two reads still give 1 and then 3.
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 3) << "range filter";
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u) << "PM_NOREMOVE left it, and order is kept";
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 3u);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, QueueIsBoundedAndSetMessageQueueObeysTheMachine) {
  HWND w = Top("q", WS_OVERLAPPED, 0, 0, 50, 50);
  // The limit of 100 in the loop keeps the test from running on if the queue had no bound.
  int posted = 0;
  while (PostMessage(w, WM_USER, 0, 0) && posted < 100) ++posted;
  EXPECT_EQ(posted, 8) << "the default queue holds 8";
  EXPECT_FALSE(SetMessageQueue(static_cast<int>(machine::Config().message_queue_max) + 1));
  // The eight messages posted above still wait here; setting a new size throws them away with the
  // old queue.
  ASSERT_TRUE(SetMessageQueue(32));
  EXPECT_FALSE(PeekMessage(nullptr, 0, 0, 0, PM_NOREMOVE)) << "a new queue starts empty";
  posted = 0;
  while (PostMessage(w, WM_USER, 0, 0) && posted < 100) ++posted;
  EXPECT_EQ(posted, 32);
  // The fault is good for one failure: the first call is refused and the same call then succeeds.
  harness::ArmFault("queue.size", "1");
  EXPECT_FALSE(SetMessageQueue(16));
  EXPECT_TRUE(SetMessageQueue(16));
  harness::ClearFaults();
}

TEST_F(QueueTest, BroadcastReachesEveryTopLevelWindowOnly) {
  HWND a = Top("a", WS_OVERLAPPED, 0, 0, 50, 50);
  HWND b = Top("b", WS_POPUP, 0, 0, 50, 50);
  HWND c = Child(a, "c", 0, 0, 0, 10, 10);
  // SendMessage calls the window procedures before it returns, so the record can be read without
  // pumping.
  SendMessage(HWND_BROADCAST, WM_USER + 5, 0, 0);
  std::vector<HWND> got;
  for (const Seen& s : Rec().Of(WM_USER + 5)) got.push_back(s.hwnd);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_NE(std::find(got.begin(), got.end(), a), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), b), got.end());
  EXPECT_EQ(std::find(got.begin(), got.end(), c), got.end());
}

TEST_F(QueueTest, QuitEndsGetMessageWithItsCode) {
  PostQuitMessage(7);
  MSG msg;
  // GetMessage returns zero for WM_QUIT, which is what ends an ordinary message loop, but it still
  // fills in the message, with the exit code in wParam.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7);
}

TEST_F(QueueTest, TimersFireOnTheVirtualClockAndCoalesce) {
  HWND w = Top("t", WS_OVERLAPPED, 0, 0, 50, 50);
  machine::Nanos start = machine::Now();
  ASSERT_NE(SetTimer(w, 3, 100, nullptr), 0);
  MSG msg;
  int polls = 0;
  while (!PeekMessage(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE)) ++polls;
  EXPECT_EQ(msg.wParam, 3);
  machine::Nanos fired = machine::Now() - start;
  EXPECT_GE(fired, 100 * machine::kMilli);
  EXPECT_LT(fired, 102 * machine::kMilli) << "empty polls let the clock reach the timer";
  // three periods pass unread: one WM_TIMER waits, not three
  machine::Nanos until = machine::Now() + 350 * machine::kMilli;
  while (machine::Now() < until) machine::Idle(until - machine::Now());
  int timers = 0;
  while (PeekMessage(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE)) ++timers;
  EXPECT_EQ(timers, 1);
  EXPECT_TRUE(KillTimer(w, 3));
  // The first call removed the timer, so there is none left to stop.
  EXPECT_FALSE(KillTimer(w, 3));
}

TEST_F(QueueTest, AnEmptyPollJumpsToTheNextEventAndStillSeesNewPaints) {
  HWND top = Top("jump", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 80, 60);
  // Made without WS_VISIBLE, so it starts hidden, and a paint asked for it has to wait until it is
  // shown.
  HWND child = CreateWindow("STATIC", "", WS_CHILD, 5, 5, 20, 20, top, 0, 0, nullptr);
  Pump();
  ASSERT_NE(SetTimer(top, 4, 400, nullptr), 0);
  MSG msg;
  const machine::Nanos before = machine::Now();
  // This filter leaves out the timer, so the poll may not jump the 400 ms ahead to it; the
  // unfiltered polls below may.
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_LE(machine::Now() - before, 2 * machine::kMilli) << "a poll for some messages is busy code's";
  int polls = 0;
  while (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) ++polls;
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_LE(polls, 1) << "nothing can happen before the timer, so one empty poll reaches it";
  KillTimer(top, 4);
  // a paint made after empty polls, and one that waited in a hidden window until it was shown
  ASSERT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
  InvalidateRect(child, nullptr, TRUE);
  ASSERT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) << "a hidden window is not painted";
  ShowWindow(child, SW_SHOWNA);
  Pump();
  // Pump has already done the paint that waited, so the WM_PAINT read next can only come from this
  // call.
  InvalidateRect(child, nullptr, TRUE);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(msg.hwnd, child);
}

TEST_F(QueueTest, TimerProcIsCalledByDispatch) {
  // The timer procedure is a plain function pointer, so the lambda can't capture and needs a
  // static. It is reset because a static keeps its value when the test is repeated in one run.
  static int calls = 0;
  calls = 0;
  UINT id = SetTimer(0, 0, 10, [](HWND, UINT, UINT, DWORD) { ++calls; });
  ASSERT_NE(id, 0);
  MSG msg;
  while (!PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) {
  }
  // Taking the message off the queue doesn't run the procedure; dispatching it does.
  DispatchMessage(&msg);
  EXPECT_EQ(calls, 1);
  KillTimer(0, id);
}

}  // namespace
}  // namespace vyr::user::test
