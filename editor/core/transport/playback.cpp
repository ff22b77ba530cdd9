#include "core/transport/playback.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending_later.h"
#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/transport/transport.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "editing/tables.h"
#include "vyrisr.h"
#include "sync/midicard.h"

uint32_t PlayStartPos = 0;
uint32_t PlayEndPos = 0;

uint16_t CurSeqEntry = 0;
uint8_t* PtrSeqEntry = nullptr;
uint16_t CurRegionSlot = 0;
uint32_t SeqRegionPos = 0, SeqRegionEnd = 0;
HFILE HandleSeqRegionFile = 0;
uint16_t SeqRegionHeaderSize = 0;
uint32_t SequencePos = 0;
uint16_t SeqEntryCounter = 0;
uint16_t SeqEntriesPassed = 0;
uint16_t SeqEntryPlaying = 0, SeqEntryShown = 0;
uint16_t nEditListPreviewFlag = 0;

uint8_t* PtrSeqTable = nullptr;
uint8_t* PtrRegionTable = nullptr;
uint8_t* PtrFileTable = nullptr;

namespace {

// Set once the sequence has nothing more to read (its end, a Break region, a failed read).
bool SequenceEnded = false;

// One streaming read of up to `bytes` into the slot; a failed read delivers nothing, so every
// reader ends its source the same way: on a count short of what it asked for.
uint16_t ReadInto(HFILE file, uint8_t* dest, uint16_t bytes) {
  if (bytes == 0) return 0;
  const int32_t got = ReadBuffered(file, dest, bytes);
  return got < 0 ? 0 : static_cast<uint16_t>(got);
}

// Bytes from `pos` up to `end`, 0 when `pos` already lies at or past it.
uint32_t BytesUntil(uint32_t pos, uint32_t end) { return pos < end ? end - pos : 0; }

void SeekSoundFile(uint32_t pos) { SeekBuffered(HandleSoundFile, SoundHeaderSize, pos); }

void ShowHeardPosition(uint16_t, uint32_t pos) {
  PlayPos = pos;
  ShowPlayPosition();
}

uint16_t EntryIndexOf(const uint8_t* entry) { return static_cast<uint16_t>((entry - PtrSeqTable) / SeqEntrySize); }

// The region number at the walking pointer, the end mark once the table's last entry is reached
// (a table loaded without its end entry still ends).
uint16_t RegionAtEntry() {
  if (EntryIndexOf(PtrSeqEntry) >= SeqEntryMax - 1) return MARK_END;
  return SeqEntryRegion(PtrSeqEntry);
}

void SeekSequenceRegion() { SeekBuffered(HandleSeqRegionFile, SeqRegionHeaderSize, SeqRegionPos); }

// Steps past the entry just played to the next playable region, counting each entry passed.
// False when the sequence ends there (its end mark or a Break region).
bool StepToNextRegion() {
  for (;;) {
    PtrSeqEntry += SeqEntrySize;
    ++SeqEntriesPassed;
    const uint16_t region = RegionAtEntry();
    if (region == MARK_END) return false;
    if (region == SEQ_BLANK || region == MARK_FREED) continue;
    LoadSequenceRegion(region);
    if (HandleSeqRegionFile == LOST_FILE) continue;
    if (HandleSeqRegionFile == 0) return false;
    SeekSequenceRegion();
    return true;
  }
}

void ShowSequenceTime(uint32_t pos) {
  TimeDisplayPos = pos;
  ShowCurrentTime();
}

// The list and the time follow the slot at `index`, the one being heard.
// The list selection and the time display follow the entry heard.
void ShowSequenceHeard(uint16_t slot, uint32_t pos) {
  SeqEntryPlaying = FifoEntryTable[slot];
  FollowSequenceList();
  ShowSequenceTime(pos);
}

}  // namespace

HWND PlaySequenceList() { return hWndEditList ? GetDlgItem(hWndEditList, kPlaySequenceListId) : 0; }

void LockSequenceTables() {
  PtrSeqTable = static_cast<uint8_t*>(GlobalLock(hSeqTable));
  PtrRegionTable = static_cast<uint8_t*>(GlobalLock(hRegionTable));
  PtrFileTable = static_cast<uint8_t*>(GlobalLock(hFileTable));
}

void UnlockSequenceTables() {
  GlobalUnlock(hFileTable);
  GlobalUnlock(hRegionTable);
  GlobalUnlock(hSeqTable);
  PtrSeqTable = PtrRegionTable = PtrFileTable = nullptr;
}

// ---- Play file ----

uint16_t StartPlaySoundFile() {
  if (!HandleSoundFile || TransportState != TS_STOPPED) return 0;
  if (AcquireTransportCard(TS_PLAYFILE)) return 0;
  EnterTransportState(TS_PLAYFILE, PlaySoundFileTick);
  PreloadPlaySoundFile();
  StartTransportCard();
  return 0;
}

