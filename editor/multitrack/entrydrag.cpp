/*
 * Moves entries of the active track by an outline and opens the region behind an entry. A drag or
 * a run of nudges begins in StartOutline, shifts the outline through PlaceOutline, which also
 * keeps the start it stands for in ShownStart, and ends in FinishMove. EntryDragFlag is set for
 * that whole time, and the later phases do nothing without it. The move itself is left to
 * MoveSequenceEntry, which is given its target in MultiTrkPos and its scope in MoveRestOfTrack;
 * Duplicate Last Move calls it the same way without an outline.
 */
#include "multitrack/entrydrag.h"

#include "core/pending/pending_later.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "core/views/timedisplay.h"
#include "editing/regions.h"
#include "editing/seqlist.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"
#include "multitrack/mixentries.h"
#include "multitrack/multitrackview.h"
#include "multitrack/seqedit.h"
#include "multitrack/tracks.h"

#include <algorithm>

namespace {

constexpr int16_t kBarReach = 15;
constexpr const char kDuplicateMoveText[] = "Duplicate Last Move!\nAre You Sure?";

// The outline of the entry being dragged or nudged.
RECT Outline{};
// The outline is drawn by XOR, so a second drawing removes it; this flag tells which of the two
// the next drawing will do.
bool OutlineDrawn = false;
int64_t OutlineVirtualLeft = 0;  // where the left edge would be, also left of the track area
int16_t OutlineWidth = 0;
int16_t MouseOffset = 0;
uint32_t HiddenBytes = 0;  // the entry's bytes left of the view when the outline was made
uint32_t ShownStart = 0;
uint16_t DragRest = 0;

int16_t BarMiddle(uint16_t track) { return static_cast<int16_t>(TrackTop(track) + kTrackBarTop + kTrackBarHeight / 2); }

bool OnBars(uint16_t track, int16_t y) { return std::abs(y - BarMiddle(track)) <= kBarReach; }

// The limits lie inside the int16_t range, so far-off positions cannot wrap round to the other
// side of the window.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32000, 32000)); }

// The entry of `track` spanning `position` (its index, or the end entry's when it lies beyond),
// with its start.
uint16_t EntryAt(uint16_t track, uint32_t position, uint32_t& start, bool& region) {
  // An entry covers its start up to, but not including, its end. With entries of 100 and 50 bytes,
  // position 100 gives index 1 and start 100, while position 150 gives the end entry's index,
  // start 150 and no region. The sum is 64 bits wide so that long tracks do not wrap. A table that
  // cannot be locked gives index 0, start 0 and no region.
  const auto* seq = static_cast<const uint8_t*>(GlobalLock(hTrackSeqTable[track]));
  const auto* regions = static_cast<const uint8_t*>(GlobalLock(hRegionTable));
  uint64_t sum = 0;
  uint16_t i = 0;
  region = false;
  for (; seq && regions && i < SeqEntryMax; ++i) {
    const uint8_t* entry = SeqEntry(seq, i);
    const uint16_t word = SeqEntryRegion(entry);
    if (word == MARK_END) break;
    const uint32_t len = EntryLength(entry, regions);
    if (position < sum + len) {
      region = word != SEQ_BLANK;
      break;
    }
    sum += len;
  }
  start = static_cast<uint32_t>(std::min<uint64_t>(sum, 0xFFFFFFFFu));
  GlobalUnlock(hRegionTable);
  GlobalUnlock(hTrackSeqTable[track]);
  return i;
}

void ShowTime(uint32_t position) {
  TimeDisplayPos = position;
  ShowCurrentTime();
}

void WhiteXorLine(HDC dc, int x) {
  MoveTo(dc, x, 0);
  LineTo(dc, x, rRectMultiTrk.bottom);
}

// Both DrawFocusRect and the XOR pen restore the pixels when repeated at the same coordinates.
// Without a device context the flag stays as it is, since nothing was drawn.
void ToggleOutline() {
  if (!MultiTrkDC) return;
  DrawFocusRect(MultiTrkDC, &Outline);
  const int rop = SetROP2(MultiTrkDC, R2_XORPEN);
  HGDIOBJ old = SelectObject(MultiTrkDC, GetStockObject(WHITE_PEN));
  WhiteXorLine(MultiTrkDC, Outline.left);
  WhiteXorLine(MultiTrkDC, Outline.right - 1);
  SelectObject(MultiTrkDC, old);
  SetROP2(MultiTrkDC, rop);
  OutlineDrawn = !OutlineDrawn;
}

void EraseOutline() {
  if (OutlineDrawn) ToggleOutline();
}

// The outline placed with its left edge at `left` (stopping at the track area's edge), and the
// start it stands for shown.
void PlaceOutline(int64_t left) {
  // The old outline has to go before the rectangle changes, because erasing repeats the drawing at
  // the old coordinates.
  EraseOutline();
  OutlineVirtualLeft = left;
  Outline.left = Clamp16(std::max<int64_t>(left, kTrackAreaX));
  Outline.right = Clamp16(int64_t{Outline.left} + OutlineWidth);
  // One pixel stands for MultiTrkZoom bytes. HiddenBytes corrects for an entry whose start is
  // scrolled out: with the view at 5000 and the entry at 1000, 4000 bytes are hidden, and an
  // outline at the track area's edge gives 5000 + 0 - 4000 = 1000.
  const int64_t start = int64_t{MultiTrkScrollPos} + (left - kTrackAreaX) * MultiTrkZoom - HiddenBytes;
  ShownStart = static_cast<uint32_t>(std::clamp<int64_t>(start, 0, 0xFFFFFFFC));
  DrawMoveOutline();
  ShowTime(ShownStart);
}

// The outline made over the bar of entry `index`, which starts at `start` and is `len` long.
void StartOutline(uint16_t index, uint32_t start, uint32_t len) {
  const int16_t top = TrackTop(ActiveTrack);
  const int64_t left = XOfPosition(start), right = XOfPosition(static_cast<uint32_t>(std::min<uint64_t>(uint64_t{start} + len, 0xFFFFFFFCu)));
  HiddenBytes = start < MultiTrkScrollPos ? MultiTrkScrollPos - start : 0;
  const int64_t shownLeft = std::max<int64_t>(left, kTrackAreaX);
  // The rectangle is at least one pixel wide, so a very short entry still has an outline.
  Outline = RECT{Clamp16(shownLeft), static_cast<int16_t>(top + kTrackBarTop - 2), Clamp16(std::max(right, shownLeft + 1)),
                 static_cast<int16_t>(top + kTrackBarTop + kTrackBarHeight + 2)};
  OutlineWidth = static_cast<int16_t>(Outline.right - Outline.left);
  OutlineDrawn = false;
  EntryDragFlag = 1;
  if (const HWND list = SequenceList()) SendMessage(list, LB_SETCURSEL, index, 0);
  PlaceOutline(shownLeft);
}

// Serves drags and nudges alike, so it frees the cursor even when nothing confined it. MultiTrkPos
// carries the target just for the call and then returns to the multitrack cursor.
void FinishMove() {
  EraseOutline();
  ClipCursor(nullptr);
  EntryDragFlag = 0;
  MultiTrkPos = ShownStart;
  MoveRestOfTrack = DragRest;
  MoveConfirmFlag = 0;
  MoveSequenceEntry();
  MultiTrkPos = MultiTrkCursor;
  ShowTime(MultiTrkCursor);
  UpdateMultiTrackCursor();
}

// The selected entry's index, start and length; false (after the message when nothing is
// selected) for no entry, the end line or a blank.
bool SelectedRegionEntry(uint16_t& index, uint32_t& start, uint32_t& len) {
  const HWND list = SequenceList();
  // The list's last line is the end line, so valid entries run from 0 to the line count less 2.
  const int sel = SelectedListLine(list);
  if (sel < 0) {
    SessionWarning(kNoEntrySelectedText);
    return false;
  }
  if (sel >= ListLineCount(list) - 1) return false;
  const ActiveTrackTables t;
  if (!t.seq() || SeqEntryRegion(SeqEntry(t.seq(), static_cast<uint16_t>(sel))) == SEQ_BLANK) return false;
  index = static_cast<uint16_t>(sel);
  start = TrackEntryStart(t.seq(), t.regions(), index);
  len = EntryLength(SeqEntry(t.seq(), index), t.regions());
  return true;
}

// ClipCursor wants screen coordinates, hence the conversion. The band is as high as the outline,
// which keeps the drag on its own track until FinishMove lifts it.
void ConfineToOutlineBand() {
  POINT a{kTrackAreaX, Outline.top}, b{rRectMultiTrk.right, Outline.bottom};
  ClientToScreen(hWndMultiTrk, &a);
  ClientToScreen(hWndMultiTrk, &b);
  const RECT band{a.x, a.y, b.x, b.y};
  ClipCursor(&band);
}

}  // namespace

