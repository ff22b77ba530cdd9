/*
 * Validates PCM formats and converts between a program's bytes and the interleaved 16-bit stereo
 * frames used for streaming. CheckFormat comes first: the other functions divide by the block size
 * or rate of the format it accepted. Volume is applied to frames, so it needs no case per sample
 * format.
 */
#include "mm/waveformat.h"

#include "host/audio.h"
#include "kernel/bytes.h"

#include <bit>
#include <cstring>

namespace vyr::mm {
namespace {

// Unsigned 8-bit samples rest at 128: 128 becomes 0, 0 becomes -32768 and 255 becomes 32512.
// SixteenToEight turns each of these back into the same byte.
int16_t EightToSixteen(uint8_t v) { return static_cast<int16_t>((v - 128) * 256); }
uint8_t SixteenToEight(int16_t v) { return static_cast<uint8_t>((v >> 8) + 128); }

int16_t Scale(int16_t sample, WORD level) {
  if (level == 0xFFFF) return sample;
  // Level + 1 makes the scale a fraction of 65536: 0x7FFF halves a sample, 1000 to 500. The
  // largest product, 32768 * 65535, still fits in 32 bits.
  return static_cast<int16_t>((int32_t{sample} * (int32_t{level} + 1)) >> 16);
}


// 16-bit stereo bytes are already frames on this little-endian machine.
bool SameAsFrames(const PcmFormat& format) {
  static_assert(std::endian::native == std::endian::little);
  return format.bits == 16 && format.channels == 2;
}

}  // namespace

UINT CheckFormat(const WAVEFORMAT& format, PcmFormat& out) {
  if (format.wFormatTag != WAVE_FORMAT_PCM) return WAVERR_BADFORMAT;
  // a PCM format is always the longer record with the sample width after it
  const auto& pcm = reinterpret_cast<const PCMWAVEFORMAT&>(format);
  PcmFormat f{format.nSamplesPerSec, format.nChannels, pcm.wBitsPerSample};
  if (f.channels < 1 || f.channels > 2) return WAVERR_BADFORMAT;
  if (f.bits != 8 && f.bits != 16) return WAVERR_BADFORMAT;
  if (f.rate < host::kMinAudioRate || f.rate > host::kMaxAudioRate) return WAVERR_BADFORMAT;
  // The derived fields must agree with the rest: 22050 Hz in 16-bit stereo needs a block of 4 and
  // 88200 bytes per second. `out` is left untouched on a refusal.
  if (format.nBlockAlign != f.BlockAlign() || format.nAvgBytesPerSec != f.rate * f.BlockAlign()) {
    return WAVERR_BADFORMAT;
  }
  out = f;
  return MMSYSERR_NOERROR;
}

void BytesToFrames(const PcmFormat& format, std::span<const uint8_t> bytes, std::span<int16_t> frames) {
  // An incomplete frame at the end is dropped. `frames` must have room for two samples per frame,
  // also for mono, which is copied to both sides.
  const size_t count = bytes.size() / format.BlockAlign();
  if (SameAsFrames(format)) {
    std::memcpy(frames.data(), bytes.data(), count * 4);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &bytes[i * format.BlockAlign()];
    int16_t left, right;
    if (format.bits == 16) {
      left = GetLeS16(p);
      right = format.channels == 2 ? GetLeS16(p + 2) : left;
    } else {
      left = EightToSixteen(p[0]);
      right = format.channels == 2 ? EightToSixteen(p[1]) : left;
    }
    frames[i * 2] = left;
    frames[i * 2 + 1] = right;
  }
}

void FramesToBytes(const PcmFormat& format, std::span<const int16_t> frames, std::span<uint8_t> bytes) {
  // The size of the output decides the count, so `frames` must hold at least that many pairs.
  const size_t count = bytes.size() / format.BlockAlign();
  if (SameAsFrames(format)) {
    std::memcpy(bytes.data(), frames.data(), count * 4);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = &bytes[i * format.BlockAlign()];
    int16_t left = frames[i * 2];
    int16_t right = frames[i * 2 + 1];
    // Summed in 32 bits, as 30000 + 20000 would overflow a 16-bit sample before the halving to
    // 25000.
    if (format.channels == 1) left = static_cast<int16_t>((int32_t{left} + right) / 2);
    if (format.bits == 16) {
      PutLeS16(p, left);
      if (format.channels == 2) PutLeS16(p + 2, right);
    } else {
      p[0] = SixteenToEight(left);
      if (format.channels == 2) p[1] = SixteenToEight(right);
    }
  }
}

void ApplyVolume(DWORD volume, std::span<int16_t> frames) {
  if (volume == 0xFFFFFFFF) return;
  for (size_t i = 0; i + 1 < frames.size(); i += 2) {
    // The low word is the left level, the high word the right.
    frames[i] = Scale(frames[i], LOWORD(volume));
    frames[i + 1] = Scale(frames[i + 1], HIWORD(volume));
  }
}

void FillPosition(const PcmFormat& format, uint64_t bytes, MMTIME& info) {
  const uint64_t frames = bytes / format.BlockAlign();
  if (info.wType == TIME_SAMPLES) {
    info.u.sample = static_cast<DWORD>(frames);
  } else if (info.wType == TIME_MS) {
    // Multiplied before dividing to keep fractions of a second: 11025 frames at 22050 Hz give 500
    // ms.
    info.u.ms = static_cast<DWORD>(frames * 1000 / format.rate);
  } else {
    // Any other requested type is answered in bytes, and the changed type tells the caller so.
    info.wType = TIME_BYTES;
    info.u.cb = static_cast<DWORD>(bytes);
  }
}

}  // namespace vyr::mm
