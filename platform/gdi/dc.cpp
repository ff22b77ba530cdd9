/*
 * Keeps the table of device contexts and carries out the calls that read or change their state. A
 * handle is a slot index plus 0x1000, and calls look it up through FindDC. Window DCs come from
 * CreateDeviceDC and go through DestroyDeviceDC, memory DCs from CreateCompatibleDC and DeleteDC,
 * and neither way of removal accepts the other kind. Simple attributes pass through SetAttribute
 * and the origins through SetOrigin, which return the previous value. SelectObject, RestoreDC and
 * DeleteDC also update selected_in, the mark on a bitmap that names the memory DC holding it.
 */
#include "gdi/dc.h"

#include "gdi/color.h"
#include "gdi/sysfont.h"
#include "machine/clock.h"

#include <algorithm>

namespace vyr::gdi {

namespace {

constexpr HDC kFirstDC = 0x1000;
constexpr size_t kMostDCs = 0x1000;

class DcTable {
 public:
  // Takes the first empty slot before growing, so the handle of a removed DC can come back for a
  // new one. Handles run from 0x1000 to 0x1FFF; when all are taken the result is 0 and the DC
  // passed in is destroyed.
  HDC Add(std::unique_ptr<DeviceContext> dc) {
    auto free = std::find(slots_.begin(), slots_.end(), nullptr);
    const size_t index = static_cast<size_t>(free - slots_.begin());
    if (index >= kMostDCs) return 0;
    if (free == slots_.end()) slots_.emplace_back();
    slots_[index] = std::move(dc);
    return static_cast<HDC>(kFirstDC + index);
  }
  DeviceContext* Find(HDC dc) const {
    if (dc < kFirstDC) return nullptr;
    const size_t index = dc - kFirstDC;
    return index < slots_.size() ? slots_[index].get() : nullptr;
  }
  bool Remove(HDC dc) {
    if (!Find(dc)) return false;
    // The slot is emptied and not erased, since erasing would shift the DCs behind all later
    // handles.
    slots_[dc - kFirstDC].reset();
    return true;
  }
  int Count() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const auto& p) { return p != nullptr; }));
  }

 private:
  std::vector<std::unique_ptr<DeviceContext>> slots_;
};

DcTable& Dcs() {
  // Allocated on first use and never deleted, so it stays usable while static destructors run.
  static DcTable* table = new DcTable;
  return *table;
}

void SetBitmapOwner(const std::shared_ptr<BitmapData>& bitmap, HDC dc) {
  if (bitmap) bitmap->selected_in = dc;
}

// x goes in the low word and y in the high word: (3, -1) becomes 0xFFFF0003.
DWORD PackPoint(POINT p) { return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))); }

// Keeps the low 16 bits as a signed value, so 40000 wraps to -25536.
POINT MakePoint(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// Sets the origin that `which` points at, or moves it by x and y when relative. The old value is
// packed before p, a reference into the DC, is overwritten. A result of 0 can mean an unknown DC
// or an earlier origin of (0, 0).
DWORD SetOrigin(HDC dc, POINT DcAttributes::*which, int x, int y, bool relative) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  POINT& p = d->attr.*which;
  const DWORD previous = PackPoint(p);
  p = relative ? MakePoint(p.x + x, p.y + y) : MakePoint(x, y);
  return previous;
}

DWORD GetOrigin(HDC dc, POINT DcAttributes::*which) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  return d ? PackPoint(d->attr.*which) : 0;
}

// Stores one attribute and returns the old value, or 0 for an unknown DC. Range checks belong in
// the callers, because nothing is validated here.
template <class T>
T SetAttribute(HDC dc, T DcAttributes::*field, T value) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  const T previous = d->attr.*field;
  d->attr.*field = value;
  return previous;
}

template <class T>
T GetAttribute(HDC dc, T DcAttributes::*field) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  return d ? d->attr.*field : 0;
}

}  // namespace

bool DeviceContext::OnScreen() const { return !memory && surface == &Screen(); }

