// Invalid regions (kept as a bounding rectangle per window), WM_PAINT and WM_ERASEBKGND,
// device contexts for windows: common, own (CS_OWNDC) and class (CS_CLASSDC) DCs.
#include "user/wm.h"

#include "gdi/dcinternal.h"
#include "gdi/wingdi.h"
#include "machine/clock.h"

#include <algorithm>
#include <map>

namespace vyr::user {
namespace {

// ReleaseDC destroys only handles found in common, and own and class DCs never enter it, so a
// program that releases one of those leaves it alive.
struct PaintState {
  std::map<HDC, HWND> common;        // handed out by GetDC / GetWindowDC / BeginPaint
  // A subset of common: a handle leaves both maps together. DCs from GetWindowDC, BeginPaint and
  // GetDC(0) stay out, so RefreshKeptDCs does not move them.
  std::map<HDC, HWND> client_kept;   // those of GetDC for a window's client area
  // The window that last used each class DC. There is one entry per class, so a second window of
  // the class takes the DC's origin and clip over from the first.
  std::map<WindowClass*, HWND> class_dc_window;
};

PaintState& P() {
  static PaintState p;
  return p;
}

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and turn a
// rectangle inside out.
int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

gdi::ClipRegion ToClip(const RectList& rects) { return gdi::ClipRegion{rects}; }

RECT ToScreen(const Window& w, const RECT& client) {
  POINT o = ClientOriginOnScreen(w);
  return RECT{S16(client.left + o.x), S16(client.top + o.y), S16(client.right + o.x), S16(client.bottom + o.y)};
}

// Inverse of ToScreen as long as nothing was clamped: with the client origin at (100, 50), the
// screen point (110, 60) becomes (10, 10).
RECT ToClientLocal(const Window& w, const RECT& screen) {
  POINT o = ClientOriginOnScreen(w);
  return RECT{S16(screen.left - o.x), S16(screen.top - o.y), S16(screen.right - o.x), S16(screen.bottom - o.y)};
}

// Such a window gets no WM_PAINT: InvalidateClient turns its damage into frame_dirty, and
// NeedsPaint refuses it.
bool HasIconPicture(const Window& w) { return (w.style & WS_MINIMIZE) && w.cls && w.cls->icon; }

// The DC a window's client drawing goes through, placed and clipped to `clip`.
HDC ClientDC(Window& w, const RectList& clip) {
  POINT origin = ClientOriginOnScreen(w);
  // An own DC wins over a class DC when the class asks for both. It is placed again on each use,
  // because the clip differs between BeginPaint (update area only) and GetDC (whole visible
  // client).
  if (w.own_dc) {
    gdi::SetDeviceDCPlace(w.own_dc, origin, ToClip(clip));
    return w.own_dc;
  }
  if (w.cls && (w.cls->style & CS_CLASSDC)) {
    // Created at the first use by any window of the class, then shared; the placement below is
    // what switches it to the current window.
    if (!w.cls->class_dc) w.cls->class_dc = gdi::CreateDeviceDC(&gdi::Screen(), origin, ToClip(clip), w.hwnd);
    gdi::SetDeviceDCPlace(w.cls->class_dc, origin, ToClip(clip));
    P().class_dc_window[w.cls] = w.hwnd;
    return w.cls->class_dc;
  }
  HDC dc = gdi::CreateDeviceDC(&gdi::Screen(), origin, ToClip(clip), w.hwnd);
  if (dc) P().common[dc] = w.hwnd;
  return dc;
}

// A CS_PARENTDC child is clipped to its parent's visible client and may draw outside itself. Its
// origin is still its own, since ClientDC takes that from the window and not from the clip.
RectList ClientClip(Window& w) {
  if (w.cls && (w.cls->style & CS_PARENTDC) && IsChildStyle(w)) {
    if (Window* p = WindowManager::Get().Find(w.parent)) return VisibleRects(*p, false);
  }
  return VisibleRects(w, false);
}

// Marks whatever `screen` touches in w and its descendants. It passes children = false to
// InvalidateClient because it walks them itself, and so it also reaches children of a
// WS_CLIPCHILDREN parent, where InvalidateClient would stop.
void InvalidateTree(Window& w, const RECT& screen, bool erase) {
  WindowManager& wm = WindowManager::Get();
  if (!IsShown(w)) return;
  RECT whole = WindowRectOnScreen(w);
  if (Empty(Intersect(whole, screen))) return;
  RECT client_screen = ClientRectOnScreen(w);
  RECT in_client = Intersect(client_screen, screen);
  // The window minus its client leaves the border strips. For a window (0,0,100,100) with client
  // (4,20,96,96), an area of (10,30,50,50) meets no strip, so the frame stays as it is.
  RectList frame{whole};
  CutRect(frame, client_screen);
  for (const RECT& f : frame)
    if (!Empty(Intersect(f, screen))) w.frame_dirty = true;
  if (!Empty(in_client)) {
    RECT local = ToClientLocal(w, in_client);
    InvalidateClient(w, &local, erase, false);
  }
  std::vector<HWND> children = w.children;
  for (HWND c : children)
    if (Window* child = wm.Find(c)) InvalidateTree(*child, screen, erase);
}

// The desktop has no update rectangle: its background is drawn at once through a temporary DC,
// which is destroyed here and never listed in common.
void PaintDesktop(const RECT& area) {
  WindowManager& wm = WindowManager::Get();
  Window* d = wm.Desktop();
  RectList clip = VisibleRects(*d, false);
  IntersectList(clip, area);
  if (clip.empty()) return;
  HDC dc = gdi::CreateDeviceDC(&gdi::Screen(), POINT{}, ToClip(clip), d->hwnd);
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(SysColour(COLOR_BACKGROUND));
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  gdi::DestroyDeviceDC(dc);
}

// Whether a search from w would find anything to paint, without painting a frame or copying a
// child list on the way: most polls find nothing. The search starts at the top-level windows,
// so a window is shown when it and its parents are visible and no parent above it is an icon.
bool AnyPaintPending(const Window& w) {
  WindowManager& wm = WindowManager::Get();
  if (!(w.style & WS_VISIBLE)) return false;
  // A dirty frame counts even for a window shown as an icon, while an update rectangle or internal
  // paint does not. This must agree with FindPaint and NeedsPaint, or pending work would be
  // missed.
  if (w.frame_dirty || (!HasIconPicture(w) && (!Empty(w.update) || w.internal_paint))) return true;
  if (w.style & WS_MINIMIZE) return false;
  for (HWND c : w.children)
    if (const Window* child = wm.Find(c); child && AnyPaintPending(*child)) return true;
  return false;
}

// Depth first, parent before children, so that children draw over what the parent painted. Dirty
// frames met on the way are painted as a side effect, even in windows whose client needs nothing.
Window* FindPaint(Window& w) {
  WindowManager& wm = WindowManager::Get();
  if (!IsShown(w)) return nullptr;
  if (w.frame_dirty) PaintFrameNow(w);
  if (NeedsPaint(w)) return &w;
  if (w.style & WS_MINIMIZE) return nullptr;
  // Painting a child's frame sends a message, and its handler may create or destroy windows. The
  // walk therefore uses a copy of the list and looks each handle up again.
  std::vector<HWND> children = w.children;
  for (HWND c : children)
    if (Window* child = wm.Find(c))
      if (Window* found = FindPaint(*child)) return found;
  return nullptr;
}

}  // namespace

// Adds to the update rectangle without sending anything. A null rectangle means the whole client,
// and anything outside the client is cut off. Hidden windows and the desktop are ignored.
void InvalidateClient(Window& w, const RECT* rect_client, bool erase, bool children) {
  WindowManager& wm = WindowManager::Get();
  if (!IsShown(w) || w.hwnd == wm.desktop()) return;
  RECT client = ClientRectLocal(w);
  RECT r = rect_client ? Intersect(*rect_client, client) : client;
  if (Empty(r)) return;
  if (HasIconPicture(w)) {
    w.frame_dirty = true;
    return;
  }
  // Only a bounding rectangle is kept: (0,0,10,10) joined with (90,90,100,100) gives
  // (0,0,100,100), so the space between is painted too. An erase request sticks, even if a later
  // call passes erase = false.
  w.update = Union(w.update, r);
  if (erase) w.update_erase = true;
  if (!children) return;
  // a parent that does not clip its children paints over them: they paint again after it
  if (w.style & WS_CLIPCHILDREN) return;
  // Parent and child share only screen coordinates. With the parent's client at (100,100), r =
  // (0,0,50,50) is (100,100,150,150) on screen; a child client spanning (120,120,200,200) shares
  // (120,120,150,150) with it, which is (0,0,30,30) in the child.
  RECT screen = ToScreen(w, r);
  std::vector<HWND> list = w.children;
  for (HWND c : list) {
    Window* child = wm.Find(c);
    if (!child || !IsShown(*child)) continue;
    RECT cs = Intersect(ClientRectOnScreen(*child), screen);
    if (Empty(cs)) continue;
    RECT local = ToClientLocal(*child, cs);
    InvalidateClient(*child, &local, erase, true);
  }
}

void InvalidateFrame(Window& w) {
  if (IsShown(w)) w.frame_dirty = true;
}

// The background is drawn immediately, while the windows over it are only marked, with erase, and
// draw later when their paint messages arrive.
void ExposeScreenArea(const RECT& screen) {
  WindowManager& wm = WindowManager::Get();
  RECT area = Intersect(screen, wm.Desktop()->rect);
  if (Empty(area)) return;
  PaintDesktop(area);
  std::vector<HWND> tops = wm.Desktop()->children;
  for (HWND h : tops)
    if (Window* w = wm.Find(h)) InvalidateTree(*w, area, true);
}

// internal_paint asks for WM_PAINT with no invalid area, so a program can receive one whose
// rcPaint is empty.
bool NeedsPaint(const Window& w) {
  if (!IsShown(w) || HasIconPicture(w)) return false;
  return !Empty(w.update) || w.internal_paint;
}

// With a filter only that window is considered, not its children; without one, the top-level
// windows are searched in list order.
Window* FindWindowToPaint(HWND filter) {
  WindowManager& wm = WindowManager::Get();
  if (filter) {
    Window* w = wm.Find(filter);
    if (!w) return nullptr;
    if (w->frame_dirty && IsShown(*w)) PaintFrameNow(*w);
    // Looked up again because the WM_NCPAINT handler may have destroyed the window.
    return (w = wm.Find(filter)) != nullptr && NeedsPaint(*w) ? w : nullptr;
  }
  const auto& desktop = wm.Desktop()->children;
  if (std::none_of(desktop.begin(), desktop.end(), [&](HWND h) {
        const Window* w = wm.Find(h);
        return w && AnyPaintPending(*w);
      }))
    return nullptr;
  std::vector<HWND> tops = wm.Desktop()->children;
  for (HWND h : tops)
    if (Window* w = wm.Find(h))
      if (Window* found = FindPaint(*w)) return found;
  return nullptr;
}

void PaintFrameNow(Window& w) {
  // Cleared before the message is sent, so that a frame invalidated inside the handler stays dirty
  // and is painted again.
  w.frame_dirty = false;
  HWND hwnd = w.hwnd;
  Send(hwnd, WM_NCPAINT, 1, 0);
}

// Call this after windows move or their visible area changes; otherwise a DC the program still
// holds keeps drawing at the old place with the old clip.
void RefreshKeptDCs() {
  WindowManager& wm = WindowManager::Get();
  for (auto& [h, w] : wm.All())
    if (w->own_dc) gdi::SetDeviceDCPlace(w->own_dc, ClientOriginOnScreen(*w), ToClip(ClientClip(*w)));
  for (auto& [cls, hwnd] : P().class_dc_window) {
    Window* w = wm.Find(hwnd);
    if (w && cls->class_dc) gdi::SetDeviceDCPlace(cls->class_dc, ClientOriginOnScreen(*w), ToClip(ClientClip(*w)));
  }
  // A program may keep a DC from GetDC for as long as its window lives (taken before the
  // window is shown, too): it follows the window as the kept kinds do.
  for (auto& [dc, hwnd] : P().client_kept)
    if (Window* w = wm.Find(hwnd)) gdi::SetDeviceDCPlace(dc, ClientOriginOnScreen(*w), ToClip(ClientClip(*w)));
}

// Needs w.hwnd, w.own_dc and w.cls still intact, since they are the keys by which the window's DCs
// are found. This also destroys DCs the program never released.
void ForgetWindowDCs(Window& w) {
  PaintState& p = P();
  for (auto it = p.common.begin(); it != p.common.end();) {
    if (it->second == w.hwnd) {
      gdi::DestroyDeviceDC(it->first);
      // Must come before the erase from common, which invalidates the iterator that still supplies
      // the handle.
      p.client_kept.erase(it->first);
      it = p.common.erase(it);
    } else {
      ++it;
    }
  }
  if (w.own_dc) {
    gdi::DestroyDeviceDC(w.own_dc);
    w.own_dc = 0;
  }
  if (w.cls) {
    auto it = p.class_dc_window.find(w.cls);
    if (it != p.class_dc_window.end() && it->second == w.hwnd) {
      // the class DC outlives the window (the program keeps it) but draws nowhere now
      if (w.cls->class_dc) gdi::SetDeviceDCPlace(w.cls->class_dc, POINT{}, gdi::ClipRegion{});
      p.class_dc_window.erase(it);
    }
  }
}

// The origin is the window's corner and not the client's, so (0, 0) lies on the frame.
HDC WindowDCFor(Window& w) {
  RectList clip = VisibleRects(w, true);
  HDC dc = gdi::CreateDeviceDC(&gdi::Screen(), WindowOriginOnScreen(w), ToClip(clip), w.hwnd);
  if (dc) P().common[dc] = w.hwnd;
  return dc;
}

void FillWithBrush(HDC dc, const RECT& r, HBRUSH brush) {
  if (!brush) return;
  // Small values are a system colour index plus one, not handles: 6 means SysColour(5). The brush
  // made for them is deleted here, while a real brush stays with the caller.
  if (brush <= COLOR_ENDCOLORS + 1) {
    HBRUSH b = CreateSolidBrush(SysColour(brush - 1));
    FillRect(dc, &r, b);
    DeleteObject(b);
  } else {
    FillRect(dc, &r, brush);
  }
}

}  // namespace vyr::user

