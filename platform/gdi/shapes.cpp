// Filled and outlined shapes, and the rectangle calls that take a brush. A shape covers its
// bounding box without the right column and the bottom row; its outline uses the pen and
// its inside the brush, both in the DC's binary raster mode, each pixel once.
#include "gdi/stroke.h"
#include "machine/clock.h"

#include <cmath>
#include <numbers>
#include <set>
#include <utility>

using namespace vyr::gdi;

namespace {

// Pixels (x, y) whose centres lie in the ellipse inscribed in [l, r) x [t, b).
class EllipseArea {
 public:
  // The box is half-open, so it holds no pixels at all when r <= l or b <= t. OnOutline relies on
  // this when a wide pen shrinks the core away.
  EllipseArea(int l, int t, int r, int b) : l_(l), t_(t), r_(r), b_(b) {}
  bool Inside(int x, int y) const {
    if (x < l_ || x >= r_ || y < t_ || y >= b_) return false;
    const int64_t w = r_ - l_, h = b_ - t_;
    // Centres and offsets are doubled so that half pixels stay whole numbers: dx / w and dy / h
    // are then fractions of the half axes, and multiplying out by w * w * h * h avoids division.
    // In a 4 by 4 box at the origin the corner pixel gives 144 + 144 > 256 and is out, while (1,
    // 0) gives 16 + 144 and is in.
    const int64_t dx = 2 * static_cast<int64_t>(x) + 1 - (l_ + r_);
    const int64_t dy = 2 * static_cast<int64_t>(y) + 1 - (t_ + b_);
    return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
  }
  // Inside, with a 4-neighbour outside: the one-pixel rim.
  bool Rim(int x, int y) const {
    return Inside(x, y) && !(Inside(x - 1, y) && Inside(x + 1, y) && Inside(x, y - 1) && Inside(x, y + 1));
  }

