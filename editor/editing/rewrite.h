// What every in-place rewrite of the current sound file shares: whole reads and writes of a
// block, reopening the sound and peak files for writing and read-only again, and the repaint.
#pragma once

#include "win.h"

#include <cstdint>

constexpr char kOpenForWritingText[] =
    "The SoundFile Or Its Peak File Could Not Be Opened For Writing!\nNothing Was Changed.";

// Reads `bytes` into `buffer`, going on after a short count; the count read (short only at the
// end of the file), or kSoundIoFailed when a read failed.
int32_t ReadWhole(HFILE file, uint8_t* buffer, uint16_t bytes);
// True when every byte was written: a short count (a full disk) is a failure like the error value.
bool WriteWhole(HFILE file, const uint8_t* buffer, uint16_t bytes);

// The block a process, the undo save and the restore move their bytes through: kTransferChunks
// chunks of 61,440 bytes, taken for the run, so that each disk transfer is large while the
// block still stays in the processor's cache between its read, its work and its write; when
// that much memory cannot be had, the one chunk the caller gives.
constexpr uint32_t kTransferChunks = 4;
struct TRANSFERBLOCK {
  HGLOBAL handle;
  uint8_t* data;
  uint32_t bytes;  // a whole number of 61,440-byte chunks; 0 when there is no block at all
};
TRANSFERBLOCK TakeTransferBlock(uint8_t* fallback);
void ReleaseTransferBlock(TRANSFERBLOCK& block);

// Reads `bytes` (at most the block's size) into `buffer` as ReadWhole does. A count larger than
// the bounce buffer goes straight between the file and the block in one DOS transfer: through
// the bounce buffer it would take one transfer and two copies per 61,440 bytes.
int64_t ReadArea(HFILE file, uint8_t* buffer, uint32_t bytes);
// Writes `bytes` as WriteWhole does, a large count in one transfer likewise.
bool WriteArea(HFILE file, const uint8_t* buffer, uint32_t bytes);

// Copies up to `count` bytes from the position of `from` to that of `to` through a transfer
// block taken for the copy (through `chunk` when none can be had), one progress step per
// 61,440 bytes when `progress` is set. The count copied (short when `from` ended first), or -1
// when a read failed or a write came back short.
int64_t CopyFileBytes(HFILE from, HFILE to, uint32_t count, uint8_t* chunk, bool progress);
// One progress step per 61,440-byte chunk of `bytes`.
void StepBarPerChunk(uint32_t bytes);

// Moves `count` bytes of `file` from offset `from` down to offset `to`, chunk by chunk through
// `chunk`, stopping where the file ends. The count moved, or -(count moved + 1) when a read
// failed or a write came back short.
int64_t MoveFileBytes(HFILE file, uint32_t from, uint32_t to, uint32_t count, uint8_t* chunk);
// Cuts `file` off at `offset` (a DOS write of no bytes there).
void TruncateFileAt(HFILE file, uint32_t offset);
// Sets the length of `file` to `length` the same way; a file that grows claims the disk space
// for it at once. False when the disk has no room for it.
bool SizeFileTo(HFILE file, uint32_t length);

// The open sound file's data length on disk (its size less the header, in whole frames), and
// the peak file's length.
uint32_t SoundDataLengthOnDisk();
LONG PeakLengthOnDisk();
// After the data length changed: a file that keeps a header gets its sizes refreshed; one
// without stays without. The file dialogs' choice of extension and header is kept.
void RefreshSoundHeader();
// After the data length changed, with both files open for writing: the header refreshed, the
// peak file brought to the length the new data has (entries added from the samples, or cut
// off), and the new lengths stored.
void TakeNewSoundLength();

// Closes the current sound file and its peak file and reopens both by path for reading and
// writing. False (and both back read-only) when either cannot be opened so.
bool ReopenSoundFilesForWriting();
// Reopens both read-only; a handle that cannot be reopened becomes 0.
void ReopenSoundFilesReadOnly();
// The Full View and the SoundFile View invalidated and updated.
void RepaintSoundViews();