using namespace vyr::user;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  // Window 0 exposes the whole screen; `rect` and `erase` play no part in that case.
  if (hwnd == 0 || hwnd == wm.desktop()) {
    ExposeScreenArea(wm.Desktop()->rect);
    return;
  }
  if (Window* w = wm.Find(hwnd)) InvalidateClient(*w, rect, erase != FALSE, true);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return;
  // Validating everything also cancels a pending internal paint, which validating a rectangle does
  // not.
  if (!rect) {
    w->update = RECT{};
    w->update_erase = false;
    w->internal_paint = false;
    return;
  }
  // The result must stay one rectangle, so a cut counts only if it spans a full side. From
  // (0,0,100,100), removing (0,0,100,40) leaves (0,40,100,100), but removing (0,0,50,40) changes
  // nothing.
  RECT left;
  ::SubtractRect(&left, &w->update, rect);
  w->update = left;
  if (Empty(left)) w->update_erase = false;
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  VYR_PREEMPT();
  if (!region) {
    InvalidateRect(hwnd, nullptr, erase);
    return;
  }
  // Only the bounding box is used, so an L-shaped region invalidates its inner corner as well.
  RECT box;
  GetRgnBox(region, &box);
  InvalidateRect(hwnd, &box, erase);
}

void ValidateRgn(HWND hwnd, HRGN region) {
  VYR_PREEMPT();
  if (!region) {
    ValidateRect(hwnd, nullptr);
    return;
  }
  RECT box;
  GetRgnBox(region, &box);
  ValidateRect(hwnd, &box);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->update;
  // The erase is sent now, but the update rectangle stays. If the handler returns 0, update_erase
  // remains set and BeginPaint sends the erase again.
  if (erase && w->update_erase && !Empty(w->update)) {
    HDC dc = GetDC(hwnd);
    if (Send(hwnd, WM_ERASEBKGND, dc, 0)) {
      if ((w = WindowManager::Get().Find(hwnd)) != nullptr) w->update_erase = false;
    }
    ReleaseDC(hwnd, dc);
  }
  return w && !Empty(w->update) ? TRUE : FALSE;
}

