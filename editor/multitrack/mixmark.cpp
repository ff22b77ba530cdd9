/*
 * Keeps one marked span of the timeline as two positions, and a focus rectangle that shows it in
 * the active track's band. A press in the bottom strip starts the span, moves carry its far end,
 * and the release ends it. A later drag shifts only the rectangle, in pixels; its release turns
 * that distance into bytes and moves the mix entries inside. Drawing is by XOR, so MixMarkRect
 * must match what is on the screen, or the next erase would draw instead.
 */
#include "multitrack/mixmark.h"

#include "core/program/startup.h"
#include "core/views/viewgeometry.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"
#include "multitrack/mixentries.h"
#include "multitrack/mixenvelope.h"
#include "multitrack/mixerview.h"
#include "multitrack/multitrackview.h"
#include "multitrack/tracks.h"

#include <algorithm>

uint16_t MixMarkingFlag = 0;
RECT MixMarkRect{};
int16_t MixMarkDragLeft = 0;

namespace {

constexpr const char kNoMixMarkText[] = "No Currently Marked Mixer Area!";
constexpr const char kClearMarkedText[] =
    "Clear All Mixer Entries\nWithin Marked Area On Current Active Track!\nAre You Sure?";

int16_t MouseOffsetInMark = 0;
int16_t PressX = 0;

// Equal ends mean no mark. The ends stand in the order they were dragged, so users take the lesser
// and the greater first.
bool HasMark() { return MixMarkBegin != MixMarkEnd; }

// ClipCursor wants screen coordinates. The mouse stays confined until ClipCursor(nullptr), which
// both kinds of drag call at their end.
void Confine(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  POINT a{left, top}, b{right, bottom};
  ClientToScreen(hWndMultiTrk, &a);
  ClientToScreen(hWndMultiTrk, &b);
  const RECT r{a.x, a.y, b.x, b.y};
  ClipCursor(&r);
}

void ToggleRect(const RECT& r) {
  if (MultiTrkDC) DrawFocusRect(MultiTrkDC, &r);
}

void RedrawActiveEnvelope() {
  RedrawTrack = static_cast<uint16_t>(ActiveTrack + 1);
  RefreshMixEnvelopes();
  SetFadersFromCursor();
}

}  // namespace

void ForgetMarkedMixArea() { MixMarkRect = RECT{}; }

void NoteMixMarkPress(int16_t x) { PressX = x; }

void EraseMarkedMixArea() {
  if (MixMarkRect.left == 0) return;
  ToggleRect(MixMarkRect);
  MixMarkRect = RECT{};
}

void DrawMarkedMixArea() {
  EraseMarkedMixArea();
  if (!HasMark() || !hWndMultiTrk || !IsWindowVisible(hWndMultiTrk)) return;
  const uint32_t begin = std::min(MixMarkBegin, MixMarkEnd), end = std::max(MixMarkBegin, MixMarkEnd);
  const int16_t right = rRectMultiTrk.right;
  if (end < MultiTrkScrollPos) return;
  // A mark that begins left of the view is drawn from the track area's edge.
  const int64_t left = begin < MultiTrkScrollPos ? kTrackAreaX : XOfPosition(begin);
  if (left >= right) return;
  const int64_t endX = std::min<int64_t>(XOfPosition(end), right);
  const int16_t top = TrackTop(ActiveTrack);
  MixMarkRect = RECT{static_cast<int16_t>(left), static_cast<int16_t>(top + TrackHeight / 3 + 20),
                     static_cast<int16_t>(std::max<int64_t>(endX, left + 1)), static_cast<int16_t>(top + TrackHeight - 1)};
  ToggleRect(MixMarkRect);
}

void StartMarkingMixArea(int16_t x) {
  EraseMarkedMixArea();
  MixMarkingFlag = 1;
  MixMarkBegin = MixMarkEnd = PositionAtX(x);
  Confine(kTrackAreaX, static_cast<int16_t>(rRectMultiTrk.bottom - ButtonHeight), rRectMultiTrk.right,
          rRectMultiTrk.bottom);
}

void TrackMarkingMixArea(int16_t x) {
  MixMarkEnd = PositionAtX(x);
  DrawMarkedMixArea();
}

void EndMarkingMixArea(int16_t x) {
  TrackMarkingMixArea(x);
  MixMarkingFlag = 0;
  ClipCursor(nullptr);
}

