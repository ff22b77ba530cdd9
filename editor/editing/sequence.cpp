/*
 * Changes the active track's sequence table and the Play Sequence list together, so that line i
 * keeps showing entry i. Add and delete also describe the resulting shift in the shared Move and
 * MixClear variables, which the mix entry routines then read, so these must be set before those
 * calls. Replace instead leaves the shift to AdjustBlankAfterReplace, which can refuse it. Each
 * command ends by setting the selection and refreshing the start time and the track.
 */
#include "editing/sequence.h"

#include "core/pending/pending_later.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "editing/regions.h"
#include "editing/seqlist.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"
#include "multitrack/mixentries.h"
#include "multitrack/seqedit.h"
#include "multitrack/tracks.h"

uint16_t AddAtCursorFlag = 0;

namespace {

constexpr const char kCannotReplaceBlankText[] = "Cannot Replace Blank Entry!";
constexpr const char kDeleteEntryText[] = "Delete Current Sequence Entry!\nAre You Sure?";

enum class AddKind { AtEnd, IntoBlank, BeforeRegion };

uint16_t Region(const uint8_t* seq, uint16_t i) { return SeqEntryRegion(SeqEntry(seq, i)); }
uint32_t Value(const uint8_t* seq, uint16_t i) { return SeqEntryValue(SeqEntry(seq, i)); }

void InsertRegionLine(HWND list, uint16_t line, const uint8_t* seq, const uint8_t* regions) {
  char text[RegionNameBytes + 8];
  SequenceLineText(SeqEntry(seq, line), regions, text);
  SendMessage(list, LB_INSERTSTRING, line, reinterpret_cast<LPARAM>(text));
}

void SelectLine(HWND list, int line) { SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0); }

void RepaintActiveTrack() {
  // RedrawTrack counts tracks from 1, so track 0 is passed as 1.
  RedrawTrack = static_cast<uint16_t>(ActiveTrack + 1);
  RefreshMultiTrackView();
}

// The add itself; AddSequenceEntry clears the flag however this ends.
void AddSelectedRegion() {
  const int regionLine = SelectedListLine(RegionsList());
  if (regionLine < 0) {
    SessionWarning(kNoRegionSelectedText);
    return;
  }
  const uint16_t region = RegionAtLine(regionLine);
  const HWND list = SequenceList();
  if (!list || region >= RegionRecMax) return;
  const int n = ListLineCount(list);
  int i = SelectedListLine(list);
  // Without a selection the region goes in at the end line, which is selected so that the start
  // time below has a line to refer to.
  if (i < 0) {
    i = n - 1;
    SelectLine(list, i);
  }
  // The line count includes the end line. The test stands before any table or list change, so a
  // refusal leaves both as they were.
  if (n >= SeqEntryMax) {
    SessionWarning(kMaxEntriesText);
    return;
  }
  GetRegionRecord(region);
  const uint32_t L = CurRegionEnd > CurRegionBegin ? CurRegionEnd - CurRegionBegin : 0;
  ShowSequenceStartTime();
  const uint32_t S = SeqEntryStartPos;
  // Assumes that everything from S on moves later by the region's length; the blank cases below
  // correct this. With S = 5,000 and L = 1,000 the rest moves from 5,000 to 6,000.
  MoveOldStart = S;
  MoveNewStart = S + L;
  MoveLength = 0;

  AddKind kind;
  const auto at = static_cast<uint16_t>(i);
  {
    const ActiveTrackTables t;
    uint8_t* seq = t.seq();
    const uint16_t count = TableCountWithEnd(seq);
    // The list and the table agree line for line; a list longer than the table adds at its end.
    const uint16_t index = at < count ? at : static_cast<uint16_t>(count - 1);
    const uint16_t r = Region(seq, index);
    bool replaceBlank = false;
    if (r == MARK_END) {
      kind = AddKind::AtEnd;
    } else if (r == SEQ_BLANK && Value(seq, index) > L) {
      kind = AddKind::IntoBlank;
      // The region takes its time from the front of the blank: a blank of 3,000 and a region of
      // 1,000 leave 2,000, and nothing behind it moves, so both starts are made equal. The blank's
      // list line needs no redraw, since its text does not show the length.
      PutLe32(SeqEntry(seq, index) + SeqValueOffset, Value(seq, index) - L);
      MoveNewStart = MoveOldStart;
    } else if (r == SEQ_BLANK) {
      // Cancel leaves here with the table and the list still unchanged.
      if (!SessionConfirm(kRegionTooLargeText)) return;
      kind = AddKind::IntoBlank;
      replaceBlank = true;
      SendMessage(list, LB_DELETESTRING, index, 0);
      // Only the part the blank cannot hold pushes the rest back: a blank of 400 and a region of
      // 1,000 move it by 600, from 5,000 to 5,600. The blank's length has to be read here, before
      // SetSeqEntry overwrites the entry.
      MoveNewStart -= Value(seq, index);
    } else {
      kind = AddKind::BeforeRegion;
    }
    if (replaceBlank) {
      SetSeqEntry(SeqEntry(seq, index), region, 0);
    } else {
      InsertTableEntry(seq, index, count, region, 0);
    }
    InsertRegionLine(list, index, seq, t.regions());
    i = index;
  }
  // The flag is raised just for this shift of the mix entries and lowered again, so that a later
  // move does not inherit it.
  MoveRestOfTrack = 1;
  ShiftMixEntriesWithMove();
  MoveRestOfTrack = 0;

  if (AddAtCursorFlag && kind != AddKind::BeforeRegion) {
    // The new entry has to be the selected one when MoveSequenceEntry is called. After an add at
    // the end the end line is selected again, so the next add also appends.
    SelectLine(list, i);
    MoveFromAddFlag = 1;
    MoveConfirmFlag = 0;
    MoveRestOfTrack = 0;
    MoveSequenceEntry();
    MoveFromAddFlag = 0;
    if (kind == AddKind::AtEnd) SelectLine(list, ListLineCount(list) - 1);
    return;
  }
  // Selects the line behind the new entry, so that repeated adds come out in the order they were
  // made.
  SelectLine(list, i + 1);
  ShowSequenceStartTime();
  RepaintActiveTrack();
}

}  // namespace

