/*
 * Creates, looks up, describes and deletes the objects behind GDI handles. The Create functions
 * check and normalise their arguments, wrap the result in shared data and add it to one
 * process-wide table, whose slot index plus a fixed base is the handle. Later calls go back
 * through that table, and its typed Get yields null for a handle of another kind. The table is
 * built on first use with the stock objects already in it, so the stock handles may be read only
 * after Objects() has run.
 */
#include "gdi/objects.h"

#include "gdi/sysfont.h"
#include "machine/clock.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vyr::gdi {

namespace {

constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

// Handles of the stock objects, by GetStockObject index. An index that AddStockObjects does not
// fill stays 0, which StockObject passes on as "none".
struct Stock {
  std::array<HGDIOBJ, kStockCount> handles{};
  HBITMAP default_bitmap = 0;
};

Stock& Stocks() {
  static Stock stock;
  return stock;
}

// The font is realised here, at creation, so FontData holds its instance from the start and keeps
// the request beside it for GetObject.
std::shared_ptr<FontData> MakeFont(const LOGFONT& log) {
  auto font = std::make_shared<FontData>();
  font->log = log;
  font->instance = RealizeFont(log);
  return font;
}

LOGFONT StockLogFont(int height, BYTE pitch, const char* face) {
  LOGFONT log;
  log.lfHeight = static_cast<int16_t>(height);
  log.lfWeight = FW_NORMAL;
  log.lfCharSet = ANSI_CHARSET;
  log.lfPitchAndFamily = pitch;
  std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return log;
}

// Runs inside the initialiser of the table in Objects(), which is why table and stock come in as
// parameters: calling Objects() from here would re-enter a static that is still being initialised.
void AddStockObjects(ObjectTable& table, Stock& stock) {
  auto brush = [&](int index, COLORREF colour, UINT style = BS_SOLID) {
    auto b = std::make_shared<BrushData>();
    b->style = style;
    b->colour = colour;
    stock.handles[index] = table.Add(b, true);
  };
  auto pen = [&](int index, int style, COLORREF colour) {
    stock.handles[index] = table.Add(std::make_shared<PenData>(PenData{style, 1, colour}), true);
  };
  auto font = [&](int index, const LOGFONT& log) { stock.handles[index] = table.Add(MakeFont(log), true); };
  brush(WHITE_BRUSH, RGB(255, 255, 255));
  brush(LTGRAY_BRUSH, RGB(192, 192, 192));
  brush(GRAY_BRUSH, RGB(128, 128, 128));
  brush(DKGRAY_BRUSH, RGB(64, 64, 64));
  brush(BLACK_BRUSH, RGB(0, 0, 0));
  brush(NULL_BRUSH, 0, BS_NULL);
  pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
  pen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
  pen(NULL_PEN, PS_NULL, 0);
  font(OEM_FIXED_FONT, StockLogFont(12, FIXED_PITCH | FF_MODERN, "Terminal"));
  font(ANSI_FIXED_FONT, StockLogFont(12, FIXED_PITCH | FF_MODERN, "Courier"));
  font(ANSI_VAR_FONT, StockLogFont(12, VARIABLE_PITCH | FF_SWISS, "Helv"));
  font(SYSTEM_FONT, StockLogFont(16, VARIABLE_PITCH | FF_SWISS, "System"));
  font(DEVICE_DEFAULT_FONT, StockLogFont(16, VARIABLE_PITCH | FF_SWISS, "System"));
  font(SYSTEM_FIXED_FONT, StockLogFont(16, FIXED_PITCH | FF_MODERN, "Fixedsys"));
  // The default bitmap has no GetStockObject index and so is kept apart from the handles array. It
  // is still added as stock, which makes DeleteObject refuse it.
  auto mono = std::make_shared<BitmapData>();
  mono->pixels = Surface(1, 1, kBlackPixel);
  mono->bits_pixel = 1;
  stock.default_bitmap = table.Add(mono, true);
}

// A null buffer asks for the size needed. Otherwise count is held between 0 and sizeof(T), so a
// short buffer receives the leading bytes and a negative count copies nothing; the result is the
// number of bytes written.
template <class T>
int CopyOut(const T& value, int count, void* buffer) {
  if (!buffer) return static_cast<int>(sizeof(T));
  const int n = std::clamp(count, 0, static_cast<int>(sizeof(T)));
  std::memcpy(buffer, &value, static_cast<size_t>(n));
  return n;
}

}  // namespace

