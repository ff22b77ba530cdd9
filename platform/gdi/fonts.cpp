/*
 * Turns LOGFONT requests into FontInstance objects with Windows-style metrics and one-bit glyphs.
 * RealizeFont reduces a request to one of two faces, finds a file for it through fontconfig, and
 * returns a cached instance or builds one. The constructor opens the file with FreeType and fixes
 * scale and metrics; GetGlyph then renders each character on first use. Library handle, file paths
 * and instances share one process-wide engine. If no face can be opened, an instance still exists,
 * with built-in proportions and blank glyphs.
 */
#include "gdi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace vyr::gdi {

namespace {

// Cell height in pixels for a request with lfHeight 0.
constexpr int kDefaultCellHeight = 16;
// The faces every font is drawn with. The proportional one has the widths of the sans-serif face
// the programs' layouts were made for: the longest captions fit their buttons, and ruler labels
// their spacing, in the bold of a 16-pixel cell with monochrome hinting.
constexpr const char kProportionalFace[] = "Liberation Sans";
constexpr const char kFixedFace[] = "DejaVu Sans Mono";
// Requested heights are limited to this size in both directions, positive and negative.
constexpr int kLargestHeight = 400;

// The program's texts are Windows ANSI: bytes 0x80..0x9F differ from Latin-1.
constexpr std::array<uint16_t, 32> kAnsiHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80..0x9F equal their Unicode value: 0x80 maps to 0x20AC, while 0xE9 stays 0xE9.
uint32_t AnsiToUnicode(uint8_t ch) { return (ch >= 0x80 && ch < 0xA0) ? kAnsiHigh[ch - 0x80] : ch; }

// FreeType and fontconfig live as long as the process: fonts realised once are kept, and
// nothing is torn down in an order the static destructors could get wrong.
struct FontEngine {
  // Null when FreeType fails to start; instances are then built without a face.
  FT_Library library = nullptr;
  bool fontconfig = false;
  std::map<std::string, std::string> files;  // request key -> font file
  std::map<std::string, std::shared_ptr<const FontInstance>> instances;
};

FontEngine& Engine() {
  static FontEngine* engine = [] {
    auto* e = new FontEngine;
    if (FT_Init_FreeType(&e->library) != 0) e->library = nullptr;
    e->fontconfig = FcInit() == FcTrue;
    // Font files are looked up once and kept as paths, so fontconfig can go at exit.
    if (e->fontconfig) std::atexit(FcFini);
    return e;
  }();
  return *engine;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The pitch is in the low two bits of lfPitchAndFamily and the family in the high four. The name
// matters only if neither asks for fixed pitch, and a substring is enough, so "Courier New"
// counts.
bool WantsFixedPitch(const LOGFONT& log) {
  if ((log.lfPitchAndFamily & 0x03) == FIXED_PITCH || (log.lfPitchAndFamily & 0xF0) == FF_MODERN) return true;
  // strnlen bounds the read in case the name fills its array without a null.
  const std::string face = Lower(std::string_view(log.lfFaceName, strnlen(log.lfFaceName, LF_FACESIZE)));
  for (const char* fixed : {"courier", "mono", "fixed", "terminal"})
    if (face.find(fixed) != std::string::npos) return true;
  return false;
}

std::string FindFontFile(const std::string& family, bool bold, bool italic) {
  FontEngine& e = Engine();
  const std::string key = family + (bold ? ":b" : "") + (italic ? ":i" : "");
  if (auto it = e.files.find(key); it != e.files.end()) return it->second;
  std::string file;
  if (e.fontconfig) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects a pattern that has been through both substitutions. It picks the closest
    // font installed, so the file may belong to another family.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* path = nullptr;
      // The path belongs to match, so it is copied into a string before match is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  // An empty result is stored too, so a failed lookup is not repeated.
  e.files[key] = file;
  return file;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Holds the FreeType face of one instance; null when no file could be opened.
struct FontInstance::Face {
  FT_Face face = nullptr;
};

// Metrics are worked out in font units and scaled to pixels, with or without a face. The face is
// opened for this instance alone, so its pixel size is not disturbed by other instances.
FontInstance::FontInstance(const LOGFONT& log, std::string file) : face_(std::make_unique<Face>()) {
  underline_ = log.lfUnderline != 0;
  strike_out_ = log.lfStrikeOut != 0;
  const bool fixed = WantsFixedPitch(log);
  face_name_ = fixed ? kFixedFace : kProportionalFace;

  const int requested = std::clamp<int>(log.lfHeight, -kLargestHeight, kLargestHeight);
  FontEngine& e = Engine();
  if (e.library && !file.empty() && FT_New_Face(e.library, file.c_str(), 0, &face_->face) != 0)
    face_->face = nullptr;
  FT_Face f = face_->face;

  // Windows measures TrueType faces by their OS/2 "win" ascent and descent.
  double units = 2048, asc = 1901, desc = 483, avg = 1038, max_advance = 2000, under = 130;
  if (f) {
    units = f->units_per_EM;
    asc = f->ascender;
    desc = -f->descender;
    max_advance = f->max_advance_width;
    under = -f->underline_position;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2))) {
      if (os2->usWinAscent + os2->usWinDescent > 0) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
      }
      avg = os2->xAvgCharWidth;
    }
  }
  int ppem, ascent, descent;
  // A negative height gives the em size, a positive one the whole cell. With the fallback numbers,
  // -16 gives ascent 15 and descent 4. A cell of 16 gives 16 * 2048 / 2384, rounded to 14 pixels
  // per em, and ascent 13.
  if (requested < 0) {
    ppem = -requested;
    ascent = Round(asc * ppem / units);
    descent = Round(desc * ppem / units);
  } else {
    const int cell = requested == 0 ? kDefaultCellHeight : requested;
    ppem = std::max(1, Round(cell * units / (asc + desc)));
    ascent = Round(asc * cell / (asc + desc));
    // Taken as the remainder, not rounded on its own, so both parts add up to exactly the cell
    // asked for.
    descent = cell - ascent;
  }
  ppem = std::max(1, ppem);
  // The size stays set on the face, so GetGlyph can load characters without setting it again.
  if (f) FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(ppem));

  TEXTMETRIC& m = metrics_;
  m.tmAscent = static_cast<int16_t>(ascent);
  m.tmDescent = static_cast<int16_t>(descent);
  m.tmHeight = static_cast<int16_t>(ascent + descent);
  // The part of the cell beyond the em: a cell of 16 at 14 pixels per em leaves 2.
  m.tmInternalLeading = static_cast<int16_t>(std::max(0, ascent + descent - ppem));
  m.tmExternalLeading = 0;
  m.tmAveCharWidth = static_cast<int16_t>(std::max(1, Round(avg * ppem / units)));
  m.tmMaxCharWidth = static_cast<int16_t>(std::max(1, Round(max_advance * ppem / units)));
  m.tmWeight = static_cast<int16_t>(log.lfWeight >= FW_BOLD ? FW_BOLD : FW_NORMAL);
  m.tmItalic = log.lfItalic ? 1 : 0;
  m.tmUnderlined = underline_ ? 1 : 0;
  m.tmStruckOut = strike_out_ ? 1 : 0;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFF;
  m.tmDefaultChar = 0x80;
  m.tmBreakChar = 0x20;
  // Bit 0x01 is set for the proportional face: in this field it means variable pitch, despite its
  // Windows name TMPF_FIXED_PITCH. 0x04 marks TrueType.
  m.tmPitchAndFamily = static_cast<BYTE>((fixed ? FF_MODERN : FF_SWISS | 0x01) | 0x04);
  m.tmCharSet = ANSI_CHARSET;
  m.tmOverhang = 0;
  m.tmDigitizedAspectX = 96;
  m.tmDigitizedAspectY = 96;
  // Kept at least one row below the baseline and, where the descent allows, inside the cell. The
  // inner max keeps the upper bound from falling below 1, which clamp requires.
  underline_row_ = std::clamp(Round(under * ppem / units), 1, std::max(1, descent - 1));
  strike_row_ = std::max(1, Round(ppem * 0.3));
}

