// Pens, brushes, fonts, bitmaps and regions as objects: stock objects, selection, deletion,
// descriptions, and bitmaps loaded from BMP resources.
#include "canvas.h"

#include "kernel/bytes.h"
#include "kernel/resources.h"

#include <cstring>
#include <vector>

namespace vyr::gdi::testing {
namespace {

// These tests follow handles through their life: created or taken from stock, selected into a DC,
// replaced, described and deleted. A failed call shows as a zero handle, false or a zero size, and
// the tests check those results as closely as the successes. The bitmap loading tests build BMP
// images in memory with MakeBmp, register them as resources and load them back by name, some of
// them damaged on purpose.
TEST(Objects, StockObjectsCannotBeDeleted) {
  for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                    BLACK_PEN, NULL_PEN, SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT}) {
    const HGDIOBJ stock = GetStockObject(index);
    ASSERT_NE(stock, 0) << index;
    EXPECT_FALSE(DeleteObject(stock)) << index;
    // The refused deletion must leave the handle in place.
    EXPECT_EQ(GetStockObject(index), stock);
  }
  EXPECT_EQ(GetStockObject(9), 0);
  EXPECT_EQ(GetStockObject(-1), 0);
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
}

TEST(Objects, SelectReturnsThePreviousObjectOfItsKind) {
  Canvas canvas;
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(kBlue);
  // Selection works by kind: the pen replaces only the pen and the brush only the brush, so each
  // call returns the DC's previous object of that kind.
  EXPECT_EQ(SelectObject(canvas.dc(), pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(canvas.dc(), brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(WHITE_PEN)), pen);
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH)), brush);
  // A handle that names no object is refused, and so is a null DC on the next line.
  EXPECT_EQ(SelectObject(canvas.dc(), 0x7777), 0);
  EXPECT_EQ(SelectObject(0, pen), 0);
  EXPECT_TRUE(DeleteObject(pen));
  // The handle is dead after the first deletion.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(0));
}

TEST(Objects, ADeletedPenStillDrawsWhereItIsSelected) {
  Canvas canvas;
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(canvas.dc(), pen);
  EXPECT_TRUE(DeleteObject(pen));
  MoveTo(canvas.dc(), 0, 0);
  LineTo(canvas.dc(), 2, 0);
  // LineTo leaves out its end point, so on this line to (2, 0) pixel 1 is the last one drawn.
  EXPECT_EQ(canvas.At(1, 0), kRed);
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

TEST(Objects, ABitmapInADcIsNeitherDeletedNorSelectedTwice) {
  Canvas canvas;
  // Pens may be deleted while selected, but a bitmap in a DC may not. The canvas destructor
  // therefore selects the old bitmap before it deletes its own.
  EXPECT_FALSE(DeleteObject(canvas.bitmap()));
  HDC other = CreateCompatibleDC(canvas.dc());
  EXPECT_EQ(SelectObject(other, canvas.bitmap()), 0);
  DeleteDC(other);
}

TEST(Objects, GetObjectDescribesEachKind) {
  HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
  LOGPEN lp;
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, PS_DOT);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
  LOGBRUSH lb;
  GetObject(brush, sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, HS_CROSS);
  HFONT font = CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "");
  LOGFONT lf;
  GetObject(font, sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, 16);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  HBITMAP bitmap = CreateBitmap(37, 11, 1, 24, nullptr);
  BITMAP bm;
  GetObject(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 37);
  EXPECT_EQ(bm.bmHeight, 11);
  // A short buffer gets a partial copy, and the result is the number of bytes written rather than
  // the full size.
  EXPECT_EQ(GetObject(bitmap, 4, &bm), 4);
  EXPECT_EQ(GetObject(0x7777, sizeof bm, &bm), 0);
  for (HGDIOBJ o : {pen, brush, font, bitmap}) EXPECT_TRUE(DeleteObject(o));
  // Creation fails with a zero handle for an unknown pen style, a zero width and a depth of 8
  // bits.
  EXPECT_EQ(CreatePen(99, 1, 0), 0);
  EXPECT_EQ(CreateBitmap(0, 5, 1, 24, nullptr), 0);
  EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), 0);
}

