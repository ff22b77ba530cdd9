/*
 * Turns a scroll bar's range and position into pixels and back, and uses that for drawing, hit
 * testing and mouse tracking. Measure gives the lengths, from which LayoutScrollBar places the
 * parts; HitScrollBar and DrawScrollBar work from that layout. TrackScrollBar runs a modal loop
 * that reports to the program through Notify, and leaves it to the program to change the position.
 * The state lives in the Window, so it is looked up again after any message that may have
 * destroyed the window. The API functions at the end change the same state and redraw.
 */
#include "user/scrollbar_core.h"

#include "gdi/wingdi.h"
#include "machine/clock.h"
#include "user/wm.h"

#include <algorithm>

namespace vyr::user {
namespace {

// A held arrow or page area repeats after 400 ms, then every 100 ms.
constexpr machine::Nanos kFirstRepeat = 400 * machine::kMilli;
constexpr machine::Nanos kRepeat = 100 * machine::kMilli;
// With fewer pixels than this between the arrows, there is no thumb.
constexpr int kMinThumb = 6;

// Holds values at the ends of the 16-bit range, so a far coordinate does not wrap to the other
// side.
int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

bool In(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Lengths along the bar: total, arrow size, thumb size.
struct Lengths {
  int length = 0;
  int arrow = 0;
  int thumb = 0;
  int track = 0;  // room the thumb moves in
};

// The arrows are square until the bar is too short, then take half each. A bar 17 thick and 100
// long has arrows of 17, 66 between them, a thumb of 17 and a track of 49; one 20 long has arrows
// of 10 and no thumb.
Lengths Measure(const RECT& bar, bool vertical) {
  Lengths l;
  int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  l.length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  l.arrow = std::min(thick, l.length / 2);
  int between = l.length - 2 * l.arrow;
  l.thumb = between >= kMinThumb ? std::min(thick, between) : 0;
  l.track = std::max(0, between - l.thumb);
  return l;
}

// Takes from and to as distances from the bar's top or left end and keeps its full thickness.
RECT Along(const RECT& bar, bool vertical, int from, int to) {
  if (vertical) return RECT{bar.left, S16(bar.top + from), bar.right, S16(bar.top + to)};
  return RECT{S16(bar.left + from), bar.top, S16(bar.left + to), bar.bottom};
}

// A control is painted through its own DC; a window's bars are part of the frame, so the whole
// frame is drawn.
void Redraw(HWND hwnd, int bar, bool vertical) {
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w || !IsShown(*w)) return;
  if (bar == SB_CTL) {
    HDC dc = GetDC(hwnd);
    RECT r = ClientRectLocal(*w);
    DrawScrollBar(dc, r, vertical, w->control_bar);
    ReleaseDC(hwnd, dc);
    return;
  }
  DrawFrame(*w);
}

bool ControlIsVertical(const Window& w) { return (w.style & 0x0001) != 0; }  // SBS_VERT

void Notify(HWND hwnd, int bar, bool vertical, WPARAM code, int pos) {
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w) return;
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  if (bar == SB_CTL)
    Send(w->parent, msg, code, MAKELPARAM(static_cast<WORD>(pos), hwnd));
  else
    Send(hwnd, msg, code, MAKELPARAM(static_cast<WORD>(pos), 0));
}

// The minimum may be above the maximum, so the bounds are sorted before std::clamp, which needs
// them in order. The position is pulled into the new range without a notification.
void SetRangeOf(HWND hwnd, int bar, int min, int max, bool redraw) {
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  ScrollBarState* s = ScrollBarOf(hwnd, bar);
  if (!w || !s) return;
  s->min = min;
  s->max = max;
  s->pos = std::clamp(s->pos, std::min(min, max), std::max(min, max));
  if (bar != SB_CTL) {
    // an empty range takes the window's bar away, a real one brings it back
    DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    bool want = min != max;
    if (want != ((w->style & flag) != 0)) {
      DWORD style = want ? (w->style | flag) : (w->style & ~flag);
      // The style change has the frame worked out anew, so this path returns without the separate
      // redraw and does not ask the redraw flag.
      ApplyWindowPos(*w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED,
                     style);
      return;
    }
  }
  if (redraw) Redraw(hwnd, bar, bar == SB_CTL ? ControlIsVertical(*w) : bar == SB_VERT);
}

}  // namespace

ScrollBarLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& state, int thumb_pos) {
  ScrollBarLayout out;
  out.vertical = vertical;
  Lengths l = Measure(bar, vertical);
  out.arrow_up = Along(bar, vertical, 0, l.arrow);
  out.arrow_down = Along(bar, vertical, l.length - l.arrow, l.length);
  out.track = Along(bar, vertical, l.arrow, l.length - l.arrow);
  int lo = std::min(state.min, state.max);
  int hi = std::max(state.min, state.max);
  // Without a thumb its rectangle stays empty; this also keeps the division below from a zero
  // range.
  if (l.thumb == 0 || lo == hi) return out;
  int pos = std::clamp(thumb_pos, lo, hi);
  // Widened to 64 bits before multiplying. With range 0..100, position 50 and a track of 49, the
  // offset is 50 * 49 / 100 = 24; arrows of 17 then put the thumb at 41..58.
  int offset = static_cast<int>(static_cast<int64_t>(pos - lo) * l.track / (hi - lo));
  out.thumb = Along(bar, vertical, l.arrow + offset, l.arrow + offset + l.thumb);
  return out;
}

