// Track 1 holding one blank of `length` bytes and tracks 2 to 4 empty: multitrack material of a
// known active length for the tests of the transports that start multitrack play.
#pragma once

#include "core/program/startup.h"
#include "editing/tables.h"
#include "win.h"

#include <cstdint>
#include <cstring>

namespace vyr::tracktest {

inline void PutBlankTrack(uint32_t length) {
  for (int t = 0; t < kTrackCount; ++t) {
    auto* seq = static_cast<uint8_t*>(GlobalLock(hTrackSeqTable[t]));
    std::memset(seq, 0xFF, uint32_t{SeqEntryMax} * SeqEntrySize);
    if (t == 0) SetSeqEntry(SeqEntry(seq, 0), SEQ_BLANK, length);
    GlobalUnlock(hTrackSeqTable[t]);
  }
}

}  // namespace vyr::tracktest
