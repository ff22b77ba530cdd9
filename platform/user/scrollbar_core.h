// One scroll bar's value, geometry, drawing and mouse tracking, shared by the window scroll bars
// (WS_HSCROLL / WS_VSCROLL) and the SCROLLBAR control, so both look and behave the same.
#pragma once

#include "wintypes.h"

namespace vyr::user {

struct ScrollBarState {
  int min = 0;
  int max = 100;
  int pos = 0;
  UINT disabled_arrows = 0;  // ESB_DISABLE_LTUP / ESB_DISABLE_RTDN
  bool tracking = false;     // the thumb is being dragged
  int track_pos = 0;         // where the dragged thumb is drawn meanwhile
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBarLayout {
  RECT arrow_up;    // left or top arrow
  RECT arrow_down;  // right or bottom arrow
  RECT track;       // between the arrows
  RECT thumb;       // empty when the range is empty or there is no room
  bool vertical = false;
};

// The parts of a bar occupying `bar` (any coordinates), with the thumb drawn at `thumb_pos`.
ScrollBarLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& state, int thumb_pos);
ScrollPart HitScrollBar(const ScrollBarLayout& layout, POINT point);
// The value the thumb stands for when its leading edge is at `offset` pixels along the track.
int ScrollPosFromThumbOffset(const RECT& bar, bool vertical, const ScrollBarState& state, int offset);

// Draws the bar into `dc` at `bar` (the DC's coordinates). `pressed` is drawn sunken.
void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& state,
                   ScrollPart pressed = ScrollPart::None);

// The state behind SetScrollPos & co.: SB_HORZ / SB_VERT of a window, or SB_CTL of a SCROLLBAR
// control (kept by the window manager for every window). nullptr for no window.
ScrollBarState* ScrollBarOf(HWND hwnd, int bar);

// Runs the mouse tracking that follows a left button press at `screen_point` on a bar until the
// button is released: WM_HSCROLL / WM_VSCROLL with SB_LINE*, SB_PAGE* (repeating while held),
// SB_THUMBTRACK while dragging, SB_THUMBPOSITION at release, then SB_ENDSCROLL.
// For SB_CTL the notifications go to the control's parent with the control in HIWORD(lParam);
// `bar_rect_screen` is the bar's rectangle in screen pixels.
void TrackScrollBar(HWND hwnd, int bar, bool vertical, const RECT& bar_rect_screen, POINT screen_point);

}  // namespace vyr::user
