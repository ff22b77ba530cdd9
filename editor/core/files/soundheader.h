// The layouts of sound files as bytes: the editor's 8-byte header, the RIFF/WAVE header as
// written and as read. Nothing here touches a file, so the reader can be fuzzed on its own.
#pragma once

#include <cstdint>

constexpr uint16_t kSndFileHeaderBytes = 8;
constexpr uint16_t kWaveFileHeaderBytes = 44;
constexpr uint16_t kHeaderProbeBytes = 250;  // headers are looked for only in these first bytes

// What the first bytes of a file say about its layout, as read from `count` bytes.
enum class SOUNDLAYOUT : uint8_t { Raw, Snd, Wave, WaveUnusable, WaveDamaged };
struct SOUNDHEADERINFO {
  SOUNDLAYOUT layout;
  uint16_t headerSize;  // where the samples start
  uint16_t rate;        // Snd and Wave
};
SOUNDHEADERINFO ParseSoundFileHeader(const uint8_t* bytes, uint16_t count);
// The offset of a RIFF/WAVE file's "data" chunk as the reader finds it, or 0.
uint16_t FindWaveDataChunk(const uint8_t* bytes, uint16_t count);

// The 8-byte header and the 44-byte canonical header of a file of `fileSize` bytes.
void BuildSndHeader(uint8_t* out, uint16_t rate);
void BuildWaveHeader(uint8_t* out, uint16_t rate, uint32_t fileSize);
