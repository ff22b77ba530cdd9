/*
 * Runs the mixer view, whose faders, arrows and buttons write volume steps into the tracks'
 * tables. A fader change goes through ShowFaderLevel, which sets TrackLevel and redraws, then
 * RecordMixEntry, which stores that level at MultiTrkPos, brings a running engine up to date and
 * repaints the envelope. MixerFaderIndex selects the track for recording, clearing and jumping, so
 * it has to be set first. In the other direction, SetFadersFromCursor reads the tables and moves
 * the faders. TrackLevel is shared with the mixing engine.
 */
#include "multitrack/mixerview.h"

#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/views/viewgeometry.h"
#include "core/program/windowprocs.h"
#include "core/popups/drawroutines.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "core/views/timedisplay.h"
#include "core/views/viewcursors.h"
#include "editing/level.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"
#include "multitrack/mixengine.h"
#include "multitrack/mixentries.h"
#include "multitrack/mixenvelope.h"
#include "multitrack/multitrackview.h"
#include "multitrack/tracks.h"

#include <algorithm>
#include <cstring>

uint16_t MixerFaderIndex = kNoFader, MixerDragFlag = 0;
int16_t MixerKnobX = 0, MixerKnobTop = 0;

namespace {

// A knob's top edge runs from 169 at level 0 up to 69 at level 100, one pixel per level.
constexpr int16_t kKnobLeft0 = 34, kFaderSpacing = 70, kKnobBottomTop = 169, kKnobTopTop = 69;
constexpr int16_t kDbTextY = 40, kDbTextLeftOfKnob = 5;
constexpr int16_t kArrowFrom = 30, kArrowTo = 40;
constexpr int16_t kUpArrowAbove = 62, kUpArrowBelow = 74, kDownArrowAbove = 192, kDownArrowBelow = 204;
constexpr int16_t kButtonLeft0 = 14, kButtonWidth = 60;

constexpr const char kMixTableFullText[] = "Maximum Mix Entries Reached!";
constexpr const char kClearAllText[] = "Clear All Mix Entries On Current Track!\nAre You Sure?";
constexpr const char kNoEndVolumeText[] = "No End Volume Currently Set!";
constexpr const char kFadeText[] =
    "Fade From Current MultiTrack Cursor Position\nTo Next Mixer Volume Change On Current Active Track!\nAre You Sure?";

int16_t DragMouseY = 0;

int16_t KnobWidth() { return static_cast<int16_t>(BitmapInfo[MixerKnobBitIndex].bmWidth); }
int16_t KnobHeight() { return static_cast<int16_t>(BitmapInfo[MixerKnobBitIndex].bmHeight); }

uint16_t Level(const uint8_t* mix, uint16_t i) { return SeqEntryRegion(SeqEntry(mix, i)); }
uint32_t Time(const uint8_t* mix, uint16_t i) { return SeqEntryValue(SeqEntry(mix, i)); }

// The background bitmap copied back over a part of the view.
void RestoreBackground(HDC dc, int left, int top, int width, int height) {
  if (!hMixerBit || width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, hMixerBit);
  BitBlt(dc, left, top, width, height, memory, left, top, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void DrawKnob(HDC dc, uint16_t fader) {
  DrawBitmapAt(dc, hMixerKnobBit, BitmapInfo[MixerKnobBitIndex], FaderKnobX(fader), FaderKnobTop(TrackLevel[fader]));
}

void DrawDbText(HDC dc, uint16_t fader) {
  FormatLevelDb(TrackLevel[fader]);
  SetBkColor(dc, RGB(0, 0, 0));
  SetTextColor(dc, RGB(0, 255, 0));
  SetBkMode(dc, OPAQUE);
  SelectObject(dc, hFontBold);
  TextOut(dc, FaderKnobX(fader) - kDbTextLeftOfKnob, kDbTextY, szLevelText, std::max(LevelTextLength - 3, 0));
}

// A fader shown at a new level: the knob moved over the background, its text redrawn.
void ShowFaderLevel(uint16_t fader, uint16_t level) {
  if (!MixerDC) {
    TrackLevel[fader] = level;
    return;
  }
  // The old knob position comes from TrackLevel, so the background goes back before the new level
  // is stored.
  RestoreBackground(MixerDC, FaderKnobX(fader), FaderKnobTop(TrackLevel[fader]), KnobWidth(), KnobHeight());
  TrackLevel[fader] = level;
  DrawKnob(MixerDC, fader);
  DrawDbText(MixerDC, fader);
}

bool TransportRuns() { return PcmActiveFlag != 0; }
bool EngineRuns() { return TransportState == TS_MULTITRACK || TransportState == TS_MULTITRACKREC; }

// A step made while the tracks play reaches the engine at the next block it mixes: that track's
// pending step is found again in the changed table and the level in effect there is switched
// to (at the next quiet sample, as every step is).
void FollowMixEditInEngine(uint16_t t) {
  if (!EngineRuns() || !PtrTrackMixTable[t]) return;
  const uint8_t* mix = PtrTrackMixTable[t];
  uint16_t level = ZeroDbLevel, i = 0;
  for (; i + 1u < MixEntryMax; ++i) {
    // A step at SequencePos itself still counts as pending: with steps 50 at 0 and 80 at 1000 and
    // SequencePos 1000, level becomes 50 and NextMixPos 1000.
    if (Level(mix, i) == MARK_END || Time(mix, i) >= SequencePos) break;
    level = Level(mix, i);
  }
  PtrTrackMixEntry[t] = PtrTrackMixTable[t] + uint32_t{i} * SeqEntrySize;
  NextMixPos[t] = Level(mix, i) == MARK_END ? NoMixPos : Time(mix, i);
  TrackLevel[t] = level;
  // BuildTrackGainTable takes its track from TrackIndex, which is part of the shared mixing state,
  // hence the save and restore.
  const uint16_t saved = TrackIndex;
  TrackIndex = t;
  BuildTrackGainTable();
  TrackIndex = saved;
}

void MoveKnobBy(uint16_t fader, int delta) {
  const int level = TrackLevel[fader] + delta;
  if (level < 0 || level > MaxTrackLevel) return;
  ShowFaderLevel(fader, static_cast<uint16_t>(level));
  MixerFaderIndex = fader;
  RecordMixEntry();
}

// Records once, at the end of the drag, so the levels passed on the way leave no steps. The
// confinement of the mouse begun in MixerButtonDown is lifted here.
void EndKnobDrag() {
  MixerDragFlag = 0;
  ClipCursor(nullptr);
  RecordMixEntry();
}

void PaintMixer(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  DrawBitmapAt(dc, hMixerBit, BitmapInfo[MixerBitIndex], 0, 0);
  for (uint16_t f = 0; f < TrackCount; ++f) {
    DrawKnob(dc, f);
    DrawDbText(dc, f);
  }
  EndPaint(hwnd, &ps);
}

void Command(WPARAM id) {
  if (id >= kMixerNextId && id < kMixerNextId + 2 * TrackCount) {
    MixerFaderIndex = static_cast<uint16_t>((id - kMixerNextId) / 2);
    CursorToNextMixChange();
  } else if (id >= kMixerClearId && id < kMixerClearId + 2 * TrackCount) {
    MixerFaderIndex = static_cast<uint16_t>((id - kMixerClearId) / 2);
    ClearAllMixEntries();
  }
}

}  // namespace

int16_t FaderKnobX(uint16_t fader) { return static_cast<int16_t>(kKnobLeft0 + kFaderSpacing * fader); }
int16_t FaderKnobTop(uint16_t level) {
  // Level 70 gives 169 - 70 = 99; a level above 100 is drawn at 100.
  return static_cast<int16_t>(kKnobBottomTop - std::min<uint16_t>(level, MaxTrackLevel));
}

// A step exactly at the position already counts. ZeroDbLevel holds before the first step and in an
// empty table.
uint16_t MixLevelAt(const uint8_t* mix, uint32_t position) {
  uint16_t level = ZeroDbLevel;
  for (uint16_t i = 0; i < MixEntryMax && Level(mix, i) != MARK_END; ++i) {
    if (Time(mix, i) > position) break;
    level = Level(mix, i);
  }
  return level;
}

void CreateMixerButtons() {
  if (!hWndMixer) return;
  const int16_t y = static_cast<int16_t>(BitmapInfo[MixerBitIndex].bmHeight + 4);
  for (uint16_t f = 0; f < TrackCount; ++f) {
    const int16_t x = static_cast<int16_t>(kButtonLeft0 + kFaderSpacing * f);
    const HWND next = CreateWindow("BUTTON", "Next", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, kButtonWidth,
                                   ButtonHeight, hWndMixer, kMixerNextId + 2 * f, hInstMain, nullptr);
    const HWND clear = CreateWindow("BUTTON", "Clr All", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y + ButtonHeight + 4,
                                    kButtonWidth, ButtonHeight, hWndMixer, kMixerClearId + 2 * f, hInstMain, nullptr);
    SendMessage(next, WM_SETFONT, hFontBold, 0);
    SendMessage(clear, WM_SETFONT, hFontBold, 0);
  }
}

// Tries the knobs first, then the arrows. A knob can be taken only while PcmActiveFlag is 0; the
// arrows also work during play and record a step straight away.
void MixerButtonDown(int16_t x, int16_t y) {
  for (uint16_t f = 0; f < TrackCount; ++f) {
    const int16_t left = FaderKnobX(f), top = FaderKnobTop(TrackLevel[f]);
    if (x < left || x > left + KnobWidth() || y < top || y > top + KnobHeight()) continue;
    if (TransportRuns()) break;
    MixerFaderIndex = f;
    MixerKnobX = left;
    MixerKnobTop = top;
    // The mouse is put on the knob's centre, so that pointer and knob reach the ends of the travel
    // together.
    POINT centre{static_cast<int16_t>(left + KnobWidth() / 2), static_cast<int16_t>(top + KnobHeight() / 2)};
    DragMouseY = centre.y;
    ClientToScreen(hWndMixer, &centre);
    SetCursorPos(centre.x, centre.y);
    POINT a{centre.x, static_cast<int16_t>(centre.y - (top - kKnobTopTop))};
    // The strip is 101 rows high, one for each level. At level 70 it starts 30 pixels above the
    // centre, the distance left to level 100.
    const RECT strip{a.x, a.y, static_cast<int16_t>(a.x + 2), static_cast<int16_t>(a.y + (kKnobBottomTop - kKnobTopTop) + 1)};
    ClipCursor(&strip);
    return;
  }
  // The press set the flag beforehand; with no knob taken it is cleared, so that the release
  // records nothing.
  MixerDragFlag = 0;
  for (uint16_t f = 0; f < TrackCount; ++f) {
    const int16_t left = FaderKnobX(f);
    if (x < left + kArrowFrom || x > left + kArrowTo) continue;
    if (y > kUpArrowAbove && y < kUpArrowBelow) MoveKnobBy(f, +1);
    else if (y > kDownArrowAbove && y < kDownArrowBelow) MoveKnobBy(f, -1);
    return;
  }
}

void MixerDragFader(int16_t y) {
  if (!MixerDragFlag || MixerFaderIndex >= kNoFader) return;
  // From top 99 (level 70), moving the mouse up 10 pixels gives top 89, which is level 80.
  const int top = std::clamp<int>(MixerKnobTop + (y - DragMouseY), kKnobTopTop, kKnobBottomTop);
  DragMouseY = y;
  if (top == MixerKnobTop) return;
  MixerKnobTop = static_cast<int16_t>(top);
  ShowFaderLevel(MixerFaderIndex, static_cast<uint16_t>(kKnobBottomTop - top));
}

// Stores the chosen fader's level as a step at MultiTrkPos by adding, changing or removing one
// entry. Returns 1 only when the table is full; 0 also covers no fader chosen and a table that
// could not be locked.
uint16_t RecordMixEntry() {
  const uint16_t t = MixerFaderIndex;
  if (t >= TrackCount) return 0;
  const uint32_t p = MultiTrkPos & ~3u;
  {
    auto* mix = static_cast<uint8_t*>(GlobalLock(hTrackMixTable[t]));
    if (!mix) return 0;
    uint16_t count = TableCountWithEnd(mix);
    // count includes the end mark, so one is taken off to compare real steps with the limit.
    if (count - 1 >= MixEntryUsable) {
      GlobalUnlock(hTrackMixTable[t]);
      SessionWarning(kMixTableFullText);
      return 1;
    }
    // The loop leaves q at the first step at or after p, and before at the level in force just
    // ahead of p. With steps 50 at 0 and 80 at 4000 and p = 4000, fader 60 rewrites the second
    // step and fader 50 removes it.
    uint16_t q = 0;
    uint16_t before = ZeroDbLevel;
    while (q + 1 < count && Time(mix, q) < p) before = Level(mix, q++);
    const bool atP = q + 1 < count && Time(mix, q) == p;
    if (TrackLevel[t] == before) {
      // A step at p would change nothing: one standing there goes.
      if (atP) RemoveTableEntry(mix, q, count);
    } else if (atP) {
      SetSeqEntry(SeqEntry(mix, q), TrackLevel[t], p);
    } else {
      InsertTableEntry(mix, q, count, TrackLevel[t], p);
    }
    GlobalUnlock(hTrackMixTable[t]);
  }
  FollowMixEditInEngine(t);
  RedrawTrack = static_cast<uint16_t>(t + 1);
  RefreshMixEnvelopes();
  return 0;
}

void SetFadersFromCursor() {
  for (uint16_t f = 0; f < TrackCount; ++f) {
    const auto* mix = static_cast<const uint8_t*>(GlobalLock(hTrackMixTable[f]));
    const uint16_t level = mix ? MixLevelAt(mix, MultiTrkPos) : ZeroDbLevel;
    GlobalUnlock(hTrackMixTable[f]);
    if (level != TrackLevel[f]) ShowFaderLevel(f, level);
  }
}

void CursorToNextMixChange() {
  const uint16_t t = MixerFaderIndex;
  if (t >= TrackCount) return;
  const auto* mix = static_cast<const uint8_t*>(GlobalLock(hTrackMixTable[t]));
  bool found = false;
  uint32_t next = 0;
  for (uint16_t i = 0; mix && i < MixEntryMax && Level(mix, i) != MARK_END; ++i) {
    // Strictly later, so pressing again moves on from the step just reached.
    if (Time(mix, i) > MultiTrkPos) {
      next = Time(mix, i);
      found = true;
      break;
    }
  }
  GlobalUnlock(hTrackMixTable[t]);
  if (!found) return;
  MultiTrkPos = MultiTrkCursor = TimeDisplayPos = next;
  ShowCurrentTime();
  UpdateMultiTrackCursor();
  SetFadersFromCursor();
}

void ClearAllMixEntries() {
  const uint16_t t = MixerFaderIndex;
  if (t >= TrackCount) return;
  if (!SessionConfirm(kClearAllText)) return;
  // Filling with 0xFF turns each level word into the end mark, so the first entry ends the table
  // and the track falls back to ZeroDbLevel.
  if (void* mix = GlobalLock(hTrackMixTable[t])) std::memset(mix, 0xFF, GlobalSize(hTrackMixTable[t]));
  GlobalUnlock(hTrackMixTable[t]);
  FollowMixEditInEngine(t);
  RedrawTrack = static_cast<uint16_t>(t + 1);
  RefreshMixEnvelopes();
  SetFadersFromCursor();
}

void FadeToNextMixChange() {
  MixerFaderIndex = ActiveTrack;
  const uint16_t t = MixerFaderIndex;
  uint32_t endTime = 0;
  uint16_t endLevel = ZeroDbLevel;
  bool found = false;
  {
    const auto* mix = static_cast<const uint8_t*>(GlobalLock(hTrackMixTable[t]));
    for (uint16_t i = 0; mix && i < MixEntryMax && Level(mix, i) != MARK_END; ++i) {
      if (Time(mix, i) > MultiTrkPos) {
        endTime = Time(mix, i);
        endLevel = Level(mix, i);
        found = true;
        break;
      }
    }
    GlobalUnlock(hTrackMixTable[t]);
  }
  if (!found) {
    SessionWarning(kNoEndVolumeText);
    return;
  }
  if (!SessionConfirm(kFadeText)) return;
  const uint16_t start = TrackLevel[t];
  const uint16_t steps = static_cast<uint16_t>(start > endLevel ? start - endLevel : endLevel - start);
  // One step per level: from 50 to 60 over a distance of 4000 the spacing is 400, and levels 51 to
  // 60 go in at offsets 0 to 3600. Equal levels give no steps, and the test keeps them from
  // dividing by zero.
  const uint32_t spacing = steps ? ((endTime - MultiTrkPos) / steps) & ~3u : 0;
  for (uint16_t i = 0; i < steps; ++i) {
    TrackLevel[t] = static_cast<uint16_t>(endLevel > start ? start + i + 1 : start - i - 1);
    // RecordMixEntry reads TrackLevel and MultiTrkPos, so the loop uses both as its arguments and
    // they are set back afterwards. A full table ends the fade early and keeps the steps written
    // so far.
    if (RecordMixEntry()) break;
    MultiTrkPos += spacing;
  }
  TrackLevel[t] = start;
  MultiTrkPos = MultiTrkCursor;
}

LRESULT WNDMIXERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT:
      PaintMixer(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      // Set before the call, because MixerButtonDown clears it when no knob is taken.
      MixerDragFlag = 1;
      MixerButtonDown(x, y);
      if (TransportRuns()) MixerDragFlag = 0;
      return 0;
    case WM_MOUSEMOVE:
      if (TransportRuns()) return 0;
      nMouseDragFlag = 0;
      if (MixerDragFlag && (wParam & MK_LBUTTON)) MixerDragFader(y);
      return 0;
    case WM_LBUTTONUP:
      if (MixerDragFlag) EndKnobDrag();
      return 0;
    case WM_RBUTTONDOWN:
      // During a drag the right button sets the fader to ZeroDbLevel and records it; the later
      // left release then finds the flag cleared and does nothing.
      if (MixerDragFlag && MixerFaderIndex < kNoFader) {
        ShowFaderLevel(MixerFaderIndex, ZeroDbLevel);
        EndKnobDrag();
      }
      return 0;
    case WM_COMMAND:
      Command(wParam);
      return 0;
    case WM_CLOSE:
      // Returning without DefWindowProc keeps the default handling from destroying the window.
      HideView(hwnd, 1560);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
