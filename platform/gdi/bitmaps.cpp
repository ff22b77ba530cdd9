// Bitmaps: device bitmaps of 24-bit colour or monochrome pixels, made empty, from bits, or
// from a module's BMP resource.
#include "gdi/bmpfile.h"
#include "gdi/dc.h"
#include "kernel/resources.h"
#include "machine/clock.h"

using namespace vyr::gdi;

namespace {

constexpr int kLargestSide = 8192;

HBITMAP AddBitmap(int width, int height, bool mono) {
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return 0;
  auto b = std::make_shared<BitmapData>();
  b->pixels = Surface(width, height, kBlackPixel);
  b->bits_pixel = mono ? 1 : 24;
  return Objects().Add(b);
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  VYR_PREEMPT();
  if (planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 24 && bits_per_pixel != 32)) return 0;
  const HBITMAP handle = AddBitmap(width, height, bits_per_pixel == 1);
  if (!handle || !bits) return handle;
  Surface& s = Objects().Get<BitmapData>(handle)->pixels;
  const auto* src = static_cast<const uint8_t*>(bits);
  // Device bitmaps keep each scan line on a 16-bit boundary.
  const size_t stride = ((static_cast<size_t>(width) * bits_per_pixel + 15) / 16) * 2;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = src + stride * static_cast<size_t>(y);
    for (int x = 0; x < width; ++x) {
      if (bits_per_pixel == 1) {
        s.At(x, y) = (row[x / 8] >> (7 - x % 8)) & 1 ? kWhitePixel : kBlackPixel;
      } else {
        const uint8_t* q = row + static_cast<size_t>(x) * (bits_per_pixel / 8);
        s.At(x, y) = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
      }
    }
  }
  return handle;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
  if (!bitmap) return 0;
  return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  VYR_PREEMPT();
  DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  // As in Windows, a bitmap compatible with a fresh memory DC is monochrome like the DC's own.
  return AddBitmap(width, height, d->Mono());
}

HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  VYR_PREEMPT();
  size_t size = 0;
  const void* data = FindResourceData(instance, ResType::Bitmap, name, &size);
  if (!data) return 0;
  auto decoded = DecodeBmp(std::span(static_cast<const uint8_t*>(data), size));
  if (!decoded) return 0;
  auto b = std::make_shared<BitmapData>();
  b->pixels = std::move(decoded->pixels);
  b->bits_pixel = decoded->mono ? 1 : 24;
  return Objects().Add(b);
}
