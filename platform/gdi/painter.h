// The pixel side of one drawing call: the target surface and its clip in surface pixels, the
// DC's colours as pixels (on a monochrome bitmap, the nearer of black and white), and writes
// that honour the clip.
#pragma once

#include "gdi/color.h"
#include "gdi/dc.h"
#include "gdi/rop.h"

#include <algorithm>
#include <optional>

namespace vyr::gdi {

class Painter {
 public:
  explicit Painter(DeviceContext& dc);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  bool Ready() const { return surface_ != nullptr && !clip_.empty(); }
  DeviceContext& Dc() const { return dc_; }
  Surface& Target() const { return *surface_; }

  uint32_t Colour(COLORREF c) const { return mono_ ? ToMono(ToPixel(c)) : ToPixel(c); }
  uint32_t TextPixel() const { return Colour(dc_.attr.text_colour); }
  uint32_t BkPixel() const { return Colour(dc_.attr.bk_colour); }
  // The brush at surface pixel (x, y); nothing where a hatch leaves the background transparent.
  std::optional<uint32_t> BrushPixel(const BrushData& brush, int x, int y) const;

  bool Visible(int x, int y) const;
  void Mix(int x, int y, uint32_t p, int rop2);  // one pixel, clip-checked
  // Mix for each point of a path; XY is any type with int members x and y.
  template <class XY>
  void MixEach(const XY* begin, const XY* end, uint32_t p, int rop2) {
    if (!surface_) return;
    for (const XY* q = begin; q != end; ++q) {
      const int x = q->x, y = q->y;
      if (!std::any_of(clip_.begin(), clip_.end(),
                       [&](const RECT& c) { return x >= c.left && x < c.right && y >= c.top && y < c.bottom; }))
        continue;
      touched_ = true;
      uint32_t& d = surface_->pixels[static_cast<size_t>(y) * surface_->width + static_cast<size_t>(x)];
      d = rop2 == R2_COPYPEN ? p : Rop2(rop2, p, d);
    }
  }
  // Calls f(x, y, pixel&) for every pixel of r (surface coordinates) inside the clip.
  template <class F>
  void ForEach(const RECT& r, F&& f) {
    for (const RECT& c : clip_) {
      const int l = std::max<int>(r.left, c.left), t = std::max<int>(r.top, c.top);
      const int rr = std::min<int>(r.right, c.right), b = std::min<int>(r.bottom, c.bottom);
      if (l >= rr || t >= b) continue;
      touched_ = true;
      for (int y = t; y < b; ++y) {
        uint32_t* row = &surface_->pixels[static_cast<size_t>(y) * surface_->width];
        for (int x = l; x < rr; ++x) f(x, y, row[x]);
      }
    }
  }
  // The brush over r with a binary raster operation; a null brush draws nothing.
  void FillBrush(const RECT& r, const BrushData& brush, int rop2);

  // Logical coordinates of the DC to surface pixels.
  int X(int x) const { return dc_.SurfX(x); }
  int Y(int y) const { return dc_.SurfY(y); }
  RECT SurfaceRect(int left, int top, int right, int bottom) const;

 private:
  DeviceContext& dc_;
  Surface* surface_;
  RectSet clip_;
  bool mono_;
  bool touched_ = false;
};

RECT MakeRect(int left, int top, int right, int bottom);

}  // namespace vyr::gdi
