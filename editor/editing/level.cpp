#include "editing/level.h"

#include "core/program/startup.h"
#include "kernel/bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

GAINRATIO LevelRatio = kUnityRatio;
char szLevelText[16] = "";
int16_t LevelTextLength = 0;

// The scaling loop is built for the widest vectors the processor has, where the compiler can.
// (Not under the sanitizers, whose start-up the clones' resolver would run before.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define VYR_NO_VECTOR_CLONES 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VYR_NO_VECTOR_CLONES 1
#endif
// (By GCC only: clang 14 does not build the clones everywhere.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(VYR_NO_VECTOR_CLONES)
#define VYR_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VYR_VECTOR_CLONES
#endif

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

namespace {

struct CHANNELSCALE {
  uint32_t mult;
  uint64_t magic;
  uint32_t shift;
  int32_t keep;  // all ones: the sample is kept as it is
};

CHANNELSCALE ChannelScale(GAINRATIO r, bool keep) {
  const RECIPROCAL rec = ReciprocalOf(r.div ? r.div : 1);
  return {r.mult, rec.magic, rec.shift, keep ? -1 : 0};
}

constexpr size_t kLaneFrames = 1024;

// One run of frames in int16_t lanes, left and right interleaved. Written for the vectorizer:
// both channels in one pass, every choice a select.
VYR_VECTOR_CLONES uint32_t ScaleLanes(int16_t* lane, size_t frames, const CHANNELSCALE& l, const CHANNELSCALE& r) {
  uint32_t over = 0;
  for (size_t f = 0; f < frames; ++f) {
    const int32_t a = lane[2 * f], b = lane[2 * f + 1];
    const auto ma = static_cast<uint32_t>(a < 0 ? -a : a), mb = static_cast<uint32_t>(b < 0 ? -b : b);
    const auto qa = static_cast<uint32_t>((uint64_t{ma * l.mult} * l.magic) >> l.shift);
    const auto qb = static_cast<uint32_t>((uint64_t{mb * r.mult} * r.magic) >> r.shift);
    over |= (qa > kSampleLimit ? 1u : 0u) & ~static_cast<uint32_t>(l.keep);
    over |= (qb > kSampleLimit ? 2u : 0u) & ~static_cast<uint32_t>(r.keep);
    const auto la = static_cast<int32_t>(std::min(qa, uint32_t{kSampleLimit}));
    const auto lb = static_cast<int32_t>(std::min(qb, uint32_t{kSampleLimit}));
    const int32_t sa = a < 0 ? -la : la, sb = b < 0 ? -lb : lb;
    lane[2 * f] = static_cast<int16_t>((a & l.keep) | (sa & ~l.keep));
    lane[2 * f + 1] = static_cast<int16_t>((b & r.keep) | (sb & ~r.keep));
  }
  return over;
}

}  // namespace

void ScaleFrames(uint8_t* block, uint32_t frames, GAINRATIO left, GAINRATIO right, bool keepLeft, bool keepRight,
                 uint16_t& leftClip, uint16_t& rightClip) {
  // The blocks hold little-endian words like the machine, so they are scaled as int16_t lanes.
  static_assert(std::endian::native == std::endian::little);
  const CHANNELSCALE l = ChannelScale(left, keepLeft), r = ChannelScale(right, keepRight);
  uint32_t over = 0;
  int16_t lane[2 * kLaneFrames];
  for (uint32_t done = 0; done < frames;) {
    const size_t n = std::min<size_t>(kLaneFrames, frames - done);
    uint8_t* at = block + size_t{done} * 4;
    std::memcpy(lane, at, n * 4);
    over |= ScaleLanes(lane, n, l, r);
    std::memcpy(at, lane, n * 4);
    done += static_cast<uint32_t>(n);
  }
  if (over & 1u) leftClip = 1;
  if (over & 2u) rightClip = 1;
}

void MixBuffers(uint8_t* region, uint8_t* dest, uint32_t bytes, GAINRATIO regionRatio, GAINRATIO destRatio,
                uint16_t& regionClip, uint16_t& destClip) {
  const uint32_t frames = bytes / 4;
  if (regionRatio != kUnityRatio) ScaleFrames(region, frames, regionRatio, regionRatio, false, false, regionClip, regionClip);
  if (destRatio != kUnityRatio) ScaleFrames(dest, frames, destRatio, destRatio, false, false, destClip, destClip);
  for (uint32_t at = 0; at + 2 <= frames * 4; at += 2) {
    const int32_t sum = int32_t{GetLeS16(dest + at)} + GetLeS16(region + at);
    PutLeS16(dest + at, static_cast<int16_t>(std::clamp<int32_t>(sum, -32768, 32767)));
  }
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
