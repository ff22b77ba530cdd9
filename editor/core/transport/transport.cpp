/*
 * Runs the sound card transport around one locked memory ring cut into equal slots. A start
 * acquires the card, enters its state, preloads slots if it plays, and starts the card. The idle
 * pump then calls the installed tick, which refills one play slot or empties one record slot per
 * pass. Head and tail numbers are exchanged with the interrupt library, and positions stamped when
 * a slot is filled tell the play tick what is being heard. A stop leaves the state first and
 * releases the card last.
 */
#include "core/transport/transport.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/transport/playback.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/program/startup.h"
#include "editing/mixregion.h"
#include "editing/archive.h"
#include "editing/preview.h"
#include "vyrisr.h"
#include "sync/midiparser.h"
#include "sync/midinoteplay.h"
#include "sync/smptesync.h"

#include <algorithm>
#include <cstring>

HGLOBAL hFifoBuff = 0;
uint8_t* PtrFifoStart = nullptr;
uint8_t* PtrFifoHalf = nullptr;
uint32_t FifoSize = kFifoStartSize;
uint16_t BlockBytes = 0;
uint16_t FifoBlockCount = 0;

// The next play slot to fill. PtrFifoPlay is the address of the same slot, so the two must move
// together, as in AdvancePlayHead.
uint16_t FifoHead = 0;
uint8_t* PtrFifoPlay = nullptr;
// One file position per ring index, stamped ahead by the play latency so that the tail can index
// it directly.
std::array<uint32_t, kFifoStampSlots> FifoPosTable{};
std::array<uint16_t, kFifoStampSlots> FifoEntryTable{};
uint32_t QueuedFilePos = 0;
uint16_t EndOfDataFlag = 0;
uint16_t PreloadSilentBlocks = 0;
// The count of empty interrupts last reported after the data ended; PlayTick calls heard again
// only when it changes.
uint16_t LastStopPlayCount = 0;
uint16_t nTickReadFlag = 0;

// NextRecordSlot rereads this from the library but does not recompute PtrFifoRec, so the tail has
// to move through ReleaseRecordSlot, which steps both.
uint16_t FifoRecTail = 0;
uint8_t* PtrFifoRec = nullptr;
uint8_t* PtrFifoRecStart = nullptr;
uint16_t RecQueuedBlocks = 0;
// The interrupt side's overrun count as the record tick last read it.
static uint16_t RecOverrunsSeen = 0;

uint16_t TransportState = TS_STOPPED;
TRANSPORTPROC lpfnTransportTick = nullptr;
uint16_t PlayModeFlag = 0;
// Holds 2 rather than 1 while recording, so that OR-ing it with PlayModeFlag gives the library
// mode, 3 for play and record together.
uint16_t RecordModeFlag = 0;
uint16_t IsrMode = 0;
uint16_t PcmActiveFlag = 0;

