// Rectangles, ellipses, arcs and polygons: which pixels each covers.
#include "canvas.h"

namespace vyr::gdi::testing {
namespace {

TEST(FillRect, CoversLeftAndTopButNotRightAndBottom) {
  Canvas canvas;
  HBRUSH blue = CreateSolidBrush(kBlue);
  const RECT r{2, 3, 7, 9};
  EXPECT_TRUE(FillRect(canvas.dc(), &r, blue));
  EXPECT_EQ(canvas.At(2, 3), kBlue);
  EXPECT_EQ(canvas.At(6, 8), kBlue);
  EXPECT_EQ(canvas.At(7, 8), kWhite);
  EXPECT_EQ(canvas.At(6, 9), kWhite);
  EXPECT_EQ(canvas.At(1, 3), kWhite);
  EXPECT_EQ(canvas.At(2, 2), kWhite);
  // The right and bottom edges are outside, so the size is 7 - 2 = 5 columns by 9 - 3 = 6 rows.
  EXPECT_EQ(canvas.CountNot(kWhite), 5 * 6);
  // FillRect copies the brush whatever the raster mode.
  SetROP2(canvas.dc(), R2_NOT);
  const RECT again{0, 0, 1, 1};
  FillRect(canvas.dc(), &again, blue);
  EXPECT_EQ(canvas.At(0, 0), kBlue);
  // Left equals right, so the rectangle has no columns and nothing is painted, not even at its
  // corner.
  const RECT empty{10, 10, 10, 14};
  FillRect(canvas.dc(), &empty, blue);
  EXPECT_EQ(canvas.At(10, 10), kWhite);
  // A brush handle of 0 is reported as failure.
  EXPECT_FALSE(FillRect(canvas.dc(), &r, 0));
  DeleteObject(blue);
}

TEST(FrameRect, DrawsOnePixelBorderInsideTheRectangle) {
  Canvas canvas;
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT r{1, 1, 6, 5};
  FrameRect(canvas.dc(), &r, red);
  // The rectangle is 5 wide and 4 high. The top and bottom rows give 2 * 5 pixels, and the two
  // rows between them give one at each end, 14 together.
  EXPECT_EQ(canvas.CountNot(kWhite), 2 * 5 + 2 * 2);
  EXPECT_EQ(canvas.At(5, 4), kRed);
  EXPECT_EQ(canvas.At(3, 2), kWhite);
  DeleteObject(red);
}

TEST(Rectangle, OutlinesWithThePenAndFillsWithTheBrush) {
  Canvas canvas;
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH blue = CreateSolidBrush(kBlue);
  HGDIOBJ old_pen = SelectObject(canvas.dc(), red);
  HGDIOBJ old_brush = SelectObject(canvas.dc(), blue);
  Rectangle(canvas.dc(), 1, 1, 7, 6);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 9; ++x) {
      // The box runs to right 7 and bottom 6, both excluded, so the last column is 6 and the last
      // row 5. The outline lies on those pixels, within the box and not around it.
      const bool inside = x >= 1 && x < 7 && y >= 1 && y < 6;
      const bool edge = inside && (x == 1 || x == 6 || y == 1 || y == 5);
      EXPECT_EQ(canvas.At(x, y), edge ? kRed : inside ? kBlue : kWhite) << x << "," << y;
    }
  // Without a pen the brush alone covers one pixel less each way.
  canvas.Fill(kWhite);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  Rectangle(canvas.dc(), 1, 1, 7, 6);
  // The fill now spans columns 1 to 5 and rows 1 to 4. Column 6, which held the outline before,
  // stays white.
  EXPECT_EQ(canvas.CountNot(kWhite), 5 * 4);
  EXPECT_EQ(canvas.At(5, 4), kBlue);
  EXPECT_EQ(canvas.At(6, 4), kWhite);
  SelectObject(canvas.dc(), old_pen);
  SelectObject(canvas.dc(), old_brush);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(Rectangle, WidePenStaysInsideTheBox) {
  Canvas canvas;
  HPEN wide = CreatePen(PS_SOLID, 2, kBlack);
  HGDIOBJ old = SelectObject(canvas.dc(), wide);
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(canvas.dc(), 2, 2, 10, 9);
  // InkBox is compared with the rectangle itself, so its right and bottom are also one past the
  // last inked pixel.
  const RECT box = canvas.InkBox(kWhite);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 9);
  // The two-pixel border grows inwards: columns and rows 2 and 3 are black, and (4, 4) is the
  // first pixel inside it.
  EXPECT_EQ(canvas.At(3, 3), kBlack);
  EXPECT_EQ(canvas.At(4, 4), kWhite);
  SelectObject(canvas.dc(), old);
  DeleteObject(wide);
}

TEST(Ellipse, IsSymmetricAndStaysInItsBox) {
  Canvas canvas(32, 32);
  // The canvas's own pen draws the outline, while this stock brush fills the inside with RGB(128,
  // 128, 128), the value expected at the centre.
  SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
  Ellipse(canvas.dc(), 3, 5, 23, 17);
  const RECT box = canvas.InkBox(kWhite);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 23);
  EXPECT_EQ(box.bottom, 17);
  for (int y = 5; y < 17; ++y)
    for (int x = 3; x < 23; ++x) {
      // Mirrored columns add up to 3 + 22 = 25 and mirrored rows to 5 + 16 = 21, the first and
      // last pixel of the box. Column 3 is thus compared with column 22.
      EXPECT_EQ(canvas.At(x, y), canvas.At(25 - x, y)) << x << "," << y;
      EXPECT_EQ(canvas.At(x, y), canvas.At(x, 21 - y)) << x << "," << y;
    }
  EXPECT_EQ(canvas.At(13, 11), RGB(128, 128, 128));
  EXPECT_EQ(canvas.At(3, 5), kWhite);
}

