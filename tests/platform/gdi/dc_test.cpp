// Device contexts: window DCs placed by the window manager, clipping, origins, saved states.
#include "canvas.h"

#include "gdi/dcinternal.h"
#include "gdi/sysfont.h"

namespace vyr::gdi::testing {
namespace {

// A window DC on its own small surface, its origin at (4, 2) and allowed two strips.
class WindowDc : public ::testing::Test {
 protected:
  // The strips are given in surface coordinates and hold 8 x 4 = 32 and 16 x 4 = 64 pixels.
  // Drawing uses client coordinates, which the origin shifts: client (x, y) is surface (x + 4, y +
  // 2). The surface is set up first because the DC is given its address, and TearDown destroys the
  // DC while the surface still exists.
  void SetUp() override {
    surface_ = Surface(24, 16, 0x00FFFFFF);
    clip_.rects = {RECT{4, 2, 12, 6}, RECT{4, 8, 20, 12}};
    dc_ = CreateDeviceDC(&surface_, POINT{4, 2}, clip_, 77);
    ASSERT_NE(dc_, 0);
  }
  void TearDown() override { DestroyDeviceDC(dc_); }
  // Counts raw surface pixels, which hold red in the high byte (0x00RRGGBB), whereas a COLORREF
  // holds it in the low byte.
  int Count(uint32_t pixel) const {
    int n = 0;
    for (uint32_t p : surface_.pixels) n += p == pixel;
    return n;
  }
  void FillAll(HBRUSH brush) {
    // Larger than the surface on every side, with the origin at (4, 2) or at (0, 0), so the clip
    // alone decides what gets painted.
    const RECT all{-10, -10, 40, 40};
    FillRect(dc_, &all, brush);
  }

