// TextOut and its relatives: alignment to the reference point, the current position, extents
// and metrics of the selected font.
#include "gdi/text.h"

#include "gdi/sysfont.h"
#include "machine/clock.h"

#include <cstring>

namespace vyr::gdi {

// Falls back to the stock system font when no font with an instance is selected. The reference
// owns nothing, so it is good only while the font data behind it lives.
const FontInstance& DcFont(const DeviceContext& dc) {
  if (dc.attr.font_data && dc.attr.font_data->instance) return *dc.attr.font_data->instance;
  return *Objects().Get<FontData>(StockObject(SYSTEM_FONT))->instance;
}

// char_extra follows every character, the last one included: three characters of 8 pixels with an
// extra of 1 measure 27. The cast keeps characters above 0x7F from becoming negative indices.
int TextWidth(const FontInstance& font, std::string_view text, int char_extra) {
  int w = 0;
  for (char c : text) w += font.Advance(static_cast<uint8_t>(c)) + char_extra;
  return w;
}

int DrawTextCell(Painter& painter, std::string_view text, const TextCell& cell) {
  const DeviceContext& dc = painter.Dc();
  const FontInstance& font = DcFont(dc);
  const TEXTMETRIC& m = font.Metrics();
  const int extra = dc.attr.char_extra;
  int width = 0;
  if (cell.spacing) {
    for (size_t i = 0; i < text.size(); ++i) width += cell.spacing[i];
  } else {
    width = TextWidth(font, text, extra);
  }
  // The width is worked out before this test, so the caller gets it even when nothing can be
  // drawn.
  if (!painter.Ready()) return width;
  // Only the corner goes through the logical mapping; the width, the font's height and the glyph
  // offsets are applied as surface pixels.
  const int x0 = painter.X(cell.x), y0 = painter.Y(cell.y);
  auto inside = [&](int x, int y) {
    return !cell.clip || (x >= cell.clip->left && x < cell.clip->right && y >= cell.clip->top && y < cell.clip->bottom);
  };
  // The background must come before the glyphs, or it would cover them. It spans the full width
  // and font height and overwrites pixels directly, without a raster mode.
  if (cell.background && dc.attr.bk_mode == OPAQUE) {
    const uint32_t bk = painter.BkPixel();
    painter.ForEach(MakeRect(x0, y0, x0 + width, y0 + m.tmHeight), [&](int x, int y, uint32_t& px) {
      if (inside(x, y)) px = bk;
    });
  }
  const uint32_t ink = painter.TextPixel();
  auto put = [&](int x, int y) {
    if (inside(x, y)) painter.Mix(x, y, ink, R2_COPYPEN);
  };
  // Glyphs hang from the baseline, with g.top counting the rows above it. With y0 = 10 and an
  // ascent of 13 the baseline is 23, and a glyph whose top is 9 starts at row 14.
  const int baseline = y0 + m.tmAscent;
  int pen = x0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph& g = font.GetGlyph(static_cast<uint8_t>(text[i]));
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx)
        if (g.bits[static_cast<size_t>(gy) * g.width + gx]) put(pen + g.left + gx, baseline - g.top + gy);
    // Explicit spacing replaces both the glyph's own advance and the DC's extra, matching the
    // width summed above.
    const int advance = cell.spacing ? cell.spacing[i] : g.advance + extra;
    // The mnemonic line covers the glyph's own advance without extra spacing. The default of -1
    // matches no index.
    if (static_cast<int>(i) == cell.underline_at)
      for (int x = pen; x < pen + g.advance; ++x) put(x, baseline + font.UnderlineRow());
    pen += advance;
  }
  // The font's own underline runs unbroken across the whole width, gaps between characters
  // included.
  if (font.Underline())
    for (int x = x0; x < x0 + width; ++x) put(x, baseline + font.UnderlineRow());
  if (font.StrikeOut())
    for (int x = x0; x < x0 + width; ++x) put(x, baseline - font.StrikeRow());
  return width;
}

HFONT SystemFont() { return StockObject(SYSTEM_FONT); }

TEXTMETRIC FontMetrics(HFONT font) {
  auto data = Objects().Get<FontData>(font);
  if (!data) data = Objects().Get<FontData>(SystemFont());
  return data->instance->Metrics();
}

SIZE FontTextExtent(HFONT font, std::string_view text) {
  auto data = Objects().Get<FontData>(font);
  if (!data) data = Objects().Get<FontData>(SystemFont());
  // There is no DC here to supply extra spacing, hence the 0. The width is narrowed to the 16 bits
  // of SIZE.
  return SIZE{static_cast<int16_t>(TextWidth(*data->instance, text, 0)), data->instance->Metrics().tmHeight};
}

TEXTMETRIC SystemFontMetrics() { return FontMetrics(SystemFont()); }
SIZE SystemTextExtent(std::string_view text) { return FontTextExtent(SystemFont(), text); }

}  // namespace vyr::gdi

using namespace vyr::gdi;