void DrawMoveOutline() {
  if (!OutlineDrawn) ToggleOutline();
}

void DragSequenceEntry(DRAGPHASE phase, int16_t x, int16_t y, WPARAM keys) {
  switch (phase) {
    case DRAG_START: {
      if (x <= kTrackAreaX || !OnBars(ActiveTrack, y)) return;
      uint32_t start = 0;
      bool region = false;
      const uint16_t index = EntryAt(ActiveTrack, PositionAtX(x), start, region);
      if (!region) return;
      uint32_t len = 0;
      {
        // The inner block ends the lifetime of the table object before the outline work starts.
        const ActiveTrackTables t;
        len = EntryLength(SeqEntry(t.seq(), index), t.regions());
      }
      StartOutline(index, start, len);
      // Keeps the grip point: a press at x 120 on an outline starting at 100 gives 20, and a move
      // to 150 then puts the left edge at 130.
      MouseOffset = static_cast<int16_t>(x - Outline.left);
      DragRest = (keys & MK_CONTROL) ? 1 : 0;
      ConfineToOutlineBand();
      // PlaceOutline has just shown a time worked back from a pixel; this shows the entry's exact
      // start instead.
      ShowTime(start);
      return;
    }
    case DRAG_MOVE:
      if (!EntryDragFlag) return;
      DragRest = (keys & MK_CONTROL) ? 1 : 0;
      PlaceOutline(int64_t{x} - MouseOffset);
      return;
    case DRAG_END:
      if (!EntryDragFlag) return;
      // Ctrl is read again at the release, so its state at that moment decides whether the rest of
      // the track moves.
      DragRest = (keys & MK_CONTROL) ? 1 : 0;
      FinishMove();
      return;
  }
}

