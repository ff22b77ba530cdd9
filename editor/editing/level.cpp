#include "editing/level.h"

#include "core/program/startup.h"
#include "kernel/bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

GAINRATIO LevelRatio = kUnityRatio;
char szLevelText[16] = "";
int16_t LevelTextLength = 0;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VYR_SCALE_AVX2 1
#endif

namespace {

constexpr uint16_t kSampleLimit = 32767;

// floor(m x mult / div) for every magnitude m up to 2^15 as one multiply and a shift: with
// shift = 15 + bit_width(div), so that 2^shift > 2^15 x div, and magic = ceil(mult x 2^shift /
// div), m x magic / 2^shift exceeds m x mult / div by less than m / 2^shift < 1 / div, which
// never reaches the next integer: the quotient is exact. magic <= mult x 2^16 + 1 fits 32 bits
// for any 16-bit mult.
struct RECIPROCAL {
  uint32_t magic;
  uint32_t shift;
};

constexpr RECIPROCAL ReciprocalOf(GAINRATIO r) {
  const uint32_t div = r.div ? r.div : 1;
  const uint32_t shift = 15 + static_cast<uint32_t>(std::bit_width(div));
  return {static_cast<uint32_t>(((uint64_t{r.mult} << shift) + div - 1) / div), shift};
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
  uint32_t magic;
  uint32_t shift;
  int32_t keep;  // all ones: the sample is kept as it is
};

CHANNELSCALE ChannelScale(GAINRATIO r, bool keep) {
  const RECIPROCAL rec = ReciprocalOf(r);
  return {rec.magic, rec.shift, keep ? -1 : 0};
}

// One sample by the reciprocal; `over` gathers the unlimited quotients.
int32_t ScaleOne(int32_t s, const CHANNELSCALE& c, uint32_t& over) {
  const auto m = static_cast<uint32_t>(s < 0 ? -s : s);
  const auto q = static_cast<uint32_t>((uint64_t{m} * c.magic) >> c.shift);
  over |= q;
  const auto limited = static_cast<int32_t>(std::min(q, uint32_t{kSampleLimit}));
  return (s & c.keep) | ((s < 0 ? -limited : limited) & ~c.keep);
}

// Frames as 32-bit words, left sample low: the portable loop, also the tail of the vector one.
void ScaleWords(uint8_t* at, size_t frames, const CHANNELSCALE& l, const CHANNELSCALE& r, uint32_t& overL,
                uint32_t& overR) {
  for (size_t f = 0; f < frames; ++f, at += 4) {
    uint32_t w;
    std::memcpy(&w, at, 4);
    const int32_t a = ScaleOne(static_cast<int16_t>(w), l, overL);
    const int32_t b = ScaleOne(static_cast<int16_t>(w >> 16), r, overR);
    w = (static_cast<uint32_t>(a) & 0xFFFFu) | (static_cast<uint32_t>(b) << 16);
    std::memcpy(at, &w, 4);
  }
}

#if VYR_SCALE_AVX2
// Eight frames a step: each channel sign-extended into 32-bit lanes, its magnitudes multiplied
// as even and odd 64-bit halves, shifted and put back together, limited, signed, kept or not.
__attribute__((target("avx2"))) inline __m256i QuotientsAvx2(__m256i m, __m256i magic, __m128i shift) {
  const __m256i even = _mm256_srl_epi64(_mm256_mul_epu32(m, magic), shift);
  const __m256i odd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(m, 32), magic), shift);
  return _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

__attribute__((target("avx2"))) size_t ScaleWordsAvx2(uint8_t* at, size_t frames, const CHANNELSCALE& l,
                                                      const CHANNELSCALE& r, uint32_t& overL, uint32_t& overR) {
  const __m256i magicL = _mm256_set1_epi32(static_cast<int32_t>(l.magic));
  const __m256i magicR = _mm256_set1_epi32(static_cast<int32_t>(r.magic));
  const __m128i shiftL = _mm_cvtsi32_si128(static_cast<int32_t>(l.shift));
  const __m128i shiftR = _mm_cvtsi32_si128(static_cast<int32_t>(r.shift));
  const __m256i keepL = _mm256_set1_epi32(l.keep), keepR = _mm256_set1_epi32(r.keep);
  const __m256i limit = _mm256_set1_epi32(kSampleLimit);
  __m256i gotL = _mm256_setzero_si256(), gotR = gotL;
  size_t f = 0;
  for (; f + 8 <= frames; f += 8, at += 32) {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i a = _mm256_srai_epi32(_mm256_slli_epi32(w, 16), 16), b = _mm256_srai_epi32(w, 16);
    const __m256i qa = QuotientsAvx2(_mm256_abs_epi32(a), magicL, shiftL);
    const __m256i qb = QuotientsAvx2(_mm256_abs_epi32(b), magicR, shiftR);
    gotL = _mm256_or_si256(gotL, qa);
    gotR = _mm256_or_si256(gotR, qb);
    const __m256i sa = _mm256_blendv_epi8(_mm256_sign_epi32(_mm256_min_epu32(qa, limit), a), a, keepL);
    const __m256i sb = _mm256_blendv_epi8(_mm256_sign_epi32(_mm256_min_epu32(qb, limit), b), b, keepR);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_blend_epi16(sa, _mm256_slli_epi32(sb, 16), 0xAA));
  }
  alignas(32) uint32_t lanes[16];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), gotL);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 8), gotR);
  for (int i = 0; i < 8; ++i) {
    overL |= lanes[i];
    overR |= lanes[8 + i];
  }
  return f;
}

bool HaveAvx2() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return have;
}
#endif

}  // namespace

void ScaleFrames(uint8_t* block, uint32_t frames, GAINRATIO left, GAINRATIO right, bool keepLeft, bool keepRight,
                 uint16_t& leftClip, uint16_t& rightClip) {
  // The blocks hold little-endian words like the machine, so a frame is one 32-bit word.
  static_assert(std::endian::native == std::endian::little);
  const CHANNELSCALE l = ChannelScale(left, keepLeft), r = ChannelScale(right, keepRight);
  uint32_t overL = 0, overR = 0;
  size_t done = 0;
#if VYR_SCALE_AVX2
  if (HaveAvx2()) done = ScaleWordsAvx2(block, frames, l, r, overL, overR);
#endif
  ScaleWords(block + done * 4, frames - done, l, r, overL, overR);
  // A quotient past the limit was limited, unless its channel was kept.
  if (overL > kSampleLimit && !l.keep) leftClip = 1;
  if (overR > kSampleLimit && !r.keep) rightClip = 1;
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
