// Text: fonts by height and weight, TextOut alignment and colours, extents, DrawText layout.
#include "canvas.h"

#include "gdi/sysfont.h"

#include <cstring>

namespace vyr::gdi::testing {
namespace {

// The caller owns the returned font and must delete it, after selecting the old one back. The sign
// of the height decides what it measures, as the first test shows.
HFONT Font(int height, int weight) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "");
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

TEST(Fonts, HeightIsTheCellWhenPositiveAndTheCharacterWhenNegative) {
  Canvas canvas;
  struct Case {
    int height;
    int cell;       // expected tmHeight, 0 = not checked
    int character;  // expected tmHeight - tmInternalLeading, 0 = not checked
  };
  // A height of 16 asks for a tmHeight of 16. A height of -12 asks for 12 without the internal
  // leading, so tmHeight itself may be larger and is not checked.
  for (const Case& c : {Case{16, 16, 0}, Case{24, 24, 0}, Case{-12, 0, 12}, Case{-20, 0, 20}}) {
    HFONT font = Font(c.height, FW_NORMAL);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    if (c.cell) {
      EXPECT_EQ(tm.tmHeight, c.cell) << c.height;
    }
    if (c.character) {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.character) << c.height;
    }
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
  }
}

TEST(Fonts, BoldIsHeavierAndWider) {
  Canvas canvas(200, 30);
  HFONT normal = Font(16, FW_NORMAL), bold = Font(16, FW_BOLD);
  const char* text = "Marked Area Volume";
  SIZE n, b;
  TEXTMETRIC tm;
  HGDIOBJ old = SelectObject(canvas.dc(), normal);
  GetTextExtentPoint(canvas.dc(), text, static_cast<int>(std::strlen(text)), &n);
  TextOut(canvas.dc(), 0, 0, text, static_cast<int>(std::strlen(text)));
  const int normal_ink = canvas.CountNot(kWhite);
  // The canvas is cleared so that the second count holds just the bold ink.
  canvas.Fill(kWhite);
  SelectObject(canvas.dc(), bold);
  GetTextMetrics(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  GetTextExtentPoint(canvas.dc(), text, static_cast<int>(std::strlen(text)), &b);
  TextOut(canvas.dc(), 0, 0, text, static_cast<int>(std::strlen(text)));
  EXPECT_GT(canvas.CountNot(kWhite), normal_ink);
  EXPECT_GT(b.cx, n.cx);
  // Weight changes the width but not the cell height, which stays at the 16 asked for.
  EXPECT_EQ(b.cy, 16);
  SelectObject(canvas.dc(), old);
  DeleteObject(normal);
  DeleteObject(bold);
}

TEST(TextOut, InkStaysInsideTheExtentAndOpaqueFillsTheCell) {
  Canvas canvas(64, 32);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), kBlack);
  // The text mixes a capital, letters with descenders and a tall bar, so the ink reaches both high
  // and low in the cell.
  ASSERT_TRUE(TextOut(canvas.dc(), 5, 4, "Hqj|", 4));
  SIZE size;
  GetTextExtentPoint(canvas.dc(), "Hqj|", 4, &size);
  // The older call packs the same extent in a DWORD, width in the low word and height in the high
  // word.
  EXPECT_EQ(GetTextExtent(canvas.dc(), "Hqj|", 4), static_cast<DWORD>(MAKELONG(size.cx, size.cy)));
  // The sums are int, and a braced initializer refuses to narrow them without the casts.
  const RECT cell{5, 4, static_cast<int16_t>(5 + size.cx), static_cast<int16_t>(4 + size.cy)};
  const RECT ink = canvas.InkBox(kWhite);
  EXPECT_GT(canvas.CountNot(kWhite), 20);
  EXPECT_TRUE(Inside(ink, cell)) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      // Just the two pure colours may appear; a blended shade would mean smoothed glyph edges.
      const COLORREF p = canvas.At(x, y);
      EXPECT_TRUE(p == kWhite || p == kBlack) << "glyphs are drawn one bit per pixel";
    }
  canvas.Fill(kWhite);
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), kBlue);
  SetTextColor(canvas.dc(), kRed);
  TextOut(canvas.dc(), 5, 4, "Hqj|", 4);
  const RECT filled = canvas.InkBox(kWhite);
  EXPECT_EQ(filled.left, cell.left);
  EXPECT_EQ(filled.top, cell.top);
  EXPECT_EQ(filled.right, cell.right);
  EXPECT_EQ(filled.bottom, cell.bottom);
  // In opaque mode each pixel of the cell is either red text or blue background, so no white
  // remains and the count is the full area.
  EXPECT_EQ(canvas.CountNot(kWhite), size.cx * size.cy);
}

