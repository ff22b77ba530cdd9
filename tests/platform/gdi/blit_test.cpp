// PatBlt, BitBlt and StretchBlt, single pixels, and monochrome bitmaps.
#include "canvas.h"

namespace vyr::gdi::testing {
namespace {

// Each test draws on small in-memory canvases and compares single pixels, pixel counts or whole
// snapshots with values worked out by hand. Corner pixels and counts together pin down the exact
// rectangle an operation touched. Snapshots serve where an operation must undo itself or must read
// pixels as they were before the copy.
TEST(PatBlt, AppliesTheBrushWithEachPatternCode) {
  // Destination 0x0F0F0F, brush 0x333333 in each channel.
  struct Case {
    DWORD rop;
    BYTE expected;
  };
  // PATINVERT is an exclusive or, 0x0F ^ 0x33 = 0x3C, and DSTINVERT ignores the brush: ~0x0F =
  // 0xF0.
  const Case cases[] = {{PATCOPY, 0x33}, {PATINVERT, 0x3C}, {DSTINVERT, 0xF0}, {BLACKNESS, 0x00}, {WHITENESS, 0xFF}};
  for (const Case& c : cases) {
    Canvas canvas(8, 8, RGB(0x0F, 0x0F, 0x0F));
    HBRUSH brush = CreateSolidBrush(RGB(0x33, 0x33, 0x33));
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(PatBlt(canvas.dc(), 1, 2, 3, 4, c.rop));
    EXPECT_EQ(canvas.At(1, 2), RGB(c.expected, c.expected, c.expected)) << std::hex << c.rop;
    // The rectangle covers columns 1 to 3 and rows 2 to 5, so this is its last pixel.
    EXPECT_EQ(canvas.At(3, 5), RGB(c.expected, c.expected, c.expected)) << std::hex << c.rop;
    EXPECT_EQ(canvas.CountNot(RGB(0x0F, 0x0F, 0x0F)), c.expected == 0x0F ? 0 : 12);
    // The brush leaves the DC before it is deleted.
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
  }
  Canvas canvas;
  EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 4, 4, SRCCOPY));  // needs a source
}

TEST(PatBlt, PatInvertTwiceRestores) {
  Canvas canvas;
  canvas.Pattern();
  const auto before = canvas.Pixels();
  SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
  PatBlt(canvas.dc(), 9, 9, -7, -5, PATINVERT);  // negative sizes reach left and up
  // From (9, 9) the blit covers columns 2 to 8 and rows 4 to 8. Its far corner changes, while the
  // starting point itself lies outside.
  EXPECT_NE(canvas.At(2, 4), before[4 * 16 + 2]);
  EXPECT_EQ(canvas.At(9, 9), before[9 * 16 + 9]);
  PatBlt(canvas.dc(), 9, 9, -7, -5, PATINVERT);
  EXPECT_EQ(canvas.Pixels(), before);
}

TEST(BitBlt, CopiesAndCombinesWithTheSource) {
  Canvas source, dest;
  source.Pattern();
  dest.Fill(RGB(0x12, 0x34, 0x56));
  EXPECT_TRUE(BitBlt(dest.dc(), 4, 5, 6, 3, source.dc(), 1, 2, SRCCOPY));
  EXPECT_EQ(dest.At(4, 5), source.At(1, 2));
  EXPECT_EQ(dest.At(9, 7), source.At(6, 4));
  EXPECT_EQ(dest.At(10, 7), RGB(0x12, 0x34, 0x56));
  // 6 x 3 pixels changed and nothing else did.
  EXPECT_EQ(dest.CountNot(RGB(0x12, 0x34, 0x56)), 18);

  const auto before = dest.Pixels();
  BitBlt(dest.dc(), 0, 0, 16, 16, source.dc(), 0, 0, SRCINVERT);
  BitBlt(dest.dc(), 0, 0, 16, 16, source.dc(), 0, 0, SRCINVERT);
  EXPECT_EQ(dest.Pixels(), before);

  Canvas masked(4, 4, RGB(0xF0, 0xF0, 0xF0));
  Canvas grey(4, 4, RGB(0x3C, 0x3C, 0x3C));
  // With 0xF0 below and 0x3C as source: and gives 0x30, or gives 0xFC, and NOTSRCCOPY ignores the
  // destination, ~0x3C = 0xC3.
  BitBlt(masked.dc(), 0, 0, 1, 1, grey.dc(), 0, 0, SRCAND);
  BitBlt(masked.dc(), 1, 0, 1, 1, grey.dc(), 0, 0, SRCPAINT);
  BitBlt(masked.dc(), 2, 0, 1, 1, grey.dc(), 0, 0, NOTSRCCOPY);
  EXPECT_EQ(masked.At(0, 0), RGB(0x30, 0x30, 0x30));
  EXPECT_EQ(masked.At(1, 0), RGB(0xFC, 0xFC, 0xFC));
  EXPECT_EQ(masked.At(2, 0), RGB(0xC3, 0xC3, 0xC3));
}

TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
  Canvas canvas;
  canvas.Pattern();
  const auto before = canvas.Pixels();
  // Copying in place from left to right would fail here: column 4 would read column 2 after column
  // 0 had replaced it.
  BitBlt(canvas.dc(), 2, 0, 10, 16, canvas.dc(), 0, 0, SRCCOPY);
  for (int y = 0; y < 16; ++y)
    for (int x = 2; x < 12; ++x) EXPECT_EQ(canvas.At(x, y), before[y * 16 + x - 2]) << x << "," << y;
}

TEST(StretchBlt, EnlargesAndMirrorsByNearestPixel) {
  Canvas source(2, 2), dest(8, 8);
  SetPixel(source.dc(), 0, 0, kRed);
  SetPixel(source.dc(), 1, 0, kBlue);
  SetPixel(source.dc(), 0, 1, kBlack);
  // Each source pixel becomes a 2 x 2 block. Source (1, 1) was not set and keeps the canvas's
  // white.
  StretchBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dest.At(0, 0), kRed);
  EXPECT_EQ(dest.At(1, 1), kRed);
  EXPECT_EQ(dest.At(2, 0), kBlue);
  EXPECT_EQ(dest.At(1, 3), kBlack);
  EXPECT_EQ(dest.At(3, 3), kWhite);
  EXPECT_EQ(dest.At(4, 0), kWhite);
  // A negative width starts at the right edge, so columns 7 down to 4 are filled and source column
  // 0 lands on the right.
  StretchBlt(dest.dc(), 8, 4, -4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dest.At(7, 4), kRed);
  EXPECT_EQ(dest.At(4, 4), kBlue);
}

TEST(MonoBitmaps, LandInTextAndBackgroundColours) {
  // One row of eight pixels: 1 = white, 0 = black.
  const uint8_t bits[] = {0xF0, 0x00};
  HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
  BITMAP info;
  ASSERT_EQ(GetObject(mono, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmBitsPixel, 1);
  HDC mono_dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(mono_dc, mono);
  Canvas dest(8, 1);
  SetTextColor(dest.dc(), kRed);
  SetBkColor(dest.dc(), kBlue);
  BitBlt(dest.dc(), 0, 0, 8, 1, mono_dc, 0, 0, SRCCOPY);
  // Bits of 1 take the background colour and bits of 0 the text colour: 0xF0 gives four blue
  // pixels, then four red.
  EXPECT_EQ(dest.At(0, 0), kBlue);
  EXPECT_EQ(dest.At(7, 0), kRed);
  // A colour source on the monochrome bitmap: its background colour turns white.
  SetBkColor(dest.dc(), kRed);
  // The destination is now red on the right, so with a red background those pixels turn white and
  // the blue ones black.
  BitBlt(mono_dc, 0, 0, 8, 1, dest.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono_dc, 0, 0), kBlack);
  EXPECT_EQ(GetPixel(mono_dc, 7, 0), kWhite);
  SelectObject(mono_dc, old);
  DeleteDC(mono_dc);
  DeleteObject(mono);
}

TEST(Pixels, SetAndGetHonourTheBitmapBounds) {
  Canvas canvas(4, 4);
  EXPECT_EQ(SetPixel(canvas.dc(), 3, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), RGB(1, 2, 3));
  // Valid coordinates end at 3 on a 4-pixel canvas.
  EXPECT_EQ(SetPixel(canvas.dc(), 4, 0, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(canvas.dc(), -1, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(0, 0, 0), CLR_INVALID);
}

}  // namespace
}  // namespace vyr::gdi::testing
