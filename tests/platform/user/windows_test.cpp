/*
 * Checks window behaviour through the messages that reach the recording procedure and through the
 * state the API reports afterwards. Most tests follow one pattern: create windows, clear the
 * recorder so that creation traffic is not counted, perform one action, then look at the count,
 * order and parameters of what was logged. Injected mouse input takes effect when Pump runs the
 * queue. Where a test needs to step into a message it sets the recorder's override, which runs
 * before DefWindowProc.
 */
#include "user_fixture.h"

#include "harness/eventlog.h"
#include "user/input.h"

#include <algorithm>

namespace vyr::user::test {
namespace {

class WindowsTest : public UserTest {};

TEST_F(WindowsTest, SizeAndMoveAreSentOnlyWhenSomethingChanged) {
  HWND w = Top("s", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
  struct Case {
    const char* what;
    int x, y, cx, cy;
    size_t sizes, moves;
  };
  // The rows depend on their order, since each starts from the place the row before left. The
  // fourth moves the left edge from 30 to 20 and widens 220 to 230, so both messages are due; the
  // fifth repeats it and must send neither.
  const Case cases[] = {
      {"same place and size", 10, 10, 200, 150, 0, 0},
      {"moved only", 30, 40, 200, 150, 0, 1},
      {"sized only", 30, 40, 220, 160, 1, 0},
      {"sized from the left", 20, 40, 230, 160, 1, 1},
      {"same again", 20, 40, 230, 160, 0, 0},
  };
  for (const Case& c : cases) {
    Rec().seen.clear();
    MoveWindow(w, c.x, c.y, c.cx, c.cy, TRUE);
    EXPECT_EQ(Rec().Of(WM_SIZE).size(), c.sizes) << c.what;
    EXPECT_EQ(Rec().Of(WM_MOVE).size(), c.moves) << c.what;
  }
  Rec().seen.clear();
  MoveWindow(w, 20, 40, 250, 170, TRUE);
  ASSERT_EQ(Rec().Of(WM_SIZE).size(), 1u);
  RECT client;
  GetClientRect(w, &client);
  // WM_SIZE carries the client size, which is smaller than the 250 by 170 window because of the
  // frame and caption.
  EXPECT_EQ(Rec().Of(WM_SIZE)[0].lParam, MAKELPARAM(client.right, client.bottom));
  EXPECT_EQ(Rec().Of(WM_SIZE)[0].wParam, SIZE_RESTORED);
  Rec().seen.clear();
  ShowWindow(w, SW_SHOWMAXIMIZED);
  ASSERT_EQ(Rec().Of(WM_SIZE).size(), 1u);
  EXPECT_EQ(Rec().Of(WM_SIZE)[0].wParam, SIZE_MAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  ShowWindow(w, SW_RESTORE);
  // The restored rectangle must be the one from the last MoveWindow, left 20 and width 250, so
  // maximising may not overwrite the remembered normal position.
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right - r.left, 250) << "restored to where it was";
}

TEST_F(WindowsTest, ActivationTellsEachWindowTheOther) {
  HWND a = Top("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Top("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 100, 100);
  // The window created last is the active one, so the switch to a has a window to deactivate.
  ASSERT_EQ(GetActiveWindow(), b);
  Rec().seen.clear();
  EXPECT_EQ(SetActiveWindow(a), b);
  auto acts = Rec().Of(WM_ACTIVATE);
  // The order matters: b is told it loses activation before a is told it gains it. Each lParam
  // names the opposite window in its low word.
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_EQ(acts[0].hwnd, b);
  EXPECT_EQ(acts[0].wParam, WA_INACTIVE);
  EXPECT_EQ(LOWORD(static_cast<uint32_t>(acts[0].lParam)), a);
  EXPECT_EQ(acts[1].hwnd, a);
  EXPECT_EQ(acts[1].wParam, WA_ACTIVE);
  EXPECT_EQ(LOWORD(static_cast<uint32_t>(acts[1].lParam)), b);
  EXPECT_EQ(GetFocus(), a) << "the default WM_ACTIVATE gives the focus";
  auto kills = Rec().Of(WM_KILLFOCUS);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].hwnd, b);
}

TEST_F(WindowsTest, ClickingAnInactiveWindowActivatesItBeforeTheClick) {
  HWND a = Top("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  HWND b = Top("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 200);
  Pump();
  ASSERT_EQ(GetActiveWindow(), b);
  Rec().seen.clear();
  // The point (100, 100) lies in a alone, because b starts at x = 300. Press and release are both
  // queued before the loop runs.
  InjectMouseButton(MouseButton::Left, true, 100, 100);
  InjectMouseButton(MouseButton::Left, false, 100, 100);
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  auto it_act = std::find_if(Rec().seen.begin(), Rec().seen.end(),
                             [&](const Seen& s) { return s.hwnd == a && s.message == WM_ACTIVATE; });
  auto it_click = std::find_if(Rec().seen.begin(), Rec().seen.end(),
                               [&](const Seen& s) { return s.hwnd == a && s.message == WM_LBUTTONDOWN; });
  ASSERT_NE(it_act, Rec().seen.end());
  ASSERT_NE(it_click, Rec().seen.end());
  // Both iterators point into the same vector, so comparing their offsets compares the times of
  // arrival.
  EXPECT_LT(it_act - Rec().seen.begin(), it_click - Rec().seen.begin());
  EXPECT_EQ(it_act->wParam, WA_CLICKACTIVE);
}

TEST_F(WindowsTest, TopmostWindowsStayInFront) {
  HWND a = Top("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND t = Top("t", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, WS_EX_TOPMOST);
  HWND b = Top("b", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  EXPECT_EQ(GetTopWindow(0), t) << "a new window goes behind the topmost one";
  // Front to back the order is now t, b, a. Raising a lifts it over b but not past the topmost t,
  // which gives t, a, b.
  BringWindowToTop(a);
  EXPECT_EQ(GetTopWindow(0), t);
  EXPECT_EQ(GetWindow(t, GW_HWNDNEXT), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  // SWP_NOMOVE and SWP_NOSIZE make the zeros for place and size ignored, so the call changes the
  // order alone. The result is b, t, a with two topmost windows.
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(0), b);
  EXPECT_TRUE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Losing the topmost state puts t at the head of the ordinary windows. The visible order b, t, a
  // stays the same, but the style bit is gone.
  SetWindowPos(t, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), t) << "first of the ordinary windows";
  EXPECT_FALSE(GetWindowLong(t, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // All three windows cover (50, 50), so the hit test has to follow the front-to-back order.
  POINT p{50, 50};
  EXPECT_EQ(WindowFromPoint(p), b);
}

TEST_F(WindowsTest, OwnedPopupsComeUpWithTheirOwner) {
  HWND owner = Top("owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
  HWND popup = Top("popup", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, owner);
  HWND other = Top("other", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
  EXPECT_EQ(GetTopWindow(0), other);
  // Raising the owner takes its popup along and keeps it in front: popup, owner, other.
  BringWindowToTop(owner);
  EXPECT_EQ(GetTopWindow(0), popup);
  EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), owner);
  EXPECT_EQ(GetParent(popup), owner) << "a popup's parent is its owner";
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup)) << "owned windows go with their owner";
}

TEST_F(WindowsTest, OwnedPopupsHideWithTheirMinimisedOwnerAndComeBack) {
  HWND owner = Top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
  HWND shown = Top("shown", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 50, 50, 0, owner);
  // Created without WS_VISIBLE, so it stands for a popup the program itself keeps hidden.
  // Minimising and restoring the owner must not make it appear.
  HWND hidden = Top("hidden", WS_POPUP | WS_CAPTION, 40, 40, 50, 50, 0, owner);
  HWND free = Top("free", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 50, 50);
  Rec().seen.clear();
  ShowWindow(owner, SW_SHOWMINIMIZED);
  EXPECT_TRUE(IsIconic(owner));
  EXPECT_FALSE(IsWindowVisible(shown)) << "goes with its owner";
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_TRUE(IsWindowVisible(free)) << "not owned";
  auto shows = Rec().Of(WM_SHOWWINDOW);
  // One message is expected: the popup already hidden gets none, and neither does the window with
  // no owner. SW_PARENTCLOSING in lParam tells the popup that its owner is the cause.
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].hwnd, shown);
  EXPECT_EQ(shows[0].lParam, SW_PARENTCLOSING);
  ShowWindow(owner, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(shown)) << "back with its owner";
  EXPECT_FALSE(IsWindowVisible(hidden)) << "one the program hid stays hidden";
  // Leaving the minimised state by maximising must bring the popup back just as restoring does.
  ShowWindow(owner, SW_SHOWMINIMIZED);
  ShowWindow(owner, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsWindowVisible(shown));
  ShowWindow(owner, SW_SHOWMINIMIZED);
  // The popup is already out of sight here, yet the explicit hide must still count, and so cancel
  // its return with the owner.
  ShowWindow(shown, SW_HIDE);  // the program hides it meanwhile
  ShowWindow(owner, SW_RESTORE);
  EXPECT_FALSE(IsWindowVisible(shown)) << "hidden by the program, it stays hidden";
}

