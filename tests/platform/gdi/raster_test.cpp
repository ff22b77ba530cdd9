// Lines and the binary raster operations on exact pixels.
#include "canvas.h"

#include <cstdlib>

namespace vyr::gdi::testing {
namespace {

TEST(Rop2, EveryModeCombinesPenAndDestinationByItsTruthTable) {
  // Pen 0xCC over destination 0xAA in each channel: mode m gives 0x11 * (m - 1).
  struct Case {
    int mode;
    BYTE expected;
  };
  // 0xCC is 11001100 and 0xAA is 10101010, so the bit pairs run through every combination of pen
  // and destination. R2_MASKPEN, mode 9, keeps the bits set in both: 0x88, which is 0x11 * 8.
  const Case cases[] = {{R2_BLACK, 0x00},     {R2_NOTMERGEPEN, 0x11}, {R2_MASKNOTPEN, 0x22}, {R2_NOTCOPYPEN, 0x33},
                        {R2_MASKPENNOT, 0x44}, {R2_NOT, 0x55},         {R2_XORPEN, 0x66},     {R2_NOTMASKPEN, 0x77},
                        {R2_MASKPEN, 0x88},    {R2_NOTXORPEN, 0x99},   {R2_NOP, 0xAA},        {R2_MERGENOTPEN, 0xBB},
                        {R2_COPYPEN, 0xCC},    {R2_MERGEPENNOT, 0xDD}, {R2_MERGEPEN, 0xEE},   {R2_WHITE, 0xFF}};
  for (const Case& c : cases) {
    Canvas canvas(4, 4, RGB(0xAA, 0xAA, 0xAA));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xCC, 0xCC, 0xCC));
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    // SetROP2 returns the mode it replaces. The canvas is new in each round, so that is R2_COPYPEN
    // every time and no mode carries over from the previous case.
    EXPECT_EQ(SetROP2(canvas.dc(), c.mode), R2_COPYPEN);
    EXPECT_EQ(GetROP2(canvas.dc()), c.mode);
    MoveTo(canvas.dc(), 1, 1);
    // The line leaves out its end point, so just (1, 1) is combined with the pen and (2, 1) must
    // keep the background.
    LineTo(canvas.dc(), 2, 1);
    EXPECT_EQ(canvas.At(1, 1), RGB(c.expected, c.expected, c.expected)) << "mode " << c.mode;
    EXPECT_EQ(canvas.At(2, 1), RGB(0xAA, 0xAA, 0xAA)) << "mode " << c.mode;
    // The old pen goes back first, because a pen must not be deleted while it is selected into a
    // DC.
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
  }
  Canvas canvas;
  // Modes run from 1 to 16. The values just outside that range and a null DC are answered with 0,
  // which is no mode and so cannot be mistaken for a previous one.
  EXPECT_EQ(SetROP2(canvas.dc(), 0), 0);
  EXPECT_EQ(SetROP2(canvas.dc(), 17), 0);
  EXPECT_EQ(SetROP2(0, R2_NOT), 0);
}

TEST(Lines, LeaveOutTheirEndPointAndMoveTheCurrentPosition) {
  struct Case {
    int x0, y0, x1, y1;
  };
  // The cases cover both directions of horizontal, vertical and diagonal lines, shallow and steep
  // slopes, and a line whose start is its end.
  const Case cases[] = {{1, 1, 9, 1}, {9, 1, 1, 1}, {3, 2, 3, 12}, {3, 12, 3, 2}, {0, 0, 10, 10},
                        {10, 0, 0, 10}, {2, 1, 14, 6}, {2, 1, 6, 14}, {12, 12, 1, 5}, {5, 5, 5, 5}};
  for (const Case& c : cases) {
    Canvas canvas;
    MoveTo(canvas.dc(), c.x0, c.y0);
    LineTo(canvas.dc(), c.x1, c.y1);
    // One pixel is drawn per step along the longer axis, the end point excluded. From (2, 1) to
    // (14, 6) the distances are 12 and 5, so 12 pixels are expected.
    const int length = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(canvas.CountNot(kWhite), length) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_EQ(canvas.At(c.x1, c.y1), kWhite);
    // The line from (5, 5) to (5, 5) has length 0 and draws nothing. Its start is also its
    // left-out end point, so it stays white.
    if (length > 0) {
      EXPECT_EQ(canvas.At(c.x0, c.y0), kBlack);
    }
    // The position is packed with x in the low word and y in the high word. It moves to the end
    // point although that pixel is not drawn.
    EXPECT_EQ(GetCurrentPosition(canvas.dc()), static_cast<DWORD>(MAKELONG(c.x1, c.y1)));
  }
}