// The first nudge makes the outline and moves it one pixel in the same call; later ones find
// EntryDragFlag set and just move it.
void NudgeSequenceEntry(bool right) {
  if (!EntryDragFlag) {
    uint16_t index = 0;
    uint32_t start = 0, len = 0;
    if (!SelectedRegionEntry(index, start, len)) return;
    StartOutline(index, start, len);
  }
  DragRest = GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
  if (right && Outline.left < rRectMultiTrk.right - 2) PlaceOutline(OutlineVirtualLeft + 1);
  // The drawn left edge stops at the track area while OutlineVirtualLeft goes on falling, so
  // further nudges still lower the start, down to 0.
  if (!right && Outline.right > kTrackAreaX + 2) PlaceOutline(OutlineVirtualLeft - 1);
}

void EndEntryNudge() {
  if (!EntryDragFlag) return;
  DragRest = GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
  FinishMove();
}

void DuplicateLastMove() {
  if (LastMoveDistance == 0) return;
  uint16_t index = 0;
  uint32_t start = 0, len = 0;
  const HWND list = SequenceList();
  const int sel = SelectedListLine(list);
  // Tested here as well because SelectedRegionEntry refuses the end line without a message.
  if (sel < 0 || sel >= ListLineCount(list) - 1) {
    SessionWarning(kNoEntrySelectedText);
    return;
  }
  if (!SelectedRegionEntry(index, start, len)) return;
  uint32_t target = 0;
  // The target is held within the 32-bit range: a start of 1000 moved 1500 earlier gives 0.
  if (LastMoveEarlier)
    target = LastMoveDistance < start ? start - LastMoveDistance : 0;
  else
    target = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{start} + LastMoveDistance, 0xFFFFFFFCu));
  if (!SessionConfirm(kDuplicateMoveText)) return;
  MultiTrkPos = target;
  MoveRestOfTrack = LastMoveKind;
  MoveConfirmFlag = 0;
  MoveSequenceEntry();
  MultiTrkPos = MultiTrkCursor;
}

