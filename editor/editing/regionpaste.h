// The Regions menu's pastes: the region selected in the Regions list copied over the current
// sound file at the edit cursor, as it is, resampled (vari-pitch or a rate conversion) or with
// its frames in reverse order, lengthening the file when it runs past the end, with undo.
#pragma once

#include <cstdint>

constexpr uint16_t kPasteChunkBytes = 61440;
// Resampling ratios are in units of 1/10000; 0 is a plain copy.
constexpr uint32_t kRatioUnit = 10000;

extern uint16_t nConvertPasteFlag;  // 1 while a Paste And Convert runs
extern uint32_t ResampleRatio;
extern uint16_t ResampleChunkBytes;
extern uint32_t ResampleSrcPos, ResampleLength;
extern uint32_t ScaleValue, ScaleMultiplier, ScaleDivisor;

void PasteRegion();
void PasteReverseRegion();
// Asks the two rates, then resamples by their ratio.
void PasteConvertRegion();
// The conversion when nConvertPasteFlag is set, else the Vari-Pitch window's pitch.
void PasteResampleRegion();

// ScaleValue = ScaleValue x ScaleMultiplier / ScaleDivisor through a 64-bit product (0 for a
// divisor of 0).
void ScaleSampleCount();
// Copies `bytes` from `from` to `to` with the order of their 4-byte frames reversed; a
// trailing part frame is not copied.
void ReverseFrames(const uint8_t* from, uint8_t* to, uint16_t bytes);
// The source chunk of a conversion: 61,440 bytes, halved until one chunk's output fits 61,440
// bytes.
uint16_t ConvertChunkBytes(uint32_t ratio);
// The output frames, from output frame `n` on, that the `frames` source frames at `chunk` give
// when they are source frames `first`... of the region (frame q = n x ratio / 10000 and q + 1,
// both in the chunk, interpolated by the rest); `n` moves past them. Returns the bytes put at
// `out`.
uint32_t ResampleChunk(const uint8_t* chunk, uint32_t first, uint32_t frames, uint32_t ratio, uint64_t& n,
                       uint8_t* out);
// The source frame output frame `n` starts from.
inline uint32_t ResampleSourceFrame(uint64_t n, uint32_t ratio) {
  return static_cast<uint32_t>(n * ratio / kRatioUnit);
}
