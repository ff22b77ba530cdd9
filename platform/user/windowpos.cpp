// Positions, sizes, z-order and show states of windows; coordinate mapping.
#include "user/wm.h"

#include "machine/clock.h"

#include <algorithm>

namespace vyr::user {
namespace {

// Moves, sizes, orders, shows and hides windows, and converts points between their coordinates.
// ShowWindow runs through DoShowWindow, which has PlaceMinMax choose the rectangle and ShowNow
// make the window visible; these and SetWindowPos meet in ApplyWindowPos, which asks the window,
// changes it, repaints and reports. A window's rect is relative to its parent's client area, and
// normal_rect keeps the place to restore to. Both ApplyWindowPos and DoShowWindow look the window
// up again by handle after messages, which may have destroyed it.
int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// WS_MINIMIZE is tested first, so it decides when both bits are set.
WPARAM SizeType(DWORD style) {
  if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// Both origins are taken on the screen and subtracted; directly under the desktop the screen
// origin is already the answer.
POINT ClientOriginInParent(const Window& w) {
  POINT o = ClientOriginOnScreen(w);
  WindowManager& wm = WindowManager::Get();
  if (Window* p = wm.Find(w.parent); p && p->hwnd != wm.desktop()) {
    POINT po = ClientOriginOnScreen(*p);
    return POINT{S16(o.x - po.x), S16(o.y - po.y)};
  }
  return o;
}

// Topmost windows stay in front of the others; owned windows in front of their owners.
void KeepBands(Window& parent) {
  WindowManager& wm = WindowManager::Get();
  if (parent.hwnd != wm.desktop()) return;
  // The partition is stable, so the order inside each band survives: [A, T1, B, T2] becomes [T1,
  // T2, A, B].
  std::stable_partition(parent.children.begin(), parent.children.end(), [&](HWND h) {
    Window* o = wm.Find(h);
    return o && (o->ex_style & WS_EX_TOPMOST);
  });
}

// Moves each owned window to just in front of its owner, keeping their order among themselves:
// with P1 and P2 owned by O, [O, P1, X, P2] becomes [P1, P2, O, X]. It then does the same for the
// windows that those own. The handles are collected first because the list changes underneath.
void RaiseOwned(Window& owner, Window& parent) {
  WindowManager& wm = WindowManager::Get();
  auto& list = parent.children;
  std::vector<HWND> owned;
  for (HWND h : list)
    if (Window* o = wm.Find(h); o && o->owner == owner.hwnd) owned.push_back(h);
  for (HWND h : owned) {
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
    auto at = std::find(list.begin(), list.end(), owner.hwnd);
    list.insert(at, h);
  }
  for (HWND h : owned)
    if (Window* o = wm.Find(h)) RaiseOwned(*o, parent);
}

// The window leaves the list first and its topmost bit is settled next, since the place at the
// front depends on that bit. Only the list and the bit change here; repainting is left to the
// caller.
void PlaceInZOrder(Window& w, HWND after) {
  WindowManager& wm = WindowManager::Get();
  Window* parent = wm.Find(w.parent);
  if (!parent) return;
  auto& list = parent->children;
  list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
  bool top_level = parent->hwnd == wm.desktop();
  if (top_level && after == HWND_TOPMOST) w.ex_style |= WS_EX_TOPMOST;
  if (top_level && (after == HWND_NOTOPMOST || after == HWND_BOTTOM)) w.ex_style &= ~WS_EX_TOPMOST;
  if (after == HWND_BOTTOM) {
    list.push_back(w.hwnd);
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST || !wm.Find(after)) {
    // A handle that names no window is treated like HWND_TOP. For a window that is not topmost,
    // the top is the first place behind the topmost band.
    auto pos = list.begin();
    if (top_level && !(w.ex_style & WS_EX_TOPMOST))
      while (pos != list.end() && wm.Find(*pos) && (wm.Find(*pos)->ex_style & WS_EX_TOPMOST)) ++pos;
    list.insert(pos, w.hwnd);
  } else {
    auto pos = std::find(list.begin(), list.end(), after);
    // With [A, B, C], placing C after A gives [A, C, B]. If the given window has another parent, w
    // goes to the end.
    list.insert(pos == list.end() ? list.end() : std::next(pos), w.hwnd);
  }
  // Owned windows follow their owner except when it is sent to the bottom. KeepBands runs last,
  // because the steps before it can leave a topmost window behind an ordinary one.
  if (top_level && after != HWND_BOTTOM) RaiseOwned(w, *parent);
  KeepBands(*parent);
}

void InvalidateAll(Window& w) {
  InvalidateFrame(w);
  InvalidateClient(w, nullptr, true, false);
  WindowManager& wm = WindowManager::Get();
  // A copy of the list, so the walk does not depend on it staying unchanged.
  std::vector<HWND> children = w.children;
  for (HWND c : children)
    if (Window* child = wm.Find(c); child && IsShown(*child)) InvalidateAll(*child);
}

// The window is made larger than the parent's client area by its border on each side, so that the
// border falls outside. With a client area of 640 by 480 and a border of 4 it is placed at -4,-4
// and measures 648 by 488.
RECT MaximizedRect(Window& w) {
  WindowManager& wm = WindowManager::Get();
  Window* parent = wm.Find(w.parent);
  RECT area = parent ? ClientRectLocal(*parent) : RECT{};
  DWORD style = (w.style & ~WS_MINIMIZE) | WS_MAXIMIZE;
  // Measured with the maximised style, as the frame is wanted as it will be and not as it is now.
  Insets in = FrameInsets(style, w.ex_style, false, false);
  int b = in.left;
  MINMAXINFO mmi;
  mmi.ptMaxSize = POINT{S16(area.right + 2 * b), S16(area.bottom + 2 * b)};
  mmi.ptMaxPosition = POINT{S16(-b), S16(-b)};
  mmi.ptMinTrackSize = POINT{S16(Metric(SM_CXMINTRACK)), S16(Metric(SM_CYMINTRACK))};
  mmi.ptMaxTrackSize = POINT{S16(area.right + 2 * b), S16(area.bottom + 2 * b)};
  // The window may change the proposal; its ptMaxPosition and ptMaxSize are used as they come
  // back.
  Send(w.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, S16(mmi.ptMaxPosition.x + mmi.ptMaxSize.x),
              S16(mmi.ptMaxPosition.y + mmi.ptMaxSize.y)};
}

// The slot is the number of other minimised siblings, so icons line up from the left. With a
// spacing of 76, slot 2 gives x = 20 + 152 = 172; in a client area 480 high y is 420. Slots are
// counted afresh each time and not reserved.
RECT IconRect(Window& w) {
  WindowManager& wm = WindowManager::Get();
  Window* parent = wm.Find(w.parent);
  RECT area = parent ? ClientRectLocal(*parent) : RECT{};
  int slot = 0;
  if (parent)
    for (HWND h : parent->children)
      if (Window* o = wm.Find(h); o && o != &w && (o->style & WS_MINIMIZE)) ++slot;
  constexpr int kIcon = 36;
  int spacing = Metric(SM_CXICONSPACING);
  int x = (spacing - kIcon) / 2 + slot * spacing;
  int y = area.bottom - kIcon - 24;
  return RECT{S16(x), S16(y), S16(x + kIcon), S16(y + kIcon)};
}

// WM_SHOWWINDOW goes out only for a window that is still hidden, and before its visible bit is
// set.
void ShowNow(Window& w) {
  if (w.style & WS_VISIBLE) return;
  Send(w.hwnd, WM_SHOWWINDOW, TRUE, 0);
  if (Window* again = WindowManager::Get().Find(w.hwnd))
    ApplyWindowPos(*again, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Works in a fixed order: ask the window, note the old state, change it, repaint, report,
// activate. The position counts from the parent, and new_style replaces the whole style in the
// same step as the rectangle, so that minimising or maximising is seen as one change.
void ApplyWindowPos(Window& w, HWND insert_after, int x, int y, int cx, int cy, UINT flags,
                    std::optional<DWORD> new_style) {
  WindowManager& wm = WindowManager::Get();
  HWND hwnd = w.hwnd;
  WINDOWPOS wp;
  wp.hwnd = hwnd;
  wp.hwndInsertAfter = insert_after;
  // With SWP_NOMOVE or SWP_NOSIZE the present values are filled in, so the message shows real
  // numbers and the rectangle can be set below without asking the flags again.
  wp.x = (flags & SWP_NOMOVE) ? w.rect.left : x;
  wp.y = (flags & SWP_NOMOVE) ? w.rect.top : y;
  wp.cx = (flags & SWP_NOSIZE) ? w.rect.right - w.rect.left : std::max(cx, 0);
  wp.cy = (flags & SWP_NOSIZE) ? w.rect.bottom - w.rect.top : std::max(cy, 0);
  wp.flags = flags;
  // The handler may edit wp, and the changes below read their values from there. Activation at the
  // end still goes by the caller's own flags.
  if (w.created) Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  Window* self = wm.Find(hwnd);
  if (!self) return;
  Window& win = *self;

  // Noted after the message, as its handler may have changed the window, and before the first
  // change, so that old and new can be compared.
  bool was_shown = IsShown(win);
  RECT old_screen = WindowRectOnScreen(win);
  RECT old_rect = win.rect;
  RECT old_client = ClientRectLocal(win);
  POINT old_origin = ClientOriginInParent(win);
  DWORD old_style = win.style;
  Window* parent = wm.Find(win.parent);
  std::vector<HWND> old_order = parent ? parent->children : std::vector<HWND>{};

  if (new_style) win.style = *new_style;
  win.rect = RECT{S16(wp.x), S16(wp.y), S16(wp.x + wp.cx), S16(wp.y + wp.cy)};
  if (!(wp.flags & SWP_NOZORDER)) PlaceInZOrder(win, wp.hwndInsertAfter);
  if (wp.flags & SWP_SHOWWINDOW) win.style |= WS_VISIBLE;
  if (wp.flags & SWP_HIDEWINDOW) win.style &= ~WS_VISIBLE;

  bool moved = !SameRect(old_rect, win.rect);
  bool restyled = old_style != win.style;
  bool reordered = parent && parent->children != old_order;
  bool shown = IsShown(win);
  // SWP_FRAMECHANGED forces a repaint even when rectangle, style and order all came out the same.
  bool changed = moved || restyled || reordered || was_shown != shown || (wp.flags & SWP_FRAMECHANGED);
  if (changed && !(wp.flags & SWP_NOREDRAW)) {
    // The old area is exposed first for whatever now shows there, then the window is invalidated
    // in its new place.
    if (was_shown) ExposeScreenArea(old_screen);
    if (shown) InvalidateAll(win);
  }
  // Kept DCs are refreshed even under SWP_NOREDRAW, because it holds back painting but not the
  // change of geometry.
  if (changed) RefreshKeptDCs();

  RECT new_client = ClientRectLocal(win);
  POINT new_origin = ClientOriginInParent(win);
  WPARAM size_type = SizeType(win.style);
  // The flags are brought in line with what happened to the client area, so that the receiver can
  // tell a move from a resize. The size type is compared too: a window maximised at an unchanged
  // client size still reports a size change. With both flags set no message is sent.
  if (old_origin.x == new_origin.x && old_origin.y == new_origin.y) wp.flags |= SWP_NOMOVE;
  if (old_client.right == new_client.right && old_client.bottom == new_client.bottom &&
      size_type == win.last_size_type)
    wp.flags |= SWP_NOSIZE;
  if (win.created && (wp.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  self = wm.Find(hwnd);
  if (!self) return;
  self->last_size_type = size_type;
  if (!(flags & SWP_NOACTIVATE) && IsTopLevel(*self) && IsShown(*self) && IsEnabledTree(*self))
    Activate(self, WA_ACTIVE);
}

// Changes the order only; it neither repaints nor sends messages nor activates.
void BringToFront(Window& w) { PlaceInZOrder(w, HWND_TOP); }

// Owned popups go with their owner as it is minimised and come back as it is opened again, as
// in Windows; a popup the program hid itself stays hidden.
void ShowOwnedPopupsOf(HWND owner, bool show) {
  WindowManager& wm = WindowManager::Get();
  // The list is copied, since the messages below can reorder it or destroy windows in it.
  const std::vector<HWND> tops = wm.Desktop()->children;
  for (HWND h : tops) {
    Window* o = wm.Find(h);
    if (!o || o->owner != owner) continue;
    // Hiding touches only visible popups and marks them; showing touches only marked ones. If P1
    // is visible and P2 hidden when the owner is minimised, only P1 is marked, and only P1 comes
    // back.
    if (show ? !o->hidden_with_owner : !(o->style & WS_VISIBLE)) continue;
    // Set before the message, so that a handler calling ShowWindow on the popup can still clear
    // the mark.
    o->hidden_with_owner = !show;
    Send(h, WM_SHOWWINDOW, show ? TRUE : FALSE, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
    if ((o = wm.Find(h)) == nullptr) continue;
    ApplyWindowPos(*o, 0, 0, 0, 0, 0,
                   (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Changes between the restored, minimised and maximised states without making the window visible,
// and does nothing if it is already in the wanted one. A maximised window that is minimised goes
// back to maximised on the first SW_RESTORE, through restore_maximized, and to normal_rect on the
// second.
void PlaceMinMax(Window& w, int cmd) {
  DWORD style = w.style;
  RECT r;
  if (cmd == SW_MINIMIZE) {
    if (style & WS_MINIMIZE) return;
    // The restored place is saved only when leaving the restored state; otherwise the maximised
    // rectangle would overwrite it.
    if (!(style & WS_MAXIMIZE)) w.normal_rect = w.rect;
    w.restore_maximized = (style & WS_MAXIMIZE) != 0;
    style = (style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    r = IconRect(w);
  } else if (cmd == SW_MAXIMIZE || (cmd == SW_RESTORE && (style & WS_MINIMIZE) && w.restore_maximized)) {
    if ((style & WS_MAXIMIZE) && !(style & WS_MINIMIZE)) return;
    // An icon's rectangle must not become the place to restore to, so nothing is saved when coming
    // from the minimised state.
    if (!(style & (WS_MINIMIZE | WS_MAXIMIZE))) w.normal_rect = w.rect;
    r = MaximizedRect(w);
    style = (style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    w.restore_maximized = false;
  } else {
    if (!(style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
    style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    r = w.normal_rect;
    w.restore_maximized = false;
  }
  // an icon has no focus: keys go to the active window as system keys
  if ((style & WS_MINIMIZE) && !(w.style & WS_MINIMIZE)) {
    WindowManager& wm = WindowManager::Get();
    // Climbs from the focus window through its parents and stops at the first one that is not a
    // child. Meeting w on the way means the focus lies in the window about to become an icon.
    for (Window* f = wm.Find(wm.focus); f; f = IsChildStyle(*f) ? wm.Find(f->parent) : nullptr)
      if (f == &w) {
        SetFocus(0);
        break;
      }
  }
  // Read before ApplyWindowPos changes the style, to tell afterwards whether the minimised state
  // flipped.
  const bool wasMinimized = (w.style & WS_MINIMIZE) != 0;
  const HWND hwnd = w.hwnd;
  ApplyWindowPos(w, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, style);
  Window* self = WindowManager::Get().Find(hwnd);
  // The old state doubles as the show argument: a window that was minimised is now opening, so its
  // popups are shown, and the other way round they are hidden. Going from restored to maximised
  // leaves them alone.
  if (self && IsTopLevel(*self) && wasMinimized != ((style & WS_MINIMIZE) != 0)) ShowOwnedPopupsOf(hwnd, wasMinimized);
}

// Hiding is finished inside its own case. The other commands first set the geometry, then make the
// window visible, then deal with activation, so the window first appears in its final place.
void DoShowWindow(Window& w, int cmd) {
  WindowManager& wm = WindowManager::Get();
  HWND hwnd = w.hwnd;
  bool activate = false;
  // The program's own word on a popup overrides its going with the owner.
  w.hidden_with_owner = false;
  switch (cmd) {
    case SW_HIDE: {
      if (!(w.style & WS_VISIBLE)) return;
      Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
      Window* self = wm.Find(hwnd);
      if (!self) return;
      ApplyWindowPos(*self, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if ((self = wm.Find(hwnd)) == nullptr) return;
      // Focus and activation move on only after the window is hidden.
      FocusLostWith(*self);
      if (wm.active == hwnd) ActivateNextAfter(*self);
      return;
    }
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      PlaceMinMax(w, SW_MINIMIZE);
      // Only SW_SHOWMINIMIZED activates the icon. SW_MINIMIZE passes activation to another window
      // at the end, and SW_SHOWMINNOACTIVE leaves it where it is.
      activate = cmd == SW_SHOWMINIMIZED;
      break;
    case SW_SHOWMAXIMIZED:
      PlaceMinMax(w, SW_MAXIMIZE);
      activate = true;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      PlaceMinMax(w, SW_RESTORE);
      activate = true;
      break;
    case SW_SHOWNOACTIVATE:
      PlaceMinMax(w, SW_RESTORE);
      break;
    case SW_SHOW:
      activate = true;
      break;
    case SW_SHOWNA:
    default:
      break;
  }
  Window* self = wm.Find(hwnd);
  if (!self) return;
  ShowNow(*self);
  if ((self = wm.Find(hwnd)) == nullptr) return;
  // Child windows are shown but not activated.
  if (IsTopLevel(*self)) {
    if (activate && IsEnabledTree(*self))
      Activate(self, WA_ACTIVE);
    else if (cmd == SW_MINIMIZE && wm.active == hwnd)
      ActivateNextAfter(*self);
  }
}

}  // namespace vyr::user

using namespace vyr::user;

// The result tells whether the window was visible before the call and not whether the call worked,
// so showing a hidden window returns FALSE.
BOOL ShowWindow(HWND hwnd, int cmd) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w || hwnd == WindowManager::Get().desktop()) return FALSE;
  BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  DoShowWindow(*w, cmd);
  return was_visible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w || hwnd == WindowManager::Get().desktop()) return FALSE;
  ApplyWindowPos(*w, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w || hwnd == wm.desktop()) return FALSE;
  // ApplyWindowPos only flips the visible bit, so WM_SHOWWINDOW is sent from here, and only if the
  // state will really change.
  if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if ((w = wm.Find(hwnd)) == nullptr) return FALSE;
  }
  if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if ((w = wm.Find(hwnd)) == nullptr) return FALSE;
  }
  ApplyWindowPos(*w, insert_after, x, y, cx, cy, flags);
  // A hidden window must give up focus and activation, as it does under SW_HIDE.
  if ((flags & SWP_HIDEWINDOW) && (w = wm.Find(hwnd)) != nullptr) {
    FocusLostWith(*w);
    if (wm.active == hwnd) ActivateNextAfter(*w);
  }
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
  VYR_PREEMPT();
  // Without SWP_NOACTIVATE this also activates a top-level window that is shown and enabled.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CloseWindow(HWND hwnd) {
  VYR_PREEMPT();
  if (Window* w = WindowManager::Get().Find(hwnd); w && IsTopLevel(*w)) DoShowWindow(*w, SW_MINIMIZE);
}

BOOL OpenIcon(HWND hwnd) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w || !(w->style & WS_MINIMIZE)) return FALSE;
  // A window that was maximised before it became an icon opens maximised again.
  DoShowWindow(*w, SW_SHOWNORMAL);
  return TRUE;
}

void GetClientRect(HWND hwnd, RECT* rect) {
  VYR_PREEMPT();
  if (!rect) return;
  Window* w = WindowManager::Get().Find(hwnd);
  *rect = w ? ClientRectLocal(*w) : RECT{};
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  VYR_PREEMPT();
  if (!rect) return;
  Window* w = WindowManager::Get().Find(hwnd);
  *rect = w ? WindowRectOnScreen(*w) : RECT{};
}

void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style) {
  VYR_PREEMPT();
  if (!rect) return;
  // Grows a client rectangle to the window rectangle around it. Scroll bars are masked out of the
  // style and add nothing. With insets of 4, 24, 4 and 4 for left, top, right and bottom,
  // 0,0,200,100 becomes -4,-24,204,104.
  Insets in = FrameInsets(style & ~(WS_HSCROLL | WS_VSCROLL), ex_style, menu != FALSE, false);
  *rect = RECT{S16(rect->left - in.left), S16(rect->top - in.top), S16(rect->right + in.right),
               S16(rect->bottom + in.bottom)};
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

void ClientToScreen(HWND hwnd, POINT* point) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w || !point) return;
  POINT o = ClientOriginOnScreen(*w);
  *point = POINT{S16(point->x + o.x), S16(point->y + o.y)};
}

void ScreenToClient(HWND hwnd, POINT* point) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w || !point) return;
  POINT o = ClientOriginOnScreen(*w);
  *point = POINT{S16(point->x - o.x), S16(point->y - o.y)};
}

// Goes by way of the screen: add the origin of one window, subtract that of the other. With
// origins 100,50 and 30,20 the point 5,5 becomes 75,35. A zero handle or the desktop stands for
// the screen, and both handles are checked before any point is changed.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  if (!points) return;
  POINT a{}, b{};
  if (from && from != wm.desktop()) {
    Window* w = wm.Find(from);
    if (!w) return;
    a = ClientOriginOnScreen(*w);
  }
  if (to && to != wm.desktop()) {
    Window* w = wm.Find(to);
    if (!w) return;
    b = ClientOriginOnScreen(*w);
  }
  for (UINT i = 0; i < count; ++i) points[i] = POINT{S16(points[i].x + a.x - b.x), S16(points[i].y + a.y - b.y)};
}

namespace vyr::user {

// The deepest shown window under a screen point; disabled children leave the point to their parent.
Window* WindowAt(POINT p, bool skip_disabled) {
  WindowManager& wm = WindowManager::Get();
  Window* level = wm.Desktop();
  Window* found = nullptr;
  // Goes down one level per round. Lists run from front to back, so the first child containing the
  // point is the one on top. The result is null if the point is over no top-level window.
  for (;;) {
    Window* hit = nullptr;
    for (HWND h : level->children) {
      Window* c = wm.Find(h);
      if (!c || !IsShown(*c)) continue;
      RECT r = WindowRectOnScreen(*c);
      // Right and bottom edges are outside: a window from 0 to 100 contains 99 but not 100, so
      // neighbours do not both claim a point.
      if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
        hit = c;
        break;
      }
    }
    if (!hit) return found;
    // Only disabled children are passed over; a disabled top-level window is still found.
    if (skip_disabled && IsChildStyle(*hit) && (hit->style & WS_DISABLED)) return found;
    found = hit;
    if (hit->style & WS_MINIMIZE) return found;
    RECT client = ClientRectOnScreen(*hit);
    // Over the frame the point belongs to the window itself, and its children are not searched.
    if (!(p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom)) return found;
    level = hit;
  }
}

}  // namespace vyr::user

HWND WindowFromPoint(POINT point) {
  VYR_PREEMPT();
  Window* w = WindowAt(point, true);
  return w ? w->hwnd : 0;
}

// Takes a point in the parent's client area and looks one level down only, counting hidden and
// disabled children too. Outside the client area the result is 0; inside it but over no child it
// is the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* p = wm.Find(parent);
  if (!p) return 0;
  RECT client = ClientRectLocal(*p);
  if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom) return 0;
  POINT o = ClientOriginOnScreen(*p);
  // Moved to screen coordinates, because the children's rectangles are compared there.
  POINT s{S16(point.x + o.x), S16(point.y + o.y)};
  for (HWND h : p->children) {
    Window* c = wm.Find(h);
    if (!c) continue;
    RECT r = WindowRectOnScreen(*c);
    if (s.x >= r.left && s.x < r.right && s.y >= r.top && s.y < r.bottom) return h;
  }
  return parent;
}
