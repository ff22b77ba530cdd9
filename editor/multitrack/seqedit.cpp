/*
 * Edits the active track's entry table and keeps the Play Sequence list in step with it, line for
 * entry. An entry's start is not stored but follows from the lengths before it, so moving,
 * replacing or resizing comes down to changing the blanks around it. Each edit measures the old
 * state first, asks or checks limits before the first change, then updates table and list
 * together. Moves and replacements then pass their range to the mix entry routines through shared
 * variables and repaint the track.
 */
#include "multitrack/seqedit.h"

#include "core/pending/pending_later.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "editing/seqlist.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"
#include "multitrack/mixentries.h"
#include "multitrack/tracks.h"

#include <algorithm>

uint16_t MoveConfirmFlag = 0;
uint32_t LastMoveDistance = 0;
uint16_t LastMoveEarlier = 0, LastMoveKind = 0;

namespace {

constexpr const char kMoveEntryText[] = "Move Sequence Entry";
constexpr const char kMoveTrackText[] = "Move Sequence Entry And Rest Of Current Track";
constexpr const char kMoveQuestionTail[] = "\nTo Current MultiTrack View Cursor Position!\nAre You Sure?";
constexpr const char kReplaceWithBlankText[] = "Replace Current Sequence Entry With Blank!\nAre You Sure?";

uint16_t Region(const uint8_t* seq, uint16_t i) { return SeqEntryRegion(SeqEntry(seq, i)); }
uint32_t Value(const uint8_t* seq, uint16_t i) { return SeqEntryValue(SeqEntry(seq, i)); }
void SetValue(uint8_t* seq, uint16_t i, uint32_t v) { PutLe32(SeqEntry(seq, i) + SeqValueOffset, v); }
bool IsBlank(const uint8_t* seq, uint16_t i) { return Region(seq, i) == SEQ_BLANK; }

// Adds in 64 bits and stops at the 32-bit maximum, so a blank that grows too far stays huge
// instead of wrapping round to a short one: 0xFFFFFFF0 plus 0x20 gives 0xFFFFFFFF.
uint32_t Grown(uint32_t v, uint64_t by) { return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{v} + by, 0xFFFFFFFFu)); }

// A missing list is skipped, so the table edits work without it. When it exists, each table
// removal needs this call at the same index, or later lines would show the wrong entries.
void DeleteLine(HWND list, uint16_t line) {
  if (list) SendMessage(list, LB_DELETESTRING, line, 0);
}

void InsertBlankLine(HWND list, uint16_t line) {
  if (list) SendMessage(list, LB_INSERTSTRING, line, reinterpret_cast<LPARAM>(kBlankLineText));
}

void RepaintActiveTrack() {
  // RedrawTrack counts from 1 because 0 means all tracks.
  RedrawTrack = static_cast<uint16_t>(ActiveTrack + 1);
  RefreshMultiTrackView();
}

// The blank after each run of `region` on one track changes by its count of uses times delta.
// Returns true when some blank is not longer than its change (it would vanish).
bool WalkBlanksAfterRegion(uint8_t* seq, uint16_t region, bool grew, uint32_t delta, bool apply, HWND list) {
  bool vanishes = false;
  uint16_t count = TableCountWithEnd(seq);
  // k counts the uses of the region since the last blank, and that blank absorbs them together.
  // With two uses, a growth of 300 and a blank of 1000, the change is 600 and 400 remains. Uses
  // with no blank after them change nothing here.
  uint64_t k = 0;
  for (uint16_t i = 0; i + 1 < count;) {
    const uint16_t r = Region(seq, i);
    if (r == region) ++k;
    if (r != SEQ_BLANK || k == 0) {
      if (r == SEQ_BLANK) k = 0;
      ++i;
      continue;
    }
    const uint64_t change = k * delta;
    k = 0;
    const uint32_t v = Value(seq, i);
    if (grew && v <= change) {
      vanishes = true;
      if (apply) {
        // The next entry slides into slot i, so the loop continues without advancing i.
        RemoveTableEntry(seq, i, count--);
        DeleteLine(list, i);
        continue;
      }
    } else if (apply) {
      SetValue(seq, i, grew ? static_cast<uint32_t>(v - change) : Grown(v, change));
    }
    ++i;
  }
  return vanishes;
}

}  // namespace

uint16_t AdjustBlanksAfterRegionUpdate(uint16_t region, uint16_t grew, uint32_t delta) {
  if (delta == 0) return 0;
  // Only growth can use up a blank, so only then does a pass without changes run over all tracks
  // first. The question is thus asked once, and a refusal leaves each track as it was.
  if (grew) {
    bool vanishes = false;
    for (uint16_t t = 0; t < kTrackCount; ++t) {
      auto* seq = static_cast<uint8_t*>(GlobalLock(hTrackSeqTable[t]));
      if (seq) vanishes = WalkBlanksAfterRegion(seq, region, true, delta, false, 0) || vanishes;
      GlobalUnlock(hTrackSeqTable[t]);
    }
    if (vanishes && !SessionConfirm(kRegionTooLargeText)) return 1;
  }
  const HWND list = SequenceList();
  for (uint16_t t = 0; t < kTrackCount; ++t) {
    auto* seq = static_cast<uint8_t*>(GlobalLock(hTrackSeqTable[t]));
    // The list shows the active track alone, so the other tracks are changed without touching it.
    if (seq) WalkBlanksAfterRegion(seq, region, grew != 0, delta, true, t == ActiveTrack ? list : 0);
    GlobalUnlock(hTrackSeqTable[t]);
  }
  return 0;
}

