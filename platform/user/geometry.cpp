// Where windows are: the non-client layout, client and window rectangles on the screen, and the
// screen pixels each window may draw on.
#include "user/wm.h"

#include <algorithm>

namespace vyr::user {
namespace {

// Works out where a window and its parts lie and which screen pixels it may draw on. A window's
// rectangle is relative to its parent's client area, so the two origin functions call each other
// up the parent chain, and LayoutFrame gives the step from window to client at each level.
// VisibleRects starts from the resulting screen rectangle and cuts away what lies in front. The
// results are not cached, so they follow the current styles, rectangles and window order.
int16_t S16(int v) { return static_cast<int16_t>(v); }

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so testing for nonzero would take a
// plain border for a caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The first match wins, so a thick frame goes before the others. A captioned window has both
// WS_CAPTION bits set, fails the dialog test unless the extended style asks for it, and gets the
// thin border.
int BorderWidth(DWORD style, DWORD ex_style) {
  if (style & WS_THICKFRAME) return Metric(SM_CXFRAME);
  if ((style & WS_CAPTION) == WS_DLGFRAME || (ex_style & WS_EX_DLGMODALFRAME)) return Metric(SM_CXDLGFRAME);
  if (style & WS_BORDER) return Metric(SM_CXBORDER);
  return 0;
}

// the caption rows, its bottom line included
int CaptionHeight() { return Metric(SM_CYCAPTION) - Metric(SM_CYBORDER); }

}  // namespace

bool IsChildStyle(const Window& w) { return (w.style & WS_CHILD) != 0; }

bool IsTopLevel(const Window& w) { return w.parent == WindowManager::Get().desktop(); }

// Climbs until the parent is the desktop. The result is null for the desktop itself and when a
// parent in the chain no longer exists.
Window* TopLevelOf(Window* w) {
  WindowManager& wm = WindowManager::Get();
  while (w && w->parent && w->parent != wm.desktop()) w = wm.Find(w->parent);
  return w && w->hwnd != wm.desktop() ? w : nullptr;
}

// Gives the same margins as LayoutFrame but from styles alone, before any window exists. A change
// to the frame has to be made in both, or windows sized from these insets get the wrong client
// area.
Insets FrameInsets(DWORD style, DWORD ex_style, bool menu, bool iconic) {
  Insets in;
  if (iconic) return in;
  int b = BorderWidth(style, ex_style);
  in.left = in.right = in.top = in.bottom = b;
  if (HasCaption(style)) in.top += CaptionHeight();
  if (menu) in.top += Metric(SM_CYMENU) + 1;
  if (style & WS_VSCROLL) in.right += Metric(SM_CXVSCROLL);
  if (style & WS_HSCROLL) in.bottom += Metric(SM_CYHSCROLL);
  return in;
}

FrameLayout LayoutFrame(const Window& w) {
  FrameLayout f;
  int width = w.rect.right - w.rect.left;
  int height = w.rect.bottom - w.rect.top;
  bool iconic = (w.style & WS_MINIMIZE) != 0;
  // Windows uses the menu value of a child window as its control id, so it does not count as a
  // menu bar here.
  bool menu = w.menu != 0 && !IsChildStyle(w);
  if (iconic) {
    f.client = RECT{0, 0, S16(width), S16(height)};
    return f;
  }
  f.border = BorderWidth(w.style, w.ex_style);
  f.thick = (w.style & WS_THICKFRAME) != 0;
  int b = f.border;
  int y = b;
  if (HasCaption(w.style)) {
    int ch = CaptionHeight();
    // The caption is one row shorter than its height, which leaves its bottom line free. With a
    // border of 4 and a height of 19 it covers rows 4 to 21, row 22 is the line, and the next part
    // starts at 23.
    f.caption = RECT{S16(b), S16(y), S16(width - b), S16(y + ch - 1)};
    int box = f.caption.bottom - f.caption.top;
    int right = f.caption.right;
    if (w.style & WS_SYSMENU) f.sys_box = RECT{f.caption.left, f.caption.top, S16(f.caption.left + box), f.caption.bottom};
    if (w.style & WS_MAXIMIZEBOX) {
      f.max_box = RECT{S16(right - box), f.caption.top, S16(right), f.caption.bottom};
      // Moves the minimize box to the left of the maximize box; without a maximize box it takes
      // the right end itself.
      right -= box;
    }
    if (w.style & WS_MINIMIZEBOX) f.min_box = RECT{S16(right - box), f.caption.top, S16(right), f.caption.bottom};
    y += ch;
  }
  if (menu) {
    int mh = Metric(SM_CYMENU);
    f.menu_bar = RECT{S16(b), S16(y), S16(width - b), S16(y + mh)};
    // The extra row separates the menu bar from the client area, as in FrameInsets.
    y += mh + 1;
  }
  int right = width - b;
  int bottom = height - b;
  if (w.style & WS_VSCROLL) right -= Metric(SM_CXVSCROLL);
  if (w.style & WS_HSCROLL) bottom -= Metric(SM_CYHSCROLL);
  // In a window too small for its frame the client area becomes empty instead of inverted. With
  // width 10, border 4 and a 16 pixel scroll bar, right would be -10 and is raised to 4.
  right = std::max(right, b);
  bottom = std::max(bottom, y);
  f.client = RECT{S16(b), S16(y), S16(right), S16(bottom)};
  if (w.style & WS_VSCROLL) f.vscroll = RECT{S16(right), S16(y), S16(width - b), S16(bottom)};
  if (w.style & WS_HSCROLL) f.hscroll = RECT{S16(b), S16(bottom), S16(right), S16(height - b)};
  // With both scroll bars neither reaches the corner, so it becomes a part of its own.
  if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL))
    f.size_box = RECT{S16(right), S16(bottom), S16(width - b), S16(height - b)};
  return f;
}

