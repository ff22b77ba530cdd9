/*
 * Moves sample and peak bytes between files and memory, and streams a file through a read-ahead
 * block. ReadBuffered copies out of that block and refills it with ReadSoundData, so a refill also
 * overwrites the bounce buffer. The block's state is global and records no file handle: after a
 * change of file or position, nReadAheadResetFlag must be set or old bytes are delivered.
 */
#include "core/files/sounddata.h"

#include "core/program/startup.h"

#include <algorithm>
#include <cstring>

uint16_t ReadAheadIndex = 0;
uint16_t ReadAheadAvail = 0;
uint16_t ReadAheadEndFlag = 0;
uint16_t nReadAheadResetFlag = 0;

namespace {

bool HaveBounceBuffer() { return MemLoBuffSelector != 0 && PtrMemLoBuff != nullptr; }

int32_t Result(UINT dos) { return dos == static_cast<UINT>(HFILE_ERROR) ? kSoundIoFailed : static_cast<int32_t>(dos); }

// One refill of the read-ahead block from the file's position: the count read, or a failure.
int32_t RefillReadAhead(HFILE file) {
  // Emptied before the read, so that a failed refill leaves no old bytes to deliver.
  ReadAheadIndex = 0;
  ReadAheadAvail = 0;
  ReadAheadEndFlag = 0;
  const int32_t n = ReadSoundData(file, PtrReadAheadBuff, ReadAheadChunk);
  if (n < 0) {
    ReadAheadEndFlag = 1;
    return n;
  }
  ReadAheadAvail = static_cast<uint16_t>(n);
  if (ReadAheadAvail < ReadAheadChunk) ReadAheadEndFlag = 1;
  return n;
}

}  // namespace

int32_t ReadSoundData(HFILE file, void* buffer, uint16_t bytes) {
  // A caller already working in the bounce buffer needs no copy, and memcpy must not be given
  // overlapping blocks.
  if (!HaveBounceBuffer() || buffer == PtrMemLoBuff) return Result(_lread(file, buffer, bytes));
  const int32_t n = Result(_lread(file, PtrMemLoBuff, bytes));
  if (n > 0) std::memcpy(buffer, PtrMemLoBuff, static_cast<size_t>(n));
  return n;
}

int32_t WriteSoundData(HFILE file, const void* buffer, uint16_t bytes) {
  // A DOS write of 0 bytes cuts the file at its position: never let an empty request reach it.
  if (bytes == 0) return 0;
  if (!HaveBounceBuffer() || buffer == PtrMemLoBuff) return Result(_lwrite(file, static_cast<LPCSTR>(buffer), bytes));
  std::memcpy(PtrMemLoBuff, buffer, bytes);
  return Result(_lwrite(file, reinterpret_cast<LPCSTR>(PtrMemLoBuff), bytes));
}

void SeekBuffered(HFILE file, uint16_t headerSize, uint32_t pos) {
  _llseek(file, static_cast<LONG>(uint32_t{headerSize} + pos), 0);
  nReadAheadResetFlag = 1;
}

int32_t ReadBuffered(HFILE file, void* buffer, uint16_t bytes) {
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t delivered = 0;
  if (nReadAheadResetFlag) {
    nReadAheadResetFlag = 0;
    ReadAheadIndex = ReadAheadAvail = 0;
    ReadAheadEndFlag = 0;
  }
  while (bytes > 0) {
    const uint16_t available = static_cast<uint16_t>(ReadAheadAvail - ReadAheadIndex);
    if (available == 0) {
      const int32_t n = RefillReadAhead(file);
      // Bytes already copied out by this call go uncounted.
      if (n < 0) return kSoundIoFailed;
      if (n == 0) break;
      continue;
    }
    const uint16_t take = std::min(available, bytes);
    std::memcpy(out, PtrReadAheadBuff + ReadAheadIndex, take);
    out += take;
    bytes = static_cast<uint16_t>(bytes - take);
    ReadAheadIndex = static_cast<uint16_t>(ReadAheadIndex + take);
    delivered += take;
    // Bytes still wanted mean the block is used up: with 100 left of a short block, a request for
    // 400 returns 100 without another read.
    if (bytes > 0 && ReadAheadEndFlag) break;
  }
  return delivered;
}