// Only the first blank after the entry is adjusted, however many entries lie between; those in
// between shift. Without such a blank nothing changes and the result is 0. For a longer
// replacement, a blank of 1000 becomes 700 with a delta of 300, but with a delta of 1000 it is
// removed once the user agrees.
uint16_t AdjustBlankAfterReplace(uint16_t entry, uint16_t, uint16_t longer, uint32_t delta) {
  const ActiveTrackTables t;
  uint8_t* seq = t.seq();
  if (!seq) return 0;
  const uint16_t count = TableCountWithEnd(seq);
  uint16_t blank = static_cast<uint16_t>(entry + 1);
  while (blank + 1 < count && !IsBlank(seq, blank)) ++blank;
  if (blank + 1 >= count) return 0;
  const uint32_t v = Value(seq, blank);
  if (!longer) {
    SetValue(seq, blank, Grown(v, delta));
  } else if (v <= delta) {
    if (!SessionConfirm(kRegionTooLargeText)) return 1;
    RemoveTableEntry(seq, blank, count);
    DeleteLine(SequenceList(), blank);
  } else {
    SetValue(seq, blank, v - delta);
  }
  return 0;
}

void MoveSequenceEntry() {
  const HWND list = SequenceList();
  const int sel = SelectedListLine(list);
  const bool rest = MoveRestOfTrack != 0;
  // Cleared at once, so that none of the early returns leaves the request standing for the next
  // move.
  MoveRestOfTrack = 0;
  // The list's last line stands for the end of the track and cannot be moved.
  if (sel < 0 || sel >= ListLineCount(list) - 1) {
    SessionWarning(kNoEntrySelectedText);
    return;
  }
  uint32_t S = 0, Snew = 0, len = 0;
  uint16_t e = static_cast<uint16_t>(sel);
  {
    const ActiveTrackTables t;
    uint8_t* seq = t.seq();
    uint16_t count = TableCountWithEnd(seq);
    if (e + 1 >= count || IsBlank(seq, e)) return;
    len = EntryLength(SeqEntry(seq, e), t.regions());
    S = TrackEntryStart(seq, t.regions(), e);
    const bool last = e + 2 == count;
    const bool blankAfter = !last && IsBlank(seq, static_cast<uint16_t>(e + 1));
    const bool blankBefore = e > 0 && IsBlank(seq, static_cast<uint16_t>(e - 1));
    if (MoveConfirmFlag) {
      char text[160];
      wsprintf(text, "%s%s", rest ? kMoveTrackText : kMoveEntryText, kMoveQuestionTail);
      if (!SessionConfirm(text)) return;
    }

    const uint32_t B = blankBefore ? Value(seq, static_cast<uint16_t>(e - 1)) : 0;
    // F is the earliest possible start: where the blank before the entry begins, or the present
    // start when there is none.
    const uint32_t F = S >= B ? S - B : 0;
    // Rounded down to a multiple of four bytes, the size of one frame in the ruler's clock.
    uint64_t T = MultiTrkPos & ~uint32_t{3};
    // An entry moved alone may not push the ones behind it. With S 4000, len 2000 and a following
    // blank of 1000, the limit is 7000 and T stops at 5000; with no blank after it, T falls back
    // to S.
    if (!rest && T >= S && !last) {
      // Alone, the entry ends at the latest where the blank after it ends, else where it is.
      const uint64_t limit = uint64_t{S} + len + (blankAfter ? Value(seq, static_cast<uint16_t>(e + 1)) : 0);
      T = std::min<uint64_t>(T, limit - len);
    }
    Snew = T <= F ? F : static_cast<uint32_t>(std::min<uint64_t>(T, 0xFFFFFFFCu));

    // What happens after E, for a move of the entry alone, so that the following ones stay.
    enum class After { Keep, Remove, Set, Insert } after = After::Keep;
    uint32_t afterValue = 0;
    if (!rest && Snew != S) {
      if (blankAfter) {
        const uint32_t A = Value(seq, static_cast<uint16_t>(e + 1));
        if (Snew > S) {
          after = Snew - S >= A ? After::Remove : After::Set;
          afterValue = A - std::min(A, Snew - S);
        } else {
          after = After::Set;
          afterValue = Grown(A, S - Snew);
        }
      } else if (Snew < S && !last) {
        after = After::Insert;
        afterValue = S - Snew;
      }
    }
    // Without a blank before it F equals S, so this is true only for a move to a later time, which
    // needs a new gap in front.
    const bool insertBefore = T > F && !blankBefore;
    const int inserts = (insertBefore ? 1 : 0) + (after == After::Insert ? 1 : 0);
    // Checked before the first change, so a full table leaves the track untouched. The count
    // includes the end mark.
    if (count + inserts > SeqEntryMax) {
      SessionWarning(kMaxEntriesText);
      return;
    }

    // The slot behind the entry is handled first, while e still gives its place; the changes in
    // front of the entry shift the indexes.
    const uint16_t next = static_cast<uint16_t>(e + 1);
    switch (after) {
      case After::Keep: break;
      case After::Remove:
        RemoveTableEntry(seq, next, count--);
        DeleteLine(list, next);
        break;
      case After::Set: SetValue(seq, next, afterValue); break;
      case After::Insert:
        InsertTableEntry(seq, next, count++, SEQ_BLANK, afterValue);
        InsertBlankLine(list, next);
        break;
    }
    // The entry goes right up against its predecessor: the blank between them disappears and the
    // entry takes over its index.
    if (T <= F) {
      if (blankBefore) {
        --e;
        RemoveTableEntry(seq, e, count--);
        DeleteLine(list, e);
      }
    } else if (blankBefore) {
      // The blank starts at F, so this length puts the entry exactly at Snew.
      SetValue(seq, static_cast<uint16_t>(e - 1), Snew - F);
    } else {
      InsertTableEntry(seq, e, count++, SEQ_BLANK, Snew - F);
      InsertBlankLine(list, e);
      ++e;
    }
  }
  if (list) SendMessage(list, LB_SETCURSEL, e, 0);
  ShowSequenceStartTime();
  MoveOldStart = S;
  MoveNewStart = Snew;
  MoveLength = len;
  // A move that belongs to an add stores distance 0, which leaves nothing to repeat.
  LastMoveDistance = MoveFromAddFlag ? 0 : (Snew > S ? Snew - S : S - Snew);
  LastMoveEarlier = Snew < S ? 1 : 0;
  LastMoveKind = rest ? 1 : 0;
  // Set again just for the mix entry shift, which gets its details through these shared variables,
  // and cleared right after it.
  MoveRestOfTrack = rest ? 1 : 0;
  ShiftMixEntriesWithMove();
  MoveRestOfTrack = 0;
  RepaintActiveTrack();
}