// Yields nonzero for WM_NCLBUTTONDOWN alone, which keeps that message from DefWindowProc. The
// caller turns the LRESULT into the bool an override returns.
LRESULT Swallow(HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
  result = 0;
  return message == WM_NCLBUTTONDOWN;
}

TEST_F(WindowsTest, TheCaptionDragLivesInDefWindowProc) {
  HWND w = Top("drag me", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
  Pump();
  auto drag = [&] {
    RECT r;
    GetWindowRect(w, &r);
    // The press must land on the caption: 60 pixels in from the left edge, and below the top frame
    // by 8 pixels.
    int x = r.left + 60;
    int y = r.top + GetSystemMetrics(SM_CXFRAME) + 8;
    // Press, move and release are queued together before pumping, so a move loop started by the
    // press finds its release already waiting.
    InjectMouseButton(MouseButton::Left, true, x, y);
    InjectMouseMove(x + 40, y + 30);
    InjectMouseButton(MouseButton::Left, false, x + 40, y + 30);
    Pump();
    GetWindowRect(w, &r);
    return POINT{r.left, r.top};
  };
  Rec().handle = [](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) { return Swallow(h, m, wp, lp, r) != 0; };
  POINT p = drag();
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 100) << "a window that keeps WM_NCLBUTTONDOWN is not moved";
  Rec().handle = nullptr;
  // The second press falls on the same spot as the first, so without a second in between it could
  // count as a double click.
  machine::Idle(machine::kSecond);  // not a double click on the caption
  p = drag();
  // The window follows the pointer's shift of (40, 30), from (100, 100) to (140, 130).
  EXPECT_EQ(p.x, 140);
  EXPECT_EQ(p.y, 130);
}

