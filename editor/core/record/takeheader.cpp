#include "core/record/takeheader.h"

#include "cards/cardcaps.h"
#include "core/files/soundfile.h"
#include "core/files/soundheader.h"
#include "core/transport/recordtransport.h"
#include "kernel/bytes.h"

#include <algorithm>
#include <cstring>

namespace {

TAKEHEADER TakeHeaderWanted = TAKEHEADER::None;
TAKEHEADER TakeHeaderOnDisk = TAKEHEADER::None;
// The header on disk was written by the editor for this take: it is rebuilt, not patched, so
// that a rate changed before the first pass reaches it.
bool TakeHeaderOwn = false;
// An existing header as read, patched in place when it is refreshed. A "data" chunk found at the
// end of the probed bytes puts the samples up to 8 bytes past them.
uint8_t TakeHeaderBytes[kHeaderProbeBytes + 8];

bool WriteAt0(HFILE take, const uint8_t* bytes, uint16_t count) {
  return _llseek(take, 0, 0) == 0 && _lwrite(take, reinterpret_cast<LPCSTR>(bytes), count) == count;
}

uint16_t BuildOwnHeader(TAKEHEADER kind, uint32_t fileSize) {
  if (kind == TAKEHEADER::Wave) {
    BuildWaveHeader(TakeHeaderBytes, SampleRate, fileSize);
    return kWaveFileHeaderBytes;
  }
  BuildSndHeader(TakeHeaderBytes, SampleRate);
  return kSndFileHeaderBytes;
}

}  // namespace

TAKEHEADER TakeHeaderByName(const char* path) {
  // The extension is the file name's from its first ".", as for the peak file's name.
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  const char* ext = std::strchr(name, '.');
  if (!ext) return TAKEHEADER::None;
  if (lstrcmpi(ext, ".wav") == 0) return TAKEHEADER::Wave;
  if (lstrcmpi(ext, ".snd") == 0) return TAKEHEADER::Snd;
  return TAKEHEADER::None;
}

void ForgetTakeHeader() {
  TakeHeaderOwn = false;
  TakeHeaderOnDisk = TakeHeaderWanted = TAKEHEADER::None;
}

void SetUpTakeHeader(HFILE take, const char* path) {
  ForgetTakeHeader();
  if (RecordHeaderSize != 0) {
    std::memset(TakeHeaderBytes, 0, sizeof TakeHeaderBytes);
    _llseek(take, 0, 0);
    const UINT got = _lread(take, TakeHeaderBytes, std::min<UINT>(RecordHeaderSize, sizeof TakeHeaderBytes));
    const uint16_t count = got == static_cast<UINT>(HFILE_ERROR) ? 0 : static_cast<uint16_t>(got);
    const uint16_t data = FindWaveDataChunk(TakeHeaderBytes, std::min(count, kHeaderProbeBytes));
    TakeHeaderOnDisk = data != 0 && data + 8u == RecordHeaderSize ? TAKEHEADER::Wave : TAKEHEADER::Snd;
    TakeHeaderWanted = TakeHeaderOnDisk;
    return;
  }
  if (_llseek(take, 0, 2) == 0) TakeHeaderWanted = TakeHeaderByName(path);
}

bool TakeHeaderMissing() { return TakeHeaderWanted != TAKEHEADER::None && TakeHeaderOnDisk == TAKEHEADER::None; }

bool TakeHeaderHasSizes() { return TakeHeaderOnDisk == TAKEHEADER::Wave; }

bool ReserveTakeHeader() {
  if (!TakeHeaderMissing()) return true;
  const uint16_t count = BuildOwnHeader(TakeHeaderWanted, 0);
  if (!WriteAt0(HandleRecordFile, TakeHeaderBytes, count)) {
    // A header cut short would be read as samples: the take goes back to empty.
    _llseek(HandleRecordFile, 0, 0);
    _lwrite(HandleRecordFile, "", 0);
    return false;
  }
  RecordHeaderSize = count;
  TakeHeaderOnDisk = TakeHeaderWanted;
  TakeHeaderOwn = true;
  return true;
}

bool RefreshTakeHeader() {
  if (RecordHeaderSize == 0 || TakeHeaderOnDisk == TAKEHEADER::None || (!TakeHeaderOwn && TakeHeaderOnDisk == TAKEHEADER::Snd)) return true;
  const HFILE take = HandleRecordFile;
  const LONG here = _llseek(take, 0, 1);
  const LONG size = _llseek(take, 0, 2);
  if (here == HFILE_ERROR || size == HFILE_ERROR) return false;
  const uint32_t fileSize = static_cast<uint32_t>(size);
  uint16_t count = RecordHeaderSize;
  if (TakeHeaderOwn) {
    count = BuildOwnHeader(TakeHeaderOnDisk, fileSize);
  } else {
    // An existing WAVE header: the RIFF size and the data chunk's size, whatever chunks lie between.
    PutLe32(TakeHeaderBytes + 4, fileSize - 8);
    PutLe32(TakeHeaderBytes + RecordHeaderSize - 4, fileSize - RecordHeaderSize);
  }
  const bool written = WriteAt0(take, TakeHeaderBytes, count);
  _llseek(take, here, 0);
  return written;
}