// Takes the lowest free slot, so the handle of a deleted object can come back for a new one: with
// slots 0 to 2 in use and slot 1 freed, the next object gets 0x2001.
HGDIOBJ ObjectTable::Add(ObjectData data, bool stock) {
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s.has_value(); });
  size_t index = static_cast<size_t>(free - slots_.begin());
  // Handles must fit in 16 bits, which leaves 0xE000 slots above 0x2000. The test comes before the
  // table grows, so a full table returns 0 and stays unchanged.
  if (index + kFirstHandle > 0xFFFF) return 0;
  if (free == slots_.end()) slots_.emplace_back();
  slots_[index] = Slot{std::move(data), stock};
  return static_cast<HGDIOBJ>(kFirstHandle + index);
}

bool ObjectTable::Remove(HGDIOBJ handle) {
  if (handle < kFirstHandle) return false;
  const size_t index = handle - kFirstHandle;
  if (index >= slots_.size() || !slots_[index] || slots_[index]->stock) return false;
  // The slot is emptied but not erased: erasing would shift the later slots and change what their
  // handles mean.
  slots_[index].reset();
  return true;
}

bool ObjectTable::IsStock(HGDIOBJ handle) const {
  if (handle < kFirstHandle) return false;
  const size_t index = handle - kFirstHandle;
  return index < slots_.size() && slots_[index] && slots_[index]->stock;
}

// The result points into the slot vector, so an Add that grows the table or a Remove of this
// handle ends its use. Get copies the shared pointer out and has no such limit.
const ObjectData* ObjectTable::Find(HGDIOBJ handle) const {
  if (handle < kFirstHandle) return nullptr;
  const size_t index = handle - kFirstHandle;
  if (index >= slots_.size() || !slots_[index]) return nullptr;
  return &slots_[index]->data;
}

// Stock objects are left out, so the count covers just what was added by the Create functions and
// not yet deleted.
int ObjectTable::LiveCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s && !s->stock; }));
}

// The table is allocated once and never freed, so it can still be used while other static objects
// are destroyed at exit.
ObjectTable& Objects() {
  static ObjectTable* table = [] {
    auto* t = new ObjectTable;
    AddStockObjects(*t, Stocks());
    return t;
  }();
  return *table;
}

HGDIOBJ StockObject(int index) {
  // Called for its side effect: without it the stock handles could still be zero on the first
  // request.
  Objects();
  if (index < 0 || index >= kStockCount) return 0;
  return Stocks().handles[static_cast<size_t>(index)];
}

HBITMAP DefaultBitmap() {
  Objects();
  return Stocks().default_bitmap;
}

int LiveObjectCount() { return Objects().LiveCount(); }

}  // namespace vyr::gdi

using namespace vyr::gdi;

