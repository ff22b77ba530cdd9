// Fonts realised from a LOGFONT through fontconfig and FreeType: a face at one pixel size,
// its metrics in the TEXTMETRIC sense and its glyphs rendered one bit per pixel (text looks
// the same on every run), each rendered once.
#pragma once

#include "gdi/wingdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vyr::gdi {

struct Glyph {
  int width = 0;    // bitmap size in pixels
  int height = 0;
  int left = 0;     // bitmap offset from the pen position
  int top = 0;      // rows of the bitmap above the baseline
  int advance = 0;  // pixels to the next character
  std::vector<uint8_t> bits;  // width * height, 1 = ink
};

class FontInstance {
 public:
  FontInstance(const LOGFONT& log, std::string file);
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const TEXTMETRIC& Metrics() const { return metrics_; }
  // ch is a byte of the program's character set (Windows ANSI).
  const Glyph& GetGlyph(uint8_t ch) const;
  int Advance(uint8_t ch) const { return GetGlyph(ch).advance; }
  bool Underline() const { return underline_; }
  bool StrikeOut() const { return strike_out_; }
  int UnderlineRow() const { return underline_row_; }  // below the baseline
  int StrikeRow() const { return strike_row_; }        // above the baseline
  const std::string& FaceName() const { return face_name_; }

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  TEXTMETRIC metrics_{};
  bool underline_ = false;
  bool strike_out_ = false;
  int underline_row_ = 1;
  int strike_row_ = 4;
  std::string face_name_;
  mutable std::array<std::optional<Glyph>, 256> glyphs_;
};

// One instance per distinct request; equal requests share it.
std::shared_ptr<const FontInstance> RealizeFont(const LOGFONT& log);

}  // namespace vyr::gdi