void PreloadPlaySoundFile() {
  SeekSoundFile(SoundFilePos);
  PreloadPlaySlots(SoundFilePos, PlayPreloadSlots(), ReadPlaySlot);
}

uint16_t ReadPlaySlot(uint8_t* lpSlot) {
  const uint16_t got = ReadInto(HandleSoundFile, lpSlot, BlockBytes);
  SoundFilePos += got;
  QueuedFilePos += got;
  return got;
}

uint16_t PlaySoundFileTick() { return PlayTick(ReadPlaySlot, ShowHeardPosition); }

uint16_t StopPlaySoundFile() {
  if (!LeaveTransportState(TS_PLAYFILE)) return 0;
  ReleaseTransportCard(TS_PLAYFILE);
  return 0;
}

uint16_t FillPlaySlots(uint16_t slots) { return FillSlotsFromHead(slots, ReadPlaySlot, nullptr); }

// ---- Play marked ----

uint16_t StartPlayMarked() {
  if (!HandleSoundFile || TransportState != TS_STOPPED || MarkBegin == MarkEnd) return 0;
  if (AcquireTransportCard(TS_PLAYMARKED)) return 0;
  EnterTransportState(TS_PLAYMARKED, PlayMarkedTick);
  PreloadPlayMarked();
  StartTransportCard();
  return 0;
}

void PreloadPlayMarked() {
  PlayStartPos = SoundFilePos;
  PlayEndPos = MarkEnd;
  SeekSoundFile(SoundFilePos);
  PreloadPlaySlots(SoundFilePos, PlayPreloadSlots(), ReadMarkedSlot);
}

uint16_t ReadMarkedSlot(uint8_t* lpSlot) {
  uint16_t filled = 0;
  for (;;) {
    const uint16_t rest = static_cast<uint16_t>(BlockBytes - filled);
    const uint32_t toEnd = BytesUntil(SoundFilePos, PlayEndPos);
    // toEnd < rest here, so it fits the slot's count; when the rest fits, it is read whole.
    const uint16_t want = toEnd < rest ? static_cast<uint16_t>(toEnd) : rest;
    const uint16_t got = ReadInto(HandleSoundFile, lpSlot + filled, want);
    filled = static_cast<uint16_t>(filled + got);
    SoundFilePos += got;
    QueuedFilePos += got;
    if (got < want || want == rest) return filled;
    // The mark's end falls inside the slot. A loop start at or past the end would read
    // nothing on every pass, so such a play ends like one without looping.
    if (!LoopOnPlayMrkFlag || PlayStartPos >= PlayEndPos) return filled;
    SoundFilePos = QueuedFilePos = PlayStartPos;
    SeekSoundFile(PlayStartPos);
  }
}

uint16_t PlayMarkedTick() { return PlayTick(ReadMarkedSlot, ShowHeardPosition); }

uint16_t StopPlayMarked() {
  if (!LeaveTransportState(TS_PLAYMARKED)) return 0;
  LoopOnPlayMrkFlag = LoopOnPlayMrkOption;
  ReleaseTransportCard(TS_PLAYMARKED);
  return 0;
}

uint16_t FillMarkedSlots(uint16_t slots) { return FillSlotsFromHead(slots, ReadMarkedSlot, nullptr); }

// ---- Play sequence ----

