// Peak entries of sound data rewritten in place: computed per block into the peak buffer and
// written over the peak file from the entry that holds the range's start.
#pragma once

#include <cstdint>

constexpr uint16_t kPeakWriteFailed = 1;

// After a block of PeaksPerChunk whole groups at PtrPeakSource: appends their entries to the
// peak buffer, first writing what it holds when PeakFlushCount has run out. 0, or
// kPeakWriteFailed when that write failed or came back short (the entries stay pending).
uint16_t UpdatePeakData();
// Whether the next UpdatePeakData writes the peak buffer out before it computes (the write
// passes through the bounce buffer, so the block must not lie there then).
bool PeakUpdateWillFlush();

// The same for blocks of any whole-frame length (ProcessChunkSize bytes), whose groups may span
// blocks: PeaksPerChunk counts the frames the open group still misses. The caller sets it to 256
// and calls ResetPeakStream before the first block.
uint16_t UpdatePeakDataStream();
void ResetPeakStream();
