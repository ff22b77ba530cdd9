/*
 * Gives the in-place rewrites of the current sound file their block reads and writes, their
 * overlapping moves, and the reopening of the sound and peak files by path. Blocks go through a
 * large global transfer block when memory allows and through the caller's chunk otherwise, and
 * failures come back as negative counts or false. A rewrite first swaps the two global handles for
 * writable ones, then changes the data, then has the header and peak file brought in line with the
 * new length, which needs both handles still writable, and finally goes back to read-only.
 */
#include "editing/rewrite.h"

#include "core/files/filedialogs.h"
#include "core/files/peakfile.h"
#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
#include "core/popups/progresspopup.h"
#include "core/program/startup.h"

#include <algorithm>

namespace {

// The old handle is closed before the open, so after a failure neither handle is left. A failed
// open is turned into 0, which lets callers test the handle as a plain truth value.
HFILE ReopenByPath(HFILE current, const char* path, UINT mode) {
  if (current > 0) _lclose(current);
  OFSTRUCT of;
  const HFILE h = OpenFile(path, &of, mode);
  return h == HFILE_ERROR ? 0 : h;
}

}  // namespace

// A short count only moves the loop on; a zero count is taken as the end of the file. A failed
// read discards the count of the bytes that did arrive.
int32_t ReadWhole(HFILE file, uint8_t* buffer, uint16_t bytes) {
  uint16_t done = 0;
  while (done < bytes) {
    const int32_t n = ReadSoundData(file, buffer + done, static_cast<uint16_t>(bytes - done));
    if (n < 0) return kSoundIoFailed;
    if (n == 0) break;
    done = static_cast<uint16_t>(done + n);
  }
  return done;
}

bool WriteWhole(HFILE file, const uint8_t* buffer, uint16_t bytes) {
  return WriteSoundData(file, buffer, bytes) == int32_t{bytes};
}

TRANSFERBLOCK TakeTransferBlock(uint8_t* fallback) {
  constexpr uint32_t bytes = kTransferChunks * kPeakChunkBytes;
  const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes);
  // If the lock fails, the allocation is freed here and the caller's chunk is used instead. The
  // zero handle returned with that chunk tells ReleaseTransferBlock that there is nothing to free,
  // so the chunk stays the caller's.
  auto* data = handle ? static_cast<uint8_t*>(GlobalLock(handle)) : nullptr;
  if (data) return {handle, data, bytes};
  if (handle) GlobalFree(handle);
  return {0, fallback, fallback ? uint32_t{kPeakChunkBytes} : 0};
}

void ReleaseTransferBlock(TRANSFERBLOCK& block) {
  if (block.handle) {
    GlobalUnlock(block.handle);
    GlobalFree(block.handle);
  }
  block = {0, nullptr, 0};
}

