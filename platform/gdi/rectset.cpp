/*
 * Does set arithmetic on areas held as lists of rectangles, whose right and bottom edges lie
 * outside. The lists must not overlap, and the operations keep it so: Unite, for one, appends only
 * what Subtract leaves of the second set. Pieces are not merged again, so one area can be held in
 * different ways and comparing lists does not compare areas.
 */
#include "gdi/rectset.h"

#include "gdi/wingdi.h"

#include <algorithm>

namespace vyr::gdi {

namespace {

RECT MakeRect(int l, int t, int r, int b) {
  return RECT{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

// a minus b as up to four bands: above, below, left and right of the overlap.
void SubtractOne(const RECT& a, const RECT& b, RectSet& out) {
  const auto overlap = Intersection(a, b);
  if (!overlap) {
    out.push_back(a);
    return;
  }
  const RECT& o = *overlap;
  // The bands above and below take the full width of a, the side bands only the height of the
  // overlap, so none overlap. (0,0,10,10) minus (2,2,5,5) gives (0,0,10,2), (0,5,10,10), (0,2,2,5)
  // and (5,2,10,5).
  if (a.top < o.top) out.push_back(MakeRect(a.left, a.top, a.right, o.top));
  if (o.bottom < a.bottom) out.push_back(MakeRect(a.left, o.bottom, a.right, a.bottom));
  if (a.left < o.left) out.push_back(MakeRect(a.left, o.top, o.left, o.bottom));
  if (o.right < a.right) out.push_back(MakeRect(o.right, o.top, a.right, o.bottom));
}

}  // namespace

bool RectEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

std::optional<RECT> Intersection(const RECT& a, const RECT& b) {
  RECT r = MakeRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom));
  // Rectangles that only share an edge do not intersect.
  if (RectEmpty(r)) return std::nullopt;
  return r;
}

RectSet Intersect(const RectSet& a, const RectSet& b) {
  RectSet out;
  for (const RECT& ra : a)
    for (const RECT& rb : b)
      if (auto r = Intersection(ra, rb)) out.push_back(*r);
  return out;
}

RectSet IntersectRect(const RectSet& a, const RECT& r) { return Intersect(a, RectSet{r}); }

RectSet Subtract(const RectSet& a, const RectSet& b) {
  RectSet cur = a;
  for (const RECT& rb : b) {
    RectSet next;
    // Each rectangle of b cuts what the earlier ones left over.
    for (const RECT& ra : cur) SubtractOne(ra, rb, next);
    cur = std::move(next);
  }
  return cur;
}

RectSet Unite(const RectSet& a, const RectSet& b) {
  RectSet out = a;
  for (const RECT& r : Subtract(b, a)) out.push_back(r);
  return out;
}

RectSet Offset(RectSet a, int dx, int dy) {
  for (RECT& r : a) r = MakeRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
  return a;
}

RECT Bounds(const RectSet& a) {
  if (a.empty()) return RECT{};
  RECT b = a.front();
  for (const RECT& r : a)
    b = MakeRect(std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
                 std::max(b.bottom, r.bottom));
  return b;
}

bool Contains(const RectSet& a, int x, int y) {
  return std::any_of(a.begin(), a.end(),
                     [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

// Counts pieces, not shape: a plain rectangle held as two halves is a COMPLEXREGION.
int RegionKind(const RectSet& a) {
  if (a.empty()) return NULLREGION;
  return a.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace vyr::gdi