TEST(Lines, ConnectedSegmentsDrawEachJointOnce) {
  Canvas canvas(16, 16, RGB(0x10, 0x10, 0x10));
  SetROP2(canvas.dc(), R2_NOT);
  // The last point repeats the first and closes the square. Each of the four sides is 9 pixels
  // without its end point, which the next side draws as its start, so 4 * 9 = 36 pixels change,
  // from 0x10 to 0xEF.
  const POINT points[] = {{1, 1}, {10, 1}, {10, 10}, {1, 10}, {1, 1}};
  Polyline(canvas.dc(), points, 5);
  // A joint drawn twice would have been inverted back.
  for (const POINT& p : points) EXPECT_EQ(canvas.At(p.x, p.y), RGB(0xEF, 0xEF, 0xEF));
  EXPECT_EQ(canvas.CountNot(RGB(0x10, 0x10, 0x10)), 36);
}

TEST(Lines, MoveToReturnsThePreviousPosition) {
  Canvas canvas;
  MoveTo(canvas.dc(), 3, 4);
  // MoveTo hands the old position back packed in a DWORD, while MoveToEx writes it to a POINT.
  // Each call sees the position set by the one before it.
  EXPECT_EQ(MoveTo(canvas.dc(), 7, 8), static_cast<DWORD>(MAKELONG(3, 4)));
  POINT previous;
  EXPECT_TRUE(MoveToEx(canvas.dc(), 1, 2, &previous));
  EXPECT_EQ(previous.x, 7);
  EXPECT_EQ(previous.y, 8);
  EXPECT_EQ(canvas.CountNot(kWhite), 0);
}

TEST(Inverting, DrawingTwiceRestoresEveryPixel) {
  // Each of these modes undoes itself: NOT flips the destination, XORPEN gives D ^ P and NOTXORPEN
  // gives ~(D ^ P). Every one amounts to an XOR with a fixed mask, so pixels where shapes overlap
  // are restored as well, whatever the drawing order.
  for (int mode : {R2_NOT, R2_XORPEN, R2_NOTXORPEN}) {
    Canvas canvas(32, 32);
    canvas.Pattern();
    const auto before = canvas.Pixels();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 0, 0));
    // Under R2_XORPEN this black pen changes nothing, since D ^ 0 is D. The check that drawing
    // altered the canvas then rests on the shapes drawn with the other pen.
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    SetROP2(canvas.dc(), mode);
    auto draw = [&] {
      // The previous run ended with the wide pen selected, so the thin one is selected again.
      // Otherwise the second run would draw different pixels and could not cancel the first.
      SelectObject(canvas.dc(), pen);
      MoveTo(canvas.dc(), 3, 0);
      LineTo(canvas.dc(), 3, 31);
      MoveTo(canvas.dc(), 0, 0);
      LineTo(canvas.dc(), 31, 17);
      Arc(canvas.dc(), 2, 2, 30, 40, 16, 2, 2, 21);
      // Without a brush Rectangle touches just its outline.
      SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
      Rectangle(canvas.dc(), 5, 5, 20, 25);
      SelectObject(canvas.dc(), wide);
      MoveTo(canvas.dc(), 28, 1);
      LineTo(canvas.dc(), 9, 30);
    };
    draw();
    EXPECT_NE(canvas.Pixels(), before) << "mode " << mode;
    draw();
    EXPECT_EQ(canvas.Pixels(), before) << "mode " << mode;
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
    DeleteObject(wide);
  }
}

TEST(Inverting, InvertRectAndFocusRectTwiceRestore) {
  Canvas canvas;
  canvas.Pattern();
  const auto before = canvas.Pixels();
  const RECT r{2, 3, 11, 9};
  InvertRect(canvas.dc(), &r);
  // Pixels are stored row by row and the default canvas is 16 wide, so (2, 3) is at index 3 * 16 +
  // 2 = 50. Column 11 is the right edge of the rectangle and is left out.
  EXPECT_EQ(canvas.At(2, 3), RGB(255, 255, 255) ^ before[3 * 16 + 2]);
  EXPECT_EQ(canvas.At(11, 3), before[3 * 16 + 11]);
  InvertRect(canvas.dc(), &r);
  EXPECT_EQ(canvas.Pixels(), before);
  DrawFocusRect(canvas.dc(), &r);
  EXPECT_NE(canvas.Pixels(), before);
  EXPECT_EQ(canvas.At(5, 5), before[5 * 16 + 5]);  // the inside is left alone
  DrawFocusRect(canvas.dc(), &r);
  EXPECT_EQ(canvas.Pixels(), before);
}

