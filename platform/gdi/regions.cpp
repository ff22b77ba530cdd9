// Regions as sets of rectangles, and the DC's own clipping built from them.
#include "gdi/dc.h"
#include "gdi/painter.h"
#include "machine/clock.h"

using namespace vyr::gdi;

namespace {

// Accepts the corners in either order. A rectangle without area becomes an empty set, because
// RegionKind would count a stored empty rectangle as a SIMPLEREGION.
RectSet OneRect(int left, int top, int right, int bottom) {
  RECT r = MakeRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
  if (RectEmpty(r)) return {};
  return {r};
}

// Null for an unknown handle and for one of another kind, which callers treat alike.
std::shared_ptr<RegionData> Region(HRGN region) { return Objects().Get<RegionData>(region); }

// The clip a DC has now, in its device pixels: its own, or everything it may draw on.
RectSet CurrentClip(const DeviceContext& d) {
  // The DC's own clip is already in device pixels. d.Clip() is in surface pixels, so the fallback
  // below takes the origin off.
  if (d.attr.clip) return *d.attr.clip;
  return Offset(d.Clip(), -d.origin.x, -d.origin.y);
}

// Stores the whole clip but reports the kind of the part that lies in the drawable area: a clip
// entirely outside it is kept and gives NULLREGION.
int SetClip(DeviceContext& d, RectSet clip) {
  d.attr.clip = std::move(clip);
  return RegionKind(Intersect(*d.attr.clip, Offset(d.Clip(), -d.origin.x, -d.origin.y)));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  VYR_PREEMPT();
  auto r = std::make_shared<RegionData>();
  r->rects = OneRect(left, top, right, bottom);
  return Objects().Add(r);
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return 0;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  VYR_PREEMPT();
  // The region object is changed in place, so its handle stays the same.
  if (auto r = Region(region)) r->rects = OneRect(left, top, right, bottom);
}

int GetRgnBox(HRGN region, RECT* rect) {
  VYR_PREEMPT();
  auto r = Region(region);
  if (!r || !rect) return ERROR;
  *rect = Bounds(r->rects);
  return RegionKind(r->rects);
}

int OffsetRgn(HRGN region, int dx, int dy) {
  VYR_PREEMPT();
  auto r = Region(region);
  if (!r) return ERROR;
  r->rects = Offset(r->rects, dx, dy);
  return RegionKind(r->rects);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  VYR_PREEMPT();
  auto r = Region(region);
  return r && Contains(r->rects, x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  VYR_PREEMPT();
  auto r = Region(region);
  if (!r || !rect) return FALSE;
  // A rectangle without area never hits, since Intersection drops empty results.
  return IntersectRect(r->rects, *rect).empty() ? FALSE : TRUE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  VYR_PREEMPT();
  auto ra = Region(a), rb = Region(b);
  if (!ra || !rb) return FALSE;
  // Compares areas, not lists: nothing may be left over either way. Regions cut up differently can
  // thus be equal, and so are two empty ones.
  return Subtract(ra->rects, rb->rects).empty() && Subtract(rb->rects, ra->rects).empty() ? TRUE : FALSE;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  VYR_PREEMPT();
  // The destination must already be a region; its old contents are replaced. It may also be one of
  // the sources, because each result is complete before it is assigned.
  auto rd = Region(dst), ra = Region(a);
  if (!rd || !ra) return ERROR;
  if (mode == RGN_COPY) {
    rd->rects = ra->rects;
    return RegionKind(rd->rects);
  }
  // Looked up only after RGN_COPY has been dealt with, since that mode ignores b.
  auto rb = Region(b);
  if (!rb) return ERROR;
  switch (mode) {
    case RGN_AND: rd->rects = Intersect(ra->rects, rb->rects); break;
    case RGN_OR: rd->rects = Unite(ra->rects, rb->rects); break;
    case RGN_DIFF: rd->rects = Subtract(ra->rects, rb->rects); break;
    // The two differences cannot overlap, so Unite simply joins them.
    case RGN_XOR: rd->rects = Unite(Subtract(ra->rects, rb->rects), Subtract(rb->rects, ra->rects)); break;
    default: return ERROR;
  }
  return RegionKind(rd->rects);
}

int SelectClipRgn(HDC dc, HRGN region) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return ERROR;
  if (region == 0) {
    // Handle 0 removes the DC's own clip, whereas an invalid handle leaves it alone and returns
    // ERROR.
    d->attr.clip.reset();
    return RegionKind(d->Clip());
  }
  auto r = Region(region);
  if (!r) return ERROR;
  // The DC gets a copy of the rectangles, so changing or deleting the region later does not affect
  // the clip.
  return SetClip(*d, r->rects);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return ERROR;
  // The corners are converted first because the clip is kept in device pixels; OneRect then puts
  // them in order.
  const RectSet r = OneRect(d->DevX(left), d->DevY(top), d->DevX(right), d->DevY(bottom));
  return SetClip(*d, Intersect(CurrentClip(*d), r));
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return ERROR;
  const RectSet r = OneRect(d->DevX(left), d->DevY(top), d->DevX(right), d->DevY(bottom));
  // Without a clip of its own the DC starts from all it can draw on now, and the remainder is
  // stored as its own clip from then on.
  return SetClip(*d, Subtract(CurrentClip(*d), r));
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return ERROR;
  // With no clip of its own there is nothing to shift, and none is created.
  if (!d->attr.clip) return RegionKind(d->Clip());
  return SetClip(*d, Offset(*d->attr.clip, dx, dy));
}

int GetClipBox(HDC dc, RECT* rect) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !rect) return ERROR;
  const RectSet visible = Offset(d->Clip(), -d->origin.x, -d->origin.y);
  const RECT box = Bounds(visible);
  // The shift from logical to device coordinates, taken off the box below: with a viewport origin
  // of 10 and a window origin of 0, device column 30 is reported as 20.
  const int dx = d->attr.viewport_org.x - d->attr.window_org.x;
  const int dy = d->attr.viewport_org.y - d->attr.window_org.y;
  *rect = visible.empty() ? RECT{} : MakeRect(box.left - dx, box.top - dy, box.right - dx, box.bottom - dy);
  return RegionKind(visible);
}

BOOL PtVisible(HDC dc, int x, int y) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  // The point goes straight to surface pixels, the coordinates of d->Clip(), so no origin has to
  // be taken off here.
  return d && Contains(d->Clip(), d->SurfX(x), d->SurfY(y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !rect) return FALSE;
  const RECT r = MakeRect(d->SurfX(rect->left), d->SurfY(rect->top), d->SurfX(rect->right), d->SurfY(rect->bottom));
  return IntersectRect(d->Clip(), r).empty() ? FALSE : TRUE;
}
