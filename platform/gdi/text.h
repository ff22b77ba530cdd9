// Text on a DC: the font it has selected, widths, and one line of text laid out from its
// cell's top-left corner, shared by TextOut, ExtTextOut, TabbedTextOut and DrawText.
#pragma once

#include "gdi/painter.h"

#include <optional>
#include <string_view>

namespace vyr::gdi {

const FontInstance& DcFont(const DeviceContext& dc);
int TextWidth(const FontInstance& font, std::string_view text, int char_extra);

struct TextCell {
  int x = 0;  // logical coordinates of the cell's top-left corner
  int y = 0;
  int underline_at = -1;           // a character underlined as a mnemonic; -1 for none
  const RECT* clip = nullptr;      // surface pixels to stay inside, besides the DC's clip
  const int16_t* spacing = nullptr;  // per-character advances (ExtTextOut), or none
  bool background = true;          // fill the cell in the background colour when opaque
};

// Draws the text in the DC's text colour, its cell first in the background colour when the
// background mode is opaque. Returns the width drawn.
int DrawTextCell(Painter& painter, std::string_view text, const TextCell& cell);

// Tab stops as TabbedTextOut takes them: positions of the segments between tabs.
struct TabStops {
  int count = 0;
  const int16_t* stops = nullptr;
  int origin = 0;
  int default_width = 0;  // with no stops: every this many pixels
};
// Calls draw(segment, x) for each tab-separated segment starting at logical x; returns the
// total width.
int LayOutTabs(const FontInstance& font, std::string_view text, int x, int char_extra, const TabStops& tabs,
               auto&& draw) {
  int pos = x;
  size_t start = 0;
  while (true) {
    const size_t tab = text.find('\t', start);
    const std::string_view segment = text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    draw(segment, pos);
    pos += TextWidth(font, segment, char_extra);
    if (tab == std::string_view::npos) break;
    const int rel = pos - tabs.origin;
    int next = -1;
    if (tabs.count == 1 && tabs.stops && tabs.stops[0] > 0) {
      next = (rel / tabs.stops[0] + 1) * tabs.stops[0];
    } else if (tabs.count > 1 && tabs.stops) {
      for (int i = 0; i < tabs.count; ++i)
        if (tabs.stops[i] > rel) {
          next = tabs.stops[i];
          break;
        }
      if (next < 0) next = rel + font.Metrics().tmAveCharWidth;
    } else {
      const int every = tabs.default_width > 0 ? tabs.default_width : 8 * font.Metrics().tmAveCharWidth;
      next = (rel / every + 1) * every;
    }
    pos = tabs.origin + next;
    start = tab + 1;
  }
  return pos - x;
}

}  // namespace vyr::gdi