POINT WindowOriginOnScreen(const Window& w) {
  WindowManager& wm = WindowManager::Get();
  POINT p{w.rect.left, w.rect.top};
  if (w.parent && w.parent != wm.desktop()) {
    if (Window* parent = wm.Find(w.parent)) {
      // This calls back into WindowOriginOnScreen for the parent, and the recursion ends below the
      // desktop. A child at 10,20 in a parent whose client starts at 104,123 lands at 114,143.
      POINT o = ClientOriginOnScreen(*parent);
      p.x = S16(p.x + o.x);
      p.y = S16(p.y + o.y);
    }
  }
  return p;
}

POINT ClientOriginOnScreen(const Window& w) {
  POINT o = WindowOriginOnScreen(w);
  if (w.hwnd == WindowManager::Get().desktop()) return POINT{0, 0};
  FrameLayout f = LayoutFrame(w);
  return POINT{S16(o.x + f.client.left), S16(o.y + f.client.top)};
}

RECT WindowRectOnScreen(const Window& w) {
  POINT o = WindowOriginOnScreen(w);
  return RECT{o.x, o.y, S16(o.x + w.rect.right - w.rect.left), S16(o.y + w.rect.bottom - w.rect.top)};
}

RECT ClientRectLocal(const Window& w) {
  // The desktop has no frame, so its rectangle is used without LayoutFrame.
  if (w.hwnd == WindowManager::Get().desktop()) return RECT{0, 0, S16(w.rect.right), S16(w.rect.bottom)};
  FrameLayout f = LayoutFrame(w);
  return RECT{0, 0, S16(f.client.right - f.client.left), S16(f.client.bottom - f.client.top)};
}

RECT ClientRectOnScreen(const Window& w) {
  POINT o = ClientOriginOnScreen(w);
  RECT c = ClientRectLocal(w);
  return RECT{o.x, o.y, S16(o.x + c.right), S16(o.y + c.bottom)};
}

bool IsShown(const Window& w) {
  WindowManager& wm = WindowManager::Get();
  const Window* p = &w;
  bool self = true;
  while (p && p->hwnd != wm.desktop()) {
    if (!(p->style & WS_VISIBLE)) return false;
    // The window's own minimize bit is ignored, so the icon itself still counts as shown.
    if (!self && (p->style & WS_MINIMIZE)) return false;  // children of an icon are not drawn
    self = false;
    p = wm.Find(p->parent);
  }
  // The chain must reach the desktop; a window with a missing ancestor is not shown.
  return p != nullptr;
}

bool IsEnabledTree(const Window& w) {
  WindowManager& wm = WindowManager::Get();
  // The climb goes on only through WS_CHILD windows, so a popup is not disabled by its parent's
  // state.
  for (const Window* p = &w; p && p->hwnd != wm.desktop(); p = IsChildStyle(*p) ? wm.Find(p->parent) : nullptr)
    if (p->style & WS_DISABLED) return false;
  return true;
}

// With whole set the frame is included, otherwise only the client area. The result is a list of
// screen rectangles, empty when the window is hidden or entirely off the screen.
RectList VisibleRects(const Window& w, bool whole) {
  WindowManager& wm = WindowManager::Get();
  RectList list;
  if (!IsShown(w)) return list;
  const Window* desktop = wm.Desktop();
  RECT base = whole ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
  list.push_back(Intersect(base, desktop->rect));
  if (Empty(list[0])) return {};
  // clipped by each ancestor's client area and by what lies in front of each level
  const Window* level = &w;
  while (level && level->hwnd != wm.desktop()) {
    const Window* parent = wm.Find(level->parent);
    if (!parent) break;
    if (parent->hwnd != wm.desktop()) IntersectList(list, ClientRectOnScreen(*parent));
    // Top-level windows always give way to those in front, while a child does so only with
    // WS_CLIPSIBLINGS. The test is made again for each ancestor, so a window covering the parent
    // also covers the child.
    bool clip_siblings = IsTopLevel(*level) || (level->style & WS_CLIPSIBLINGS);
    if (clip_siblings) {
      for (HWND s : parent->children) {
        // The children are listed front to back, so those before this window lie over it, and the
        // loop stops at the window itself.
        if (s == level->hwnd) break;
        const Window* sib = wm.Find(s);
        if (sib && IsShown(*sib)) CutRect(list, WindowRectOnScreen(*sib));
      }
    }
    level = parent;
  }
  // Overlays are screen rectangles above all windows, so they are cut from the desktop's area too.
  for (const RECT& o : wm.overlays) CutRect(list, o);
  if (w.hwnd != wm.desktop() && (w.style & WS_CLIPCHILDREN)) {
    for (HWND c : w.children) {
      const Window* child = wm.Find(c);
      if (child && IsShown(*child)) CutRect(list, WindowRectOnScreen(*child));
    }
  }
  // The desktop gives up the area of its shown children whatever its own style says.
  if (w.hwnd == wm.desktop()) {
    for (HWND c : w.children) {
      const Window* child = wm.Find(c);
      if (child && IsShown(*child)) CutRect(list, WindowRectOnScreen(*child));
    }
  }
  return list;
}

}  // namespace vyr::user
