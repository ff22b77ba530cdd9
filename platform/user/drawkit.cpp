// Small drawing steps the frames, menus and scroll bars share, in the system colours.
#include "user/wm.h"

#include "gdi/dcinternal.h"
#include "gdi/wingdi.h"

#include <algorithm>

namespace vyr::user {
namespace {

// Draws the shared parts of window decoration: filled and framed rectangles, raised or pressed
// boxes, arrows and an inverted outline. DrawBevel and DrawArrow are built from FillSys, which
// makes a brush for each call and deletes it again. SysBrush instead keeps one brush per colour
// index, for callers that need a handle to outlast the call. InvertFrame works on the screen
// itself through a device context it creates and destroys.
int16_t S16(int v) { return static_cast<int16_t>(v); }

struct CachedBrush {
  COLORREF colour = 0;
  HBRUSH brush = 0;
};

}  // namespace

HBRUSH SysBrush(int index) {
  static CachedBrush cache[COLOR_ENDCOLORS + 1];
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  CachedBrush& c = cache[index];
  COLORREF now = SysColour(index);
  // The brush is remade when the system colour has changed, and the old handle is deleted. Callers
  // should therefore ask again each time and not store the result.
  if (!c.brush || c.colour != now) {
    if (c.brush) DeleteObject(c.brush);
    c.brush = CreateSolidBrush(now);
    c.colour = now;
  }
  return c.brush;
}

void FillSys(HDC dc, const RECT& r, int colour_index) {
  if (Empty(r)) return;
  HBRUSH b = CreateSolidBrush(SysColour(colour_index));
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void FrameSys(HDC dc, const RECT& r, int colour_index) {
  if (Empty(r)) return;
  HBRUSH b = CreateSolidBrush(SysColour(colour_index));
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

void DrawBevel(HDC dc, const RECT& r, bool pressed) {
  if (Empty(r)) return;
  FillSys(dc, r, COLOR_BTNFACE);
  int w = r.right - r.left;
  int h = r.bottom - r.top;
  RECT top{r.left, r.top, r.right, S16(r.top + 1)};
  RECT left{r.left, r.top, S16(r.left + 1), r.bottom};
  RECT bottom{r.left, S16(r.bottom - 1), r.right, r.bottom};
  RECT right{S16(r.right - 1), r.top, r.right, r.bottom};
  // A pressed box has shadow on the top and left only; its other edges keep the face colour filled
  // in above.
  if (pressed) {
    FillSys(dc, top, COLOR_BTNSHADOW);
    FillSys(dc, left, COLOR_BTNSHADOW);
    return;
  }
  FillSys(dc, top, COLOR_BTNHIGHLIGHT);
  FillSys(dc, left, COLOR_BTNHIGHLIGHT);
  // The shadow comes after the highlight, so it takes the top right and bottom left corner pixels
  // that the edges share.
  FillSys(dc, bottom, COLOR_BTNSHADOW);
  FillSys(dc, right, COLOR_BTNSHADOW);
  // A second shadow line lies one pixel further in. In a 20 by 20 box at 0,0 it covers row 18 and
  // column 18; boxes of 4 pixels or less have no room for it.
  if (w > 4 && h > 4) {
    RECT bottom2{S16(r.left + 1), S16(r.bottom - 2), S16(r.right - 1), S16(r.bottom - 1)};
    RECT right2{S16(r.right - 2), S16(r.top + 1), S16(r.right - 1), S16(r.bottom - 1)};
    FillSys(dc, bottom2, COLOR_BTNSHADOW);
    FillSys(dc, right2, COLOR_BTNSHADOW);
  }
}

void DrawArrow(HDC dc, const RECT& box, Arrow dir, int colour_index) {
  int w = box.right - box.left;
  int h = box.bottom - box.top;
  // A 16 by 16 box gives size 4, so five lines of 1, 3, 5, 7 and 9 pixels. The minimum of 1 still
  // leaves lines of 1 and 3 in a tiny box.
  int size = std::max(1, std::min(w, h) / 4);  // half the base of the triangle
  int cx = box.left + w / 2;
  int cy = box.top + h / 2;
  // a solid triangle as lines of growing or shrinking length: exact and the same everywhere
  for (int i = 0; i <= size; ++i) {
    int along = (dir == Arrow::Up || dir == Arrow::Left) ? i : size - i;  // half the line's length
    // Shifts the lines to lie around the centre: for size 4 the offsets run from -2 to 2.
    int at = i - size / 2;
    RECT line;
    if (dir == Arrow::Up || dir == Arrow::Down)
      line = RECT{S16(cx - along), S16(cy + at), S16(cx + along + 1), S16(cy + at + 1)};
    else
      line = RECT{S16(cx + at), S16(cy - along), S16(cx + at + 1), S16(cy + along + 1)};
    FillSys(dc, line, colour_index);
  }
}

void InvertFrame(const RECT& r, int t) {
  // The clip is the whole screen, so the outline runs across all windows. A second call with the
  // same arguments inverts the pixels back and so removes it.
  gdi::ClipRegion all{{RECT{0, 0, S16(Metric(SM_CXSCREEN)), S16(Metric(SM_CYSCREEN))}}};
  HDC dc = gdi::CreateDeviceDC(&gdi::Screen(), POINT{}, all, 0);
  if (!dc) return;
  // The strips must not overlap, because a pixel inverted twice looks unchanged. The side strips
  // therefore leave the corners to the top and bottom ones.
  RECT parts[4] = {
      RECT{r.left, r.top, r.right, S16(r.top + t)},
      RECT{r.left, S16(r.bottom - t), r.right, r.bottom},
      RECT{r.left, S16(r.top + t), S16(r.left + t), S16(r.bottom - t)},
      RECT{S16(r.right - t), S16(r.top + t), r.right, S16(r.bottom - t)},
  };
  for (const RECT& p : parts)
    if (!Empty(p)) InvertRect(dc, &p);
  gdi::DestroyDeviceDC(dc);
}

}  // namespace vyr::user