 private:
  int l_, t_, r_, b_;
};

// The outline of a pen of width w: inside the ellipse and not inside the core left when the
// box shrinks by w - 1 on every side.
bool OnOutline(const EllipseArea& outer, const EllipseArea& core, int x, int y) {
  // The core's own rim belongs to the outline, hence the shrink by w - 1 rather than w. With w = 1
  // the core equals the outer ellipse and just the rim is left; when the core is empty, the whole
  // ellipse is outline.
  return outer.Inside(x, y) && (outer.Rim(x, y) || !core.Inside(x, y) || core.Rim(x, y));
}

// Callers may give the corners in either order; the half-open loops and tests that follow need l
// <= r and t <= b.
void Normalise(int& l, int& t, int& r, int& b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
}

// A DC without pen data counts as having a null pen, so pen_data may be dereferenced once this has
// returned false.
bool PenIsNull(const DeviceContext& d) { return !d.attr.pen_data || d.attr.pen_data->style == PS_NULL; }

int PenWidth(const DeviceContext& d) { return d.attr.pen_data ? std::max(1, d.attr.pen_data->width) : 1; }

// Angle of the vector (dx, dy) in screen pixels, counter-clockwise as seen on the screen.
double ScreenAngle(double dx, double dy) {
  // Screen y grows downwards, so dy is negated: the vector (0, -1), straight up, gives a quarter
  // turn. Negative results of atan2 move up by a full turn, which leaves no negative angles for
  // Arc to subtract.
  double a = std::atan2(-dy, dx);
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

// Paints the brush on the pixels of box that the predicate accepts. A missing or null brush paints
// nothing, and where BrushPixel yields no value the destination pixel stays as it was.
void FillShapeInside(Painter& painter, const DeviceContext& d, const RECT& box, auto&& inside) {
  if (!d.attr.brush_data || d.attr.brush_data->style == BS_NULL) return;
  const BrushData& brush = *d.attr.brush_data;
  const int rop = d.attr.rop2;
  painter.ForEach(box, [&](int x, int y, uint32_t& px) {
    if (!inside(x, y)) return;
    if (auto p = painter.BrushPixel(brush, x, y)) px = Rop2(rop, *p, px);
  });
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  Painter painter(*d);
  // A painter that is not ready is no failure: the call succeeds without drawing. The other shape
  // calls follow the same rule.
  if (!painter.Ready()) return TRUE;
  int l = painter.X(left), t = painter.Y(top), r = painter.X(right), b = painter.Y(bottom);
  Normalise(l, t, r, b);
  if (PenIsNull(*d)) {
    // Without a pen the inside alone is drawn: one pixel narrower and shorter.
    if (d->attr.brush_data) painter.FillBrush(MakeRect(l, t, r - 1, b - 1), *d->attr.brush_data, d->attr.rop2);
    return TRUE;
  }
  if (r - l < 1 || b - t < 1) return TRUE;
  const PenData& pen = *d->attr.pen_data;
  // Dashed and dotted pens draw a border one pixel wide here whatever width they carry; just solid
  // and inside-frame pens use theirs.
  const int w = (pen.style == PS_SOLID || pen.style == PS_INSIDEFRAME) ? PenWidth(*d) : 1;
  // The fill is inset by the pen width so that it shares no pixel with the border. In an inverting
  // raster mode a shared pixel would be changed twice.
  if (d->attr.brush_data) painter.FillBrush(MakeRect(l + w, t + w, r - w, b - w), *d->attr.brush_data, d->attr.rop2);
  if (w == 1) {
    // Clockwise from the top-left corner, each pixel once even for a box one pixel thin.
    std::vector<Pixel> path;
    // The four edge loops overlap at the corners, and on a thin box whole edges coincide. The set
    // drops the repeats while path keeps the walking order that a dash pattern needs: a box 3 wide
    // and 1 high gives three pixels from the top edge and none from the others.
    std::set<std::pair<int, int>> seen;
    auto add = [&](int x, int y) {
      if (seen.insert({x, y}).second) path.push_back({x, y});
    };
    for (int x = l; x < r; ++x) add(x, t);
    for (int y = t; y < b; ++y) add(r - 1, y);
    for (int x = r - 1; x >= l; --x) add(x, b - 1);
    for (int y = b - 1; y >= t; --y) add(l, y);
    int phase = 0;
    StrokePath(painter, pen, path, phase);
    return TRUE;
  }
  const uint32_t ink = painter.Colour(pen.colour);
  const int rop = d->attr.rop2;
  // The border grows inwards from the box. With a box of 10 by 10 at the origin and w = 3, columns
  // and rows 0..2 and 7..9 take the ink, and the 4 by 4 middle was left to the brush above.
  painter.ForEach(MakeRect(l, t, r, b), [&](int x, int y, uint32_t& px) {
    if (x < l + w || x >= r - w || y < t + w || y >= b - w) px = Rop2(rop, ink, px);
  });
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  Painter painter(*d);
  if (!painter.Ready()) return TRUE;
  int l = painter.X(left), t = painter.Y(top), r = painter.X(right), b = painter.Y(bottom);
  Normalise(l, t, r, b);
  if (PenIsNull(*d)) {
    // Without a pen the ellipse is inscribed in a box one pixel narrower and shorter, as in
    // Rectangle. The scanned box keeps its full size, since Inside rejects the extra column and
    // row.
    const EllipseArea area(l, t, r - 1, b - 1);
    FillShapeInside(painter, *d, MakeRect(l, t, r, b), [&](int x, int y) { return area.Inside(x, y); });
    return TRUE;
  }
  const int w = PenWidth(*d);
  // For a box 0..10 and w = 3 the core spans 2..8: two pixels on each side lie outside it, and its
  // rim adds the third.
  const EllipseArea outer(l, t, r, b), core(l + w - 1, t + w - 1, r - w + 1, b - w + 1);
  const RECT box = MakeRect(l, t, r, b);
  // The fill takes exactly the pixels of the ellipse that OnOutline refuses, so the fill and the
  // ink pass below never meet on a pixel.
  FillShapeInside(painter, *d, box, [&](int x, int y) { return outer.Inside(x, y) && !OnOutline(outer, core, x, y); });
  const uint32_t ink = painter.Colour(d->attr.pen_data->colour);
  const int rop = d->attr.rop2;
  painter.ForEach(box, [&](int x, int y, uint32_t& px) {
    if (OnOutline(outer, core, x, y)) px = Rop2(rop, ink, px);
  });
  return TRUE;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  Painter painter(*d);
  if (!painter.Ready() || PenIsNull(*d)) return TRUE;
  int l = painter.X(left), t = painter.Y(top), r = painter.X(right), b = painter.Y(bottom);
  Normalise(l, t, r, b);
  const int w = PenWidth(*d);
  const EllipseArea outer(l, t, r, b), core(l + w - 1, t + w - 1, r - w + 1, b - w + 1);
  // Angles in doubled coordinates about the box centre, so that half pixels stay exact.
  const double cx = l + r, cy = t + b;
  // cx and cy are sums of opposite edges, that is, twice the centre, so the end points are doubled
  // to match. They give directions alone and need not lie on the ellipse.
  const double start = ScreenAngle(2.0 * painter.X(xs) - cx, 2.0 * painter.Y(ys) - cy);
  const double end = ScreenAngle(2.0 * painter.X(xe) - cx, 2.0 * painter.Y(ye) - cy);
  double sweep = end - start;
  // The arc runs counter-clockwise from start to end. From 350 to 10 degrees the sweep is -340 +
  // 360 = 20; equal directions give a full turn, hence the complete ellipse.
  if (sweep <= 0) sweep += 2 * std::numbers::pi;
  const uint32_t ink = painter.Colour(d->attr.pen_data->colour);
  const int rop = d->attr.rop2;
  painter.ForEach(MakeRect(l, t, r, b), [&](int x, int y, uint32_t& px) {
    if (!OnOutline(outer, core, x, y)) return;
    // The pixel centre's angle is measured from start and wrapped like the sweep. With start at
    // 350 and a sweep of 20 degrees, a pixel at 5 gives 15 and is drawn, while one at 340 gives
    // 350 and is skipped.
    double delta = ScreenAngle(2.0 * x + 1 - cx, 2.0 * y + 1 - cy) - start;
    if (delta < 0) delta += 2 * std::numbers::pi;
    if (delta <= sweep) px = Rop2(rop, ink, px);
  });
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !points || count < 2) return FALSE;
  Painter painter(*d);
  if (!painter.Ready()) return TRUE;
  std::vector<Pixel> corners;
  for (int i = 0; i < count; ++i) corners.push_back({painter.X(points[i].x), painter.Y(points[i].y)});
  // The bounds begin at the first corner, which the count check guarantees. r and b name the last
  // column and row that hold a corner, so the scanned box adds one to each.
  int l = corners[0].x, t = corners[0].y, r = l, b = t;
  for (const Pixel& p : corners) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  const bool winding = d->attr.poly_fill_mode == WINDING;
  // A pixel is inside when its centre is, by the even-odd or the winding rule.
  auto inside = [&](int x, int y) {
    const double px = x + 0.5, py = y + 0.5;
    int crossings = 0, wind = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      const Pixel& a = corners[i];
      const Pixel& c = corners[(i + 1) % corners.size()];
      // Only edges that pass from one side of the pixel's centre line to the other count. Corners
      // are whole numbers and py ends in .5, so no corner lies on the line, and horizontal edges
      // drop out before the division by c.y - a.y.
      if ((a.y <= py) == (c.y <= py)) continue;
      // This is where the edge meets the line; crossings to the right of the centre are counted.
      // The edge (0,0)-(4,4) meets py = 1.5 at 1.5, so it counts for pixel x = 0 but not for x =
      // 1.
      const double at = a.x + (py - a.y) * (c.x - a.x) / static_cast<double>(c.y - a.y);
      if (at > px) {
        ++crossings;
        wind += c.y > a.y ? 1 : -1;
      }
    }
    // The rules differ where the outline wraps round an area twice in the same direction, as in
    // the middle of a five-pointed star: wind is 2 there and fills it, while two crossings leave
    // it empty.
    return winding ? wind != 0 : (crossings & 1) != 0;
  };
  FillShapeInside(painter, *d, MakeRect(l, t, r + 1, b + 1), inside);
  if (!PenIsNull(*d)) {
    std::vector<Pixel> path;
    // The modulo closes the figure with an edge from the last corner to the first. LinePixels
    // leaves out its end point, so each corner is added by the edge that starts there.
    for (size_t i = 0; i < corners.size(); ++i) {
      const Pixel& a = corners[i];
      const Pixel& c = corners[(i + 1) % corners.size()];
      LinePixels(a.x, a.y, c.x, c.y, path);
    }
    // One phase serves the joined path, so a dash pattern runs on round the corners instead of
    // restarting at each edge.
    int phase = 0;
    StrokePath(painter, *d->attr.pen_data, path, phase);
  }
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  auto data = Objects().Get<BrushData>(brush);
  if (!d || !rect || !data) return FALSE;
  Painter painter(*d);
  // The brush replaces what is there: R2_COPYPEN is passed in place of the DC's own raster mode,
  // unlike in Rectangle.
  if (painter.Ready()) painter.FillBrush(painter.SurfaceRect(rect->left, rect->top, rect->right, rect->bottom), *data, R2_COPYPEN);
  return TRUE;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  auto data = Objects().Get<BrushData>(brush);
  if (!d || !rect || !data) return FALSE;
  Painter painter(*d);
  const RECT r = painter.SurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
  if (!painter.Ready() || RectEmpty(r)) return TRUE;
  painter.FillBrush(MakeRect(r.left, r.top, r.right, r.top + 1), *data, R2_COPYPEN);
  // The top and bottom rows run the full width and the side columns leave those rows out, so
  // corners are painted once. A 5 by 4 frame takes 5 + 5 + 2 + 2 = 14 pixels. The height test
  // keeps a one-row frame from painting its row again.
  if (r.bottom - r.top > 1) painter.FillBrush(MakeRect(r.left, r.bottom - 1, r.right, r.bottom), *data, R2_COPYPEN);
  painter.FillBrush(MakeRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), *data, R2_COPYPEN);
  if (r.right - r.left > 1) painter.FillBrush(MakeRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), *data, R2_COPYPEN);
  return TRUE;
}

void InvertRect(HDC dc, const RECT* rect) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !rect) return;
  Painter painter(*d);
  if (!painter.Ready()) return;
  // Calling this twice with the same rectangle restores the picture. The mask keeps the unused top
  // byte clear: 0xFF8000 turns into 0x007FFF and back.
  painter.ForEach(painter.SurfaceRect(rect->left, rect->top, rect->right, rect->bottom),
                  [](int, int, uint32_t& px) { px = ~px & kPixelMask; });
}

void DrawFocusRect(HDC dc, const RECT* rect) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !rect) return;
  Painter painter(*d);
  const RECT r = painter.SurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
  if (!painter.Ready() || RectEmpty(r)) return;
  painter.ForEach(r, [&](int x, int y, uint32_t& px) {
    const bool edge = x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
    // Every second edge pixel is inverted, chosen by its surface position and not by its distance
    // from the corner. A second call with the same rectangle hits the same pixels and erases the
    // frame.
    if (edge && ((x + y) & 1) == 0) px = ~px & kPixelMask;
  });
}