// A window DC starts from the window manager's rectangles cut to the surface, a memory DC from its
// whole bitmap. The program's clip is in device pixels and must be shifted by origin before it is
// intersected: with origin.x at 100, a clip from 0 to 10 covers 100 to 110. Without a target the
// set is empty.
RectSet DeviceContext::Clip() const {
  const Surface* s = Target();
  if (!s) return {};
  const RECT whole{0, 0, static_cast<int16_t>(s->width), static_cast<int16_t>(s->height)};
  RectSet area = memory ? RectSet{whole} : IntersectRect(place_clip, whole);
  if (attr.clip) area = Intersect(area, Offset(*attr.clip, origin.x, origin.y));
  return area;
}

DeviceContext* FindDC(HDC dc) { return Dcs().Find(dc); }

// Each handle is stored with a shared pointer to its data, which keeps the data alive as long as
// these attributes or a saved copy of them exist. The bitmap stays unset; CreateCompatibleDC adds
// it.
DcAttributes DefaultAttributes() {
  DcAttributes a;
  ObjectTable& t = Objects();
  a.pen = StockObject(BLACK_PEN);
  a.pen_data = t.Get<PenData>(a.pen);
  a.brush = StockObject(WHITE_BRUSH);
  a.brush_data = t.Get<BrushData>(a.brush);
  a.font = StockObject(SYSTEM_FONT);
  a.font_data = t.Get<FontData>(a.font);
  return a;
}

// The DC keeps the surface pointer without owning it, so the surface must outlive the DC. Returns
// 0 when the table is full.
HDC CreateDeviceDC(Surface* surface, POINT origin, const ClipRegion& clip, HWND owner) {
  auto dc = std::make_unique<DeviceContext>();
  dc->surface = surface;
  dc->origin = origin;
  dc->place_clip = clip.rects;
  dc->owner = owner;
  dc->attr = DefaultAttributes();
  return Dcs().Add(std::move(dc));
}

void SetDeviceDCPlace(HDC dc, POINT origin, const ClipRegion& clip) {
  if (DeviceContext* d = FindDC(dc)) {
    d->origin = origin;
    d->place_clip = clip.rects;
  }
}

void ResetDCAttributes(HDC dc) {
  DeviceContext* d = FindDC(dc);
  // Memory DCs are left alone: the defaults hold no bitmap, so a reset would leave them without a
  // target.
  if (!d || d->memory) return;
  d->attr = DefaultAttributes();
  // Saved levels go too, or a later RestoreDC could bring back attributes from before the reset.
  d->saved.clear();
  d->style_phase = 0;
}

void DestroyDeviceDC(HDC dc) {
  DeviceContext* d = FindDC(dc);
  if (d && !d->memory) Dcs().Remove(dc);
}

HWND DCOwner(HDC dc) {
  DeviceContext* d = FindDC(dc);
  return d ? d->owner : 0;
}

int LiveDCCount() { return Dcs().Count(); }

}  // namespace vyr::gdi

using namespace vyr::gdi;

// The given DC is only checked, and 0 is accepted; no attributes are taken from it.
HDC CreateCompatibleDC(HDC dc) {
  VYR_PREEMPT();
  if (dc != 0 && !FindDC(dc)) return 0;
  auto d = std::make_unique<DeviceContext>();
  d->memory = true;
  d->attr = DefaultAttributes();
  d->attr.bitmap = DefaultBitmap();
  d->attr.bitmap_data = Objects().Get<BitmapData>(d->attr.bitmap);
  return Dcs().Add(std::move(d));
}

BOOL DeleteDC(HDC dc) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !d->memory) return FALSE;
  // Clears the mark so that another DC can select the bitmap. The default bitmap is never marked,
  // since several memory DCs can hold it at once.
  if (d->attr.bitmap_data && d->attr.bitmap != DefaultBitmap()) SetBitmapOwner(d->attr.bitmap_data, 0);
  return Dcs().Remove(dc) ? TRUE : FALSE;
}

