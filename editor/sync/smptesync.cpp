#include "sync/smptesync.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/files/sounddata.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "editing/tables.h"
#include "sync/smptemodes.h"
#include "sync/smptetools.h"
#include "vyrisr.h"

#include <algorithm>
#include <cstring>

uint16_t SmpteSyncFlag = 0;
SMPTETIME SeqEntryCueTime = 0;
uint16_t NextCueFlag = 0;
uint32_t SmpteCuePos = 0;

namespace {

// The received time as a frame count, so that it compares with the times of positions.
SMPTETIME ReceivedCount() {
  return SmpteDropFrame ? PackSmpte(DropFrameCount(UnpackSmpte(SmpteRcvPacked))) : SmpteRcvPacked;
}

// The time of a position at the tracking rate, with the start offset.
SMPTETIME TimeOfPosition(uint32_t position) {
  PositionToSmpteOffset(position);
  return SmpteDisplayTime;
}

uint16_t EntryIndexOf(const uint8_t* entry) { return static_cast<uint16_t>((entry - PtrSeqTable) / SeqEntrySize); }

// The region number of entry `i`, the end mark from the table's last entry on.
uint16_t RegionAt(uint16_t i) {
  if (i >= SeqEntryMax - 1) return MARK_END;
  return SeqEntryRegion(SeqEntry(PtrSeqTable, i));
}

bool IsPassedOver(uint16_t region) { return region == SEQ_BLANK || region == MARK_FREED; }

// Loads `region`; false for a lost file or a Break region, which add no time.
bool LoadPlayableRegion(uint16_t region) {
  LoadSequenceRegion(region);
  return HandleSeqRegionFile != LOST_FILE && HandleSeqRegionFile != 0;
}

// Steps past the entry just read. True when reading goes on into the same block: the next
// region has no cue point.
bool StepToNextSyncEntry() {
  for (;;) {
    PtrSeqEntry += SeqEntrySize;
    ++SeqEntriesPassed;
    const uint16_t region = RegionAt(EntryIndexOf(PtrSeqEntry));
    if (region == MARK_END) {
      EndOfDataFlag = 1;
      return false;
    }
    if (IsPassedOver(region)) continue;
    LoadSequenceRegion(region);
    if (HandleSeqRegionFile == LOST_FILE) continue;
    if (HandleSeqRegionFile == 0) {
      EndOfDataFlag = 1;
      return false;
    }
    SeekBuffered(HandleSeqRegionFile, SeqRegionHeaderSize, SeqRegionPos);
    const SMPTETIME cue = SeqEntryValue(PtrSeqEntry);
    if (cue == 0) return true;
    SeqEntryCueTime = cue;
    NextCueFlag = 1;
    return false;
  }
}

// The slot just filled is heard when the tail reaches the head plus the card's latency.
void PublishSlot() {
  AdvancePlayHead();
  const uint16_t at = RingIndex(uint32_t{FifoHead} + PlayLatencyBlocks);
  FifoPosTable[at] = SeqEntryCueTime;
  FifoEntryTable[at] = SeqEntryCounter;
}

void PublishSilentSlot() {
  std::memset(PtrFifoPlay, 0, BlockBytes);
  PublishSlot();
}

// A block read and published, with the silent slot that ends a stretch before a cued entry.
void ReadAndPublish() {
  ReadSmpteSyncBlock();
  PublishSlot();
  if (NextCueFlag) {
    PublishSilentSlot();
    NextCueFlag = 0;
  }
}

void ShowEntryOfSlot(uint16_t slot) {
  SeqEntryPlaying = FifoEntryTable[slot];
  FollowSequenceList();
}

}  // namespace

uint16_t StartSmpteSyncPlay() {
  if (TransportState != TS_STOPPED) StopTransport();
  // The stop clears the running flag; left clear, the next frame would start the play again.
  SmpteRunningFlag = 1;
  if (TransportState != TS_STOPPED || LiveCueActiveFlag) return 0;
  if (AcquireTransportCard(TS_SMPTESYNC)) return 0;
  LockSequenceTables();
  EnterTransportState(TS_SMPTESYNC, SmpteSyncCallback);
  // An output the record window's monitor left muted would play the tape's music silently.
  CardUnmutePlayOutput();
  SmpteSyncFlag = 1;
  PreloadSmpteSyncPlay();
  StartTransportCard();
  return 0;
}

bool LocateSmpteSequenceEntry() {
  SMPTETIME target = ReceivedCount();
  const SMPTETIME lead = PackSmpte(kSmpteSyncLead);
  AddSmpteTime(&target, &lead);
  SmptePendingStart = 0;
  SmpteCuePos = 0;

  const HWND list = PlaySequenceList();
  const LRESULT lines = list ? SendMessage(list, LB_GETCOUNT, 0, 0) : 0;
  uint32_t running = 0;
  uint16_t located = 0;
  bool found = false;
  uint16_t i = 0;
  for (; i < lines && i < SeqEntryMax; ++i) {
    const uint16_t region = RegionAt(i);
    if (region == MARK_END) break;
    if (IsPassedOver(region) || !LoadPlayableRegion(region)) continue;
    const SMPTETIME cue = SeqEntryValue(SeqEntry(PtrSeqTable, i));
    SmpteCuePos = std::max(running, cue ? SmpteToTrackPosition(&cue) : 0u);
    running = SmpteCuePos + (SeqRegionEnd > SeqRegionPos ? SeqRegionEnd - SeqRegionPos : 0);
    located = i;
    found = true;
    if (TimeOfPosition(running) > target) break;
  }
  const bool reachedEnd = i < lines && i < SeqEntryMax && RegionAt(i) == MARK_END;
  CurSeqEntry = reachedEnd ? i : located;
  if (list) SendMessage(list, LB_SETCURSEL, CurSeqEntry, 0);
  if (reachedEnd || !found) return false;

  LoadSequenceRegion(RegionAt(located));
  const SMPTETIME startTime = TimeOfPosition(SmpteCuePos);
  if (startTime > target) {
    SmptePendingStart = startTime;
  } else {
    SmptePendingStart = target;
    SMPTETIME into = target;
    SubSmpteTime(&into, &startTime);
    SeqRegionPos += SmpteToTrackPosition(&into);
  }
  return true;
}