ScrollPart HitScrollBar(const ScrollBarLayout& layout, POINT p) {
  if (In(layout.arrow_up, p)) return ScrollPart::LineUp;
  if (In(layout.arrow_down, p)) return ScrollPart::LineDown;
  if (!Empty(layout.thumb) && In(layout.thumb, p)) return ScrollPart::Thumb;
  if (!In(layout.track, p)) return ScrollPart::None;
  // A bar without a thumb has no page areas, as there is nothing to be before or after.
  if (Empty(layout.thumb)) return ScrollPart::None;
  bool before = layout.vertical ? p.y < layout.thumb.top : p.x < layout.thumb.left;
  return before ? ScrollPart::PageUp : ScrollPart::PageDown;
}

int ScrollPosFromThumbOffset(const RECT& bar, bool vertical, const ScrollBarState& state, int offset) {
  Lengths l = Measure(bar, vertical);
  int lo = std::min(state.min, state.max);
  int hi = std::max(state.min, state.max);
  // No room to move, or a single value: the lower bound is the answer, and the division is
  // avoided.
  if (l.track <= 0 || lo == hi) return lo;
  // A pointer dragged past an end holds the thumb there. With a track of 49 and range 0..100,
  // offset 49 gives (4900 + 24) / 49 = 100 and offset 0 gives 0.
  offset = std::clamp(offset, 0, l.track);
  // rounded to the nearest value, so the ends are reachable exactly
  return lo + static_cast<int>((static_cast<int64_t>(offset) * (hi - lo) + l.track / 2) / l.track);
}

