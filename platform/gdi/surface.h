// A surface of 32-bit pixels (0x00RRGGBB): the screen, or a bitmap's pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vyr::gdi {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row-major, width * height

  Surface() = default;
  Surface(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The screen's framebuffer, sized by the machine config's [display] section.
Surface& Screen();

// Grows whenever a drawing call has touched the screen, so that a display shows changed
// frames only.
uint64_t ScreenChanges();
// For those who write into Screen() directly (a cursor, a test).
void MarkScreenChanged();

}  // namespace vyr::gdi
