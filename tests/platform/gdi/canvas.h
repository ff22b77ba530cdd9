// A small memory DC on a 24-bit bitmap, with helpers to read its pixels back.
#pragma once

#include "gdi/wingdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace vyr::gdi::testing {

class Canvas {
 public:
  explicit Canvas(int width = 16, int height = 16, COLORREF fill = RGB(255, 255, 255))
      : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(0);
    bitmap_ = CreateBitmap(width, height, 1, 24, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Fill(COLORREF colour) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) SetPixel(dc_, x, y, colour);
  }
  // Pixel i (row-major) takes a colour of its own, so that any change shows.
  void Pattern() {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) SetPixel(dc_, x, y, RGB(x * 13 + 7, y * 29 + 3, (x * y) & 0xFF));
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) out.push_back(At(x, y));
    return out;
  }
  // How many pixels differ from `colour`.
  int CountNot(COLORREF colour) const {
    int n = 0;
    for (COLORREF p : Pixels()) n += p != colour;
    return n;
  }
  // The bounding box of the pixels that differ from `colour`; empty when none.
  RECT InkBox(COLORREF colour) const {
    RECT box{static_cast<int16_t>(width_), static_cast<int16_t>(height_), 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) != colour) {
          box.left = std::min<int16_t>(box.left, static_cast<int16_t>(x));
          box.top = std::min<int16_t>(box.top, static_cast<int16_t>(y));
          box.right = std::max<int16_t>(box.right, static_cast<int16_t>(x + 1));
          box.bottom = std::max<int16_t>(box.bottom, static_cast<int16_t>(y + 1));
        }
    if (box.right == 0) return RECT{};
    return box;
  }

 private:
  int width_, height_;
  HDC dc_ = 0;
  HBITMAP bitmap_ = 0;
  HGDIOBJ old_ = 0;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace vyr::gdi::testing