TEST_F(WindowsTest, BeginPaintValidatesBeforeItErases) {
  Register("ERASER", 0, static_cast<HBRUSH>(COLOR_WINDOW + 1));
  HWND w = CreateWindow("ERASER", "p", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 1, nullptr);
  Pump();
  // Starts as true, so the check below also fails if WM_ERASEBKGND never arrives.
  bool update_during_erase = true;
  bool reinvalidate = true;
  Rec().handle = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_ERASEBKGND) return false;
    RECT u;
    update_during_erase = GetUpdateRect(h, &u, FALSE) != 0;
    // Invalidates on the first erase only. Doing so each time could bring a new paint after every
    // paint, and the queue would not run dry.
    if (reinvalidate) {
      reinvalidate = false;
      // Passing FALSE asks for no erase, so the paint this causes is a plain one.
      InvalidateRect(h, nullptr, FALSE);
    }
    // A nonzero result says the background has been erased, which spares the default brush fill.
    r = 1;
    return true;
  };
  InvalidateRect(w, nullptr, TRUE);
  Rec().seen.clear();
  UpdateWindow(w);
  EXPECT_FALSE(update_during_erase) << "the region was empty when WM_ERASEBKGND came";
  EXPECT_EQ(Rec().Of(WM_PAINT).size(), 1u);
  MSG msg;
  // PM_NOREMOVE looks without dispatching, so the paint is still there for Pump to run.
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "the invalidation while erasing stays";
  EXPECT_EQ(msg.hwnd, w);
  Pump();
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  PAINTSTRUCT ps;
  // The update region is empty by now, so this call alone decides whether BeginPaint reports an
  // erase.
  InvalidateRect(w, nullptr, FALSE);
  Rec().handle = nullptr;
  BeginPaint(w, &ps);
  EXPECT_FALSE(ps.fErase) << "no erase was asked";
  EndPaint(w, &ps);
}