int64_t ReadArea(HFILE file, uint8_t* buffer, uint32_t bytes) {
  // Up to one chunk, 61,440 bytes, the count fits the 16-bit parameter of ReadWhole, so the cast
  // loses nothing; larger counts must take the _hread path.
  if (bytes <= kPeakChunkBytes) return ReadWhole(file, buffer, static_cast<uint16_t>(bytes));
  uint32_t done = 0;
  while (done < bytes) {
    const long n = _hread(file, buffer + done, static_cast<long>(bytes - done));
    if (n < 0) return kSoundIoFailed;
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return done;
}

bool WriteArea(HFILE file, const uint8_t* buffer, uint32_t bytes) {
  if (bytes <= kPeakChunkBytes) return WriteWhole(file, buffer, static_cast<uint16_t>(bytes));
  return _hwrite(file, reinterpret_cast<LPCSTR>(buffer), static_cast<long>(bytes)) == static_cast<long>(bytes);
}

// A partial chunk counts as a full step: 61,441 bytes step the bar twice, 0 bytes not at all.
void StepBarPerChunk(uint32_t bytes) {
  for (uint32_t at = 0; at < bytes; at += kPeakChunkBytes) UpdateBarDisplay();
}

int64_t CopyFileBytes(HFILE from, HFILE to, uint32_t count, uint8_t* chunk, bool progress) {
  TRANSFERBLOCK block = TakeTransferBlock(chunk);
  // With neither a block nor a fallback chunk the count starts at -1, so the loop is skipped and
  // the caller sees a failure. With a block, 300,000 bytes go as 245,760 and then 54,240.
  int64_t done = block.bytes ? 0 : -1;
  while (done >= 0 && done < count) {
    const uint32_t want = std::min(block.bytes, count - static_cast<uint32_t>(done));
    const int64_t n = ReadArea(from, block.data, want);
    if (n < 0 || !WriteArea(to, block.data, static_cast<uint32_t>(n))) {
      done = -1;
      break;
    }
    done += n;
    if (progress) StepBarPerChunk(static_cast<uint32_t>(n));
    if (n < want) break;
  }
  ReleaseTransferBlock(block);
  return done;
}

// Works from front to back, so source and target may overlap only when `to` lies below `from`;
// moving upwards would overwrite bytes not yet read. The extra 1 in the failure value keeps a
// failure on the first chunk (-1) apart from zero bytes moved; after one full chunk a failure
// gives -61,441.
int64_t MoveFileBytes(HFILE file, uint32_t from, uint32_t to, uint32_t count, uint8_t* chunk) {
  uint32_t done = 0;
  while (done < count) {
    const auto want = static_cast<uint16_t>(std::min<uint32_t>(kPeakChunkBytes, count - done));
    if (_llseek(file, static_cast<LONG>(from + done), 0) == HFILE_ERROR) return -int64_t{done} - 1;
    const int32_t n = ReadWhole(file, chunk, want);
    if (n < 0) return -int64_t{done} - 1;
    if (n == 0) break;
    if (_llseek(file, static_cast<LONG>(to + done), 0) == HFILE_ERROR ||
        !WriteWhole(file, chunk, static_cast<uint16_t>(n)))
      return -int64_t{done} - 1;
    done += static_cast<uint32_t>(n);
    UpdateBarDisplay();
    if (n < want) break;
  }
  return done;
}

void TruncateFileAt(HFILE file, uint32_t offset) {
  _llseek(file, static_cast<LONG>(offset), 0);
  _lwrite(file, "", 0);
}

// Measuring leaves the file position at the end, so callers must seek before they read or write.
// The mask drops an incomplete last frame: 1,050 bytes on disk with a 44-byte header give 1,006,
// cut to 1,004.
uint32_t SoundDataLengthOnDisk() {
  const LONG size = _llseek(HandleSoundFile, 0, 2);
  return size > SoundHeaderSize ? (static_cast<uint32_t>(size) - SoundHeaderSize) & ~uint32_t{3} : 0;
}

LONG PeakLengthOnDisk() { return _llseek(HandlePeakFile, 0, 2); }

void RefreshSoundHeader() {
  if (SoundHeaderSize == 0) return;
  // The extension and RecordHeaderSize are global settings borrowed for the one header write, so
  // both are saved first and put back after it.
  char ext[sizeof szAppendExt];
  lstrcpy(ext, szAppendExt);
  const uint16_t recordHeader = RecordHeaderSize;
  lstrcpy(szAppendExt, SoundHeaderSize == kSndFileHeaderBytes ? ".snd" : ".wav");
  RecordHeaderSize = SoundHeaderSize;
  WriteSoundFileHeader(HandleSoundFile);
  RecordHeaderSize = recordHeader;
  lstrcpy(szAppendExt, ext);
}

void TakeNewSoundLength() {
  const uint32_t length = SoundDataLengthOnDisk();
  RefreshSoundHeader();
  const uint32_t want = PeakFileBytes(length);
  LONG have = PeakLengthOnDisk();
  // The process wrote the entries of the groups it rewrote; a group it only completed (the old
  // last one, when the data grew from an offset inside a group) gets its entry here.
  while (have >= 0 && static_cast<uint32_t>(have) + kPeakEntryBytes <= want) {
    uint8_t group[kPeakGroupBytes], entry[kPeakEntryBytes];
    // The division comes first: it turns the peak file's length into the index of the next entry,
    // and that index times the group size is where its samples start behind the header. With nine
    // entries present, the tenth is computed from the data nine groups in.
    const uint32_t from = static_cast<uint32_t>(have) / kPeakEntryBytes * kPeakGroupBytes;
    if (_llseek(HandleSoundFile, static_cast<LONG>(SoundHeaderSize + from), 0) == HFILE_ERROR ||
        ReadWhole(HandleSoundFile, group, kPeakGroupBytes) != kPeakGroupBytes)
      break;
    ComputePeakEntries(group, 1, entry);
    if (_llseek(HandlePeakFile, have, 0) == HFILE_ERROR || !WriteWhole(HandlePeakFile, entry, kPeakEntryBytes)) break;
    have += kPeakEntryBytes;
  }
  if (have > static_cast<LONG>(want)) TruncateFileAt(HandlePeakFile, want);
  SoundFileLength = length;
  // Measured again instead of taken from `want`, because the loop above may have stopped early on
  // a failed read or write. A failed seek is stored as 0.
  PeakFileLength = static_cast<uint32_t>(std::max<LONG>(PeakLengthOnDisk(), 0));
}

// The seek alone does not change the file; the write of no bytes sets its length at that position,
// and it must return 0 to count as success.
bool SizeFileTo(HFILE file, uint32_t length) {
  return _llseek(file, static_cast<LONG>(length), 0) != HFILE_ERROR && _lwrite(file, "", 0) == 0;
}

bool ReopenSoundFilesForWriting() {
  HandleSoundFile = ReopenByPath(HandleSoundFile, szSoundFileName, OF_READWRITE);
  HandlePeakFile = ReopenByPath(HandlePeakFile, szPeakFileName, OF_READWRITE);
  if (HandleSoundFile && HandlePeakFile) return true;
  // One of the two files may have opened for writing, so both are closed and reopened read-only;
  // the pair never stays in mixed modes.
  ReopenSoundFilesReadOnly();
  return false;
}

void ReopenSoundFilesReadOnly() {
  HandleSoundFile = ReopenByPath(HandleSoundFile, szSoundFileName, OF_READ);
  HandlePeakFile = ReopenByPath(HandlePeakFile, szPeakFileName, OF_READ);
}

void RepaintSoundViews() {
  for (HWND view : {hWndFull, hWndSoundFile})
    if (view) {
      InvalidateRect(view, nullptr, TRUE);
      UpdateWindow(view);
    }
}