// Each state's routines join this table as their unit is built; until then the pump runs no
// tick for it and the general Stop runs the plain stop contract.
const std::array<TRANSPORTSTATEDEF, TS_STATECOUNT> TransportStates = {{
    {nullptr, nullptr, nullptr, 0, SlotWords::None},                  // TS_STOPPED
    {StartPlaySoundFile, PlaySoundFileTick, StopPlaySoundFile, ISR_PLAY, SlotWords::Play},  // TS_PLAYFILE
    {StartPlayMarked, PlayMarkedTick, StopPlayMarked, ISR_PLAY, SlotWords::Play},           // TS_PLAYMARKED
    {StartPlaySequence, PlaySequenceTick, StopPlaySequence, ISR_PLAY, SlotWords::Play},     // TS_PLAYSEQUENCE
    {StartRecord, RecordTick, StopRecord, ISR_RECORD, SlotWords::Record},  // TS_RECORD
    {PlayTake, TakePlaybackCallback, StopTake, ISR_PLAY, SlotWords::Play},  // TS_PLAYTAKE
    {StartRecordReady, RecordTick, StopRecordReady, ISR_RECORD, SlotWords::Record},  // TS_RECREADY
    {StartMixRegionPreview, MixPreviewCallback, StopMixRegionPreview, ISR_PLAY, SlotWords::Play},  // TS_MIXPREVIEW
    {StartProcessPreview, PreviewCallback, StopProcessPreview, ISR_PLAY, SlotWords::Play},  // TS_PROCESSPREVIEW
    {StartSmpteSyncPlay, SmpteSyncCallback, StopSmpteSyncPlay, ISR_PLAY, SlotWords::Play},  // TS_SMPTESYNC
    {nullptr, MidiRegionCallback, StopMidiRegionPlay, ISR_PLAY, SlotWords::Play},  // TS_MIDITRIGGER: started by a note
    {StartMultiTrackPlay, nullptr, StopMultiTrackPlay, ISR_PLAY, SlotWords::Play},  // TS_MULTITRACK
    {nullptr, ArchiveCallback, StopCreateArchive, ISR_PLAY, SlotWords::Play},      // TS_ARCHIVE
    {nullptr, RestoreCallback, StopRestoreArchive, ISR_RECORD, SlotWords::Record},  // TS_RESTORE
    {StartMultiTrackSyncRecord, RecordTick, StopMultiTrackSyncRecord, ISR_PLAYRECORD, SlotWords::Play},  // TS_MULTITRACKREC
}};

namespace {

uint16_t ModeOf(uint16_t state) { return state < TS_STATECOUNT ? TransportStates[state].mode : 0; }

// The slot just filled is heard when the tail reaches the head plus the card's latency.
void StampPlaySlot(const uint16_t* entryCounter) {
  // The head has already moved past the filled slot here. In a ring of 10 with a latency of 3, a
  // head of 9 stamps index 12 % 10 = 2.
  const uint16_t at = RingIndex(uint32_t{FifoHead} + PlayLatencyBlocks);
  FifoPosTable[at] = QueuedFilePos;
  if (entryCounter) FifoEntryTable[at] = *entryCounter;
}

void ReadPlaySlot(SLOTREADPROC read) {
  // A source that ends exactly on a slot boundary is noticed only by the next read, which returns
  // 0 and yields a wholly silent slot.
  const uint16_t got = std::min(read(PtrFifoPlay), BlockBytes);
  if (got < BlockBytes) {
    std::memset(PtrFifoPlay + got, 0, BlockBytes - got);
    EndOfDataFlag = 1;
  }
}

// The stop of a state whose own stop routine is not part of this build.
void StopPlainTransport(uint16_t state) {
  if (LeaveTransportState(state)) ReleaseTransportCard(state);
}

}  // namespace

void AdvancePlayHead() {
  FifoHead = static_cast<uint16_t>(FifoHead + 1);
  if (FifoHead >= FifoBlockCount) {
    FifoHead = 0;
    PtrFifoPlay = PtrFifoStart;
  } else {
    PtrFifoPlay += BlockBytes;
  }
}

// In a ring of 10, from 8 to 3 is 3 + 10 - 8 = 5. Equal numbers give 0, so a completely full ring
// cannot be told from an empty one.
uint16_t SlotsBetween(uint16_t from, uint16_t to) {
  return to >= from ? static_cast<uint16_t>(to - from) : static_cast<uint16_t>(to + FifoBlockCount - from);
}

uint16_t RingIndex(uint32_t i) { return FifoBlockCount ? static_cast<uint16_t>(i % FifoBlockCount) : 0; }

