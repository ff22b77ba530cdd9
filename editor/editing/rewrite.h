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
// Copies up to `count` bytes from the position of `from` to that of `to` through `chunk` in
// pieces of 61,440 bytes, one progress step per piece when `progress` is set. The count copied
// (short when `from` ended first), or -1 when a read failed or a write came back short.
int64_t CopyFileBytes(HFILE from, HFILE to, uint32_t count, uint8_t* chunk, bool progress);

// Moves `count` bytes of `file` from offset `from` down to offset `to`, chunk by chunk through
// `chunk`, stopping where the file ends. The count moved, or -(count moved + 1) when a read
// failed or a write came back short.
int64_t MoveFileBytes(HFILE file, uint32_t from, uint32_t to, uint32_t count, uint8_t* chunk);
// Cuts `file` off at `offset` (a DOS write of no bytes there).
void TruncateFileAt(HFILE file, uint32_t offset);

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