void AddSequenceEntry() {
  AddSelectedRegion();
  AddAtCursorFlag = 0;
}

void ReplaceSequenceEntry() {
  const int regionLine = SelectedListLine(RegionsList());
  if (regionLine < 0) {
    SessionWarning(kNoRegionSelectedText);
    return;
  }
  const HWND list = SequenceList();
  const int sel = SelectedListLine(list);
  if (sel < 0) {
    SessionWarning(kNoEntrySelectedText);
    return;
  }
  if (sel >= ListLineCount(list) - 1) return;
  const uint16_t region = RegionAtLine(regionLine);
  if (region >= RegionRecMax) return;
  const auto e = static_cast<uint16_t>(sel);
  uint32_t oldLength, newLength;
  {
    const ActiveTrackTables t;
    // Guards against a list longer than the table: the end entry must never be given a region.
    if (e + 1 >= TableCountWithEnd(t.seq())) return;
    if (Region(t.seq(), e) == SEQ_BLANK) {
      SessionWarning(kCannotReplaceBlankText);
      return;
    }
    oldLength = EntryLength(SeqEntry(t.seq(), e), t.regions());
    newLength = RegionLength(t.regions(), region);
  }
  // The change is passed as a direction and an unsigned amount: 1,000 replaced by 1,500 gives
  // longer = 1 and delta = 500, the reverse gives longer = 0 and the same delta.
  const uint16_t longer = oldLength < newLength ? 1 : 0;
  const uint32_t delta = longer ? newLength - oldLength : oldLength - newLength;
  // Runs before the region number is written, so a nonzero result leaves the entry with its old
  // region.
  if (AdjustBlankAfterReplace(e, static_cast<uint16_t>(ListLineCount(list)), longer, delta) != 0) return;
  {
    const ActiveTrackTables t;
    PutLe16(SeqEntry(t.seq(), e), region);
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    RedrawSequenceLine(list, e, t.seq(), t.regions());
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
  }
  SelectLine(list, e);
  ShowSequenceStartTime();
  RepaintActiveTrack();
}

void DeleteSequenceEntry() {
  const HWND list = SequenceList();
  const int sel = SelectedEntryToEdit();
  if (sel < 0) return;
  if (!SessionConfirm(kDeleteEntryText)) return;
  const auto e = static_cast<uint16_t>(sel);
  ShowSequenceStartTime();
  const uint32_t S = SeqEntryStartPos;
  {
    const ActiveTrackTables t;
    uint8_t* seq = t.seq();
    uint16_t count = TableCountWithEnd(seq);
    if (e + 1 >= count) return;
    // The length must be read before the entry is removed. With S = 5,000 and L = 1,000, mix
    // entries from 5,000 to 6,000 are to be cleared and the rest moves from 6,000 back to 5,000.
    const uint32_t L = EntryLength(SeqEntry(seq, e), t.regions());
    MoveOldStart = S + L;
    MoveNewStart = S;
    MoveLength = 0;
    MixClearBegin = S;
    MixClearEnd = S + L;
    RemoveTableEntry(seq, e, count--);
    SendMessage(list, LB_DELETESTRING, e, 0);
    // After the removal, index e holds the entry that followed. If blanks now meet, they become
    // one, so 300 and 200 give a single blank of 500; a sum beyond 32 bits is held at the maximum.
    if (e > 0 && Region(seq, e - 1) == SEQ_BLANK && Region(seq, e) == SEQ_BLANK) {
      const uint64_t merged = uint64_t{Value(seq, e - 1)} + Value(seq, e);
      PutLe32(SeqEntry(seq, e - 1) + SeqValueOffset, merged > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(merged));
      RemoveTableEntry(seq, e, count--);
      SendMessage(list, LB_DELETESTRING, e, 0);
    }
  }
  SelectLine(list, e);
  ShowSequenceStartTime();
  // Clearing has to come before the shift: afterwards the later mix entries would lie in the
  // cleared range and be lost with the deleted ones.
  ClearMixEntriesInRange();
  MoveRestOfTrack = 1;
  ShiftMixEntriesWithMove();
  MoveRestOfTrack = 0;
  RepaintActiveTrack();
}
