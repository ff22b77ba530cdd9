// The GDI objects behind the handles: pens, brushes, fonts, bitmaps and regions, and the
// table that hands out their 16-bit handles. A DC keeps shared references to what is selected
// in it, so a program that deletes a selected object does not pull the pixels from under it.
#pragma once

#include "gdi/color.h"
#include "gdi/fonts.h"
#include "gdi/rectset.h"
#include "gdi/surface.h"
#include "gdi/wingdi.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vyr::gdi {

struct PenData {
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct BrushData {
  UINT style = BS_SOLID;
  COLORREF colour = 0;
  int hatch = 0;
  std::optional<Surface> pattern;  // BS_PATTERN: 8 x 8 pixels
  bool mono_pattern = false;       // made from a monochrome bitmap: text and background colours
};

struct FontData {
  LOGFONT log;
  std::shared_ptr<const FontInstance> instance;
};

struct BitmapData {
  Surface pixels;
  int bits_pixel = 24;  // 1 (pixels only black or white) or 24
  HDC selected_in = 0;
};

struct RegionData {
  RectSet rects;
};

using ObjectData = std::variant<std::shared_ptr<PenData>, std::shared_ptr<BrushData>, std::shared_ptr<FontData>,
                                std::shared_ptr<BitmapData>, std::shared_ptr<RegionData>>;

class ObjectTable {
 public:
  HGDIOBJ Add(ObjectData data, bool stock = false);
  bool Remove(HGDIOBJ handle);  // refuses stock objects and unknown handles
  bool IsStock(HGDIOBJ handle) const;
  const ObjectData* Find(HGDIOBJ handle) const;
  template <class T>
  std::shared_ptr<T> Get(HGDIOBJ handle) const {
    const ObjectData* d = Find(handle);
    if (!d) return nullptr;
    const auto* p = std::get_if<std::shared_ptr<T>>(d);
    return p ? *p : nullptr;
  }
  int LiveCount() const;

 private:
  struct Slot {
    ObjectData data;
    bool stock = false;
  };
  static constexpr HGDIOBJ kFirstHandle = 0x2000;
  std::vector<std::optional<Slot>> slots_;
};

ObjectTable& Objects();

// The stock object of GetStockObject's index; 0 for an index with none.
HGDIOBJ StockObject(int index);
// The 1 x 1 monochrome bitmap that a new memory DC starts with.
HBITMAP DefaultBitmap();

}  // namespace vyr::gdi