uint16_t AllocFifoBuffer() {
  const uint32_t cap = uint32_t{kFifoMaxPcmBufferFactor} * PcmBufferWords;
  if (cap < FifoSize) FifoSize = cap;
  for (;;) {
    hFifoBuff = GlobalAlloc(GMEM_FIXED, FifoSize + kFifoExtraBytes);
    if (hFifoBuff) break;
    // Each failed try gives up 65,536 bytes. Starting from 2,097,152 the last size tried is
    // 458,752; reaching 393,216 ends the search with the error code.
    FifoSize = FifoSize > kFifoSizeStep ? FifoSize - kFifoSizeStep : 0;
    if (FifoSize <= kFifoMinSize) return kAllocFifoFailed;
  }
  PtrFifoStart = static_cast<uint8_t*>(GlobalLock(hFifoBuff));
  PtrFifoHalf = PtrFifoStart + FifoSize / 2;
  if (!GlobalPageLock(hFifoBuff)) return kAllocFifoFailed;
  return 0;
}

uint16_t ServiceTransport() {
  // An idle card still needs MIDI input polled, and a pending SMPTE trigger holds back the tick
  // until the wait is over.
  if (!PcmActiveFlag) {
    PollMidiIn();
    return 0;
  }
  if (SmpteTriggerWait) {
    CheckSmpteTrigger();
    return 0;
  }
  auto tick = [] {
    if (lpfnTransportTick) lpfnTransportTick();
  };
  switch (TransportState) {
    case TS_MULTITRACKREC:
      tick();
      ServiceMultiTrackPlay();
      if (SmpteTriggerFlag) PollMidiIn();
      break;
    case TS_MULTITRACK:
      ServiceMultiTrackPlay();
      if (SmpteTriggerFlag) PollMidiIn();
      if (SmpteChaseFlag) PollMidiIn();
      break;
    default:
      tick();
      PollMidiIn();
      break;
  }
  return 0;
}

uint16_t StopTransport() {
  if (TransportState == TS_STOPPED || SmpteTriggerWait) return 0;
  const uint16_t state = TransportState;
  if (state < TS_STATECOUNT && TransportStates[state].stop)
    TransportStates[state].stop();
  else
    StopPlainTransport(state);
  return 0;
}

uint16_t TogglePlayStop() {
  if (PcmActiveFlag)
    StopTransport();
  else if (TransportStates[TS_PLAYFILE].start)
    TransportStates[TS_PLAYFILE].start();
  return 0;
}

uint16_t AcquireTransportCard(uint16_t state) {
  const uint16_t mode = ModeOf(state);
  if (mode & ISR_PLAY) CardOpenPlayDevice();
  if (mode & ISR_RECORD) CardOpenRecordDevice();
  // Read after the opens above; a mode of 3 opens both devices before this one test.
  if (SoundCardAccessFlag) return 0;
  CardMessage(kAccessDeniedText);
  return 1;
}

void EnterTransportState(uint16_t state, TRANSPORTPROC tick) {
  const uint16_t mode = ModeOf(state);
  // Both directions share one slot length, so a play and record state uses the play length for its
  // record slots too.
  const uint16_t words =
      state < TS_STATECOUNT && TransportStates[state].words == SlotWords::Record ? RecBlockWords : PlayBlockWords;
  PlayDmaWords = RecordDmaWords = words;
  BlockBytes = static_cast<uint16_t>(2 * words);
  uint32_t count = BlockBytes ? FifoSize / BlockBytes : 0;
  // Play and record each get half the ring. With 2,048-byte slots, 2,097,152 bytes make 1,024
  // slots, so 512 per side, and the play side ends where PtrFifoHalf begins.
  if (state == TS_MULTITRACKREC) count /= 2;
  // The stamp tables are indexed by slot number, so the ring may not have more slots than they
  // have entries: 2,048 slots of 1,024 bytes are cut to 1,100.
  FifoBlockCount = static_cast<uint16_t>(std::min<uint32_t>(count, kFifoStampSlots));
  FifoHead = 0;
  FifoRecTail = 0;
  PtrFifoPlay = PtrFifoStart;
  PtrFifoRec = PtrFifoRecStart = state == TS_MULTITRACKREC ? PtrFifoHalf : PtrFifoStart;

  TransportState = state;
  PlayModeFlag = (mode & ISR_PLAY) ? 1 : 0;
  RecordModeFlag = (mode & ISR_RECORD) ? 2 : 0;
  IsrMode = static_cast<uint16_t>(PlayModeFlag | RecordModeFlag);
  ISRSETMODE(IsrMode, BlockBytes, FifoBlockCount);
  RecOverrunsSeen = 0;
  // The pump serves TS_MULTITRACK through ServiceMultiTrackPlay and does not call the installed
  // tick in that state.
  if (state != TS_MULTITRACK) lpfnTransportTick = tick;
}

