// A frame-numbered input file for the record side: 44,100 Hz stereo 16-bit WAV, frame i holding
// the 32-bit value i + 1, so a dropped, doubled or reordered block shows at once.
#pragma once

#include "core/files/soundheader.h"
#include "kernel/bytes.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline void WritePatternWav(const std::string& path, uint32_t frames) {
  std::vector<uint8_t> wav(44 + size_t{frames} * 4);
  BuildWaveHeader(wav.data(), 44100, static_cast<uint32_t>(wav.size()));
  for (uint32_t i = 0; i < frames; ++i) PutLe32(&wav[44 + size_t{i} * 4], i + 1);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
}
