#include "sync/midinoteplay.h"

#include "cards/backend.h"
#include "core/files/sounddata.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "editing/editlistview.h"
#include "editing/seqlist.h"
#include "editing/tables.h"
#include "sync/midicard.h"
#include "sync/midiparser.h"
#include "sync/miditrigger.h"
#include "core/pending/pending_later.h"

std::array<uint16_t, 128> MidiNoteRegion{};
std::array<uint16_t, 128> MidiNoteOffAction{};
uint16_t MidiReceiveChannel = 0;
uint16_t MidiTriggerArmed = 0;

namespace {

bool StartsAtNoteOff() { return MidiNoteOffAction[MidiNoteNumber & 0x7F] == NOTEOFF_START; }

// The first entry of the shown track whose region is `region`, or -1.
int EntryOfRegion(uint16_t region) {
  const auto* seq = static_cast<const uint8_t*>(GlobalLock(hSeqTable));
  int found = -1;
  for (uint16_t i = 0; seq && i < SeqEntryMax; ++i) {
    const uint16_t r = SeqEntryRegion(SeqEntry(seq, i));
    if (r == MARK_END) break;
    if (r == region) {
      found = i;
      break;
    }
  }
  GlobalUnlock(hSeqTable);
  return found;
}

}  // namespace

void MidiTriggerNoteOn() {
  if (!RcvMidiTriggerFlag) return;
  CurRegionSlot = MidiNoteRegion[MidiNoteNumber & 0x7F];
  if (CurRegionSlot == kNoteUnassigned) return;
  if (TransportState != TS_STOPPED) StopTransport();
  // A start waiting for its SMPTE cue is not stopped by a note, and nothing starts over it.
  if (TransportState != TS_STOPPED) return;
  if (CurRegionSlot == kNoteSequencePlay) {
    MidiTriggerSequencePlay();
    return;
  }
  if (AcquireTransportCard(TS_MIDITRIGGER)) return;
  LockSequenceTables();
  EnterTransportState(TS_MIDITRIGGER, MidiRegionCallback);
  CardUnmutePlayOutput();
  PreloadMidiRegionPlay();
}

void PreloadMidiRegionPlay() {
  LoadSequenceRegion(CurRegionSlot);
  if (HandleSeqRegionFile <= 0) {
    // Nothing to stream: a lost file plays nothing, a Break region plays the sequence from it.
    const bool breakRegion = HandleSeqRegionFile == 0;
    UnlockSequenceTables();
    SelectTriggeredRegion();
    ReleaseTransportCard(TS_MIDITRIGGER);
    TransportState = TS_STOPPED;
    lpfnTransportTick = nullptr;
    if (breakRegion) MidiTriggerSequencePlay();
    return;
  }
  SeekBuffered(HandleSeqRegionFile, SeqRegionHeaderSize, SeqRegionPos);
  PreloadPlaySlots(SeqRegionPos, PlayPreloadSlots(), ReadMidiRegionBlock);
  if (StartsAtNoteOff())
    MidiTriggerArmed = 1;
  else
    StartTransportCard();
  SelectTriggeredRegion();
}

uint16_t ReadMidiRegionBlock(uint8_t* lpSlot) {
  const uint32_t rest = SeqRegionPos < SeqRegionEnd ? SeqRegionEnd - SeqRegionPos : 0;
  const uint16_t want = rest < BlockBytes ? static_cast<uint16_t>(rest) : BlockBytes;
  if (want == 0) return 0;
  const int32_t read = ReadBuffered(HandleSeqRegionFile, lpSlot, want);
  const uint16_t got = read < 0 ? 0 : static_cast<uint16_t>(read);
  SeqRegionPos += got;
  QueuedFilePos = SeqRegionPos;
  return got;
}

uint16_t MidiRegionCallback() { return PlayTick(ReadMidiRegionBlock, nullptr); }

uint16_t StopMidiRegionPlay() {
  if (!LeaveTransportState(TS_MIDITRIGGER)) return 0;
  MidiTriggerArmed = 0;
  UnlockSequenceTables();
  ReleaseTransportCard(TS_MIDITRIGGER);
  return 0;
}

void MidiTriggerSequencePlay() {
  const HWND list = SequenceList();
  const int lines = ListLineCount(list);
  if (lines <= 1) return;
  int entry = 0;
  if (CurRegionSlot == kNoteSequencePlay) {
    entry = SelectedListLine(list);
    if (entry < 0) entry = 0;
  } else {
    entry = EntryOfRegion(CurRegionSlot);
  }
  // The end line (or a Break region not in the sequence) leaves nothing to play.
  if (entry < 0 || entry >= lines - 1) return;
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);

  ActivateView(hWndEditList);
  SetFocus(list);
  if (hWndListFocus != list) {
    hWndListFocus = list;
    PaintEditListHeader();
  }
  if (BeginPlaySequence(static_cast<uint16_t>(entry))) return;
  CardUnmutePlayOutput();
  if (StartsAtNoteOff()) {
    MidiTriggerArmed = 1;
    return;
  }
  StartTransportCard();
  if (SmpteGenerateFlag) SendMccCommand(MCC_GENSTART);
}

int RegionListLine(uint16_t region) {
  const HWND list = RegionsList();
  const int lines = ListLineCount(list);
  for (int line = 0; line < lines; ++line)
    if (RegionAtLine(line) == region) return line;
  return -1;
}

void SelectTriggeredRegion() {
  const int line = RegionListLine(CurRegionSlot);
  if (line >= 0) SendMessage(RegionsList(), LB_SETCURSEL, static_cast<WPARAM>(line), 0);
}
