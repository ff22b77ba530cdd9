// A screenshot the harness wrote, as RGB pixels, read with libpng.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vyr::e2e {

class Picture {
 public:
  // Empty when the file cannot be read as a PNG image.
  static Picture Read(const std::string& path) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
      png_image_free(&image);
      return p;
    }
    p.width_ = image.width;
    p.height_ = image.height;
    p.rgb_ = std::move(rgb);
    return p;
  }

  bool Empty() const { return rgb_.empty(); }
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  // 0xRRGGBB
  uint32_t At(uint32_t x, uint32_t y) const {
    const uint8_t* q = &rgb_[(size_t{y} * width_ + x) * 3];
    return uint32_t{q[0]} << 16 | uint32_t{q[1]} << 8 | q[2];
  }

 private:
  uint32_t width_ = 0, height_ = 0;
  std::vector<uint8_t> rgb_;
};

}  // namespace vyr::e2e
