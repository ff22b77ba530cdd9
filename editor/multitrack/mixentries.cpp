/*
 * Keeps a track's volume steps lined up with its audio after a sequence edit.
 * ShiftMixEntriesWithMove and ClearMixEntriesInRange apply the record held in these globals to the
 * active track's table and then reset it, so calling one again finds nothing to do. The tables are
 * changed in place, while the caller holds the block locked.
 */
#include "multitrack/mixentries.h"

#include "core/program/startup.h"
#include "editing/tables.h"
#include "multitrack/tracks.h"

#include <algorithm>

uint32_t MoveOldStart = 0, MoveNewStart = 0, MoveLength = 0;
uint16_t MoveRestOfTrack = 0, MoveFromAddFlag = 0;
uint32_t MixClearBegin = 0, MixClearEnd = 0;
uint32_t MixMarkBegin = 0, MixMarkEnd = 0;

namespace {

// Positions stay whole frames and below the end mark's time.
constexpr uint32_t kLastMixTime = 0xFFFFFFFCu;

uint16_t Level(const uint8_t* mix, uint16_t i) { return SeqEntryRegion(SeqEntry(mix, i)); }
uint32_t Time(const uint8_t* mix, uint16_t i) { return SeqEntryValue(SeqEntry(mix, i)); }

// Both ends hold instead of wrapping: with d = 400, steps at 100 and 300 moved earlier both land
// on 0.
uint32_t Moved(uint32_t time, uint32_t d, bool earlier) {
  if (earlier) return time > d ? time - d : 0;
  return time > kLastMixTime - d ? kLastMixTime : time + d;
}

}  // namespace

// Drops steps rather than sorting them: one earlier than the last kept goes, so times 0, 100, 60,
// 120 leave 0, 100, 120. Equal times stay, which keeps steps that were stopped together at 0.
void PutMixTableInOrder(uint8_t* mix) {
  uint16_t count = TableCountWithEnd(mix);
  bool kept = false;
  uint32_t last = 0;
  for (uint16_t i = 0; i < count && Level(mix, i) != MARK_END;) {
    if (kept && Time(mix, i) < last) {
      RemoveTableEntry(mix, i, count--);
      continue;
    }
    kept = true;
    last = Time(mix, i);
    ++i;
  }
}

void RemoveMixEntriesInRange(uint8_t* mix, uint32_t begin, uint32_t end) {
  uint16_t count = TableCountWithEnd(mix);
  for (uint16_t i = 0; i < count && Level(mix, i) != MARK_END;) {
    const uint32_t t = Time(mix, i);
    if (t >= begin && t <= end) {
      // The following entry now stands at i, so i does not advance.
      RemoveTableEntry(mix, i, count--);
      continue;
    }
    ++i;
  }
}

void ShiftMixEntriesWithMove() {
  if (MoveNewStart == MoveOldStart || MoveFromAddFlag) return;
  const bool earlier = MoveNewStart < MoveOldStart;
  const uint32_t d = earlier ? MoveOldStart - MoveNewStart : MoveNewStart - MoveOldStart;
  uint32_t begin = MoveOldStart, end = MoveOldStart + std::min(MoveLength, kLastMixTime - MoveOldStart);
  // A marked area replaces the recorded span and travels with its steps.
  if (MixMarkBegin != MixMarkEnd) {
    begin = std::min(MixMarkBegin, MixMarkEnd);
    end = std::max(MixMarkBegin, MixMarkEnd);
    // An earlier move stops the mark's begin at 0 and keeps its width.
    const uint32_t shift = earlier ? std::min(d, begin) : std::min(d, kLastMixTime - end);
    MixMarkBegin = earlier ? begin - shift : begin + shift;
    MixMarkEnd = earlier ? end - shift : end + shift;
  }
  if (HGLOBAL h = hTrackMixTable[ActiveTrack % kTrackCount]) {
    auto* mix = static_cast<uint8_t*>(GlobalLock(h));
    const uint16_t count = TableCountWithEnd(mix);
    for (uint16_t i = 0; i < count && Level(mix, i) != MARK_END; ++i) {
      const uint32_t t = Time(mix, i);
      if (t < begin || (!MoveRestOfTrack && t > end)) continue;
      PutLe32(SeqEntry(mix, i) + SeqValueOffset, Moved(t, d, earlier));
    }
    // A step moved later can pass one that stayed; the passed step is then removed.
    PutMixTableInOrder(mix);
    GlobalUnlock(h);
  }
  MoveOldStart = MoveNewStart = 0;
}

void ClearMixEntriesInRange() {
  if (MixClearBegin != MixClearEnd) {
    if (HGLOBAL h = hTrackMixTable[ActiveTrack % kTrackCount]) {
      RemoveMixEntriesInRange(static_cast<uint8_t*>(GlobalLock(h)), MixClearBegin, MixClearEnd);
      GlobalUnlock(h);
    }
  }
  MixClearBegin = MixClearEnd = 0;
}