  Surface surface_;
  ClipRegion clip_;
  HDC dc_ = 0;
};

TEST_F(WindowDc, DrawsOnlyInsideTheWindowManagersClip) {
  EXPECT_EQ(DCOwner(dc_), 77);
  FillAll(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(Count(0), 8 * 4 + 16 * 4);
  EXPECT_EQ(surface_.At(4, 2), 0u);
  // Right edges are exclusive: the first strip ends at column 11.
  EXPECT_EQ(surface_.At(12, 2), 0x00FFFFFFu);
  EXPECT_EQ(surface_.At(19, 11), 0u);
  // Logical (0, 0) is the origin.
  SetPixel(dc_, 1, 1, RGB(0, 255, 0));
  EXPECT_EQ(surface_.At(5, 3), 0x0000FF00u);
}

TEST_F(WindowDc, IntersectAndExcludeClipNarrowThePrograms_Clip) {
  // The rectangle is one piece, but the gap between the strips, client rows 4 and 5, cuts it in
  // two, hence a complex region.
  EXPECT_EQ(IntersectClipRect(dc_, 0, 0, 4, 8), COMPLEXREGION);
  EXPECT_EQ(ExcludeClipRect(dc_, 1, 1, 3, 3), COMPLEXREGION);
  FillAll(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Client rows 0..3 and 6..7 of columns 0..3, less the 2 x 2 hole.
  EXPECT_EQ(Count(0), 4 * 4 + 4 * 2 - 4);
  EXPECT_EQ(surface_.At(5, 3), 0x00FFFFFFu);
  RECT box;
  // The box is in client coordinates and spans the gap and the hole, since it only encloses the
  // region.
  EXPECT_EQ(GetClipBox(dc_, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 8);
  // A null region drops the program's own clip, while the window manager's strips still apply: 96
  // pixels again, in grey to tell them from the black ones.
  EXPECT_EQ(SelectClipRgn(dc_, 0), COMPLEXREGION);
  FillAll(static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(Count(0x808080), 8 * 4 + 16 * 4);
}

TEST_F(WindowDc, SelectClipRgnCopiesTheRegion) {
  HRGN region = CreateRectRgn(2, 0, 6, 2);
  EXPECT_EQ(SelectClipRgn(dc_, region), SIMPLEREGION);
  SetRectRgn(region, 0, 0, 0, 0);  // changing the region later does not move the clip
  FillAll(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // A shared region would now be empty and leave nothing painted. The copy keeps 4 x 2 pixels.
  EXPECT_EQ(Count(0), 4 * 2);
  EXPECT_EQ(surface_.At(6, 2), 0u);
  EXPECT_TRUE(PtVisible(dc_, 2, 0));
  EXPECT_FALSE(PtVisible(dc_, 6, 0));
  DeleteObject(region);
}

TEST_F(WindowDc, SaveAndRestoreBringBackAttributesAndClip) {
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SetBkColor(dc_, RGB(1, 2, 3));
  const int level = SaveDC(dc_);
  EXPECT_EQ(level, 1);
  HGDIOBJ old = SelectObject(dc_, red);
  SetBkColor(dc_, RGB(9, 9, 9));
  SetROP2(dc_, R2_XORPEN);
  IntersectClipRect(dc_, 0, 0, 1, 1);
  EXPECT_EQ(SaveDC(dc_), 2);
  SetTextColor(dc_, RGB(5, 5, 5));
  // A negative level counts back from the newest state, so this undoes the second save only; the
  // text colour returns to black.
  EXPECT_TRUE(RestoreDC(dc_, -1));
  EXPECT_EQ(GetTextColor(dc_), RGB(0, 0, 0));
  // A positive level names the state itself. Restoring it also discards it, which is why asking
  // for level 1 again fails.
  EXPECT_TRUE(RestoreDC(dc_, level));
  EXPECT_FALSE(RestoreDC(dc_, 1));  // that level is gone
  EXPECT_EQ(GetBkColor(dc_), RGB(1, 2, 3));
  EXPECT_EQ(GetROP2(dc_), R2_COPYPEN);
  // SelectObject returns what was selected, so this shows that the restore had taken the red pen
  // out. It can then be deleted below.
  EXPECT_EQ(SelectObject(dc_, old), old);  // the black pen was back in place
  FillAll(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // All 96 pixels show that the 1 x 1 clip was undone as well.
  EXPECT_EQ(Count(0), 8 * 4 + 16 * 4);
  DeleteObject(red);
}

TEST_F(WindowDc, ResetAndReplaceKeepTheHandle) {
  SetTextColor(dc_, RGB(1, 1, 1));
  SetTextAlign(dc_, TA_CENTER);
  IntersectClipRect(dc_, 0, 0, 1, 1);
  ResetDCAttributes(dc_);
  EXPECT_EQ(GetTextColor(dc_), RGB(0, 0, 0));
  EXPECT_EQ(GetTextAlign(dc_), TA_LEFT);
  SetBkMode(dc_, TRANSPARENT);
  ClipRegion whole;
  whole.rects = {RECT{0, 0, 24, 16}};
  SetDeviceDCPlace(dc_, POINT{0, 0}, whole);
  EXPECT_EQ(GetBkMode(dc_), TRANSPARENT);  // a class DC keeps its attributes when it moves
  FillAll(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // All 384 pixels are painted, so the 1 x 1 clip set earlier has not survived.
  EXPECT_EQ(Count(0), 24 * 16);
}

TEST_F(WindowDc, ViewportAndWindowOriginsShiftDrawing) {
  ClipRegion whole;
  whole.rects = {RECT{0, 0, 24, 16}};
  SetDeviceDCPlace(dc_, POINT{0, 0}, whole);
  // The return value is the previous origin, packed with x in the low word.
  EXPECT_EQ(SetViewportOrg(dc_, 10, 5), 0u);
  SetWindowOrg(dc_, 2, 1);
  // Device position is logical minus window origin plus viewport origin: 2 - 2 + 10 = 10 and 1 - 1
  // + 5 = 5.
  SetPixel(dc_, 2, 1, RGB(0, 0, 255));
  EXPECT_EQ(surface_.At(10, 5), 0x000000FFu);
  POINT p{2, 1};
  LPtoDP(dc_, &p, 1);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 5);
  EXPECT_EQ(GetViewportOrg(dc_), static_cast<DWORD>(MAKELONG(10, 5)));
}

TEST(MemoryDc, StartsWithAOnePixelMonochromeBitmap) {
  HDC dc = CreateCompatibleDC(0);
  ASSERT_NE(dc, 0);
  // The new bitmap follows the one selected in the DC, which is monochrome, and so has one bit per
  // pixel.
  HBITMAP compatible = CreateCompatibleBitmap(dc, 8, 8);
  BITMAP info;
  GetObject(compatible, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
  EXPECT_FALSE(DeleteDC(0));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  DeleteObject(compatible);
}

TEST(MemoryDc, CountsBalanceAfterUse) {
  // The test compares with counts taken at the start, so objects that already exist do not matter.
  const int objects = LiveObjectCount(), dcs = LiveDCCount();
  {
    Canvas canvas;
    HPEN pen = CreatePen(PS_DOT, 1, 0);
    DeleteObject(pen);
    // The canvas still holds its DC here; its destructor releases both DC and bitmap at the
    // closing brace.
    EXPECT_EQ(LiveDCCount(), dcs + 1);
  }
  EXPECT_EQ(LiveObjectCount(), objects);
  EXPECT_EQ(LiveDCCount(), dcs);
}

TEST(Screen, IsSizedFromTheMachineAndCountsChanges) {
  Surface& screen = Screen();
  EXPECT_EQ(screen.width, 1024);
  EXPECT_EQ(screen.height, 768);
  ClipRegion all;
  all.rects = {RECT{0, 0, 1024, 768}};
  HDC dc = CreateDeviceDC(&screen, POINT{100, 100}, all, 0);
  const uint64_t before = ScreenChanges();
  // Reading a pixel must leave the change counter alone; only the drawing below moves it.
  GetPixel(dc, 0, 0);
  EXPECT_EQ(ScreenChanges(), before);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  EXPECT_GT(ScreenChanges(), before);
  EXPECT_EQ(screen.At(100, 100), 0x00FF0000u);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 768);
  DestroyDeviceDC(dc);
}

}  // namespace
}  // namespace vyr::gdi::testing