void TrackMarkedMixArea(int16_t x, int16_t y) {
  // The drag limits the rectangle at both sides but keeps its width. With the mouse 12 pixels
  // inside it at the press, x = 200 puts its left at 188.
  if (MixMarkDragLeft) {
    const int16_t width = static_cast<int16_t>(MixMarkRect.right - MixMarkRect.left);
    int left = std::max<int>(x - MouseOffsetInMark, kTrackAreaX);
    left = std::min<int>(left, rRectMultiTrk.right - width);
    ToggleRect(MixMarkRect);
    MixMarkRect.left = static_cast<int16_t>(left);
    MixMarkRect.right = static_cast<int16_t>(left + width);
    ToggleRect(MixMarkRect);
    return;
  }
  if (MixMarkRect.left == 0) return;
  const bool inside = x >= MixMarkRect.left && x < MixMarkRect.right && y >= MixMarkRect.top && y < MixMarkRect.bottom;
  if (inside) {
    // Measured from the press, so that the move that started the drag is not lost.
    MixMarkDragLeft = MixMarkRect.left;
    MouseOffsetInMark = static_cast<int16_t>(PressX - MixMarkRect.left);
    Confine(kTrackAreaX + 1, MixMarkRect.top, rRectMultiTrk.right, MixMarkRect.bottom);
    // MixMarkDragLeft is set now, so this call takes the drag branch above and applies the first
    // move.
    TrackMarkedMixArea(x, y);
  } else if (y < rRectMultiTrk.bottom - ButtonHeight) {
    EraseMarkedMixArea();
    MixMarkBegin = MixMarkEnd = 0;
  }
}

void EndMarkedMixDrag(int16_t) {
  if (!MixMarkDragLeft) return;
  ClipCursor(nullptr);
  // The move measures from MixMarkDragLeft, so that is cleared only afterwards.
  MoveMarkedMixEntries();
  MixMarkDragLeft = 0;
}

void MoveMarkedMixEntries() {
  // The distance is taken at the current zoom: 10 pixels left at zoom 256 move the entries 2560
  // bytes earlier.
  const int pixels = MixMarkRect.left - MixMarkDragLeft;
  if (pixels == 0 || !HasMark()) return;
  const bool earlier = pixels < 0;
  const uint64_t bytes = uint64_t(std::abs(pixels)) * MultiTrkZoom;
  const uint32_t begin = std::min(MixMarkBegin, MixMarkEnd), end = std::max(MixMarkBegin, MixMarkEnd);
  // Positions stop at 0 and at 0xFFFFFFFC instead of wrapping.
  auto moved = [&](uint32_t t) {
    if (earlier) return t > bytes ? static_cast<uint32_t>(t - bytes) : 0u;
    return static_cast<uint32_t>(std::min<uint64_t>(t + bytes, 0xFFFFFFFCu));
  };
  {
    const ActiveTrackTables tables;
    uint8_t* mix = tables.mix();
    const uint16_t count = mix ? TableCountWithEnd(mix) : 0;
    for (uint16_t i = 0; i < count && SeqEntryRegion(SeqEntry(mix, i)) != MARK_END; ++i) {
      const uint32_t t = SeqEntryValue(SeqEntry(mix, i));
      if (t >= begin && t <= end) PutLe32(SeqEntry(mix, i) + SeqValueOffset, moved(t));
    }
    // Moved entries may have passed unmoved ones, so the order is restored.
    if (mix) PutMixTableInOrder(mix);
  }
  const uint32_t width = end - begin;
  MixMarkBegin = moved(begin);
  MixMarkEnd = MixMarkBegin + std::min(width, 0xFFFFFFFCu - MixMarkBegin);
  RedrawActiveEnvelope();
}

void ClearMarkedMixEntries() {
  // The mark itself stays after the clearing.
  if (!HasMark()) {
    SessionWarning(kNoMixMarkText);
    return;
  }
  if (!SessionConfirm(kClearMarkedText)) return;
  {
    const ActiveTrackTables tables;
    if (tables.mix())
      RemoveMixEntriesInRange(tables.mix(), std::min(MixMarkBegin, MixMarkEnd), std::max(MixMarkBegin, MixMarkEnd));
  }
  RedrawActiveEnvelope();
}