void ReplaceEntryWithBlank() {
  const HWND list = SequenceList();
  const int sel = SelectedEntryToEdit();
  if (sel < 0) return;
  if (!SessionConfirm(kReplaceWithBlankText)) return;
  const auto e = static_cast<uint16_t>(sel);
  uint32_t start = 0, len = 0;
  {
    const ActiveTrackTables t;
    uint8_t* seq = t.seq();
    uint16_t count = TableCountWithEnd(seq);
    if (e + 1 >= count || IsBlank(seq, e)) return;
    len = EntryLength(SeqEntry(seq, e), t.regions());
    start = TrackEntryStart(seq, t.regions(), e);
    // The freed time is merged into neighbouring blanks, so no two blanks end up side by side and
    // later entries keep their starts. A blank of 500, an entry of 2000 and a blank of 300 become
    // one blank of 2800.
    if (e > 0 && IsBlank(seq, static_cast<uint16_t>(e - 1))) {
      const auto before = static_cast<uint16_t>(e - 1);
      SetValue(seq, before, Grown(Value(seq, before), len));
      RemoveTableEntry(seq, e, count--);
      DeleteLine(list, e);
      // After the removal, index e holds what followed the entry.
      if (e + 1 < count && IsBlank(seq, e)) {
        SetValue(seq, before, Grown(Value(seq, before), Value(seq, e)));
        RemoveTableEntry(seq, e, count--);
        DeleteLine(list, e);
      }
    } else if (e + 2 < count && IsBlank(seq, static_cast<uint16_t>(e + 1))) {
      const auto after = static_cast<uint16_t>(e + 1);
      SetValue(seq, after, Grown(Value(seq, after), len));
      RemoveTableEntry(seq, e, count--);
      DeleteLine(list, e);
    } else {
      SetSeqEntry(SeqEntry(seq, e), SEQ_BLANK, len);
      RedrawSequenceLine(list, e, seq, t.regions());
    }
  }
  if (list) SendMessage(list, LB_SETCURSEL, e, 0);
  ShowSequenceStartTime();
  // The range uses the start and length measured before the table changed.
  MixClearBegin = start;
  MixClearEnd = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{start} + len, 0xFFFFFFFFu));
  ClearMixEntriesInRange();
  RepaintActiveTrack();
}

int FindRegionListIndex(uint16_t region) {
  const int lines = ListLineCount(RegionsList());
  for (int line = 0; line < lines; ++line)
    if (RegionAtLine(line) == region) return line;
  return -1;
}
