#include "multitrack/tracks.h"

#include "core/program/startup.h"
#include "editing/tables.h"

uint16_t ActiveTrack = 0;
uint16_t RedrawTrack = 0;

ActiveTrackTables::ActiveTrackTables()
    : hSeq_(hTrackSeqTable[ActiveTrack % kTrackCount]),
      hMix_(hTrackMixTable[ActiveTrack % kTrackCount]),
      seq_(static_cast<uint8_t*>(GlobalLock(hSeq_))),
      regions_(static_cast<uint8_t*>(GlobalLock(hRegionTable))),
      mix_(static_cast<uint8_t*>(GlobalLock(hMix_))) {}

ActiveTrackTables::~ActiveTrackTables() {
  GlobalUnlock(hMix_);
  GlobalUnlock(hRegionTable);
  GlobalUnlock(hSeq_);
}

uint32_t RegionLength(const uint8_t* regions, uint16_t region) {
  if (region >= RegionRecMax) return 0;
  const uint8_t* rec = RegionRecord(regions, region);
  if (!IsLiveRecord(rec)) return 0;
  const uint32_t begin = RegionRecBegin(rec), end = RegionRecEnd(rec);
  return end > begin ? end - begin : 0;
}

uint32_t EntryLength(const uint8_t* entry, const uint8_t* regions) {
  const uint16_t region = SeqEntryRegion(entry);
  if (region == SEQ_BLANK) return SeqEntryValue(entry);
  return RegionLength(regions, region);
}

uint32_t TrackEntryStart(const uint8_t* seq, const uint8_t* regions, uint16_t index) {
  uint64_t sum = 0;
  for (uint16_t i = 0; i < index && i < SeqEntryMax; ++i) {
    const uint8_t* entry = seq + uint32_t{i} * SeqEntrySize;
    if (SeqEntryRegion(entry) == MARK_END) break;
    sum += EntryLength(entry, regions);
  }
  return sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(sum);
}