// During a drag the thumb follows track_pos, so a program that does not update the position still
// sees it move. An empty range greys both arrows, whatever disabled_arrows says.
void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& state, ScrollPart pressed) {
  if (Empty(bar)) return;
  ScrollBarLayout l = LayoutScrollBar(bar, vertical, state, state.tracking ? state.track_pos : state.pos);
  FillSys(dc, l.track, COLOR_SCROLLBAR);
  FrameSys(dc, bar, COLOR_WINDOWFRAME);
  auto arrow = [&](const RECT& r, Arrow dir, bool down, bool disabled) {
    if (Empty(r)) return;
    DrawBevel(dc, r, down);
    FrameSys(dc, r, COLOR_WINDOWFRAME);
    DrawArrow(dc, r, dir, disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  };
  bool empty = state.min == state.max;
  arrow(l.arrow_up, vertical ? Arrow::Up : Arrow::Left, pressed == ScrollPart::LineUp,
        empty || (state.disabled_arrows & ESB_DISABLE_LTUP));
  arrow(l.arrow_down, vertical ? Arrow::Down : Arrow::Right, pressed == ScrollPart::LineDown,
        empty || (state.disabled_arrows & ESB_DISABLE_RTDN));
  if (!Empty(l.thumb)) {
    DrawBevel(dc, l.thumb, false);
    FrameSys(dc, l.thumb, COLOR_WINDOWFRAME);
  }
}

ScrollBarState* ScrollBarOf(HWND hwnd, int bar) {
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return nullptr;
  switch (bar) {
    case SB_HORZ: return &w->hscroll;
    case SB_VERT: return &w->vscroll;
    case SB_CTL: return &w->control_bar;
    default: return nullptr;
  }
}

// Presses on an empty range, a disabled arrow or outside the parts return before any message is
// sent, SB_ENDSCROLL included.
void TrackScrollBar(HWND hwnd, int bar, bool vertical, const RECT& bar_rect, POINT start) {
  WindowManager& wm = WindowManager::Get();
  ScrollBarState* s = ScrollBarOf(hwnd, bar);
  if (!s || s->min == s->max) return;
  ScrollBarLayout layout = LayoutScrollBar(bar_rect, vertical, *s, s->pos);
  ScrollPart part = HitScrollBar(layout, start);
  if (part == ScrollPart::None) return;
  if ((part == ScrollPart::LineUp && (s->disabled_arrows & ESB_DISABLE_LTUP)) ||
      (part == ScrollPart::LineDown && (s->disabled_arrows & ESB_DISABLE_RTDN)))
    return;
  WPARAM code = 0;
  switch (part) {
    case ScrollPart::LineUp: code = SB_LINEUP; break;
    case ScrollPart::LineDown: code = SB_LINEDOWN; break;
    case ScrollPart::PageUp: code = SB_PAGEUP; break;
    case ScrollPart::PageDown: code = SB_PAGEDOWN; break;
    default: break;
  }
  // The distance from the thumb's leading edge to the pointer is kept through the drag, so the
  // thumb does not jump to the pointer. With the bar at 0, the thumb at 41 and a press at 45, grab
  // is 4; moving to 55 gives an offset of 55 - 4 - 17 = 34.
  int grab = vertical ? start.y - layout.thumb.top : start.x - layout.thumb.left;
  int arrow = vertical ? layout.arrow_up.bottom - bar_rect.top : layout.arrow_up.right - bar_rect.left;
  bool released = false;
  POINT at = start;
  if (part == ScrollPart::Thumb) {
    s->tracking = true;
    s->track_pos = s->pos;
  } else {
    // Arrows and page areas act at the press itself; the repeats come later.
    Notify(hwnd, bar, vertical, code, 0);
  }
  machine::Nanos next_repeat = machine::Now() + kFirstRepeat;
  HWND old_capture = wm.capture;
  // Mouse input goes to this window while the button is held, wherever the pointer is.
  wm.capture = hwnd;
  ModalLoop(
      [&](const MSG& m) {
        if (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST) return false;
        at = m.pt;
        if (m.message == WM_LBUTTONUP) released = true;
        // Looked up for each message, since an earlier notification may have destroyed the window.
        if (part == ScrollPart::Thumb && (s = ScrollBarOf(hwnd, bar)) != nullptr) {
          int lead = (vertical ? at.y - bar_rect.top : at.x - bar_rect.left) - grab - arrow;
          int pos = ScrollPosFromThumbOffset(bar_rect, vertical, *s, lead);
          // Several pixels can stand for one value; the program hears only of a new one.
          if (pos != s->track_pos) {
            s->track_pos = pos;
            Redraw(hwnd, bar, vertical);
            Notify(hwnd, bar, vertical, SB_THUMBTRACK, pos);
          }
        }
        return true;
      },
      [&] {
        if (released || !wm.Find(hwnd)) return true;
        // arrows and the page area repeat while the button stays down over them
        if (part != ScrollPart::Thumb && machine::Now() >= next_repeat) {
          next_repeat = machine::Now() + kRepeat;
          ScrollBarState* now = ScrollBarOf(hwnd, bar);
          // Tested against the current layout: once paging has brought the thumb under the
          // pointer, the part is no longer the same and the repeats stop. They also pause while
          // the pointer is off the part.
          if (now && HitScrollBar(LayoutScrollBar(bar_rect, vertical, *now, now->pos), at) == part)
            Notify(hwnd, bar, vertical, code, 0);
        }
        return false;
      });
  // The earlier capture window may have been destroyed during the loop.
  wm.capture = wm.Find(old_capture) ? old_capture : 0;
  if (!wm.Find(hwnd)) return;
  if (part == ScrollPart::Thumb && (s = ScrollBarOf(hwnd, bar)) != nullptr) {
    int pos = s->track_pos;
    // Tracking ends before the message, so a SetScrollPos in its handler draws the thumb at the
    // real position. The redraw afterwards puts the thumb back if the program kept the old one.
    s->tracking = false;
    Notify(hwnd, bar, vertical, SB_THUMBPOSITION, pos);
    Redraw(hwnd, bar, vertical);
  }
  Notify(hwnd, bar, vertical, SB_ENDSCROLL, 0);
}

}  // namespace vyr::user

using namespace vyr::user;

// Returns the former position, or 0 without a bar. A position out of range is held at the nearest
// end.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  VYR_PREEMPT();
  ScrollBarState* s = ScrollBarOf(hwnd, bar);
  if (!s) return 0;
  int old = s->pos;
  s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
  Window* w = WindowManager::Get().Find(hwnd);
  if (redraw && w) Redraw(hwnd, bar, bar == SB_CTL ? ControlIsVertical(*w) : bar == SB_VERT);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  VYR_PREEMPT();
  ScrollBarState* s = ScrollBarOf(hwnd, bar);
  return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  VYR_PREEMPT();
  SetRangeOf(hwnd, bar, min, max, redraw != FALSE);
}

// Without a bar both values are 0; either pointer may be null.
void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  VYR_PREEMPT();
  ScrollBarState* s = ScrollBarOf(hwnd, bar);
  if (min) *min = s ? s->min : 0;
  if (max) *max = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return;
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return;
  }
  DWORD flags = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  DWORD style = show ? (w->style | flags) : (w->style & ~flags);
  // Nothing to change, so the frame is not worked out and drawn again.
  if (style == w->style) return;
  ApplyWindowPos(*w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED,
                 style);
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return FALSE;
  for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
    // SB_BOTH means the two window bars and leaves the control's own state alone.
    if (!(bar == b || (bar == SB_BOTH && b != SB_CTL))) continue;
    ScrollBarState* s = ScrollBarOf(hwnd, b);
    if (!s || s->disabled_arrows == arrows) continue;
    s->disabled_arrows = arrows;
    Redraw(hwnd, b, b == SB_CTL ? ControlIsVertical(*w) : b == SB_VERT);
  }
  return TRUE;
}