void StartTransportCard() { CardStartTransport(PlayModeFlag, RecordModeFlag); }

uint16_t PlayPreloadSlots() { return static_cast<uint16_t>(PlayLatencyBlocks + (nPagingFlag ? 8 : 2)); }

uint16_t PreloadPlaySlots(uint32_t startPos, uint16_t slots, SLOTREADPROC read, const uint16_t* entryCounter) {
  QueuedFilePos = startPos;
  LastStopPlayCount = 0;
  EndOfDataFlag = 0;
  FifoHead = 0;
  PtrFifoPlay = PtrFifoStart;
  // Indexes the tail reaches before the first stamped one then show the start position instead of
  // values from an earlier play.
  FifoPosTable.fill(QueuedFilePos);
  // A full ring would read as an empty one: at least one slot always stays free.
  if (FifoBlockCount && slots >= FifoBlockCount) slots = static_cast<uint16_t>(FifoBlockCount - 1);
  uint16_t silent = 0;
  for (uint16_t i = 0; i < slots; ++i) {
    if (EndOfDataFlag) {
      // Latency - 1 silent slots are enough for the card to play the last audio out.
      if (silent + 1 >= PlayLatencyBlocks) break;
      std::memset(PtrFifoPlay, 0, BlockBytes);
      ++silent;
    } else {
      ReadPlaySlot(read);
    }
    AdvancePlayHead();
    StampPlaySlot(entryCounter);
  }
  PreloadSilentBlocks = silent;
  // Published once, after all the slots are filled, so the library is not shown a slot before its
  // audio is in place.
  ISRSETBUFFERHEAD(FifoHead);
  return silent;
}

void FillPlaySlot(SLOTREADPROC read, const uint16_t* entryCounter) {
  ReadPlaySlot(read);
  AdvancePlayHead();
  StampPlaySlot(entryCounter);
}

namespace {

// A source that has ended: the engine zero-fills the whole slot.
uint16_t ReadNothing(uint8_t*) { return 0; }

}  // namespace

// Continues from the current head and leaves the position, the end flag and the tables as they
// are. The caller publishes the head and stores the returned count.
uint16_t FillSlotsFromHead(uint16_t slots, SLOTREADPROC read, const uint16_t* entryCounter) {
  if (FifoBlockCount && slots >= FifoBlockCount) slots = static_cast<uint16_t>(FifoBlockCount - 1);
  uint16_t silent = 0;
  for (uint16_t i = 0; i < slots; ++i) {
    if (EndOfDataFlag) {
      // As the preload: the count is of silent slots queued, at most latency - 1.
      if (silent + 1 >= PlayLatencyBlocks) break;
      FillPlaySlot(ReadNothing, entryCounter);
      ++silent;
    } else {
      FillPlaySlot(read, entryCounter);
    }
  }
  return silent;
}

