// Device contexts: where a DC draws (the screen at a window's origin and clip, or the bitmap
// selected in a memory DC) and its attributes, which SaveDC / RestoreDC keep as a stack.
#pragma once

#include "gdi/dcinternal.h"
#include "gdi/objects.h"
#include "gdi/rectset.h"

#include <memory>
#include <optional>
#include <vector>

namespace vyr::gdi {

struct DcAttributes {
  HPEN pen = 0;
  std::shared_ptr<PenData> pen_data;
  HBRUSH brush = 0;
  std::shared_ptr<BrushData> brush_data;
  HFONT font = 0;
  std::shared_ptr<FontData> font_data;
  HBITMAP bitmap = 0;  // memory DCs
  std::shared_ptr<BitmapData> bitmap_data;
  std::optional<RectSet> clip;  // the program's own clipping, in device pixels of the DC
  int rop2 = R2_COPYPEN;
  int bk_mode = OPAQUE;
  COLORREF bk_colour = RGB(255, 255, 255);
  COLORREF text_colour = RGB(0, 0, 0);
  UINT text_align = TA_LEFT | TA_TOP;
  POINT position;
  POINT viewport_org;
  POINT window_org;
  POINT brush_org;
  int stretch_mode = BLACKONWHITE;
  int poly_fill_mode = ALTERNATE;
  int char_extra = 0;
};

struct DeviceContext {
  bool memory = false;
  Surface* surface = nullptr;  // window DCs
  POINT origin;                // where device pixel (0, 0) lies on the surface
  RectSet place_clip;          // surface pixels the window manager allows
  HWND owner = 0;
  DcAttributes attr;
  std::vector<DcAttributes> saved;
  int style_phase = 0;  // where a styled pen's pattern stands along connected lines

  Surface* Target() const { return memory ? (attr.bitmap_data ? &attr.bitmap_data->pixels : nullptr) : surface; }
  bool Mono() const { return memory && attr.bitmap_data && attr.bitmap_data->bits_pixel == 1; }
  bool OnScreen() const;
  // The pixels drawing may touch, in surface coordinates.
  RectSet Clip() const;
  // Logical point to device pixel of the DC, and to surface pixel.
  int DevX(int x) const { return x - attr.window_org.x + attr.viewport_org.x; }
  int DevY(int y) const { return y - attr.window_org.y + attr.viewport_org.y; }
  int SurfX(int x) const { return DevX(x) + origin.x; }
  int SurfY(int y) const { return DevY(y) + origin.y; }
};

DeviceContext* FindDC(HDC dc);
// Selects the defaults (black pen, white brush, system font) into fresh attributes.
DcAttributes DefaultAttributes();

}  // namespace vyr::gdi
