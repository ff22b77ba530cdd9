// Rectangle helpers: right and bottom edges are exclusive, as everywhere in the API.
#include "machine/clock.h"
#include "user/wm.h"

#include <algorithm>

namespace vyr::user {
namespace {

// Keeps the low 16 bits, so values out of range wrap: 40000 becomes -25536.
int16_t S16(int v) { return static_cast<int16_t>(v); }

}  // namespace

// Rectangles that only touch share nothing: 0..10 and 10..20 give left = right = 10. Each empty
// result is returned as all zeros.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return RECT{};
  return r;
}

// Reversed edges count as empty too.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// An empty rectangle adds nothing, wherever it lies; without these tests its corner would stretch
// the result.
RECT Union(const RECT& a, const RECT& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Replaces each rectangle by what the cut leaves of it. The pieces do not overlap: the bands take
// the full width and the sides only the height of the cut. Cutting (3,3,6,6) from (0,0,10,10)
// leaves (0,0,10,3), (0,6,10,10), (0,3,3,6) and (6,3,10,6).
void CutRect(RectList& list, const RECT& cut) {
  if (Empty(cut)) return;
  RectList out;
  out.reserve(list.size() + 4);
  for (const RECT& r : list) {
    RECT i = Intersect(r, cut);
    if (Empty(i)) {
      out.push_back(r);
      continue;
    }
    // up to four pieces: the band above, the band below, and the two sides of the cut
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  list = std::move(out);
}

// Rectangles wholly outside keep are dropped, so no empty ones enter the list.
void IntersectList(RectList& list, const RECT& keep) {
  RectList out;
  for (const RECT& r : list) {
    RECT i = Intersect(r, keep);
    if (!Empty(i)) out.push_back(i);
  }
  list = std::move(out);
}

}  // namespace vyr::user

void SetRect(RECT* rect, int left, int top, int right, int bottom) {
  VYR_PREEMPT();
  if (rect) *rect = RECT{vyr::user::S16(left), vyr::user::S16(top), vyr::user::S16(right), vyr::user::S16(bottom)};
}

void SetRectEmpty(RECT* rect) {
  VYR_PREEMPT();
  if (rect) *rect = RECT{};
}

void CopyRect(RECT* dst, const RECT* src) {
  VYR_PREEMPT();
  if (dst && src) *dst = *src;
}

// A null pointer counts as empty.
BOOL IsRectEmpty(const RECT* rect) {
  VYR_PREEMPT();
  return !rect || vyr::user::Empty(*rect) ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  VYR_PREEMPT();
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom
             ? TRUE
             : FALSE;
}

void OffsetRect(RECT* rect, int dx, int dy) {
  VYR_PREEMPT();
  if (!rect) return;
  *rect = RECT{vyr::user::S16(rect->left + dx), vyr::user::S16(rect->top + dy), vyr::user::S16(rect->right + dx),
               vyr::user::S16(rect->bottom + dy)};
}

// Moves each edge outwards, so the size grows by twice dx and dy; negative values shrink it,
// possibly until the edges cross.
void InflateRect(RECT* rect, int dx, int dy) {
  VYR_PREEMPT();
  if (!rect) return;
  *rect = RECT{vyr::user::S16(rect->left - dx), vyr::user::S16(rect->top - dy), vyr::user::S16(rect->right + dx),
               vyr::user::S16(rect->bottom + dy)};
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  VYR_PREEMPT();
  if (!dst || !a || !b) return FALSE;
  *dst = vyr::user::Intersect(*a, *b);
  return vyr::user::Empty(*dst) ? FALSE : TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  VYR_PREEMPT();
  if (!dst || !a || !b) return FALSE;
  *dst = vyr::user::Union(*a, *b);
  // With two empty inputs Union hands back the second as it is, so its edges are zeroed here.
  if (vyr::user::Empty(*dst)) *dst = RECT{};
  return vyr::user::Empty(*dst) ? FALSE : TRUE;
}

// Cutting (0,0,4,10) from (0,0,10,10) gives (4,0,10,10). A cut of (0,0,4,5) spans no side and
// leaves the whole rectangle.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b) {
  VYR_PREEMPT();
  if (!dst || !a || !b) return FALSE;
  // the result must stay a rectangle: only a cut spanning a whole side shrinks it
  RECT r = *a;
  RECT i = vyr::user::Intersect(*a, *b);
  if (!vyr::user::Empty(i)) {
    if (i.top <= r.top && i.bottom >= r.bottom) {
      // A cut that covers everything also comes here: left moves to right, and the empty result is
      // zeroed below.
      if (i.left <= r.left) r.left = std::min(i.right, r.right);
      else if (i.right >= r.right) r.right = std::max(i.left, r.left);
    } else if (i.left <= r.left && i.right >= r.right) {
      if (i.top <= r.top) r.top = std::min(i.bottom, r.bottom);
      else if (i.bottom >= r.bottom) r.bottom = std::max(i.top, r.top);
    }
  }
  *dst = vyr::user::Empty(r) ? RECT{} : r;
  return vyr::user::Empty(*dst) ? FALSE : TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  VYR_PREEMPT();
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom
             ? TRUE
             : FALSE;
}