FontInstance::~FontInstance() {
  if (face_->face) FT_Done_Face(face_->face);
}

// Fills the slot for ch once and never replaces it. Blank results are kept as well, so a character
// that fails to load is not tried again.
const Glyph& FontInstance::GetGlyph(uint8_t ch) const {
  std::optional<Glyph>& slot = glyphs_[ch];
  if (slot) return *slot;
  Glyph g;
  FT_Face f = face_->face;
  if (ch < 0x20) {
    // Control characters take no room, as the layouts that pass them expect.
  } else if (!f) {
    g.advance = metrics_.tmAveCharWidth;
  } else if (FT_Load_Char(f, AnsiToUnicode(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
    const FT_GlyphSlot s = f->glyph;
    const FT_Bitmap& b = s->bitmap;
    // FreeType gives the advance in 64ths of a pixel; adding 32 rounds it: 480, or 7.5 pixels,
    // becomes 512 >> 6 = 8.
    g.advance = static_cast<int>((s->advance.x + 32) >> 6);
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.height = static_cast<int>(b.rows);
    g.bits.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
      // The pitch can exceed the bytes a row needs and can be negative, hence the signed offset.
      const uint8_t* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
      for (int x = 0; x < g.width; ++x) {
        // One-bit rows pack eight pixels to a byte, leftmost in the top bit: x = 10 is byte 1,
        // shifted by 5. Other modes are read as a byte per pixel, with ink from 128.
        const bool ink = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
        g.bits[static_cast<size_t>(y) * g.width + x] = ink ? 1 : 0;
      }
    }
  } else {
    // A character that cannot be loaded leaves a gap of average width, so the text after it keeps
    // its place.
    g.advance = metrics_.tmAveCharWidth;
  }
  slot = std::move(g);
  return *slot;
}

std::shared_ptr<const FontInstance> RealizeFont(const LOGFONT& log) {
  const bool fixed = WantsFixedPitch(log);
  const bool bold = log.lfWeight >= FW_BOLD;
  const bool italic = log.lfItalic != 0;
  const std::string file = FindFontFile(fixed ? kFixedFace : kProportionalFace, bold, italic);
  // Must cover everything the constructor reads from the request, or different fonts would share
  // an instance. Weight counts only as bold or not, so 700 and 900 give the same key, and the face
  // name counts only through the pitch.
  const std::string key = file + "|" + std::to_string(log.lfHeight) + "|" + std::to_string(log.lfWeight >= FW_BOLD) +
                          "|" + std::to_string(log.lfUnderline != 0) + std::to_string(log.lfStrikeOut != 0) +
                          std::to_string(italic) + std::to_string(fixed);
  auto& cache = Engine().instances;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto instance = std::make_shared<const FontInstance>(log, file);
  // The cache keeps its own reference, so an instance stays alive after its users let go.
  cache.emplace(key, instance);
  return instance;
}

}  // namespace vyr::gdi
