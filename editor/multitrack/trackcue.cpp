/*
 * Works out where each track stands at MultiTrkCursor before a play or mixdown. The length pass
 * finds how far the unmuted tracks run, the sequence pass walks each track to the entry under the
 * cursor and trims it to what is left, and the mixer pass finds the level in force there. The
 * results go into per-track arrays shared with the engine, and TrackIndex is set for the engine
 * routines called on the way.
 */
#include "multitrack/trackcue.h"

#include "core/pending/pending_later.h"
#include "core/transport/playback.h"
#include "editing/seqlist.h"
#include "editing/tables.h"
#include "multitrack/mixengine.h"
#include "multitrack/tracks.h"
#include "win.h"

#include <algorithm>

uint16_t CueEntryIndex = 0;

namespace {

// A lost file's region takes no time on the timeline, as the engine skips it.
uint32_t ActiveEntryLength(const uint8_t* entry, const uint8_t* regions, const uint8_t* files) {
  const uint16_t word = SeqEntryRegion(entry);
  if (word != SEQ_BLANK && word < RegionRecMax &&
      RegionFileHandle(files, RegionRecFile(RegionRecord(regions, word))) == LOST_FILE)
    return 0;
  return EntryLength(entry, regions);
}

bool IsBreakEntry(const uint8_t* entry, const uint8_t* regions) {
  const uint16_t word = SeqEntryRegion(entry);
  return word < RegionRecMax && IsLiveRecord(RegionRecord(regions, word)) &&
         RegionRecFile(RegionRecord(regions, word)) == BREAK_FILE;
}

}  // namespace

void CalcActiveTracksLength() {
  const auto* regions = static_cast<const uint8_t*>(GlobalLock(hRegionTable));
  const auto* files = static_cast<const uint8_t*>(GlobalLock(hFileTable));
  uint32_t longest = 0;
  bool broken = false;
  for (uint16_t t = 0; t < TrackCount && !broken; ++t) {
    if (TrackMuteFlag[t]) continue;
    const auto* seq = static_cast<const uint8_t*>(GlobalLock(hTrackSeqTable[t]));
    uint32_t sum = 0;
    for (uint16_t i = 0; seq && regions && files && i < SeqEntryMax; ++i) {
      const uint8_t* entry = SeqEntry(seq, i);
      if (SeqEntryRegion(entry) == MARK_END) break;
      // The first Break found after the cursor ends the search on all tracks and sets the length,
      // even if an earlier track was longer. With the cursor at 20000 and a Break at 50000, the
      // length is 50000. A Break exactly at the cursor is passed over, so play can go on from it.
      if (i > 0 && sum > MultiTrkCursor && IsBreakEntry(entry, regions)) {
        longest = sum;
        broken = true;
        break;
      }
      sum += ActiveEntryLength(entry, regions, files);
    }
    GlobalUnlock(hTrackSeqTable[t]);
    if (!broken) longest = std::max(longest, sum);
  }
  GlobalUnlock(hFileTable);
  GlobalUnlock(hRegionTable);
  // CalcLongestTrackLength writes the same variable with the full length, so this value holds only
  // until the next view refresh.
  MultiTrkLength = longest;
}

void CueTrackSequences() {
  for (uint16_t t = 0; t < TrackCount; ++t) {
    TrackIndex = t;
    TrackFinishedFlag[t] = 0;
    TrackBlankBytes[t] = TrackRegionBytes[t] = 0;
    PtrTrackSeqEntry[t] = PtrTrackSeqTable[t];
    uint32_t s = 0;
    uint16_t k = 0;
    if (TrackMuteFlag[t]) {
      TrackFinishedFlag[t] = 1;
      // The count is only added to here, never cleared.
      ++FinishedTrackCount;
    }
    while (!TrackFinishedFlag[t] && k < SeqEntryMax) {
      const uint8_t* entry = PtrTrackSeqEntry[t];
      const uint16_t word = SeqEntryRegion(entry);
      // Clears what a region passed over in the previous round left behind.
      TrackBlankBytes[t] = TrackRegionBytes[t] = 0;
      if (word == MARK_END) {
        TrackFinishedFlag[t] = 1;
        ++FinishedTrackCount;
        break;
      }
      // Stepped on before the entry is judged, so at the end the pointer stands on the entry after
      // the one being cued.
      PtrTrackSeqEntry[t] += SeqEntrySize;
      uint32_t length = 0;
      if (word == SEQ_BLANK) {
        length = SeqEntryValue(entry);
      } else {
        CurRegionSlot = word;
        LoadTrackRegion();
        if (hTrackFile[t] == 0 || hTrackFile[t] == LOST_FILE) {
          // No time, and no byte count left behind for the next block to read.
          TrackRegionBytes[t] = 0;
          ++k;
          continue;
        }
        length = TrackRegionBytes[t];
      }
      s += length;
      // An entry that ends exactly at the cursor is over, and the next one is cued.
      if (MultiTrkCursor >= s) {
        ++k;
        continue;
      }
      // For a blank of 1000, then a region of 5000, and the cursor at 3000: s is 6000, into is
      // 2000, and 3000 bytes of the region remain.
      const uint32_t into = MultiTrkCursor - (s - length);
      if (word == SEQ_BLANK) {
        TrackBlankBytes[t] = s - MultiTrkCursor;
      } else {
        TrackFilePos[t] += into;
        TrackRegionBytes[t] -= into;
      }
      break;
    }
    if (t == ActiveTrack) {
      CueEntryIndex = TrackMuteFlag[t] ? 0 : k;
      if (HWND list = SequenceList()) SendMessage(list, LB_SETCURSEL, CueEntryIndex, 0);
    }
  }
}

void CueTrackMixers() {
  for (uint16_t t = 0; t < TrackCount; ++t) {
    TrackIndex = t;
    TrackLevel[t] = ZeroDbLevel;
    PtrTrackMixEntry[t] = PtrTrackMixTable[t];
    // One step fewer than the table size, so the pointer still lies inside the table when it is
    // read after the loop. In a mix entry the region field holds the level and the value its
    // position; an entry exactly at the cursor already applies.
    for (uint16_t i = 0; i + 1u < SeqEntryMax; ++i) {
      const uint8_t* entry = PtrTrackMixEntry[t];
      if (SeqEntryRegion(entry) == MARK_END || SeqEntryValue(entry) > MultiTrkCursor) break;
      TrackLevel[t] = SeqEntryRegion(entry);
      PtrTrackMixEntry[t] += SeqEntrySize;
    }
    const uint8_t* stop = PtrTrackMixEntry[t];
    NextMixPos[t] = SeqEntryRegion(stop) == MARK_END ? NoMixPos : SeqEntryValue(stop);
    BuildTrackGainTable();
    GainPendingFlag[t] = GainPendingLeft[t] = GainPendingRight[t] = 0;
  }
}