TEST(TextOut, AlignmentMovesTheCellAroundTheReferencePoint) {
  SIZE size;
  TEXTMETRIC tm;
  {
    // Size and metrics are taken first, on a canvas with its initial font. The canvases in the
    // loop start with the same font, so the numbers hold for them.
    Canvas probe;
    GetTextExtentPoint(probe.dc(), "Time", 4, &size);
    GetTextMetrics(probe.dc(), &tm);
  }
  struct Case {
    UINT align;
    int left, top;  // expected cell corner for reference point (60, 30)
  };
  // Alignment moves the cell, not the reference point. Centring goes left by half the width,
  // rounded down, and baseline alignment goes up by the ascent, so the baseline falls on row 30.
  const Case cases[] = {{TA_LEFT | TA_TOP, 60, 30},
                        {TA_CENTER | TA_TOP, 60 - size.cx / 2, 30},
                        {TA_RIGHT | TA_TOP, 60 - size.cx, 30},
                        {TA_LEFT | TA_BASELINE, 60, 30 - tm.tmAscent},
                        {TA_LEFT | TA_BOTTOM, 60, 30 - tm.tmHeight}};
  for (const Case& c : cases) {
    Canvas canvas(120, 60);
    // The black background paints the whole cell, so InkBox finds the corners of the cell and not
    // those of the glyphs, which may begin further in.
    SetBkColor(canvas.dc(), kBlack);
    SetTextAlign(canvas.dc(), c.align);
    TextOut(canvas.dc(), 60, 30, "Time", 4);
    const RECT box = canvas.InkBox(kWhite);
    EXPECT_EQ(box.left, c.left) << c.align;
    EXPECT_EQ(box.top, c.top) << c.align;
    EXPECT_EQ(box.right - box.left, size.cx) << c.align;
  }
  Canvas canvas(120, 60);
  SetTextAlign(canvas.dc(), TA_UPDATECP);
  MoveTo(canvas.dc(), 10, 10);
  // With TA_UPDATECP the coordinates given here are ignored. The text starts at the current
  // position (10, 10), which then moves right by the text width.
  TextOut(canvas.dc(), 0, 0, "Time", 4);
  EXPECT_EQ(GetCurrentPosition(canvas.dc()), static_cast<DWORD>(MAKELONG(10 + size.cx, 10)));
}

TEST(TextOut, CountLimitsTheCharactersDrawn) {
  Canvas a(120, 30), b(120, 30);
  // The string has 13 characters, and the count of 11 cuts off the final 5 and the blank. The
  // picture must match the shorter string, so nothing past the count is read as text.
  TextOut(a.dc(), 0, 0, "00:01:02.345 ", 11);
  TextOut(b.dc(), 0, 0, "00:01:02.34", 11);
  EXPECT_EQ(a.Pixels(), b.Pixels());
  // A negative count is refused, while a null pointer is accepted as long as the count is 0.
  EXPECT_FALSE(TextOut(a.dc(), 0, 0, "x", -1));
  EXPECT_TRUE(TextOut(a.dc(), 0, 0, nullptr, 0));
}