uint16_t StartPlaySequence() {
  if (TransportState != TS_STOPPED) return 0;
  const HWND list = PlaySequenceList();
  const LRESULT lines = list ? SendMessage(list, LB_GETCOUNT, 0, 0) : 0;
  const LRESULT selected = list ? SendMessage(list, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (selected < 0) {
    MessageBox(0, kNoSequenceStartText, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return 0;
  }
  if (selected >= lines - 1) return 0;
  if (BeginPlaySequence(static_cast<uint16_t>(selected))) return 0;
  StartTransportCard();
  if (SmpteGenerateFlag) SendMccCommand(MCC_GENSTART);
  return 0;
}

uint16_t BeginPlaySequence(uint16_t entry) {
  if (AcquireTransportCard(TS_PLAYSEQUENCE)) return 1;
  CurSeqEntry = entry;

  ShowSequenceStartTime();
  SequencePos = SeqEntryStartPos;
  ShowSequenceTime(SequencePos);

  LockSequenceTables();
  PtrSeqEntry = SeqEntry(PtrSeqTable, CurSeqEntry);
  EnterTransportState(TS_PLAYSEQUENCE, PlaySequenceTick);
  PreloadPlaySequence();
  return 0;
}

void PreloadPlaySequence() {
  SeqEntryCounter = SeqEntryShown = SeqEntryPlaying = CurSeqEntry;
  SeqEntriesPassed = 0;
  SequenceEnded = false;
  for (;;) {
    const uint16_t region = RegionAtEntry();
    if (region == MARK_END) {
      SequenceEnded = true;
      break;
    }
    if (region != SEQ_BLANK && region != MARK_FREED) {
      LoadSequenceRegion(region);
      if (HandleSeqRegionFile == LOST_FILE) {
        ++SeqEntriesPassed;
        PtrSeqEntry += SeqEntrySize;
        continue;
      }
      if (HandleSeqRegionFile != 0) break;
    }
    // A blank or a Break region before anything was heard is passed over; after a Break the
    // sequence's time starts again at the next entry.
    const bool breakRegion = region != SEQ_BLANK && region != MARK_FREED;
    ++CurSeqEntry;
    ++SeqEntryCounter;
    ++SeqEntryPlaying;
    PtrSeqEntry += SeqEntrySize;
    FollowSequenceList();
    if (breakRegion) {
      ShowSequenceStartTime();
      SequencePos = SeqEntryStartPos;
      ShowSequenceTime(SequencePos);
    }
  }

  if (!SequenceEnded) {
    if (nEditListPreviewFlag) {
      const uint32_t preRoll = uint32_t{PreRollBlocks} * BlockBytes;
      const uint32_t from = SeqRegionEnd > preRoll ? SeqRegionEnd - preRoll : 0;
      if (from > SeqRegionPos) {
        SequencePos += from - SeqRegionPos;
        SeqRegionPos = from;
        ShowSequenceTime(SequencePos);
      }
      nEditListPreviewFlag = 0;
    }
    if (SmpteGenerateFlag) SeqRegionPos += SetGeneratorStart(SequencePos);
    SeekSequenceRegion();
  }

  // Lost files passed before the first region count from the first slot on.
  SeqEntryCounter = static_cast<uint16_t>(SeqEntryCounter + SeqEntriesPassed);
  SeqEntriesPassed = 0;
  FifoEntryTable.fill(SeqEntryCounter);
  PreloadPlaySlots(SequencePos, PlayPreloadSlots(), ReadSequenceSlot, &SeqEntryCounter);
}

uint16_t FillSequenceSlots(uint16_t slots) { return FillSlotsFromHead(slots, ReadSequenceSlot, &SeqEntryCounter); }

uint16_t ReadSequenceSlot(uint8_t* lpSlot) {
  uint16_t filled = 0;
  SeqEntriesPassed = 0;
  while (!SequenceEnded) {
    const uint16_t rest = static_cast<uint16_t>(BlockBytes - filled);
    const uint32_t toEnd = BytesUntil(SeqRegionPos, SeqRegionEnd);
    const uint16_t want = toEnd < rest ? static_cast<uint16_t>(toEnd) : rest;
    const uint16_t got = ReadInto(HandleSeqRegionFile, lpSlot + filled, want);
    filled = static_cast<uint16_t>(filled + got);
    SeqRegionPos += got;
    SequencePos += got;
    if (got < want) SequenceEnded = true;
    else if (want == rest) break;
    else if (!StepToNextRegion()) SequenceEnded = true;
  }
  SeqEntryCounter = static_cast<uint16_t>(SeqEntryCounter + SeqEntriesPassed);
  QueuedFilePos = SequencePos;
  return filled;
}

void LoadSequenceRegion(uint16_t region) {
  CurRegionSlot = region;
  if (region >= RegionRecMax) {
    // A number no region can have (a damaged edit list): skipped like a lost file.
    SeqRegionPos = SeqRegionEnd = 0;
    HandleSeqRegionFile = LOST_FILE;
    SeqRegionHeaderSize = 0;
    return;
  }
  const uint8_t* rec = RegionRecord(PtrRegionTable, region);
  SeqRegionPos = RegionRecBegin(rec);
  SeqRegionEnd = RegionRecEnd(rec);
  const uint16_t file = RegionRecFile(rec);
  // A freed or never-used file slot, or an index past the table, is played as a lost file.
  HandleSeqRegionFile = RegionFileHandle(PtrFileTable, file);
  SeqRegionHeaderSize = HandleSeqRegionFile > 0 ? FileHeaderSize[file] : 0;
}

void FollowSequenceList() {
  if (SeqEntryPlaying == SeqEntryShown) return;
  const HWND list = PlaySequenceList();
  for (uint16_t line = static_cast<uint16_t>(SeqEntryShown + 1); list && line <= SeqEntryPlaying; ++line)
    SendMessage(list, LB_SETCURSEL, line, 0);
  SeqEntryShown = SeqEntryPlaying;
}

uint16_t PlaySequenceTick() { return PlayTick(ReadSequenceSlot, ShowSequenceHeard, &SeqEntryCounter); }

uint16_t StopPlaySequence() {
  if (!LeaveTransportState(TS_PLAYSEQUENCE)) return 0;
  MidiTriggerArmed = 0;
  UnlockSequenceTables();
  const uint32_t shown = TimeDisplayPos;
  nSeqStartQuietFlag = 1;
  ShowSequenceStartTime();
  nSeqStartQuietFlag = 0;
  if (SeqEntryStartPos > shown) ShowSequenceStartTime();
  ReleaseTransportCard(TS_PLAYSEQUENCE);
  return 0;
}