TEST(Objects, HatchBrushDrawsItsLinesOverTheBackground) {
  Canvas canvas;
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kRed);
  const RECT r{0, 0, 16, 16};
  SetBkColor(canvas.dc(), kBlue);
  FillRect(canvas.dc(), &r, hatch);
  EXPECT_EQ(canvas.At(3, 0), kRed);
  EXPECT_EQ(canvas.At(3, 1), kBlue);
  // The pattern repeats every 8 pixels, so a 16-row canvas has lines at rows 0 and 8.
  EXPECT_EQ(canvas.At(3, 8), kRed);
  // Clears the blue left by the opaque fill, which would otherwise spoil the count below.
  canvas.Fill(kWhite);
  SetBkMode(canvas.dc(), TRANSPARENT);
  FillRect(canvas.dc(), &r, hatch);
  EXPECT_EQ(canvas.At(3, 1), kWhite);
  // In transparent mode only the two lines of 16 pixels are drawn and the gaps keep the canvas
  // colour.
  EXPECT_EQ(canvas.CountNot(kWhite), 2 * 16);
  DeleteObject(hatch);
}

TEST(Regions, CombineAndQuery) {
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), out = CreateRectRgn(0, 0, 0, 0);
  RECT box;
  // The overlap is the single rectangle from 5 to 10. The union and the difference below are not
  // rectangles and so count as complex.
  EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), SIMPLEREGION);
  GetRgnBox(out, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION);
  GetRgnBox(out, &box);
  EXPECT_EQ(box.right, 15);
  EXPECT_TRUE(PtInRegion(out, 12, 12));
  // This point lies within the union's bounding box but in neither square, so the test must look
  // at the region itself.
  EXPECT_FALSE(PtInRegion(out, 12, 2));
  EXPECT_EQ(CombineRgn(out, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(out, 7, 7));
  EXPECT_EQ(CombineRgn(out, a, a, RGN_XOR), NULLREGION);
  EXPECT_EQ(GetRgnBox(0x7777, &box), ERROR);
  for (HRGN r : {a, b, out}) EXPECT_TRUE(DeleteObject(r));
}

// A BMP file image: 14-byte file header, 40-byte info header, palette, bottom-up rows.
std::vector<uint8_t> MakeBmp(int width, int height, int bits, const std::vector<uint32_t>& palette,
                             const std::vector<uint32_t>& indices_or_pixels, bool file_header = true) {
  // Rows are padded to 4 bytes: 5 pixels at 4 bits make 20 bits and take 4 bytes, at 24 bits they
  // make 120 bits and take 16.
  const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t head = (file_header ? 14 : 0) + 40 + palette.size() * 4;
  // The zero fill matters: fields not written below, such as the compression type, must read as
  // zero, and packed pixels are merged into the bytes with an or.
  std::vector<uint8_t> out(head + stride * height, 0);
  uint8_t* p = out.data();
  if (file_header) {
    p[0] = 'B';
    p[1] = 'M';
    PutLe32(p + 2, static_cast<uint32_t>(out.size()));
    PutLe32(p + 10, static_cast<uint32_t>(head));
    // From here offsets count from the info header, so the same code serves images with and
    // without a file header.
    p += 14;
  }
  PutLe32(p, 40);
  PutLe32(p + 4, static_cast<uint32_t>(width));
  PutLe32(p + 8, static_cast<uint32_t>(height));
  PutLe16(p + 12, 1);
  PutLe16(p + 14, static_cast<uint16_t>(bits));
  PutLe32(p + 32, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) {
    uint8_t* q = p + 40 + i * 4;
    // Palette entries and 24-bit pixels are stored blue first; the fourth palette byte stays zero.
    q[0] = static_cast<uint8_t>(palette[i]);
    q[1] = static_cast<uint8_t>(palette[i] >> 8);
    q[2] = static_cast<uint8_t>(palette[i] >> 16);
  }
  for (int y = 0; y < height; ++y) {
    // The input is top-down and the file bottom-up, so row 0 goes to the end of the data.
    uint8_t* row = out.data() + head + stride * static_cast<size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = indices_or_pixels[static_cast<size_t>(y) * width + x];
      if (bits == 24) {
        row[x * 3] = static_cast<uint8_t>(v);
        row[x * 3 + 1] = static_cast<uint8_t>(v >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(v >> 16);
      } else {
        const int bit = x * bits;
        // The leftmost pixel takes the highest bits. At 4 bits, pixel 0 is shifted by 4 and pixel
        // 1 by 0. The value must fit in the given depth, or it would spill into its neighbour.
        row[bit / 8] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
      }
    }
  }
  return out;
}

