// MoveTo, LineTo and Polyline: lines leave out their end point, and the current position moves
// to it.
#include "gdi/stroke.h"
#include "machine/clock.h"

using namespace vyr::gdi;

namespace {

POINT MakePoint(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// x goes in the low word and y in the high word. The WORD casts stop a negative x from
// sign-extending over y: (-1, 2) packs to 0x0002FFFF.
DWORD Pack(POINT p) { return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))); }

void DrawSegment(DeviceContext& dc, Painter& painter, POINT from, POINT to) {
  // Views draw a thousand short lines a paint: the path's storage is kept between them.
  static std::vector<Pixel> path;
  path.clear();
  LinePixels(painter.X(from.x), painter.Y(from.y), painter.X(to.x), painter.Y(to.y), path);
  if (dc.attr.pen_data) StrokePath(painter, *dc.attr.pen_data, path, dc.style_phase);
}

}  // namespace

DWORD MoveTo(HDC dc, int x, int y) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  const DWORD previous = Pack(d->attr.position);
  d->attr.position = MakePoint(x, y);
  // A styled pen starts its pattern afresh after a move. LineTo does not reset the phase, so a run
  // of LineTo calls carries one pattern round the corners.
  d->style_phase = 0;
  return previous;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->attr.position;
  d->attr.position = MakePoint(x, y);
  d->style_phase = 0;
  return TRUE;
}

DWORD GetCurrentPosition(HDC dc) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  return d ? Pack(d->attr.position) : 0;
}

BOOL LineTo(HDC dc, int x, int y) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  Painter painter(*d);
  const POINT to = MakePoint(x, y);
  if (painter.Ready()) DrawSegment(*d, painter, d->attr.position, to);
  // The position moves even when the painter is not ready, so a later LineTo still starts from the
  // right point.
  d->attr.position = to;
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !points || count < 2) return FALSE;
  Painter painter(*d);
  // Having no surface or an empty clip is not a failure: there is just nothing to draw.
  if (!painter.Ready()) return TRUE;
  // Reset once, before the loop, so the pattern runs on through all segments. The current position
  // is neither read nor changed.
  d->style_phase = 0;
  for (int i = 1; i < count; ++i) DrawSegment(*d, painter, points[i - 1], points[i]);
  return TRUE;
}
