#include "editing/level.h"

#include "core/program/startup.h"
#include "kernel/bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

GAINRATIO LevelRatio = kUnityRatio;
char szLevelText[16] = "";
int16_t LevelTextLength = 0;

namespace {

constexpr uint16_t kSampleLimit = 32767;

// floor(p / div) for every product p = |s| x mult: |s| is at most 2^15 and mult at most 10,000,
// so p < 2^29. With shift = 29 + ceil(log2 div) and magic = ceil(2^shift / div), p x magic /
// 2^shift lies within 1/div above p / div, which never reaches the next integer: the quotient
// is exact for every such p.
struct RECIPROCAL {
  uint64_t magic;
  uint32_t shift;
};
constexpr uint32_t kProductBits = 29;

constexpr RECIPROCAL ReciprocalOf(uint16_t div) {
  const uint32_t shift = kProductBits + static_cast<uint32_t>(std::bit_width(static_cast<uint32_t>(div - 1)));
  return {((uint64_t{1} << shift) + div - 1) / div, shift};
}

void Warn(const char* text) { MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL); }

}  // namespace

GAINRATIO LevelToRatio(int16_t level) {
  // Outside -10 .. 110 the rule has no factor to take: such a level is held at the nearest end.
  level = std::clamp<int16_t>(level, -10, 110);
  const auto T = [](int k) { return DbFactorTable[static_cast<size_t>(k)]; };
  GAINRATIO r{1, 1};
  if (level >= static_cast<int16_t>(LEVEL_0DB)) {
    const int g = level - LEVEL_0DB;
    r = g <= 20 ? GAINRATIO{T(g), 100} : GAINRATIO{static_cast<uint16_t>(10 * T(g - 20)), 100};
  } else {
    const int a = LEVEL_0DB - level;
    if (a <= 20) r = {100, T(a)};
    else if (a <= 40) r = {100, static_cast<uint16_t>(10 * T(a - 20))};
    else if (a <= 60) r = {10, static_cast<uint16_t>(10 * T(a - 40))};
    else if (a == 70) r = {0, 1};
    else r = {1, static_cast<uint16_t>(10 * T(a - 60))};
  }
  LevelRatio = r;
  return r;
}

void FormatLevelDb(uint16_t level) {
  if (level < LEVEL_0DB)
    LevelTextLength = static_cast<int16_t>(wsprintf(szLevelText, " -%2u db ", static_cast<unsigned>(LEVEL_0DB - level)));
  else if (level == LEVEL_0DB)
    LevelTextLength = static_cast<int16_t>(wsprintf(szLevelText, "  %2u db ", 0u));
  else
    LevelTextLength = static_cast<int16_t>(wsprintf(szLevelText, " +%2u db ", static_cast<unsigned>(level - LEVEL_0DB)));
}

int16_t ScaleSample(int16_t s, GAINRATIO ratio, uint16_t& clip) {
  const uint32_t m = s < 0 ? static_cast<uint32_t>(-int32_t{s}) : static_cast<uint32_t>(s);
  uint32_t q = m * ratio.mult / ratio.div;
  if (q > kSampleLimit) {
    q = kSampleLimit;
    clip = 1;
  }
  return static_cast<int16_t>(s < 0 ? -static_cast<int32_t>(q) : static_cast<int32_t>(q));
}

void ScaleSamples(uint8_t* samples, uint32_t count, uint32_t stride, GAINRATIO ratio, uint16_t& clip) {
  // The blocks hold little-endian words like the machine, so they are scaled as int16_t lanes;
  // the loop has no branch, and the compiler turns it into vector code.
  static_assert(std::endian::native == std::endian::little);
  if (ratio.div == 0) return;
  const RECIPROCAL rec = ReciprocalOf(ratio.div);
  const uint32_t mult = ratio.mult;
  uint32_t over = 0;
  constexpr uint32_t kChunk = 512;
  int16_t lane[kChunk];
  for (uint32_t done = 0; done < count;) {
    const uint32_t n = std::min(kChunk, count - done);
    uint8_t* at = samples + size_t{done} * stride * 2;
    for (uint32_t i = 0; i < n; ++i) std::memcpy(&lane[i], at + size_t{i} * stride * 2, 2);
    for (uint32_t i = 0; i < n; ++i) {
      const int32_t s = lane[i];
      const uint32_t m = static_cast<uint32_t>(s < 0 ? -s : s);
      const auto q = static_cast<uint32_t>((uint64_t{m * mult} * rec.magic) >> rec.shift);
      over |= q > kSampleLimit ? 1u : 0u;
      const auto l = static_cast<int32_t>(std::min(q, uint32_t{kSampleLimit}));
      lane[i] = static_cast<int16_t>(s < 0 ? -l : l);
    }
    for (uint32_t i = 0; i < n; ++i) std::memcpy(at + size_t{i} * stride * 2, &lane[i], 2);
    done += n;
  }
  if (over) clip = 1;
}

bool LevelScroll(uint16_t& level, WPARAM code, uint16_t thumb) {
  switch (code) {
    case SB_LINELEFT: if (level > 0) --level; return true;
    case SB_LINERIGHT: if (level < kLevelMax) ++level; return true;
    case SB_PAGELEFT: level = 0; return true;
    case SB_PAGERIGHT: level = LEVEL_0DB; return true;
    case SB_THUMBTRACK: level = std::min(thumb, kLevelMax); return true;
    case SB_THUMBPOSITION: return true;
    default: return false;
  }
}

void ShowLevelSlider(HWND window, HWND scroll, uint16_t level, int16_t x, int16_t y) {
  if (scroll) SetScrollPos(scroll, SB_CTL, level, TRUE);
  if (!window) return;
  HDC dc = GetDC(window);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  SelectObject(dc, hFontBold);
  FormatLevelDb(level);
  TextOut(dc, x, y, szLevelText, LevelTextLength);
  ReleaseDC(window, dc);
}

void ReportChannelClipping(uint16_t leftClip, uint16_t rightClip) {
  if (leftClip && rightClip) Warn("Current Level Settings Caused Clipping On Both Channels!");
  else if (leftClip) Warn("Current Level Settings Caused Clipping On Left Channel!");
  else if (rightClip) Warn("Current Level Settings Caused Clipping On Right Channel!");
}
