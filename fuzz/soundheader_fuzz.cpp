// The sound-file header reader on any bytes: whatever it decides must stay inside what it read,
// and a refresh must find the same data chunk as the reader.
#include "core/files/soundheader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto count = static_cast<uint16_t>(std::min<size_t>(size, kHeaderProbeBytes));
  const SOUNDHEADERINFO info = ParseSoundFileHeader(data, count);
  const uint16_t chunk = FindWaveDataChunk(data, count);
  switch (info.layout) {
    case SOUNDLAYOUT::Wave:
    case SOUNDLAYOUT::WaveUnusable:
      // the "data" id lies inside the bytes read, after the RIFF header and a chunk before it
      if (chunk < 20 || chunk + 4u > count || info.headerSize != chunk + 8u) std::abort();
      break;
    case SOUNDLAYOUT::Snd:
      if (info.headerSize != kSndFileHeaderBytes || count < kSndFileHeaderBytes) std::abort();
      break;
    case SOUNDLAYOUT::Raw:
    case SOUNDLAYOUT::WaveDamaged:
      if (info.headerSize != 0) std::abort();
      break;
  }
  return 0;
}
