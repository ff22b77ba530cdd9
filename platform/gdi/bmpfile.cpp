/*
 * Decodes a BMP in memory into a Surface of 0x00RRGGBB pixels. The headers are read first, then
 * the palette, then the rows, and the sizes they state are compared with the span before the bytes
 * they cover are read. A failed check returns nullopt, so a caller gets a whole image or none.
 */
#include "gdi/bmpfile.h"

#include "kernel/bytes.h"

#include <vector>

namespace vyr::gdi {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr int kLargestSide = 8192;

}  // namespace

std::optional<DecodedBmp> DecodeBmp(std::span<const uint8_t> bytes) {
  // base is 14 behind a 'BM' file header and 0 when the data starts with the info header. Only the
  // file header says where the pixels begin; without it they are taken to follow the palette
  // directly.
  size_t base = 0;
  std::optional<size_t> bits_offset;
  if (bytes.size() >= kFileHeaderSize && bytes[0] == 'B' && bytes[1] == 'M') {
    base = kFileHeaderSize;
    bits_offset = GetLe32(bytes.data() + 10);
  }
  if (bytes.size() < base + 4) return std::nullopt;
  const uint8_t* h = bytes.data() + base;
  const uint32_t header_size = GetLe32(h);
  if (header_size < kCoreHeaderSize || bytes.size() < base + header_size) return std::nullopt;

  int32_t width, height;
  uint16_t bit_count;
  uint32_t compression = kBiRgb, colours_used = 0;
  size_t palette_entry;
  if (header_size == kCoreHeaderSize) {
    width = GetLe16(h + 4);
    height = GetLeS16(h + 6);
    bit_count = GetLe16(h + 10);
    palette_entry = 3;
  } else {
    // Lengths 13 to 39 are refused, because the fields read below reach up to offset 35.
    if (header_size < kInfoHeaderSize) return std::nullopt;
    width = GetLeS32(h + 4);
    height = GetLeS32(h + 8);
    bit_count = GetLe16(h + 14);
    compression = GetLe32(h + 16);
    colours_used = GetLe32(h + 32);
    palette_entry = 4;
  }
  const bool top_down = height < 0;
  if (top_down) height = -height;
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return std::nullopt;
  if (compression != kBiRgb) return std::nullopt;
  if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 24 && bit_count != 32) return std::nullopt;

  // A colour count of 0 means the full palette for the depth, for example 1 << 4 = 16 entries at 4
  // bits.
  const size_t palette_size = bit_count <= 8 ? (colours_used ? colours_used : (1u << bit_count)) : 0;
  if (palette_size > 256) return std::nullopt;
  const size_t palette_at = base + header_size;
  if (bytes.size() < palette_at + palette_size * palette_entry) return std::nullopt;
  std::vector<uint32_t> palette(palette_size);
  for (size_t i = 0; i < palette_size; ++i) {
    const uint8_t* q = bytes.data() + palette_at + i * palette_entry;
    palette[i] = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
  }
  const size_t data_at = bits_offset ? *bits_offset : palette_at + palette_size * palette_entry;
  // Rows are padded to whole 32-bit words: 33 pixels at 1 bit give (33 + 31) / 32 = 2 words, so 8
  // bytes.
  const size_t stride = ((static_cast<size_t>(width) * bit_count + 31) / 32) * 4;
  // Width is at least 1 here, so stride is at least 4 and the division cannot be by zero.
  if (data_at > bytes.size() || (bytes.size() - data_at) / stride < static_cast<size_t>(height)) return std::nullopt;

  DecodedBmp out;
  out.pixels = Surface(width, height, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bytes.data() + data_at + stride * static_cast<size_t>(y);
    const int dy = top_down ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      uint32_t p = 0;
      if (bit_count <= 8) {
        const size_t bit = static_cast<size_t>(x) * bit_count;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, the low half.
        const unsigned shift = 8 - bit_count - (bit % 8);
        const unsigned index = (row[bit / 8] >> shift) & ((1u << bit_count) - 1);
        // A palette may be shorter than the depth allows; indexes past its end become black.
        p = index < palette.size() ? palette[index] : 0;
      } else {
        const uint8_t* q = row + static_cast<size_t>(x) * (bit_count / 8);
        p = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
      }
      out.pixels.At(x, dy) = p;
    }
  }
  out.mono = bit_count == 1 && palette.size() == 2 &&
             ((palette[0] == 0 && palette[1] == 0xFFFFFF) || (palette[0] == 0xFFFFFF && palette[1] == 0));
  return out;
}

}  // namespace vyr::gdi