void PreloadSmpteSyncPlay() {
  const bool playable = LocateSmpteSequenceEntry();
  EndOfDataFlag = 0;
  CardPreparePlayBuffers();
  SeqEntryCounter = SeqEntryShown = SeqEntryPlaying = CurSeqEntry;
  SeqEntriesPassed = 0;
  PtrSeqEntry = SeqEntry(PtrSeqTable, CurSeqEntry);
  if (playable)
    SeekBuffered(HandleSeqRegionFile, SeqRegionHeaderSize, SeqRegionPos);
  else
    EndOfDataFlag = 1;
  LastStopPlayCount = 0;
  FifoHead = 0;
  PtrFifoPlay = PtrFifoStart;
  FifoPosTable.fill(0);
  FifoEntryTable.fill(SeqEntryCounter);
  PreloadSilentBlocks = FillSmpteSyncBuffers(PlayPreloadSlots());
  ISRSETBUFFERHEAD(FifoHead);
}

uint16_t FillSmpteSyncBuffers(uint16_t slots) {
  // A full ring would read as an empty one; the slot a cue adds is kept free too.
  if (FifoBlockCount > 2 && slots >= FifoBlockCount - 1) slots = static_cast<uint16_t>(FifoBlockCount - 2);
  uint16_t silent = 0;
  for (uint16_t n = 0; n < slots; ++n) {
    if (EndOfDataFlag) {
      // Latency - 1 silent slots are enough for the card to play the last audio out.
      if (silent + 1 >= PlayLatencyBlocks) break;
      SeqEntryCueTime = 0;
      PublishSilentSlot();
      ++silent;
    } else {
      ReadAndPublish();
    }
  }
  return silent;
}

void ReadSmpteSyncBlock() {
  SeqEntriesPassed = 0;
  SeqEntryCueTime = 0;
  NextCueFlag = 0;
  uint16_t filled = 0;
  while (!EndOfDataFlag) {
    const uint16_t rest = static_cast<uint16_t>(BlockBytes - filled);
    const uint32_t toEnd = SeqRegionEnd > SeqRegionPos ? SeqRegionEnd - SeqRegionPos : 0;
    const uint16_t want = toEnd < rest ? static_cast<uint16_t>(toEnd) : rest;
    const int32_t read = want ? ReadBuffered(HandleSeqRegionFile, PtrFifoPlay + filled, want) : 0;
    const uint16_t got = read < 0 ? 0 : static_cast<uint16_t>(read);
    filled = static_cast<uint16_t>(filled + got);
    SeqRegionPos += got;
    if (got < want) {
      EndOfDataFlag = 1;
      ++SeqEntriesPassed;
      break;
    }
    if (want == rest || !StepToNextSyncEntry()) break;
  }
  std::memset(PtrFifoPlay + filled, 0, BlockBytes - filled);
  SeqEntryCounter = static_cast<uint16_t>(SeqEntryCounter + SeqEntriesPassed);
}

uint16_t SmpteSyncCallback() {
  if (SmptePendingStart && ReceivedCount() >= SmptePendingStart) {
    SmptePendingStart = 0;
    CardStartTransfer();
  }
  const uint16_t tail = ISRGETBUFFERTAIL();
  const uint16_t queued = SlotsBetween(tail, FifoHead);
  if (ISRGETPLAYSTATUS()) {
    const uint16_t slot = RingIndex(tail);
    if (FifoPosTable[slot]) {
      FifoPosTable[slot] = 0;
      StartSmpteSyncPlay();
      return TICK_RUNNING;
    }
    ShowEntryOfSlot(slot);
  }
  if (uint32_t{queued} + PlayLatencyBlocks + 4 >= FifoBlockCount) return TICK_RUNNING;
  if (EndOfDataFlag) {
    const uint16_t n = ISRCHECKSTOPPLAYFLAG();
    if (uint32_t{n} + PreloadSilentBlocks >= PlayLatencyBlocks) {
      StopTransport();
      return TICK_PLAYENDED;
    }
    if (n != LastStopPlayCount) {
      LastStopPlayCount = n;
      ShowEntryOfSlot(RingIndex(uint32_t{tail} + n));
    }
    return TICK_RUNNING;
  }
  ReadAndPublish();
  ISRSETBUFFERHEAD(FifoHead);
  CardSubmitPlayBuffers();
  return TICK_RUNNING;
}

uint16_t StopSmpteSyncPlay() {
  if (!LeaveTransportState(TS_SMPTESYNC)) return 0;
  SmpteSyncFlag = 0;
  UnlockSequenceTables();
  ReleaseTransportCard(TS_SMPTESYNC);
  return 0;
}