TEST(Arc, IsRepeatableAndDrawsOnlyTheSweptQuarter) {
  // A quarter from the top of the box counter-clockwise to its left end.
  auto draw = [](Canvas& canvas) {
    // The first four numbers are the box, then come the start point (16, 4) and the end point (4,
    // 16). The centre is (16, 16), so the sweep is the upper left quarter.
    Arc(canvas.dc(), 4, 4, 28, 28, 16, 4, 4, 16);
  };
  Canvas a(32, 32), b(32, 32);
  draw(a);
  draw(b);
  EXPECT_EQ(a.Pixels(), b.Pixels());
  const RECT ink = a.InkBox(kWhite);
  EXPECT_GE(ink.left, 4);
  EXPECT_GE(ink.top, 4);
  // The limit is exclusive, so ink may reach the centre column 16 but not go past it.
  EXPECT_LE(ink.right, 17);
  EXPECT_LE(ink.bottom, 17);
  EXPECT_GT(a.CountNot(kWhite), 15);
  // The full ellipse when start and end coincide, the other way round otherwise.
  Canvas full(32, 32), rest(32, 32);
  Arc(full.dc(), 4, 4, 28, 28, 16, 4, 16, 4);
  // Start and end are swapped, so the sweep takes the other three quarters. That is why it must
  // have more than twice the ink of the first arc, and the full ellipse at least as much as it.
  Arc(rest.dc(), 4, 4, 28, 28, 4, 16, 16, 4);
  EXPECT_GT(rest.CountNot(kWhite), 2 * a.CountNot(kWhite));
  EXPECT_GE(full.CountNot(kWhite), rest.CountNot(kWhite));
}

TEST(Polygon, FillsTheInsideAndOutlinesTheEdges) {
  Canvas canvas;
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(canvas.dc(), red);
  // The polygon closes itself from the last point to the first. Its slanted edge lies on x + y =
  // 14, so (4, 4) with sum 8 is inside and (10, 10) with sum 20 is outside.
  const POINT triangle[] = {{2, 2}, {12, 2}, {2, 12}};
  Polygon(canvas.dc(), triangle, 3);
  EXPECT_EQ(canvas.At(2, 2), kRed);
  EXPECT_EQ(canvas.At(7, 2), kRed);
  EXPECT_EQ(canvas.At(4, 4), kBlack);
  EXPECT_EQ(canvas.At(10, 10), kWhite);
  // Just the created pen has to be unselected and deleted; the black brush is a stock object and
  // is not the test's to free.
  SelectObject(canvas.dc(), old);
  DeleteObject(red);
}

}  // namespace
}  // namespace vyr::gdi::testing
