// Peak data files: for each group of 256 frames of a sound file the largest magnitude of its
// left and of its right samples, built when a sound file is opened without one and written
// along while recording.
#pragma once

#include "win.h"

#include <cstdint>

constexpr uint16_t kPeakGroupFrames = 256;
constexpr uint16_t kPeakGroupBytes = 1024;  // 256 stereo frames
constexpr uint16_t kPeakEntryBytes = 4;
constexpr uint16_t kPeakChunkBytes = 61440;
constexpr uint16_t kPeakFlushChunks = 256;

extern char szPeakFileName[128];
extern HFILE HandlePeakFile;
extern uint32_t PeakFileLength;

// Working state shared with the in-place processes and the record transport.
extern uint16_t FramesPerPeak;
extern uint16_t PeaksPerChunk;
extern const uint8_t* PtrPeakSource;
extern uint8_t* PtrPeakData;
extern uint16_t PeakBytesPending;
extern uint16_t PeakFlushCount;
extern uint16_t ProcessChunkSize;
// Record time: where the next entry goes in the peak buffer, and blocks until its next write.
extern uint16_t PeakBufferPos;
extern uint16_t PeakFlushCountdown;

// The magnitude of a sample: s, or its ones' complement when negative (0 to 32,767).
constexpr uint16_t PeakMagnitude(int16_t s) { return static_cast<uint16_t>(s >= 0 ? s : -(s + 1)); }

// Writes the entries of `groups` whole groups of `src` to `dst` (4 bytes each, little-endian
// left then right) and returns the largest peak among them.
uint16_t ComputePeakEntries(const uint8_t* src, uint16_t groups, uint8_t* dst);

// The peak file's name for a sound file: the extension replaced by its first character and
// "PD" (SONG.SND gives SONG.SPD); a name with no extension, or a bare ".", gets ".PD" added, and
// so does a name the rule would give back unchanged (SONG.SPD gives SONG.PD, never itself).
// Every place that forms a peak file name uses this. `peakPath` holds 128 bytes. A name longer
// than 127 characters is never cut short: false, and `peakPath` is empty.
bool MakePeakFileName(const char* soundPath, char* peakPath);
// MakePeakFileName for a sound file about to be used: a name that cannot be formed is told,
// naming the sound file, and nothing may be written for it.
bool NamePeakFile(const char* soundPath, char* peakPath);

// The peak file's length for `soundBytes` bytes of sample data: one 4-byte entry per whole group
// of 1,024 bytes, (soundBytes / 1,024) x 4. A peak file of any other length is not this sound
// file's and is built again when the sound file opens.
constexpr uint32_t PeakFileBytes(uint32_t soundBytes) { return soundBytes / kPeakGroupBytes * kPeakEntryBytes; }

// Builds the peak file of the current sound file under `path` with the progress popup; any
// key press aborts. Returns the file reopened read-only (also in HandlePeakFile), or 0 when it
// could not be created, was aborted, or a read or write failed; no partial file is left. A file
// that cannot be created or built is told; an abort is not.
HFILE BuildPeakDataFile(const char* path);

// Record time: the entries of the slot at PtrFifoRec into the peak buffer at PeakBufferPos.
void ComputePeaks();
