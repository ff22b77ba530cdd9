// Sets of non-overlapping rectangles: clip areas and regions.
#pragma once

#include "wintypes.h"

#include <optional>
#include <vector>

namespace vyr::gdi {

using RectSet = std::vector<RECT>;

bool RectEmpty(const RECT& r);
std::optional<RECT> Intersection(const RECT& a, const RECT& b);
RectSet Intersect(const RectSet& a, const RectSet& b);
RectSet IntersectRect(const RectSet& a, const RECT& r);
RectSet Subtract(const RectSet& a, const RectSet& b);
RectSet Unite(const RectSet& a, const RectSet& b);
RectSet Offset(RectSet a, int dx, int dy);
RECT Bounds(const RectSet& a);  // empty RECT for an empty set
bool Contains(const RectSet& a, int x, int y);
// NULLREGION, SIMPLEREGION or COMPLEXREGION
int RegionKind(const RectSet& a);

}  // namespace vyr::gdi
