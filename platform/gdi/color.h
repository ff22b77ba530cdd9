// Colours: COLORREF is 0x00BBGGRR as the programs write it; surface pixels are 0x00RRGGBB.
#pragma once

#include "wintypes.h"

#include <cstdint>

namespace vyr::gdi {

constexpr uint32_t kPixelMask = 0x00FFFFFF;
constexpr uint32_t kWhitePixel = 0x00FFFFFF;
constexpr uint32_t kBlackPixel = 0;

constexpr uint32_t ToPixel(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ToColorRef(uint32_t p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}
// How a colour lands on a monochrome bitmap: the nearer of black and white.
constexpr uint32_t ToMono(uint32_t p) {
  const uint32_t sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum >= 384 ? kWhitePixel : kBlackPixel;
}

}  // namespace vyr::gdi