TEST(DrawText, MeasuresAndBreaksLines) {
  Canvas canvas(200, 100);
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  SIZE size;
  GetTextExtentPoint(canvas.dc(), "Saving Undo", 11, &size);
  // The rectangle starts with no width or height. DT_CALCRECT grows it to the text from its top
  // left corner and draws nothing, and the return value is the text height.
  RECT r{10, 10, 10, 10};
  EXPECT_EQ(DrawText(canvas.dc(), "Saving Undo", -1, &r, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  EXPECT_EQ(r.right, 10 + size.cx);
  EXPECT_EQ(r.bottom, 10 + tm.tmHeight);
  EXPECT_EQ(canvas.CountNot(kWhite), 0);

  // Three words that fit two to a line of this width make two lines, and "\n" a third.
  SIZE two;
  GetTextExtentPoint(canvas.dc(), "Standby Standby", 15, &two);
  // Two spare pixels let two words fit but not a third. The lines are then "Standby Standby",
  // "Standby" and "Now".
  RECT box{0, 0, static_cast<int16_t>(two.cx + 2), 100};
  EXPECT_EQ(DrawText(canvas.dc(), "Standby Standby Standby\nNow", -1, &box, DT_WORDBREAK | DT_CALCRECT),
            3 * tm.tmHeight);
  EXPECT_EQ(box.bottom, 3 * tm.tmHeight);
  EXPECT_EQ(box.right, two.cx);  // narrowed to the widest line
  RECT line{0, 0, 200, 100};
  // A carriage return and line feed together make one break, so there are two lines and not three.
  EXPECT_EQ(DrawText(canvas.dc(), "a\r\nb", -1, &line, DT_CALCRECT), 2 * tm.tmHeight);
  // A null DC gives height 0.
  EXPECT_EQ(DrawText(0, "a", -1, &line, 0), 0);
}

TEST(DrawText, CentresInTheRectangleAndClipsToIt) {
  Canvas canvas(120, 60);
  // As in the alignment test, the black background makes the cell itself measurable.
  SetBkColor(canvas.dc(), kBlack);
  SIZE size;
  GetTextExtentPoint(canvas.dc(), "OK", 2, &size);
  RECT r{10, 10, 110, 50};
  DrawText(canvas.dc(), "OK", 2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const RECT box = canvas.InkBox(kWhite);
  // The rectangle is 100 wide and 40 high, and half of what the text leaves free goes before it on
  // each axis.
  EXPECT_EQ(box.left, 10 + (100 - size.cx) / 2);
  EXPECT_EQ(box.top, 10 + (40 - size.cy) / 2);
  EXPECT_EQ(box.right - box.left, size.cx);

  canvas.Fill(kWhite);
  // The space is 4 pixels wide, far less than the text needs, so ink at column 14 or beyond would
  // mean that clipping failed.
  RECT narrow{10, 10, 14, 50};
  DrawText(canvas.dc(), "Wide text here", -1, &narrow, DT_SINGLELINE);
  const RECT clipped = canvas.InkBox(kWhite);
  EXPECT_GE(clipped.left, 10);
  EXPECT_LE(clipped.right, 14);
}

TEST(DrawText, AmpersandUnderlinesTheNextCharacterOnly) {
  Canvas plain(80, 30), marked(80, 30);
  RECT r{0, 0, 80, 30};
  SIZE file, with_prefix;
  GetTextExtentPoint(plain.dc(), "File", 4, &file);
  // DT_CALCRECT writes to its rectangle, so it gets a copy and r keeps the full size for the
  // drawing calls below.
  RECT calc = r;
  DrawText(plain.dc(), "&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  with_prefix.cx = static_cast<int16_t>(calc.right - calc.left);
  // The prefix character takes no room: "&File" measures the same as "File".
  EXPECT_EQ(with_prefix.cx, file.cx);
  DrawText(plain.dc(), "File", -1, &r, DT_SINGLELINE);
  DrawText(marked.dc(), "&File", -1, &r, DT_SINGLELINE);
  // The difference is one short run of pixels in a single row under the F.
  int differing = 0, row = -1, widest = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x)
      if (plain.At(x, y) != marked.At(x, y)) {
        ++differing;
        // The first differing pixel sets the row, and later ones must lie in that same row.
        EXPECT_TRUE(row < 0 || row == y);
        row = y;
        // This is one past the rightmost differing column. It must be below half the text width,
        // which keeps the underline near the first letter.
        widest = std::max(widest, x + 1);
      }
  EXPECT_GT(differing, 2);
  EXPECT_LT(widest, file.cx / 2);
  Canvas literal(80, 30);
  // With DT_NOPREFIX the ampersand is drawn as an ordinary character, so the picture differs from
  // plain "File".
  DrawText(literal.dc(), "&File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_NE(literal.Pixels(), plain.Pixels());
  RECT amp = r;
  // A doubled ampersand stands for a single visible one, so "A&&B" is as wide as "A&B" measured
  // without prefix handling.
  DrawText(literal.dc(), "A&&B", -1, &amp, DT_SINGLELINE | DT_CALCRECT);
  SIZE ab;
  GetTextExtentPoint(literal.dc(), "A&B", 3, &ab);
  EXPECT_EQ(amp.right - amp.left, ab.cx);
}

TEST(SystemFont, MeasuresWithoutADc) {
  Canvas canvas;
  SIZE size;
  GetTextExtentPoint(canvas.dc(), "Open SoundFile...", 17, &size);
  // The result must agree with a fresh canvas, whose font has not been changed.
  const SIZE direct = SystemTextExtent("Open SoundFile...");
  EXPECT_EQ(direct.cx, size.cx);
  EXPECT_EQ(direct.cy, size.cy);
  EXPECT_EQ(SystemFontMetrics().tmHeight, 16);
  EXPECT_EQ(FontMetrics(0x7777).tmHeight, 16);  // a bad handle measures as the system font
  char face[LF_FACESIZE];
  EXPECT_GT(GetTextFace(canvas.dc(), sizeof face, face), 0);
}

TEST(TabbedText, SegmentsStartAtTheTabStops) {
  Canvas canvas(200, 20);
  const int16_t stops[] = {50, 120};
  SIZE a;
  GetTextExtentPoint(canvas.dc(), "x", 1, &a);
  // The tabs place "b" at 50 and "x" at 120, so the width in the low word is 120 plus the width of
  // "x", which a holds.
  const DWORD extent = GetTabbedTextExtent(canvas.dc(), "a\tb\tx", 5, 2, stops);
  EXPECT_EQ(LOWORD(extent), 120 + a.cx);
  SetBkColor(canvas.dc(), kBlack);
  // Two leading tabs skip to the second stop. The black background makes the left edge of the cell
  // visible at 120 even if the glyph starts later.
  TabbedTextOut(canvas.dc(), 0, 0, "\t\tx", 3, 2, stops, 0);
  EXPECT_EQ(canvas.InkBox(kWhite).left, 120);
}

}  // namespace
}  // namespace vyr::gdi::testing
