/*
 * Turns sample blocks into peak entries, a left and a right maximum for each group of frames,
 * gathered in PtrPeakData and written to the peak file when enough are pending. UpdatePeakData
 * handles blocks of whole groups, UpdatePeakDataStream blocks of any length. PeaksPerChunk counts
 * groups per block in the first but frames left in the open group in the second, so it must be set
 * afresh when changing between them.
 */
#include "editing/peakupdate.h"

#include "core/files/peakfile.h"
#include "core/files/sounddata.h"
#include "core/program/startup.h"
#include "kernel/bytes.h"

#include <algorithm>

namespace {

uint16_t StreamLeftMax = 0, StreamRightMax = 0;

uint16_t FlushPeakBuffer() {
  const int32_t written = WriteSoundData(HandlePeakFile, PtrPeakData, PeakBytesPending);
  if (written != PeakBytesPending) return kPeakWriteFailed;
  PeakBytesPending = 0;
  return 0;
}

}  // namespace

bool PeakUpdateWillFlush() {
  // A caller's block of more groups than one chunk must not run past the peak buffer either.
  const bool full = PeakBytesPending + uint32_t{PeaksPerChunk} * kPeakEntryBytes > kWorkBlockBytes;
  return PeakFlushCount == 0 || full;
}

uint16_t UpdatePeakData() {
  if (PeakUpdateWillFlush()) {
    if (FlushPeakBuffer() != 0) return kPeakWriteFailed;
    PeakFlushCount = kPeakFlushChunks;
  }
  // With no groups the call only flushes, and only if PeakFlushCount was 0.
  if (PeaksPerChunk == 0) return 0;
  ComputePeakEntries(PtrPeakSource, PeaksPerChunk, PtrPeakData + PeakBytesPending);
  PeakBytesPending = static_cast<uint16_t>(PeakBytesPending + PeaksPerChunk * kPeakEntryBytes);
  --PeakFlushCount;
  return 0;
}

// Clears the maxima only; a new stream also needs PeaksPerChunk at 0 to open a full group.
void ResetPeakStream() { StreamLeftMax = StreamRightMax = 0; }

uint16_t UpdatePeakDataStream() {
  if (PeakBytesPending >= kPeakChunkBytes && FlushPeakBuffer() != 0) return kPeakWriteFailed;
  const uint8_t* p = PtrPeakSource;
  uint32_t frames = ProcessChunkSize / 4;
  if (PeaksPerChunk == 0) PeaksPerChunk = kPeakGroupFrames;
  while (frames > 0) {
    // The frames up to the open group's end, or to the block's, in one run.
    const uint32_t run = std::min<uint32_t>(frames, PeaksPerChunk);
    uint16_t left = StreamLeftMax, right = StreamRightMax;
    for (uint32_t f = 0; f < run; ++f, p += 4) {
      left = std::max(left, PeakMagnitude(GetLeS16(p)));
      right = std::max(right, PeakMagnitude(GetLeS16(p + 2)));
    }
    StreamLeftMax = left;
    StreamRightMax = right;
    frames -= run;
    PeaksPerChunk = static_cast<uint16_t>(PeaksPerChunk - run);
    if (PeaksPerChunk != 0) continue;
    PutLe16(PtrPeakData + PeakBytesPending, StreamLeftMax);
    PutLe16(PtrPeakData + PeakBytesPending + 2, StreamRightMax);
    PeakBytesPending = static_cast<uint16_t>(PeakBytesPending + kPeakEntryBytes);
    PeaksPerChunk = kPeakGroupFrames;
    ResetPeakStream();
  }
  return 0;
}
