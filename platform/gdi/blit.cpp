// Bit-block transfers with ternary raster operations, and single pixels. A monochrome source
// lands as the destination's text colour (black bits) and background colour (white bits); a
// colour source lands on a monochrome bitmap as white where it has the source DC's background
// colour and black elsewhere.
#include "gdi/painter.h"
#include "machine/clock.h"

#include <cstdlib>

using namespace vyr::gdi;

namespace {

// The source pixels a transfer reads, copied first so that a source overlapping the
// destination (scrolling) reads what was there before.
struct SourceBlock {
  int x0 = 0, y0 = 0, width = 0, height = 0;  // surface pixels
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> present;

  SourceBlock(const DeviceContext& src, int x, int y, int w, int h) : x0(x), y0(y), width(w), height(h) {
    const Surface* s = src.Target();
    pixels.assign(static_cast<size_t>(w) * h, 0);
    present.assign(static_cast<size_t>(w) * h, 0);
    if (!s) return;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const int sx = x + i, sy = y + j;
        if (sx < 0 || sy < 0 || sx >= s->width || sy >= s->height) continue;
        pixels[static_cast<size_t>(j) * w + i] = s->At(sx, sy);
        present[static_cast<size_t>(j) * w + i] = 1;
      }
  }
  bool Get(int sx, int sy, uint32_t& p) const {
    const int i = sx - x0, j = sy - y0;
    if (i < 0 || j < 0 || i >= width || j >= height) return false;
    const size_t k = static_cast<size_t>(j) * width + i;
    p = pixels[k];
    return present[k] != 0;
  }
};

uint32_t ConvertSource(const DeviceContext& src, const Painter& dst, uint32_t p) {
  const bool src_mono = src.Mono(), dst_mono = dst.Dc().Mono();
  if (src_mono && !dst_mono) return p == kWhitePixel ? dst.BkPixel() : dst.TextPixel();
  if (!src_mono && dst_mono) return p == ToPixel(src.attr.bk_colour) ? kWhitePixel : kBlackPixel;
  return p;
}

uint32_t PatternAt(const Painter& painter, const DeviceContext& d, int x, int y) {
  if (!d.attr.brush_data) return kBlackPixel;
  if (auto p = painter.BrushPixel(*d.attr.brush_data, x, y)) return *p;
  return painter.BkPixel();
}

// One transfer: destination rectangle (surface pixels, possibly mirrored through negative
// sizes) from a source rectangle of another DC, nearest pixel when the sizes differ.
BOOL Transfer(HDC dst, int x, int y, int width, int height, HDC src, int xs, int ys, int sw, int sh, DWORD rop) {
  DeviceContext* d = FindDC(dst);
  if (!d) return FALSE;
  const bool uses_source = RopUsesSource(rop);
  DeviceContext* s = uses_source ? FindDC(src) : nullptr;
  if (uses_source && !s) return FALSE;
  Painter painter(*d);
  if (!painter.Ready() || width == 0 || height == 0) return TRUE;
  const bool uses_pattern = RopUsesPattern(rop);

  bool flip_x = false, flip_y = false;
  int dx = painter.X(x), dy = painter.Y(y);
  if (width < 0) { dx += width; width = -width; flip_x = !flip_x; }
  if (height < 0) { dy += height; height = -height; flip_y = !flip_y; }
  int sx0 = 0, sy0 = 0;
  if (s) {
    sx0 = s->SurfX(xs);
    sy0 = s->SurfY(ys);
    if (sw < 0) { sx0 += sw; sw = -sw; flip_x = !flip_x; }
    if (sh < 0) { sy0 += sh; sh = -sh; flip_y = !flip_y; }
    if (sw == 0 || sh == 0) return TRUE;
  }
  std::optional<SourceBlock> block;
  if (s) block.emplace(*s, sx0, sy0, sw, sh);

  painter.ForEach(MakeRect(dx, dy, dx + width, dy + height), [&](int px, int py, uint32_t& out) {
    uint32_t source = 0;
    if (s) {
      int i = static_cast<int>((static_cast<int64_t>(px - dx) * 2 + 1) * sw / (2 * static_cast<int64_t>(width)));
      int j = static_cast<int>((static_cast<int64_t>(py - dy) * 2 + 1) * sh / (2 * static_cast<int64_t>(height)));
      if (flip_x) i = sw - 1 - i;
      if (flip_y) j = sh - 1 - j;
      if (!block->Get(sx0 + i, sy0 + j, source)) return;
      source = ConvertSource(*s, painter, source);
    }
    const uint32_t pattern = uses_pattern ? PatternAt(painter, *d, px, py) : 0;
    out = Rop3(rop, pattern, source, out);
  });
  return TRUE;
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  VYR_PREEMPT();
  if (RopUsesSource(rop)) return FALSE;
  return Transfer(dc, x, y, width, height, 0, 0, 0, 0, 0, rop);
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xs, int ys, DWORD rop) {
  VYR_PREEMPT();
  return Transfer(dst, x, y, width, height, src, xs, ys, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xs, int ys, int src_width,
                int src_height, DWORD rop) {
  VYR_PREEMPT();
  return Transfer(dst, x, y, width, height, src, xs, ys, src_width, src_height, rop);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return CLR_INVALID;
  Painter painter(*d);
  const int sx = painter.X(x), sy = painter.Y(y);
  if (!painter.Visible(sx, sy)) return CLR_INVALID;
  const uint32_t p = painter.Colour(colour);
  painter.Mix(sx, sy, p, R2_COPYPEN);
  return ToColorRef(p);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return CLR_INVALID;
  Painter painter(*d);
  const int sx = painter.X(x), sy = painter.Y(y);
  if (!painter.Visible(sx, sy)) return CLR_INVALID;
  return ToColorRef(painter.Target().At(sx, sy));
}