namespace {

// Sends WM_PAINT directly, without waiting for FindWindowToPaint. Each Send may destroy the
// window, hence the new lookup after each one. Children come after their parent.
void UpdateNow(HWND hwnd, bool children) {
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w || !IsShown(*w)) return;
  if (w->frame_dirty) PaintFrameNow(*w);
  if ((w = wm.Find(hwnd)) == nullptr) return;
  if (NeedsPaint(*w)) Send(hwnd, WM_PAINT, 0, 0);
  if (!children || (w = wm.Find(hwnd)) == nullptr) return;
  std::vector<HWND> list = w->children;
  for (HWND c : list) UpdateNow(c, true);
}

}  // namespace

void UpdateWindow(HWND hwnd) {
  VYR_PREEMPT();
  UpdateNow(hwnd, false);
}

// The flags act in a fixed order: invalidate, internal paint, validate, then update, so that an
// immediate paint sees the result of all the others.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  if (hwnd == 0) hwnd = wm.desktop();
  Window* w = wm.Find(hwnd);
  if (!w) return FALSE;
  RECT box;
  // A region counts only when no rectangle is given, and then as its bounding box.
  if (region && !rect) {
    GetRgnBox(region, &box);
    rect = &box;
  }
  bool all_children = (flags & RDW_ALLCHILDREN) != 0;
  if (hwnd == wm.desktop()) {
    if (flags & RDW_INVALIDATE) ExposeScreenArea(rect ? *rect : w->rect);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
      for (HWND h : std::vector<HWND>(w->children)) UpdateNow(h, true);
    return TRUE;
  }
  if (flags & RDW_INVALIDATE) {
    // This path marks the frames and children of the whole subtree. With a rectangle,
    // InvalidateClient is used instead and does not go past a WS_CLIPCHILDREN parent.
    if (all_children && !rect) {
      RECT screen = WindowRectOnScreen(*w);
      InvalidateTree(*w, screen, (flags & RDW_ERASE) != 0);
    } else {
      InvalidateClient(*w, rect, (flags & RDW_ERASE) != 0, !(flags & RDW_NOCHILDREN));
    }
    if (flags & RDW_FRAME) InvalidateFrame(*w);
  }
  if (flags & RDW_INTERNALPAINT) w->internal_paint = true;
  if (flags & RDW_VALIDATE) {
    ValidateRect(hwnd, rect);
    if (flags & RDW_NOINTERNALPAINT) w->internal_paint = false;
    if (flags & RDW_NOFRAME) w->frame_dirty = false;
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateNow(hwnd, all_children || !(flags & RDW_NOCHILDREN));
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w || !ps) return 0;
  // EndPaint shows the caret again, so the two calls must be paired.
  HideCaretForPaint(hwnd);
  if (w->frame_dirty && IsShown(*w)) PaintFrameNow(*w);
  if ((w = wm.Find(hwnd)) == nullptr) return 0;
  // validated before the erase, so that an invalidation while erasing paints again
  RECT paint = Intersect(w->update, ClientRectLocal(*w));
  bool erase = w->update_erase;
  w->update = RECT{};
  w->update_erase = false;
  w->internal_paint = false;
  // Drawing is limited to the area being painted: what the program draws outside rcPaint does not
  // appear.
  RectList clip = ClientClip(*w);
  IntersectList(clip, ToScreen(*w, paint));
  HDC dc = ClientDC(*w, clip);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = paint;
  ps->fErase = FALSE;
  // A handler that returns 0 did not erase, and fErase = TRUE then tells the program to do it
  // itself.
  if (erase) ps->fErase = Send(hwnd, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
  return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  VYR_PREEMPT();
  if (!ps) return;
  Window* w = WindowManager::Get().Find(hwnd);
  // Own and class DCs survive the paint; other DCs are destroyed by ReleaseDC.
  if (w && ps->hdc && (ps->hdc == w->own_dc || (w->cls && ps->hdc == w->cls->class_dc))) {
    // a kept DC draws on the whole visible client again after the paint
    vyr::gdi::SetDeviceDCPlace(ps->hdc, ClientOriginOnScreen(*w), ToClip(ClientClip(*w)));
  } else {
    ReleaseDC(hwnd, ps->hdc);
  }
  ShowCaretAfterPaint(hwnd);
}

