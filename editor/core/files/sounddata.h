// Sound-data and peak-data disk input and output: every transfer goes through the
// conventional-memory bounce buffer when start-up got one, straight to the caller's block when
// it did not; the streaming reads of playback go through a 60,000-byte read-ahead block.
#pragma once

#include "win.h"

#include <cstdint>

// Returned by the three routines when DOS refused the transfer. It is negative so that no
// caller can take it for a count: a loop that stops on a short count stops on it too.
constexpr int32_t kSoundIoFailed = -1;

// The read-ahead block's state (the block itself is PtrReadAheadBuff, allocated at start-up).
constexpr uint16_t ReadAheadChunk = 60000;
extern uint16_t ReadAheadIndex;
extern uint16_t ReadAheadAvail;
extern uint16_t ReadAheadEndFlag;
// Set by every streaming caller that moves the file position; the next ReadBuffered refills.
extern uint16_t nReadAheadResetFlag;

// `bytes` is a whole number of frames, at most 65,408 (0xFF80, the bounce buffer's size).
// Returns the count DOS moved (short at the end of the file or on a full disk), or
// kSoundIoFailed. A write of 0 bytes does nothing and returns 0.
int32_t ReadSoundData(HFILE file, void* buffer, uint16_t bytes);
int32_t WriteSoundData(HFILE file, const void* buffer, uint16_t bytes);

// Delivers the next `bytes` (at most ReadAheadChunk) bytes of the file through the read-ahead
// block: one DOS read per 60,000 bytes. Short only at the end of the file; kSoundIoFailed when a
// refill failed.
int32_t ReadBuffered(HFILE file, void* buffer, uint16_t bytes);
// Moves a streamed file to `pos` of its sample data (after a header of `headerSize` bytes); the
// next ReadBuffered reads from there.
void SeekBuffered(HFILE file, uint16_t headerSize, uint32_t pos);
