// The PCM formats a wave device accepts, and the conversion between a device's bytes and the
// 16-bit stereo frames of its audio endpoint.
#pragma once

#include "mm/wavefuncs.h"

#include <cstdint>
#include <span>

namespace vyr::mm {

struct PcmFormat {
  uint32_t rate = 0;
  uint16_t channels = 0;
  uint16_t bits = 0;
  uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * bits / 8); }
};

// PCM, mono or stereo, 8 or 16 bits, 11,025 to 48,000 frames a second, with the block
// alignment and byte rate that follow from those; else WAVERR_BADFORMAT.
UINT CheckFormat(const WAVEFORMAT& format, PcmFormat& out);

// The WAVE_FORMAT_* bits of the capabilities records: every standard combination.
constexpr DWORD kAllStandardFormats = 0x00000FFF;

// bytes holds whole frames of `format`; frames receives them as stereo 16-bit samples.
void BytesToFrames(const PcmFormat& format, std::span<const uint8_t> bytes, std::span<int16_t> frames);
// The reverse: stereo 16-bit samples to whole frames of `format` (mono takes the mean).
void FramesToBytes(const PcmFormat& format, std::span<const int16_t> frames, std::span<uint8_t> bytes);

// Scales stereo samples by a wave-out volume word pair (0xFFFF in a word leaves its side as is).
void ApplyVolume(DWORD volume, std::span<int16_t> frames);

// A device position of `bytes` in the time format the caller asks for in info.wType; bytes
// for a format a wave device cannot give (SMPTE, MIDI), with wType saying so.
void FillPosition(const PcmFormat& format, uint64_t bytes, MMTIME& info);

}  // namespace vyr::mm