HGDIOBJ GetStockObject(int object) {
  VYR_PREEMPT();
  return StockObject(object);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  VYR_PREEMPT();
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
  // Styled lines are one pixel wide, as in Windows; a width of 0 means one pixel.
  width = std::clamp(width, 1, 64);
  // Solid, null and inside-frame pens keep their width. PS_DASH with width 5 is stored as 1, while
  // PS_SOLID with width 100 has been cut to 64 by the clamp above.
  if (style != PS_SOLID && style != PS_NULL && style != PS_INSIDEFRAME) width = 1;
  // The mask drops the top byte of the COLORREF and keeps the three colour bytes.
  return Objects().Add(std::make_shared<PenData>(PenData{style, width, colour & 0x00FFFFFF}));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return 0;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  VYR_PREEMPT();
  auto b = std::make_shared<BrushData>();
  b->colour = colour & 0x00FFFFFF;
  return Objects().Add(b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
  VYR_PREEMPT();
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
  auto b = std::make_shared<BrushData>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->colour = colour & 0x00FFFFFF;
  return Objects().Add(b);
}

// The pixels are copied into the brush, so the bitmap may be changed or deleted afterwards. The
// pattern is always 8 x 8: a smaller bitmap repeats, so with one 4 pixels wide column 5 comes from
// column 1, and a larger one gives its top left corner.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  VYR_PREEMPT();
  auto bm = Objects().Get<BitmapData>(bitmap);
  if (!bm) return 0;
  auto b = std::make_shared<BrushData>();
  b->style = BS_PATTERN;
  Surface pattern(8, 8, kBlackPixel);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern.At(x, y) = bm->pixels.At(x % bm->pixels.width, y % bm->pixels.height);
  b->pattern = std::move(pattern);
  b->mono_pattern = bm->bits_pixel == 1;
  return Objects().Add(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return 0;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // Returns the shared stock handle, not a new object, so DeleteObject on it gives FALSE.
    // VYR_PREEMPT stands here because StockObject has none, while the other styles reach it in the
    // Create function they call.
    case BS_NULL: {
      VYR_PREEMPT();
      return StockObject(NULL_BRUSH);
    }
    case BS_HATCHED: return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
    default: return 0;
  }
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  VYR_PREEMPT();
  if (!font) return 0;
  LOGFONT log = *font;
  // The caller's name may fill the whole array; ending it in the copy keeps later string reads
  // inside the field.
  log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return Objects().Add(MakeFont(log));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strike_out, BYTE char_set, BYTE out_precision, BYTE clip_precision, BYTE quality,
                 BYTE pitch_and_family, LPCSTR face) {
  LOGFONT log;
  log.lfHeight = static_cast<int16_t>(height);
  log.lfWidth = static_cast<int16_t>(width);
  log.lfEscapement = static_cast<int16_t>(escapement);
  log.lfOrientation = static_cast<int16_t>(orientation);
  log.lfWeight = static_cast<int16_t>(weight);
  log.lfItalic = italic;
  log.lfUnderline = underline;
  log.lfStrikeOut = strike_out;
  log.lfCharSet = char_set;
  log.lfOutPrecision = out_precision;
  log.lfClipPrecision = clip_precision;
  log.lfQuality = quality;
  log.lfPitchAndFamily = pitch_and_family;
  if (face) std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&log);
}

// A handle has one kind, so at most one branch matches. Regions and unknown handles fall through
// to 0.
int GetObject(HGDIOBJ object, int count, void* buffer) {
  VYR_PREEMPT();
  ObjectTable& t = Objects();
  if (auto pen = t.Get<PenData>(object)) {
    LOGPEN log;
    log.lopnStyle = static_cast<UINT>(pen->style);
    log.lopnWidth.x = static_cast<int16_t>(pen->width);
    log.lopnColor = pen->colour;
    return CopyOut(log, count, buffer);
  }
  if (auto brush = t.Get<BrushData>(object)) {
    LOGBRUSH log;
    log.lbStyle = brush->style;
    log.lbColor = brush->colour;
    log.lbHatch = static_cast<int16_t>(brush->hatch);
    return CopyOut(log, count, buffer);
  }
  if (auto font = t.Get<FontData>(object)) return CopyOut(font->log, count, buffer);
  if (auto bm = t.Get<BitmapData>(object)) {
    BITMAP b;
    b.bmWidth = static_cast<int16_t>(bm->pixels.width);
    b.bmHeight = static_cast<int16_t>(bm->pixels.height);
    b.bmBitsPixel = static_cast<BYTE>(bm->bits_pixel);
    b.bmPlanes = 1;
    // Rows are padded to whole 16-bit words: 17 monochrome pixels take 2 words, or 4 bytes, and 3
    // pixels of 24 bits take 5 words, or 10 bytes.
    b.bmWidthBytes = static_cast<int16_t>(((bm->pixels.width * bm->bits_pixel + 15) / 16) * 2);
    return CopyOut(b, count, buffer);
  }
  return 0;
}

BOOL DeleteObject(HGDIOBJ object) {
  VYR_PREEMPT();
  ObjectTable& t = Objects();
  // A bitmap is refused while a DC has it selected. Other kinds just lose their slot, and their
  // data lives on while a shared reference remains.
  if (auto bm = t.Get<BitmapData>(object); bm && bm->selected_in) return FALSE;
  return t.Remove(object) ? TRUE : FALSE;
}

// Changes nothing; the result says only whether the handle is in use.
BOOL UnrealizeObject(HGDIOBJ object) {
  VYR_PREEMPT();
  return Objects().Find(object) ? TRUE : FALSE;
}