HDC GetDC(HWND hwnd) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  if (hwnd == 0) {
    HDC dc = vyr::gdi::CreateDeviceDC(&vyr::gdi::Screen(), POINT{}, vyr::gdi::ClipRegion{{wm.Desktop()->rect}}, 0);
    if (dc) P().common[dc] = 0;
    return dc;
  }
  Window* w = wm.Find(hwnd);
  if (!w) return 0;
  HDC dc = ClientDC(*w, ClientClip(*w));
  // True only if ClientDC made a new DC; own and class DCs are not in common and are refreshed
  // through their own records.
  if (P().common.contains(dc)) P().client_kept[dc] = hwnd;
  return dc;
}

HDC GetWindowDC(HWND hwnd) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd ? hwnd : WindowManager::Get().desktop());
  return w ? WindowDCFor(*w) : 0;
}

int ReleaseDC(HWND hwnd, HDC dc) {
  VYR_PREEMPT();
  (void)hwnd;
  auto it = P().common.find(dc);
  if (it == P().common.end()) return 0;
  vyr::gdi::DestroyDeviceDC(dc);
  P().common.erase(it);
  P().client_kept.erase(dc);
  return 1;
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w) return;
  // no bits are kept to move: the area is drawn again; children move with a whole-window scroll
  if (!scroll) {
    // Children move first, so that the invalidation below reaches them at their new positions.
    for (HWND c : w->children)
      if (Window* child = wm.Find(c)) {
        child->rect = RECT{S16(child->rect.left + dx), S16(child->rect.top + dy), S16(child->rect.right + dx),
                           S16(child->rect.bottom + dy)};
      }
    RefreshKeptDCs();
  }
  RECT area = scroll ? *scroll : ClientRectLocal(*w);
  if (clip) area = Intersect(area, *clip);
  InvalidateClient(*w, &area, true, true);
}
