/*
 * Turns brushes and raster operations into pixel writes on a DC's surface, within its clip. A
 * Painter takes the surface, clip and monochrome flag once when it is built, so it should live for
 * one drawing call and does not see later clip changes. Writes note that something was touched,
 * and the destructor then reports a screen change once for the whole call.
 */
#include "gdi/painter.h"

namespace vyr::gdi {

namespace {

// The hatches repeat every 8 pixels, and the mask also works for negative coordinates. The forward
// diagonal has ink where px equals py, the backward one where they add up to 7, as at (2, 5).
bool HatchInk(int hatch, int x, int y) {
  const int px = x & 7, py = y & 7;
  const bool horizontal = py == 0, vertical = px == 0;
  const bool forward = ((px - py) & 7) == 0, backward = ((px + py) & 7) == 7;
  switch (hatch) {
    case HS_HORIZONTAL: return horizontal;
    case HS_VERTICAL: return vertical;
    case HS_FDIAGONAL: return forward;
    case HS_BDIAGONAL: return backward;
    case HS_CROSS: return horizontal || vertical;
    case HS_DIAGCROSS: return forward || backward;
    default: return false;
  }
}

}  // namespace

RECT MakeRect(int left, int top, int right, int bottom) {
  // Clamps where a plain cast would wrap: 40000 becomes 32767, not a negative edge.
  auto c = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  return RECT{c(left), c(top), c(right), c(bottom)};
}

Painter::Painter(DeviceContext& dc) : dc_(dc), surface_(dc.Target()), clip_(dc.Clip()), mono_(dc.Mono()) {}

Painter::~Painter() {
  if (touched_ && dc_.OnScreen()) MarkScreenChanged();
}

std::optional<uint32_t> Painter::BrushPixel(const BrushData& brush, int x, int y) const {
  // Counting from the brush origin makes neighbouring fills join without a seam.
  const int bx = x - dc_.attr.brush_org.x, by = y - dc_.attr.brush_org.y;
  switch (brush.style) {
    case BS_SOLID: return Colour(brush.colour);
    case BS_HATCHED:
      if (HatchInk(brush.hatch, bx, by)) return Colour(brush.colour);
      if (dc_.attr.bk_mode == OPAQUE) return BkPixel();
      return std::nullopt;
    case BS_PATTERN: {
      if (!brush.pattern) return std::nullopt;
      const uint32_t p = brush.pattern->At(bx & 7, by & 7);
      if (brush.mono_pattern) return p == kWhitePixel ? BkPixel() : TextPixel();
      return mono_ ? ToMono(p) : p;
    }
    default: return std::nullopt;
  }
}

bool Painter::Visible(int x, int y) const { return surface_ && Contains(clip_, x, y); }

void Painter::Mix(int x, int y, uint32_t p, int rop2) {
  if (!Visible(x, y)) return;
  touched_ = true;
  uint32_t& d = surface_->At(x, y);
  d = Rop2(rop2, p, d);
}

void Painter::FillBrush(const RECT& r, const BrushData& brush, int rop2) {
  if (brush.style == BS_NULL) return;
  if (brush.style == BS_SOLID) {
    const uint32_t p = Colour(brush.colour);
    // Plain copying is split off so that the common fill skips Rop2 for each pixel.
    if (rop2 == R2_COPYPEN)
      ForEach(r, [&](int, int, uint32_t& d) { d = p; });
    else
      ForEach(r, [&](int, int, uint32_t& d) { d = Rop2(rop2, p, d); });
    return;
  }
  ForEach(r, [&](int x, int y, uint32_t& d) {
    if (auto p = BrushPixel(brush, x, y)) d = Rop2(rop2, *p, d);
  });
}

RECT Painter::SurfaceRect(int left, int top, int right, int bottom) const {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return MakeRect(X(left), Y(top), X(right), Y(bottom));
}

}  // namespace vyr::gdi
