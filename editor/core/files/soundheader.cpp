#include "core/files/soundheader.h"

#include "kernel/bytes.h"

#include <cstring>

namespace {

constexpr const char kSndMagic[] = "VYR ";
constexpr const char kWaveTemplate[] = "RIFF----WAVEfmt --------------------data----";
static_assert(sizeof kWaveTemplate - 1 == kWaveFileHeaderBytes);

bool Is(const uint8_t* p, const char* four) { return std::memcmp(p, four, 4) == 0; }

// The RIFF chunks after "WAVE": the first "fmt " chunk, and the "data" chunk whose id lies
// inside the bytes read (its size field is never used). Offsets of 0 mean not found.
struct WAVECHUNKS {
  uint16_t fmt = 0;
  uint32_t fmtSize = 0;
  uint16_t data = 0;
};

// Four printable characters inside the bytes read, as every chunk id is.
bool IsChunkId(const uint8_t* bytes, uint16_t count, uint64_t at) {
  if (at + 4 > count) return false;
  for (int k = 0; k < 4; ++k)
    if (bytes[at + k] < 0x20 || bytes[at + k] > 0x7E) return false;
  return true;
}

// Whether a chunk is likelier to start at `a` than at `b`: one of the ids the reader looks for
// beats any other id, and any id beats bytes that cannot be one.
int ChunkIdRank(const uint8_t* bytes, uint16_t count, uint64_t at) {
  if (!IsChunkId(bytes, count, at)) return 0;
  return Is(bytes + at, "data") || Is(bytes + at, "fmt ") ? 2 : 1;
}
bool Likelier(const uint8_t* bytes, uint16_t count, uint64_t a, uint64_t b) {
  return ChunkIdRank(bytes, count, a) > ChunkIdRank(bytes, count, b);
}

WAVECHUNKS FindWaveChunks(const uint8_t* bytes, uint16_t count) {
  WAVECHUNKS c;
  uint64_t at = 12;
  while (at + 4 <= count) {
    if (Is(bytes + at, "data")) {
      c.data = static_cast<uint16_t>(at);
      break;  // the samples run from here to the end of the file
    }
    if (at + 8 > count) break;
    const uint32_t size = GetLe32(bytes + at + 4);
    if (Is(bytes + at, "fmt ") && c.fmt == 0) {
      c.fmt = static_cast<uint16_t>(at);
      c.fmtSize = size;
    }
    // Chunks are padded to an even length, but some writers leave the pad byte out: the next
    // chunk is then where its id reads as one. One reaching past the bytes read ends the walk.
    const uint64_t unpadded = at + 8 + uint64_t{size};
    at = unpadded + (size & 1);
    if ((size & 1) && Likelier(bytes, count, unpadded, at)) at = unpadded;
  }
  return c;
}

bool IsWave(const uint8_t* bytes, uint16_t count) { return count >= 12 && Is(bytes, "RIFF") && Is(bytes + 8, "WAVE"); }

}  // namespace

SOUNDHEADERINFO ParseSoundFileHeader(const uint8_t* bytes, uint16_t count) {
  if (IsWave(bytes, count)) {
    const WAVECHUNKS c = FindWaveChunks(bytes, count);
    if (c.fmt == 0 || c.data == 0 || c.data < c.fmt || c.fmtSize < 16 || c.fmt + 8u + 16u > count)
      return {SOUNDLAYOUT::WaveDamaged, 0, 0};
    const uint8_t* f = bytes + c.fmt + 8;
    const uint16_t rate = GetLe16(f + 4);
    const bool usable = (f[0] == 1) && (f[2] == 2) && GetLe16(f + 14) == 16 && GetLe16(f + 6) == 0 && rate != 0;
    const uint16_t header = static_cast<uint16_t>(c.data + 8);
    return {usable ? SOUNDLAYOUT::Wave : SOUNDLAYOUT::WaveUnusable, header, rate};
  }
  if (count >= kSndFileHeaderBytes && Is(bytes, kSndMagic))
    return {SOUNDLAYOUT::Snd, kSndFileHeaderBytes, GetLe16(bytes + 4)};
  return {SOUNDLAYOUT::Raw, 0, 0};
}

void BuildSndHeader(uint8_t* out, uint16_t rate) {
  std::memcpy(out, kSndMagic, 4);
  PutLe16(out + 4, rate);
  PutLe16(out + 6, 0);
}

void BuildWaveHeader(uint8_t* out, uint16_t rate, uint32_t fileSize) {
  std::memcpy(out, kWaveTemplate, kWaveFileHeaderBytes);
  PutLe32(out + 4, fileSize >= 8 ? fileSize - 8 : 0);
  PutLe32(out + 16, 16);
  PutLe16(out + 20, 1);
  PutLe16(out + 22, 2);
  PutLe32(out + 24, rate);
  PutLe32(out + 28, uint32_t{rate} * 4);
  PutLe16(out + 32, 4);
  PutLe16(out + 34, 16);
  PutLe32(out + 40, fileSize >= kWaveFileHeaderBytes ? fileSize - kWaveFileHeaderBytes : 0);
}

uint16_t FindWaveDataChunk(const uint8_t* bytes, uint16_t count) {
  return IsWave(bytes, count) ? FindWaveChunks(bytes, count).data : 0;
}
