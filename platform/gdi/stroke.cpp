/*
 * Turns line segments into lists of pixels and lays a pen along them. LinePixels appends to the
 * caller's vector, so several segments can be joined into one path before StrokePath draws it;
 * since the end of a segment is left out, a joint is not doubled. The caller owns the dash phase
 * and passes it from one path to the next to keep a pattern running.
 */
#include "gdi/stroke.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace vyr::gdi {

namespace {

// Runs of on and off pixels of the styled pens.
constexpr std::array<int, 2> kDash = {18, 6};
constexpr std::array<int, 2> kDot = {3, 3};
constexpr std::array<int, 4> kDashDot = {9, 6, 3, 6};
constexpr std::array<int, 6> kDashDotDot = {9, 3, 3, 3, 3, 3};

std::span<const int> StylePattern(int style) {
  switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return {};
  }
}

// The pattern must not be empty, as its total is the divisor. Even entries are on and odd ones
// off: for kDash, phase 20 passes the 18 on pixels, leaving 2 in the gap of 6.
bool StyleOn(std::span<const int> pattern, int phase) {
  int total = 0;
  for (int run : pattern) total += run;
  int pos = phase % total;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pos < pattern[i]) return i % 2 == 0;
    pos -= pattern[i];
  }
  return true;
}

}  // namespace

void LinePixels(int x0, int y0, int x1, int y1, std::vector<Pixel>& out) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // err weighs the x step against the y step, and both may happen in one turn. From (0,0) to (3,1)
  // the output is (0,0), (1,0), (2,1).
  int err = dx + dy;
  int x = x0, y = y0;
  while (x != x1 || y != y1) {
    out.push_back({x, y});
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void StrokePath(Painter& painter, const PenData& pen, const std::vector<Pixel>& path, int& phase) {
  if (pen.style == PS_NULL || path.empty()) return;
  const DcAttributes& a = painter.Dc().attr;
  const int rop = a.rop2;
  const uint32_t ink = painter.Colour(pen.colour);
  const std::span<const int> pattern = StylePattern(pen.style);
  if (!pattern.empty()) {
    const bool opaque = a.bk_mode == OPAQUE;
    const uint32_t bk = painter.BkPixel();
    for (const Pixel& p : path) {
      if (StyleOn(pattern, phase)) painter.Mix(p.x, p.y, ink, rop);
      else if (opaque) painter.Mix(p.x, p.y, bk, rop);
      // Gaps advance the phase too, drawn or not.
      ++phase;
    }
    return;
  }
  if (pen.width <= 1) {
    painter.MixEach(path.data(), path.data() + path.size(), ink, rop);
    return;
  }
  // A wide pen is a square of width pixels at each point, its extra pixels to the left and
  // above; overlapping squares still touch each pixel once.
  std::vector<Pixel> area;
  const int lo = -(pen.width / 2);
  for (const Pixel& p : path)
    for (int dy = 0; dy < pen.width; ++dy)
      for (int dx = 0; dx < pen.width; ++dx) area.push_back({p.x + lo + dx, p.y + lo + dy});
  // Squares of neighbouring points overlap, and std::unique drops only adjacent equals, so the
  // pixels are sorted first.
  std::sort(area.begin(), area.end(), [](const Pixel& l, const Pixel& r) { return l.y != r.y ? l.y < r.y : l.x < r.x; });
  area.erase(std::unique(area.begin(), area.end(), [](const Pixel& l, const Pixel& r) { return l.x == r.x && l.y == r.y; }),
             area.end());
  for (const Pixel& p : area) painter.Mix(p.x, p.y, ink, rop);
}

}  // namespace vyr::gdi
