// DrawText: text laid out in a rectangle, in lines broken at newlines and (with DT_WORDBREAK)
// between words, aligned and optionally measured only. '&' marks the next character as a
// mnemonic (underlined) and "&&" is a plain ampersand, unless DT_NOPREFIX.
#include "gdi/text.h"
#include "machine/clock.h"

#include <cstring>
#include <string>
#include <vector>

using namespace vyr::gdi;

namespace {

// One line to draw, with prefix marks already removed; underline is a byte index into text, or -1.
struct Line {
  std::string text;
  int underline = -1;
};

// Removes the prefix marks; returns the index of the underlined character, or -1.
int StripPrefixes(std::string& s) {
  std::string out;
  int underline = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      // Only the first mark counts: "a&&b&c&d" becomes "a&bcd" with index 3. The position is taken
      // from `out`, because removed marks shift the later characters. An '&' at the very end is
      // kept as text.
      if (s[i] != '&' && underline < 0) underline = static_cast<int>(out.size());
    }
    out += s[i];
  }
  s = std::move(out);
  return underline;
}

// Marks are stripped line by line, so each line can have its own underline. Text ending in a
// newline yields an empty last line, which adds to the height.
std::vector<Line> SplitLines(std::string_view text, UINT format) {
  std::vector<std::string> raw;
  if (format & DT_SINGLELINE) {
    raw.emplace_back(text);
  } else {
    size_t start = 0;
    while (true) {
      const size_t nl = text.find('\n', start);
      std::string line(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      raw.push_back(std::move(line));
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
  }
  std::vector<Line> lines;
  for (std::string& s : raw) {
    Line line;
    line.underline = (format & DT_NOPREFIX) ? -1 : StripPrefixes(s);
    line.text = std::move(s);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Greedy breaking between words; a word wider than the rectangle keeps a line of its own.
std::vector<Line> BreakWords(const Line& line, int width, auto&& measure) {
  std::vector<Line> out;
  const std::string& s = line.text;
  size_t start = 0;
  while (true) {
    // `end` closes the last word that fits and `scan` is where the next one starts. The width test
    // is skipped until something is taken, so the loop moves on even past a word that is too wide.
    // "aa bb cc" with room for five characters gives "aa bb", then "cc" from index 6.
    size_t end = start;      // end of the text that fits
    size_t scan = start;
    while (scan < s.size()) {
      size_t word_end = s.find(' ', scan);
      if (word_end == std::string::npos) word_end = s.size();
      if (end > start && measure(std::string_view(s).substr(start, word_end - start)) > width) break;
      end = word_end;
      scan = word_end;
      while (scan < s.size() && s[scan] == ' ') ++scan;
      if (end == start) end = scan;  // leading spaces stay with the first word
    }
    Line part;
    part.text = s.substr(start, end - start);
    while (!part.text.empty() && part.text.back() == ' ') part.text.pop_back();
    // The index counts from the start of the whole line and is moved to the part that contains it:
    // 6 becomes 0 in a part starting at 6.
    if (line.underline >= static_cast<int>(start) && line.underline < static_cast<int>(end))
      part.underline = line.underline - static_cast<int>(start);
    out.push_back(std::move(part));
    // Checked after the push, so an empty line still yields one part and keeps its height.
    if (scan >= s.size()) break;
    start = scan;
  }
  return out;
}

}  // namespace

int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d || !rect || !text) return 0;
  // A negative count means the text ends at its null; otherwise exactly count bytes are used.
  const std::string_view all = count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
  const FontInstance& font = DcFont(*d);
  const TEXTMETRIC& m = font.Metrics();
  const int extra = d->attr.char_extra;
  const int line_height = m.tmHeight + ((format & DT_EXTERNALLEADING) ? m.tmExternalLeading : 0);
  // Bits 8 to 15 of format hold the tab width in average characters when DT_TABSTOP is set;
  // otherwise it is eight.
  const int tab_every = (format & DT_TABSTOP) ? ((format >> 8) & 0xFF) * m.tmAveCharWidth : 8 * m.tmAveCharWidth;
  const bool expand_tabs = (format & DT_EXPANDTABS) != 0;
  // Used for breaking, DT_CALCRECT and alignment alike, so all three agree on the width of a line.
  auto measure = [&](std::string_view s) {
    if (!expand_tabs) return TextWidth(font, s, extra);
    return LayOutTabs(font, s, 0, extra, TabStops{0, nullptr, 0, tab_every}, [](std::string_view, int) {});
  };

  std::vector<Line> lines;
  const int box_width = rect->right - rect->left;
  for (const Line& line : SplitLines(all, format)) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      for (Line& part : BreakWords(line, box_width, measure)) lines.push_back(std::move(part));
    } else {
      lines.push_back(line);
    }
  }
  // SplitLines returns one empty line even for empty text; without this the height would not be 0.
  if (all.empty()) lines.clear();
  const int total = line_height * static_cast<int>(lines.size());

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, measure(line.text));
    // The lines were broken at the incoming width, and only now is right replaced, so it can
    // shrink or, for a wide word, grow.
    rect->right = static_cast<int16_t>(rect->left + widest);
    rect->bottom = static_cast<int16_t>(rect->top + total);
    return total;
  }

  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // Only a single line is placed vertically: 16 rows in a rectangle of 20 start (20 - 16) / 2 =
    // 2 down.
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - line_height) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - line_height;
  }
  Painter painter(*d);
  const RECT clip = painter.SurfaceRect(rect->left, rect->top, rect->right, rect->bottom);
  for (const Line& line : lines) {
    const int w = measure(line.text);
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (box_width - w) / 2;
    else if (format & DT_RIGHT) x = rect->right - w;
    // The cell points at the local clip rectangle, which has to live until the last line is drawn.
    TextCell cell{x, y, line.underline, (format & DT_NOCLIP) ? nullptr : &clip};
    if (expand_tabs) {
      const char* base = line.text.data();
      LayOutTabs(font, line.text, x, extra, TabStops{0, nullptr, x, tab_every}, [&](std::string_view segment, int at) {
        TextCell part = cell;
        part.x = at;
        // The segment is a view into line.text, so the pointer difference is its byte offset: a
        // mark at 5 lands at 2 in a segment starting at 3, and one before the segment becomes -1.
        const int offset = static_cast<int>(segment.data() - base);
        part.underline_at = line.underline >= offset ? line.underline - offset : -1;
        DrawTextCell(painter, segment, part);
      });
    } else {
      DrawTextCell(painter, line.text, cell);
    }
    y += line_height;
  }
  return total;
}