int SaveDC(HDC dc) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  d->saved.push_back(d->attr);
  // The depth after the push is the number RestoreDC expects: the first save returns 1.
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return FALSE;
  const int depth = static_cast<int>(d->saved.size());
  // Negative numbers count back from the newest save: with three levels, -1 gives 3 + 1 - 1 = 3.
  // Level n is stored at index n - 1.
  const int level = saved < 0 ? depth + 1 + saved : saved;
  if (level < 1 || level > depth) return FALSE;
  // Holds the old bitmap across the assignment below, so that its mark can still be cleared
  // afterwards.
  std::shared_ptr<BitmapData> before = d->attr.bitmap_data;
  d->attr = d->saved[static_cast<size_t>(level - 1)];
  // Drops the restored level and those above it, so a level can be restored only once.
  d->saved.resize(static_cast<size_t>(level - 1));
  if (d->memory && before != d->attr.bitmap_data) {
    if (before && before->selected_in == dc) SetBitmapOwner(before, 0);
    if (d->attr.bitmap != DefaultBitmap()) SetBitmapOwner(d->attr.bitmap_data, dc);
  }
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  VYR_PREEMPT();
  // A DC of 0 is accepted, and the answers describe the screen whatever the DC draws on.
  if (dc != 0 && !FindDC(dc)) return 0;
  const Surface& screen = Screen();
  switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at 96 pixels per inch, with 25.4 and 96 both scaled by ten to stay in integers:
    // 640 pixels give 640 * 254 / 960 = 169.
    case HORZSIZE: return screen.width * 254 / 960;
    case VERTSIZE: return screen.height * 254 / 960;
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0800;  // blits, large bitmaps, stretching
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of 36 by 36, about 50.9, rounded.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    default: return 0;
  }
}

// Tries the handle as each kind of object in turn. The swap leaves the previous handle in
// `object`, which is returned so that the caller can select it back. A region differs: it becomes
// the clip, and the result is its kind instead of a handle.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  ObjectTable& t = Objects();
  DcAttributes& a = d->attr;
  if (auto pen = t.Get<PenData>(object)) {
    std::swap(a.pen, object);
    a.pen_data = pen;
    return object;
  }
  if (auto brush = t.Get<BrushData>(object)) {
    std::swap(a.brush, object);
    a.brush_data = brush;
    return object;
  }
  if (auto font = t.Get<FontData>(object)) {
    std::swap(a.font, object);
    a.font_data = font;
    return object;
  }
  if (auto bitmap = t.Get<BitmapData>(object)) {
    if (!d->memory) return 0;
    if (bitmap->selected_in != 0 && bitmap->selected_in != dc) return 0;
    // Clear first, then mark: when the same bitmap is selected again, the other order would leave
    // it unmarked.
    if (a.bitmap_data && a.bitmap != DefaultBitmap()) SetBitmapOwner(a.bitmap_data, 0);
    if (object != DefaultBitmap()) SetBitmapOwner(bitmap, dc);
    std::swap(a.bitmap, object);
    a.bitmap_data = bitmap;
    return object;
  }
  if (auto region = t.Get<RegionData>(object)) {
    a.clip = region->rects;
    return static_cast<HGDIOBJ>(RegionKind(region->rects));
  }
  return 0;
}

int SetROP2(HDC dc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return SetAttribute(dc, &DcAttributes::rop2, mode);
}
int GetROP2(HDC dc) { return GetAttribute(dc, &DcAttributes::rop2); }

int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return SetAttribute(dc, &DcAttributes::bk_mode, mode);
}
int GetBkMode(HDC dc) { return GetAttribute(dc, &DcAttributes::bk_mode); }

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  // The handle is checked first because the 0 that SetAttribute returns for an unknown DC would
  // read as black.
  if (!FindDC(dc)) {
    VYR_PREEMPT();
    return CLR_INVALID;
  }
  return SetAttribute(dc, &DcAttributes::bk_colour, colour & 0x00FFFFFF);
}
COLORREF GetBkColor(HDC dc) { return GetAttribute(dc, &DcAttributes::bk_colour); }

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (!FindDC(dc)) {
    VYR_PREEMPT();
    return CLR_INVALID;
  }
  return SetAttribute(dc, &DcAttributes::text_colour, colour & 0x00FFFFFF);
}
COLORREF GetTextColor(HDC dc) { return GetAttribute(dc, &DcAttributes::text_colour); }