TEST(LoadBitmap, ReadsBmpResourcesOfEachDepth) {
  // Pixel i of a 5 x 3 image gets value i + 1 (palette index or colour), so order shows.
  std::vector<uint32_t> values(15);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint32_t>(i + 1);
  std::vector<uint32_t> palette(16);
  // Entry 1 is 0x100203 and entry 15 is 0xF01E2D. Red, green and blue differ in each entry but the
  // first, so swapped channels show.
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint32_t>(0x100000 * i + 0x0203 * i);
  std::vector<uint32_t> colours(15);
  // The 24-bit image holds the colours that the indexed ones reach through the palette, so one
  // check fits all three.
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = palette[i + 1];
  // The images are static because their raw addresses are registered; they stay valid after the
  // test returns.
  static const auto four = MakeBmp(5, 3, 4, palette, values);
  // This image starts directly at the info header, so the loader has to accept both forms.
  static const auto eight = MakeBmp(5, 3, 8, palette, values, false);
  static const auto truecolour = MakeBmp(5, 3, 24, {}, colours);
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
  };
  for (const Case& c : {Case{"FOURBIT", &four}, Case{"EIGHTBIT", &eight}, Case{"TRUEBIT", &truecolour}}) {
    RegisterResource(0, ResType::Bitmap, c.name, c.bytes->data(), c.bytes->size());
    HBITMAP bitmap = LoadBitmap(0, c.name);
    ASSERT_NE(bitmap, 0) << c.name;
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const uint32_t v = palette[static_cast<size_t>(y * 5 + x + 1)];
        EXPECT_EQ(GetPixel(dc, x, y), RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF)) << c.name << " " << x << "," << y;
      }
    // A bitmap still selected could not be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST(LoadBitmap, OneBitBlackAndWhiteIsMonochrome) {
  static const auto mono = MakeBmp(3, 1, 1, {0x000000, 0xFFFFFF}, {1, 0, 1});
  RegisterResource(0, ResType::Bitmap, "MONOBIT", mono.data(), mono.size());
  // Registered in capitals and asked for in small letters: the lookup ignores case.
  HBITMAP bitmap = LoadBitmap(0, "monobit");
  ASSERT_NE(bitmap, 0);
  BITMAP bm;
  GetObject(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(bitmap);
}

TEST(LoadBitmap, RefusesMissingAndDamagedResources) {
  EXPECT_EQ(LoadBitmap(0, "NOSUCHBITMAP"), 0);
  static auto truncated = MakeBmp(8, 8, 24, {}, std::vector<uint32_t>(64, 0));
  // The full image has 54 + 8 x 24 = 246 bytes; with 236 the pixel rows are incomplete.
  truncated.resize(truncated.size() - 10);
  static auto compressed = MakeBmp(2, 2, 8, {0, 0xFFFFFF}, {0, 1, 1, 0});
  // The compression field lies 16 bytes into the info header, which follows the 14-byte file
  // header.
  PutLe32(compressed.data() + 14 + 16, 1);  // run-length encoded
  static auto huge = MakeBmp(1, 1, 24, {}, {0});
  // The header now claims a width of 100,000 pixels, while the whole image is 58 bytes long.
  PutLe32(huge.data() + 14 + 4, 100000);
  // The signature is right, but the data ends before the file header does.
  static const uint8_t tiny[] = {'B', 'M', 0};
  struct Case {
    const char* name;
    const void* data;
    size_t size;
  };
  for (const Case& c : {Case{"TRUNCATED", truncated.data(), truncated.size()},
                        Case{"COMPRESSED", compressed.data(), compressed.size()}, Case{"HUGE", huge.data(), huge.size()},
                        Case{"TINY", tiny, sizeof tiny}}) {
    RegisterResource(0, ResType::Bitmap, c.name, c.data, c.size);
    EXPECT_EQ(LoadBitmap(0, c.name), 0) << c.name;
  }
}

}  // namespace
}  // namespace vyr::gdi::testing
