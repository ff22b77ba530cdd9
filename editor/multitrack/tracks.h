// The track the Play Sequence list shows and edits, and the track the next MultiTrack refresh
// repaints alone.
#pragma once

#include "win.h"

#include <cstdint>

extern uint16_t ActiveTrack;  // 0 to 3
extern uint16_t RedrawTrack;  // 1-based; 0 = every track

// The locked sequence and mixer tables of the active track (unlocked by the destructor).
class ActiveTrackTables {
 public:
  ActiveTrackTables();
  ~ActiveTrackTables();
  ActiveTrackTables(const ActiveTrackTables&) = delete;
  ActiveTrackTables& operator=(const ActiveTrackTables&) = delete;
  uint8_t* seq() const { return seq_; }
  uint8_t* regions() const { return regions_; }
  uint8_t* mix() const { return mix_; }

 private:
  HGLOBAL hSeq_, hMix_;
  uint8_t* seq_;
  uint8_t* regions_;
  uint8_t* mix_;
};

// The length an entry takes on its track: a blank's Value, a region's End - Start (0 for a
// Break region and for a number that names no live region).
uint32_t EntryLength(const uint8_t* entry, const uint8_t* regions);
uint32_t RegionLength(const uint8_t* regions, uint16_t region);
// Where entry `index` starts on the track's whole timeline.
uint32_t TrackEntryStart(const uint8_t* seq, const uint8_t* regions, uint16_t index);