UINT SetTextAlign(HDC dc, UINT align) { return SetAttribute(dc, &DcAttributes::text_align, align); }
UINT GetTextAlign(HDC dc) { return GetAttribute(dc, &DcAttributes::text_align); }

// MM_TEXT is the one mode accepted, so mapping between logical and device points is a shift with
// no scaling.
int SetMapMode(HDC dc, int mode) {
  VYR_PREEMPT();
  return (FindDC(dc) && mode == MM_TEXT) ? MM_TEXT : 0;
}
int GetMapMode(HDC dc) {
  VYR_PREEMPT();
  return FindDC(dc) ? MM_TEXT : 0;
}

int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  return SetAttribute(dc, &DcAttributes::stretch_mode, mode);
}
int GetStretchBltMode(HDC dc) { return GetAttribute(dc, &DcAttributes::stretch_mode); }

int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return SetAttribute(dc, &DcAttributes::poly_fill_mode, mode);
}
int GetPolyFillMode(HDC dc) { return GetAttribute(dc, &DcAttributes::poly_fill_mode); }

int SetTextCharacterExtra(HDC dc, int extra) { return SetAttribute(dc, &DcAttributes::char_extra, extra); }
int GetTextCharacterExtra(HDC dc) { return GetAttribute(dc, &DcAttributes::char_extra); }

COLORREF GetNearestColor(HDC dc, COLORREF colour) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return CLR_INVALID;
  // On a monochrome bitmap the channel sum decides: (200, 100, 90) adds up to 390, at least 384,
  // and gives white.
  return d->Mono() ? ToColorRef(ToMono(ToPixel(colour))) : (colour & 0x00FFFFFF);
}

DWORD SetViewportOrg(HDC dc, int x, int y) { return SetOrigin(dc, &DcAttributes::viewport_org, x, y, false); }
DWORD GetViewportOrg(HDC dc) { return GetOrigin(dc, &DcAttributes::viewport_org); }
DWORD OffsetViewportOrg(HDC dc, int dx, int dy) { return SetOrigin(dc, &DcAttributes::viewport_org, dx, dy, true); }
DWORD SetWindowOrg(HDC dc, int x, int y) { return SetOrigin(dc, &DcAttributes::window_org, x, y, false); }
DWORD GetWindowOrg(HDC dc) { return GetOrigin(dc, &DcAttributes::window_org); }
DWORD OffsetWindowOrg(HDC dc, int dx, int dy) { return SetOrigin(dc, &DcAttributes::window_org, dx, dy, true); }
// The origin is kept within 0 to 7; the mask also wraps negatives, so -1 becomes 7.
DWORD SetBrushOrg(HDC dc, int x, int y) { return SetOrigin(dc, &DcAttributes::brush_org, x & 7, y & 7, false); }
DWORD GetBrushOrg(HDC dc) { return GetOrigin(dc, &DcAttributes::brush_org); }

BOOL LPtoDP(HDC dc, POINT* points, int count) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || (!points && count > 0)) return FALSE;
  // With window origin 10 and viewport origin 100, logical x 15 becomes 15 - 10 + 100 = 105. The
  // DC's place on the surface is not added.
  for (int i = 0; i < count; ++i) points[i] = MakePoint(d->DevX(points[i].x), d->DevY(points[i].y));
  return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || (!points && count > 0)) return FALSE;
  // The same shift as in DevX and DevY, taken away again, so this undoes LPtoDP.
  const int dx = d->attr.viewport_org.x - d->attr.window_org.x;
  const int dy = d->attr.viewport_org.y - d->attr.window_org.y;
  for (int i = 0; i < count; ++i) points[i] = MakePoint(points[i].x - dx, points[i].y - dy);
  return TRUE;
}