TEST(Pens, DottedPenAlternatesRunsAndFillsGapsOnlyWhenOpaque) {
  for (int mode : {TRANSPARENT, OPAQUE}) {
    Canvas canvas(24, 4);
    HPEN dot = CreatePen(PS_DOT, 1, kBlack);
    HGDIOBJ old = SelectObject(canvas.dc(), dot);
    SetBkMode(canvas.dc(), mode);
    SetBkColor(canvas.dc(), kRed);
    MoveTo(canvas.dc(), 0, 1);
    LineTo(canvas.dc(), 24, 1);
    for (int x = 0; x < 24; ++x) {
      // The pattern is three pixels on and three off. Pixels 0 to 2 give 0 and are black, while x
      // = 4 gives 4 / 3 = 1 and lies in a gap.
      const bool on = (x / 3) % 2 == 0;
      const COLORREF gap = mode == OPAQUE ? kRed : kWhite;
      EXPECT_EQ(canvas.At(x, 1), on ? kBlack : gap) << "x " << x << " mode " << mode;
    }
    SelectObject(canvas.dc(), old);
    DeleteObject(dot);
  }
}

TEST(Pens, StyleContinuesAlongConnectedLinesAndRestartsAtMoveTo) {
  Canvas canvas(24, 4);
  HPEN dot = CreatePen(PS_DOT, 1, kBlack);
  HGDIOBJ old = SelectObject(canvas.dc(), dot);
  SetBkMode(canvas.dc(), TRANSPARENT);
  MoveTo(canvas.dc(), 0, 1);
  // This segment ends one pixel into the gap at 3 to 5. The next one must carry on at pattern
  // position 4, so 4 and 5 stay white and 6 is black; a restart would turn pixel 4 black.
  LineTo(canvas.dc(), 4, 1);
  LineTo(canvas.dc(), 12, 1);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(canvas.At(x, 1), (x / 3) % 2 == 0 ? kBlack : kWhite) << x;
  // After MoveTo the pattern starts over at x = 4, so 4 to 6 are black and 7 is the first gap
  // pixel.
  MoveTo(canvas.dc(), 4, 2);
  LineTo(canvas.dc(), 10, 2);
  EXPECT_EQ(canvas.At(4, 2), kBlack);
  EXPECT_EQ(canvas.At(7, 2), kWhite);
  SelectObject(canvas.dc(), old);
  DeleteObject(dot);
}

TEST(Pens, TwoPixelPenCoversTheColumnAndTheOneToItsLeft) {
  Canvas canvas;
  HPEN wide = CreatePen(PS_SOLID, 2, kBlack);
  HGDIOBJ old = SelectObject(canvas.dc(), wide);
  MoveTo(canvas.dc(), 8, 2);
  LineTo(canvas.dc(), 8, 10);
  // This range starts one row above the line, so ink that spreads sideways around the start is
  // caught too.
  for (int y = 1; y < 10; ++y) {
    EXPECT_EQ(canvas.At(6, y), kWhite);
    EXPECT_EQ(canvas.At(9, y), kWhite);
  }
  for (int y = 2; y < 10; ++y) {
    EXPECT_EQ(canvas.At(7, y), kBlack) << y;
    EXPECT_EQ(canvas.At(8, y), kBlack) << y;
  }
  SelectObject(canvas.dc(), old);
  DeleteObject(wide);
}

TEST(Pens, NullPenDrawsNothing) {
  Canvas canvas;
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  MoveTo(canvas.dc(), 0, 0);
  LineTo(canvas.dc(), 15, 15);
  EXPECT_EQ(canvas.CountNot(kWhite), 0);
  // The line leaves no ink but still counts as drawn for the current position.
  EXPECT_EQ(GetCurrentPosition(canvas.dc()), static_cast<DWORD>(MAKELONG(15, 15)));
}

}  // namespace
}  // namespace vyr::gdi::testing