namespace {

// Null text or a count of zero or less gives an empty view. The length comes from count alone, so
// the text needs no terminator.
std::string_view Text(LPCSTR text, int count) {
  if (!text || count <= 0) return {};
  return std::string_view(text, static_cast<size_t>(count));
}

// The width goes into the low word and the height into the high word: 100 by 16 packs as
// 0x00100064.
DWORD PackSize(int cx, int cy) { return static_cast<DWORD>(MAKELONG(static_cast<WORD>(cx), static_cast<WORD>(cy))); }

// The cell's top-left from the reference point and the alignment flags; moves the current
// position when TA_UPDATECP is set.
POINT AlignCell(DeviceContext& d, int x, int y, int width) {
  const UINT align = d.attr.text_align;
  const TEXTMETRIC& m = DcFont(d).Metrics();
  // With TA_UPDATECP the stored position replaces the caller's x and y altogether.
  if (align & TA_UPDATECP) {
    x = d.attr.position.x;
    y = d.attr.position.y;
  }
  int left = x;
  // The alignment flags are fields of several bits, with TA_CENTER and TA_BASELINE doubling as
  // masks, so a field is compared whole. For x = 100 and width 40 the left edge is 100, 80 or 60
  // for left, centred and right text.
  switch (align & TA_CENTER) {
    case TA_CENTER: left = x - width / 2; break;
    case TA_RIGHT: left = x - width; break;
    default: break;
  }
  int top = y;
  switch (align & TA_BASELINE) {
    case TA_BASELINE: top = y - m.tmAscent; break;
    case TA_BOTTOM: top = y - m.tmHeight; break;
    default: break;
  }
  if (align & TA_UPDATECP) {
    // Left-aligned text moves the position to its right end and right-aligned text to its left
    // end, so that the next call joins on. Centred text leaves it alone.
    if ((align & TA_CENTER) == TA_LEFT) d.attr.position.x = static_cast<int16_t>(x + width);
    else if ((align & TA_CENTER) == TA_RIGHT) d.attr.position.x = static_cast<int16_t>(x - width);
  }
  return POINT{static_cast<int16_t>(left), static_cast<int16_t>(top)};
}

}  // namespace

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  // A null pointer is accepted when count is 0; the call then succeeds with empty text.
  if (!d || count < 0 || (count > 0 && !text)) return FALSE;
  const std::string_view s = Text(text, count);
  const POINT at = AlignCell(*d, x, y, TextWidth(DcFont(*d), s, d->attr.char_extra));
  Painter painter(*d);
  DrawTextCell(painter, s, TextCell{at.x, at.y});
  return TRUE;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int16_t* dx) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || (count > 0 && !text)) return FALSE;
  const std::string_view s = Text(text, count);
  int width = 0;
  // dx must hold count entries. This sum equals the width DrawTextCell computes from the same
  // spacing, so alignment and drawing agree.
  if (dx) {
    for (UINT i = 0; i < count; ++i) width += dx[i];
  } else {
    width = TextWidth(DcFont(*d), s, d->attr.char_extra);
  }
  const POINT at = AlignCell(*d, x, y, width);
  Painter painter(*d);
  RECT clip{};
  if (rect) clip = painter.SurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
  // The rectangle is filled whatever the background mode is, and also for empty text. It comes
  // before the text so that the glyphs stay visible.
  if (rect && (options & ETO_OPAQUE)) {
    const uint32_t bk = painter.BkPixel();
    painter.ForEach(clip, [&](int, int, uint32_t& px) { px = bk; });
  }
  TextCell cell{at.x, at.y};
  // The rectangle limits the text only with ETO_CLIPPED. The cell keeps a pointer to the local
  // clip, which has to outlive the drawing call.
  cell.clip = rect && (options & ETO_CLIPPED) ? &clip : nullptr;
  cell.spacing = dx;
  DrawTextCell(painter, s, cell);
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  const FontInstance& font = DcFont(*d);
  return PackSize(TextWidth(font, Text(text, count), d->attr.char_extra), font.Metrics().tmHeight);
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !size) return FALSE;
  const FontInstance& font = DcFont(*d);
  size->cx = static_cast<int16_t>(TextWidth(font, Text(text, count), d->attr.char_extra));
  size->cy = font.Metrics().tmHeight;
  return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !metrics) return FALSE;
  *metrics = DcFont(*d).Metrics();
  return TRUE;
}

int GetTextFace(HDC dc, int count, LPSTR face) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !face || count <= 0) return 0;
  const std::string& name = DcFont(*d).FaceName();
  // One byte of count is kept for the terminator, so longer names are cut. With count = 1 the
  // result is an empty string and 0.
  const size_t n = std::min(name.size(), static_cast<size_t>(count - 1));
  std::memcpy(face, name.data(), n);
  face[n] = '\0';
  return static_cast<int>(n);
}

BOOL GetCharWidth(HDC dc, UINT first, UINT last, int16_t* widths) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !widths || first > last || last > 0xFF) return FALSE;
  const FontInstance& font = DcFont(*d);
  // Both ends are included, so widths needs last - first + 1 entries. The DC's extra spacing is
  // not part of these values.
  for (UINT c = first; c <= last; ++c) widths[c - first] = static_cast<int16_t>(font.Advance(static_cast<uint8_t>(c)));
  return TRUE;
}

LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tab_count, const int16_t* tab_stops,
                   int tab_origin) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  const FontInstance& font = DcFont(*d);
  // A default width of 0 makes LayOutTabs use eight average characters when no stops are given.
  // With an average of 8 and both x and the origin at 10, a first segment 16 wide puts the next at
  // 10 + 64 = 74.
  const TabStops tabs{tab_count, tab_stops, tab_origin, 0};
  Painter painter(*d);
  const int width = LayOutTabs(font, Text(text, count), x, d->attr.char_extra, tabs,
                               [&](std::string_view segment, int at) { DrawTextCell(painter, segment, TextCell{at, y}); });
  return static_cast<LONG>(PackSize(width, font.Metrics().tmHeight));
}

DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tab_count, const int16_t* tab_stops) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  const FontInstance& font = DcFont(*d);
  const TabStops tabs{tab_count, tab_stops, 0, 0};
  // This is the same layout as TabbedTextOut with a callback that draws nothing. Start and origin
  // are both 0, so the stops count from the beginning of the text.
  const int width = LayOutTabs(font, Text(text, count), 0, d->attr.char_extra, tabs, [](std::string_view, int) {});
  return PackSize(width, font.Metrics().tmHeight);
}