void SelectEntryAtCursor(int16_t x, int16_t y) {
  // The position is taken even when the click misses the bars. On them, a blank or the end line
  // can be selected too, as the region result is not looked at.
  MultiTrkPos = PositionAtX(x);
  if (x <= kTrackAreaX || !OnBars(ActiveTrack, y)) return;
  uint32_t start = 0;
  bool region = false;
  const uint16_t index = EntryAt(ActiveTrack, MultiTrkPos, start, region);
  if (const HWND list = SequenceList()) SendMessage(list, LB_SETCURSEL, index, 0);
  ShowSequenceStartTime();
}

// Looks at every track's bars, not just the active one's; the sequence list follows only when the
// track is the active one.
uint16_t OpenEntryRegionAtPoint(int16_t x, int16_t y) {
  if (x <= kTrackAreaX) return 0;
  for (uint16_t t = 0; t < kTrackCount; ++t) {
    if (!OnBars(t, y)) continue;
    const uint32_t position = PositionAtX(x);
    uint32_t start = 0;
    bool region = false;
    const uint16_t index = EntryAt(t, position, start, region);
    if (!region) return 0;
    uint16_t number = 0;
    {
      const auto* seq = static_cast<const uint8_t*>(GlobalLock(hTrackSeqTable[t]));
      number = SeqEntryRegion(SeqEntry(seq, index));
      GlobalUnlock(hTrackSeqTable[t]);
    }
    // Kept for ReturnFromRegionEdit: a click at 4600 in an entry starting at 4000 stores 4000 and
    // 600, which add up to the place to return to.
    MultiTrkRegionEntryPos = start;
    MultiTrkRegionOffset = position - start;
    if (t == ActiveTrack)
      if (const HWND list = SequenceList()) SendMessage(list, LB_SETCURSEL, index, 0);
    const int line = FindRegionListIndex(number);
    if (line >= 0)
      if (const HWND regions = RegionsList()) SendMessage(regions, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    CurRegionSlot = number;
    GotoRegionPreset = 1;
    // Set before GotoRegion is called and taken back when that fails.
    MultiTrkRegionEdit = 1;
    if (GotoRegion() != 0) {
      MultiTrkRegionEdit = 0;
      return 0;
    }
    if (hWndSoundFile && IsWindowVisible(hWndSoundFile)) SendMessage(hWndMain, WM_COMMAND, 1510, 0);
    return 1;
  }
  return 0;
}

void ReturnFromRegionEdit() {
  MultiTrkRegionEdit = 0;
  const uint64_t at = uint64_t{MultiTrkRegionEntryPos} + MultiTrkRegionOffset;
  MultiTrkCursor = MultiTrkPos = static_cast<uint32_t>(std::min<uint64_t>(at, 0xFFFFFFFCu));
  ShowTime(MultiTrkPos);
  const int64_t x = XOfPosition(MultiTrkPos);
  // A cursor within the view needs just its redraw; otherwise the view is centred on it.
  if (MultiTrkPos >= MultiTrkScrollPos && x < rRectMultiTrk.right)
    UpdateMultiTrackCursor();
  else
    CenterMultiTrackOnCursor();
}