TEST_F(WindowsTest, DestroyingSendsDestroyThenChildrenThenNcDestroyAndLogs) {
  HWND p = Top("parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
  HWND c = Child(p, "child", WS_VISIBLE, 0, 0, 10, 10, 5);
  // Clears the log so that the two lines checked at the end come from the destruction.
  harness::ClearEventLines();
  Rec().seen.clear();
  EXPECT_TRUE(DestroyWindow(p));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : Rec().seen)
    if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) order.emplace_back(s.hwnd, s.message);
  // WM_DESTROY runs from the parent down while the child still exists, and WM_NCDESTROY comes back
  // from the child up.
  std::vector<std::pair<HWND, UINT>> expected{{p, WM_DESTROY}, {c, WM_DESTROY}, {c, WM_NCDESTROY}, {p, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(c));
  const auto& lines = harness::EventLines();
  ASSERT_EQ(lines.size(), 2u);
  // The log names the child first, which matches the order of WM_NCDESTROY and not that of
  // WM_DESTROY.
  EXPECT_EQ(lines[0], "destroy \"TESTWND\" \"child\"");
  EXPECT_EQ(lines[1], "destroy \"TESTWND\" \"parent\"");
}

TEST_F(WindowsTest, ParentNotifyOnCreateDestroyAndClick) {
  HWND p = Top("parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300);
  Rec().seen.clear();
  HWND c = Child(p, "child", WS_VISIBLE, 10, 10, 100, 100, 42);
  auto notes = Rec().Of(WM_PARENTNOTIFY);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].wParam, WM_CREATE);
  // The child's handle is in the low word and its id, 42, in the high word.
  EXPECT_EQ(notes[0].lParam, MAKELPARAM(c, 42));
  Pump();
  Rec().seen.clear();
  // The child sits at (10, 10) in the parent's client area, so its point (20, 30) must be reported
  // to the parent as (30, 40).
  POINT o{20, 30};
  ClientToScreen(c, &o);
  InjectMouseButton(MouseButton::Right, true, o.x, o.y);
  InjectMouseButton(MouseButton::Right, false, o.x, o.y);
  Pump();
  notes = Rec().Of(WM_PARENTNOTIFY);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].hwnd, p);
  EXPECT_EQ(notes[0].wParam, WM_RBUTTONDOWN);
  EXPECT_EQ(notes[0].lParam, MAKELPARAM(30, 40)) << "in the parent's client pixels";
}

TEST_F(WindowsTest, ClassesCannotGoWhileTheirWindowsExist) {
  Register("KEEP");
  HWND w = CreateWindow("KEEP", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr);
  ASSERT_NE(w, 0);
  // Refused while w exists; the same call succeeds once the window is destroyed, and from then on
  // the name creates nothing.
  EXPECT_FALSE(UnregisterClass("KEEP", 1));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("KEEP", 1));
  EXPECT_EQ(CreateWindow("KEEP", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 1, nullptr), 0);
  WNDCLASS wc;
  wc.lpfnWndProc = &RecordingProc;
  wc.hInstance = 1;
  // SetUp has already registered this name for module 1, so the second registration must return 0.
  wc.lpszClassName = "TESTWND";
  EXPECT_EQ(RegisterClass(&wc), 0) << "twice for one module";
  EXPECT_EQ(CreateWindow("TESTWND", "", WS_CHILD, 0, 0, 10, 10, 0, 0, 1, nullptr), 0) << "a child needs a parent";
}

TEST_F(WindowsTest, FlashWindowStateIsTheCaptionHighlight) {
  HWND main = Top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
  HWND view = Child(main, "view", WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, 10, 10, 200, 100);
  EXPECT_FALSE(query::IsCaptionActive(view));
  // FlashWindow returns the state from before the call: FALSE for the first flash, then TRUE when
  // the highlight is taken off again.
  EXPECT_FALSE(FlashWindow(view, TRUE));
  EXPECT_TRUE(query::IsCaptionActive(view));
  EXPECT_TRUE(FlashWindow(view, FALSE));
  EXPECT_FALSE(query::IsCaptionActive(view)) << "back to the state of a child window: inactive";
  // Flashing the child must leave the caption of the active main window alone.
  EXPECT_TRUE(query::IsCaptionActive(main));
}

}  // namespace
}  // namespace vyr::user::test
