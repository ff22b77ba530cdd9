// Activation of top-level windows, keyboard focus, enabling, caption highlight.
#include "user/wm.h"

#include "machine/clock.h"

namespace vyr::user {
namespace {

// True for the ancestor itself as well. The walk follows parents of child windows only, so an
// owned popup does not count as inside its owner.
bool Inside(Window* w, HWND ancestor) {
  WindowManager& wm = WindowManager::Get();
  for (; w; w = IsChildStyle(*w) ? wm.Find(w->parent) : nullptr)
    if (w->hwnd == ancestor) return true;
  return false;
}

// The handler may destroy the window, so w must not be used after this returns; callers look it up
// again by handle.
void SetCaption(Window& w, bool active) {
  w.caption_active = active;
  HWND hwnd = w.hwnd;
  Send(hwnd, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
}

// Returns the window that had the focus, or 0 if hwnd is no window or does not survive activation.
HWND DoSetFocus(HWND hwnd) {
  WindowManager& wm = WindowManager::Get();
  HWND old = wm.focus;
  if (hwnd == old) return old;
  Window* w = wm.Find(hwnd);
  if (hwnd && !w) return 0;
  if (w) {
    Window* top = TopLevelOf(w);
    // The focus belongs in the active window, so the top-level window is activated first. Its
    // handlers may move the focus, even to hwnd itself, hence the fresh read of old and the early
    // return.
    if (top && top->hwnd != wm.active) {
      Activate(top, WA_ACTIVE);
      old = wm.focus;
      if (!wm.Find(hwnd)) return 0;
      if (wm.focus == hwnd) return old;
    }
  }
  wm.focus = hwnd;
  if (old && wm.Find(old)) Send(old, WM_KILLFOCUS, hwnd, 0);
  // Skipped if the WM_KILLFOCUS handler moved the focus elsewhere or destroyed the window.
  if (hwnd && wm.focus == hwnd && wm.Find(hwnd)) Send(hwnd, WM_SETFOCUS, old, 0);
  return old;
}

}  // namespace

// With a null w, nothing is active afterwards. Each message sent can run code that destroys
// windows or activates another, so windows are found again by handle between the steps.
void Activate(Window* w, WPARAM how) {
  WindowManager& wm = WindowManager::Get();
  HWND next = w ? w->hwnd : 0;
  if (w) {
    BringToFront(*w);
    RefreshKeptDCs();
    if (Window* owner = wm.Find(w->owner)) owner->last_active_popup = w->hwnd;
  }
  HWND old = wm.active;
  // An already active window is still brought to the front, but gets no messages.
  if (old == next) return;
  // Set before the messages go out, so a handler that asks sees the new active window.
  wm.active = next;
  if (Window* o = wm.Find(old)) {
    SetCaption(*o, false);
    Send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, (o->style & WS_MINIMIZE) ? 1 : 0));
    if (!next) Send(old, WM_ACTIVATEAPP, FALSE, 0);
  }
  // the focus does not stay in a window that lost activation
  if (wm.focus && !Inside(wm.Find(wm.focus), next)) DoSetFocus(0);
  Window* n = wm.Find(next);
  // If a handler has activated something else meanwhile, that later choice stands.
  if (!n || wm.active != next) return;
  if (!old) Send(next, WM_ACTIVATEAPP, TRUE, 0);
  if ((n = wm.Find(next)) == nullptr) return;
  SetCaption(*n, true);
  if ((n = wm.Find(next)) == nullptr) return;
  Send(next, WM_ACTIVATE, how, MAKELPARAM(old, (n->style & WS_MINIMIZE) ? 1 : 0));
}

// The owner comes first if it is shown, enabled and not minimized; next the first such window
// among the desktop's children, leaving out those the closing window owns; failing both, none.
void ActivateNextAfter(Window& closing) {
  WindowManager& wm = WindowManager::Get();
  Window* owner = wm.Find(closing.owner);
  if (owner && owner->hwnd != closing.hwnd && IsShown(*owner) && IsEnabledTree(*owner) &&
      !(owner->style & WS_MINIMIZE)) {
    Activate(owner, WA_ACTIVE);
    return;
  }
  for (HWND h : wm.Desktop()->children) {
    Window* o = wm.Find(h);
    if (!o || o == &closing || o->owner == closing.hwnd || o->destroying) continue;
    if (IsShown(*o) && IsEnabledTree(*o) && !(o->style & WS_MINIMIZE)) {
      Activate(o, WA_ACTIVE);
      return;
    }
  }
  Activate(nullptr, WA_INACTIVE);
}

// Releases the capture and moves the focus out of w and its children: to the parent of a child
// window if that is shown and not being destroyed, otherwise to nothing.
void FocusLostWith(Window& w) {
  WindowManager& wm = WindowManager::Get();
  if (wm.capture && Inside(wm.Find(wm.capture), w.hwnd)) wm.capture = 0;
  if (!wm.focus || !Inside(wm.Find(wm.focus), w.hwnd)) return;
  Window* parent = IsChildStyle(w) ? wm.Find(w.parent) : nullptr;
  DoSetFocus(parent && IsShown(*parent) && !parent->destroying ? parent->hwnd : 0);
}

}  // namespace vyr::user

using namespace vyr::user;

HWND SetActiveWindow(HWND hwnd) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  HWND old = wm.active;
  if (!w || !IsTopLevel(*w)) return 0;
  Activate(w, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  VYR_PREEMPT();
  return WindowManager::Get().active;
}

HWND SetFocus(HWND hwnd) {
  VYR_PREEMPT();
  return DoSetFocus(hwnd);
}

HWND GetFocus() {
  VYR_PREEMPT();
  return WindowManager::Get().focus;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w) return FALSE;
  BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  // No change, no WM_ENABLE: enabling an enabled window returns FALSE here, disabling a disabled
  // one TRUE.
  if ((enable != FALSE) == !was_disabled) return was_disabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    if (wm.focus && Inside(wm.Find(wm.focus), hwnd)) DoSetFocus(0);
    if (wm.capture && Inside(wm.Find(wm.capture), hwnd)) wm.capture = 0;
  }
  Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL FlashWindow(HWND hwnd, BOOL invert) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w) return FALSE;
  BOOL before = w->caption_active ? TRUE : FALSE;
  // Without invert the caption goes back to the window's real state, undoing an odd number of
  // flashes.
  bool next = invert ? !w->caption_active : (wm.active == hwnd);
  SetCaption(*w, next);
  return before;
}

HWND SetSysModalWindow(HWND hwnd) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  HWND old = wm.sys_modal;
  Window* w = wm.Find(hwnd);
  // A handle that is not a window, 0 included, ends the system-modal state.
  wm.sys_modal = w ? hwnd : 0;
  if (w && IsTopLevel(*w)) Activate(w, WA_ACTIVE);
  return old;
}

HWND GetSysModalWindow() {
  VYR_PREEMPT();
  return WindowManager::Get().sys_modal;
}
