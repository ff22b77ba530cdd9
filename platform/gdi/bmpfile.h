// BMP images (with or without the 14-byte file header, as resources carry them): 1, 4, 8,
// 24 and 32 bits per pixel, uncompressed, bottom-up or top-down.
#pragma once

#include "gdi/surface.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vyr::gdi {

struct DecodedBmp {
  Surface pixels;
  bool mono = false;  // one bit per pixel with a black and white palette
};

std::optional<DecodedBmp> DecodeBmp(std::span<const uint8_t> bytes);

}  // namespace vyr::gdi