uint16_t PlayTick(SLOTREADPROC read, HEARDPROC heard, const uint16_t* entryCounter) {
  const uint16_t head = ISRGETBUFFERHEAD();
  const uint16_t tail = ISRGETBUFFERTAIL();
  const uint16_t queued = SlotsBetween(tail, head);
  if (ISRGETPLAYSTATUS() && heard) heard(RingIndex(tail), FifoPosTable[RingIndex(tail)]);
  // Keeps a margin of free slots: with 100 slots and a latency of 4, a refill happens only while
  // 92 or fewer are queued.
  if (uint32_t{queued} + PlayLatencyBlocks + 3 >= FifoBlockCount) {
    nTickReadFlag = 0;
    return TICK_RUNNING;
  }
  // Nothing more is queued after the end of the data, so the ring drains while the library counts
  // empty interrupts.
  if (EndOfDataFlag) {
    nTickReadFlag = 0;
    const uint16_t n = ISRCHECKSTOPPLAYFLAG();
    // Preloaded silence has already covered part of the latency. With a latency of 4 and 3 silent
    // slots, one empty interrupt ends the play; with no silent slots it takes four.
    if (uint32_t{n} + PreloadSilentBlocks >= PlayLatencyBlocks) {
      // The final position is reported before the stop, which takes the state down.
      if (heard) heard(RingIndex(uint32_t{tail} + n), QueuedFilePos);
      StopTransport();
      return TICK_PLAYENDED;
    }
    if (n != LastStopPlayCount) {
      LastStopPlayCount = n;
      const uint16_t slot = RingIndex(uint32_t{tail} + n);
      if (heard) heard(slot, FifoPosTable[slot]);
    }
    return TICK_RUNNING;
  }
  nTickReadFlag = 1;
  FillPlaySlot(read, entryCounter);
  // The head is published only after the slot is filled and stamped, and before the card is asked
  // to take new buffers.
  ISRSETBUFFERHEAD(FifoHead);
  CardSubmitPlayBuffers();
  return TICK_RUNNING;
}

uint8_t* NextRecordSlot(void (*overrun)()) {
  const uint16_t head = ISRGETBUFFERRECHEAD();
  FifoRecTail = ISRGETBUFFERRECTAIL();
  RecQueuedBlocks = SlotsBetween(FifoRecTail, head);
  // The interrupt side counts the blocks it had to drop because the ring was full.
  const uint16_t dropped = ISRCHECKSTOPRECFLAG();
  // Compared for inequality with the last count seen, so each new drop is reported once even if
  // the counter wraps.
  const bool lost = dropped != RecOverrunsSeen;
  RecOverrunsSeen = dropped;
  // Also true while the ring is merely close to full, so overrun can be called on many ticks in a
  // row.
  if ((lost || uint32_t{RecQueuedBlocks} + RecLatencyBlocks + 1 >= FifoBlockCount) && overrun) overrun();
  // With a record latency of 2, a slot is handed out only once 5 are waiting. Until it is
  // released, the next call returns the same slot.
  if (RecQueuedBlocks <= RecLatencyBlocks + 2) return nullptr;
  return PtrFifoRec;
}

void ReleaseRecordSlot() {
  FifoRecTail = static_cast<uint16_t>(FifoRecTail + 1);
  if (FifoRecTail >= FifoBlockCount) {
    FifoRecTail = 0;
    PtrFifoRec = PtrFifoRecStart;
  } else {
    PtrFifoRec += BlockBytes;
  }
  ISRSETBUFFERRECTAIL(FifoRecTail);
}

// The state check makes a repeated stop harmless: a second call finds TS_STOPPED, returns false,
// and the card is not stopped again.
bool LeaveTransportState(uint16_t state) {
  if (TransportState != state) return false;
  CardStopTransport();
  TransportState = TS_STOPPED;
  lpfnTransportTick = nullptr;
  return true;
}

// Takes the state as an argument because TransportState already reads TS_STOPPED when a stop gets
// here.
void ReleaseTransportCard(uint16_t state) {
  const uint16_t mode = ModeOf(state);
  if (mode & ISR_PLAY) CardClosePlayDevice();
  if (mode & ISR_RECORD) CardCloseRecordDevice();
}
