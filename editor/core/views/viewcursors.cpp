/*
 * Keeps the cursor lines of the waveform views in step with the play and edit positions, and moves
 * the SoundFile View when a position calls for it. Each line has a wanted column and a shown
 * column, where -1 means no line is on screen; as the lines are inverted, a line must be taken off
 * at its shown column before it is drawn at the new one. A click goes from mouse column to byte
 * position and back to a cursor column. Scrolling moves EditCursorPos and lets CenterSoundView
 * work out the new view start and repaint.
 */
#include "core/views/viewcursors.h"

#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"

#include <algorithm>

// The Set functions below convert MouseXCurrent into a position, so it has to be up to date before
// they are called.
int16_t MouseXCurrent = 0, MouseYCurrent = 0;
uint16_t nMouseDragFlag = 0;
uint16_t nMarkPendingFlag = 0;

namespace {

// One vertical cursor line, inverting: drawn again at the same column it disappears.
void InvertLine(HWND hwnd, HPEN pen, int x, int top, int bottom) {
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  // The result is NOT (screen XOR pen): on white the line appears in the pen's own colour, and a
  // second pass brings the white back.
  SetROP2(dc, R2_NOTXORPEN);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveTo(dc, x, top);
  LineTo(dc, x, bottom);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
}

void InvertFullLine(int x) { InvertLine(hWndFull, hPenDkRed, x, rcFullClient.top, FullCursorBottom()); }
void InvertSoundEditLine(int x) { InvertLine(hWndSoundFile, hPenDkRed, x, SoundWaveTop, rcSoundClient.bottom); }
void InvertSoundPlayLine(int x) { InvertLine(hWndSoundFile, hPenDkGreen, x, SoundWaveTop, rcSoundClient.bottom); }

bool InsideSoundView(int16_t x) { return x >= 0 && x < SoundWidth(); }

void RepaintSoundView() {
  // The paint runs before UpdateWindow returns, so the view start and cursor columns must be set
  // before this function is called.
  InvalidateRect(hWndSoundFile, nullptr, TRUE);
  UpdateWindow(hWndSoundFile);
}

// The scroll bar's 0..100 of a position against a length, never dividing by zero.
int ScrollPercent(uint32_t pos, uint32_t length) {
  // Dividing by a rounded hundredth can pass 100, hence the cap: for length 1099 the hundredth is
  // 10 and position 1099 gives 109. Lengths below 100 take the direct formula, so 30 of 60 gives
  // 50.
  const uint32_t hundredth = length / 100;
  const uint64_t pct = hundredth ? pos / hundredth : (length ? uint64_t{pos} * 100 / length : 0);
  return static_cast<int>(std::min<uint64_t>(pct, 100));
}

// The view start that puts view byte c in the middle (or a file edge at the view's edge).
uint32_t CentredStart(uint64_t c, uint64_t span, uint64_t end) {
  // With a span of 400 and an end of 1000, c = 500 starts the view at 300, c = 900 holds it at 600
  // and c = 100 holds it at 0.
  if (c + span / 2 > end) return static_cast<uint32_t>(end > span ? end - span : 0);
  if (span / 2 > c) return 0;
  return static_cast<uint32_t>(c - span / 2);
}

}  // namespace

int16_t FullCursorBottom() { return static_cast<int16_t>(FullWaveHeight + RulerHeight); }

void ShowViewTime(uint32_t pos) {
  TimeDisplayPos = pos;
  // Raised for this one call and then set to 0, not to its earlier value.
  nNoRemoteTimeFlag = 1;
  ShowCurrentTime();
  nNoRemoteTimeFlag = 0;
}

void EraseFullPlayCursor() {
  // Without the -1 test, inverting where no line stands would draw one.
  if (FullPlayCursorShownX != -1) InvertFullLine(FullPlayCursorShownX);
  FullPlayCursorShownX = -1;
}

void DrawFullPlayCursor() {
  InvertFullLine(FullPlayCursorX);
  FullPlayCursorShownX = FullPlayCursorX;
}

void ShowPlayPosition() {
  if (!HandleSoundFile || nTakePlayFlag) return;
  const VIEWUNITS u = FullViewUnits();
  FullPlayCursorX = ClampColumn(PosToColumn(PlayPos, u));
  EraseFullPlayCursor();
  DrawFullPlayCursor();
  ShowSoundPlayCursor();
  ShowViewTime(PlayPos);
}

void ShowSoundPlayCursor() {
  if (!HandleSoundFile || nRestoreViewFlag) return;
  SetViewUnits(hWndSoundFile);
  SoundPlayCursorX = ClampColumn(PosToColumn(PlayPos, SoundViewUnits()));
  // The shown column can lie outside the view, where no line was drawn, so the range is tested as
  // well as -1.
  if (SoundPlayCursorShownX != -1 && InsideSoundView(SoundPlayCursorShownX)) InvertSoundPlayLine(SoundPlayCursorShownX);
  // Recorded before any tracking repaint, which draws the cursor anew and records it itself.
  SoundPlayCursorShownX = SoundPlayCursorX;
  if (InsideSoundView(SoundPlayCursorX))
    InvertSoundPlayLine(SoundPlayCursorX);
  else
    TrackPlaybackScroll();
}

void EraseSoundPlayCursor() {
  if (SoundPlayCursorShownX != -1 && InsideSoundView(SoundPlayCursorShownX)) InvertSoundPlayLine(SoundPlayCursorShownX);
  SoundPlayCursorShownX = -1;
}

void ShowSoundEditCursor() {
  if (!HandleSoundFile) return;
  if (SoundEditCursorShownX != -1) InvertSoundEditLine(SoundEditCursorShownX);
  InvertSoundEditLine(SoundEditCursorX);
  SoundEditCursorShownX = SoundEditCursorX;
  ShowViewTime(EditCursorPos);
}

void EraseSoundEditCursor() {
  if (SoundEditCursorShownX != -1) InvertSoundEditLine(SoundEditCursorShownX);
  SoundEditCursorShownX = -1;
}

void DrawSoundEditCursor() {
  InvertSoundEditLine(SoundEditCursorX);
  SoundEditCursorShownX = SoundEditCursorX;
}

void RedrawTimeRulers() {
  // The multitrack ruler comes before the file test because it is redrawn even when no sound file
  // is open.
  if (hWndMultiTrk && IsWindowVisible(hWndMultiTrk)) {
    EraseMultiTrackCursor();
    PaintMultiTrackRuler();
    DrawMultiTrackCursor();
  }
  if (!HandleSoundFile) return;
  if (hWndFull && IsWindowVisible(hWndFull)) {
    // The ruler paints over part of the cursor line. Inverting the whole line afterwards would
    // leave a piece behind, so it is taken off first and redrawn after.
    EraseFullPlayCursor();
    HDC dc = GetDC(hWndFull);
    DrawTimeRuler(hWndFull, dc);
    ReleaseDC(hWndFull, dc);
    DrawFullPlayCursor();
  }
  if (hWndSoundFile && IsWindowVisible(hWndSoundFile)) {
    // The play cursor crosses the ruler too: it goes and comes back with the edit cursor.
    const bool playShown = SoundPlayCursorShownX != -1;
    EraseSoundPlayCursor();
    EraseSoundEditCursor();
    HDC dc = GetDC(hWndSoundFile);
    DrawTimeRuler(hWndSoundFile, dc);
    ReleaseDC(hWndSoundFile, dc);
    DrawSoundEditCursor();
    if (playShown) {
      // Recorded even when the column is out of view, so that the cursor still counts as shown.
      SoundPlayCursorShownX = SoundPlayCursorX;
      if (InsideSoundView(SoundPlayCursorX)) InvertSoundPlayLine(SoundPlayCursorX);
    }
  }
}

void SetPlayPosFromFullView() {
  if (!HandleSoundFile) return;
  const uint32_t pos = FullColumnToPos(MouseXCurrent);
  SoundFilePos = pos;
  if (PcmActiveFlag) {
    // While PcmActiveFlag is set, PlayPos is put one block behind the file position: with
    // BlockBytes at 8192, a click at 50000 gives 41808, and a click at 5000 gives 0.
    PlayPos = pos > BlockBytes ? pos - BlockBytes : 0;
    QueuedFilePos = pos;
  } else {
    PlayPos = pos;
  }
  ShowPlayPosition();
}

void SoundViewSetCursor() {
  if (!HandleSoundFile) return;
  const uint32_t pos = SoundColumnToPos(MouseXCurrent);
  SoundFilePos = EditCursorPos = pos;
  SoundEditCursorX = ClampColumn(PosToColumn(pos, SoundViewUnits()));
  ShowSoundEditCursor();
}

void SoundViewSetMark() {
  if (!HandleSoundFile) return;
  // This also sets the shown column to -1, so repaints leave the play cursor out until
  // ShowSoundPlayCursor runs again.
  EraseSoundPlayCursor();
  const uint32_t pos = SoundColumnToPos(MouseXCurrent);
  // The nearer mark moves, and a tie moves the end. With marks 1000 and 5000, a click at 2000
  // moves the begin, while 3000 or 9000 moves the end. The signed 64-bit difference keeps the
  // unsigned positions from wrapping.
  const int64_t dB = std::abs(int64_t{pos} - int64_t{MarkBegin});
  const int64_t dE = std::abs(int64_t{pos} - int64_t{MarkEnd});
  // With nothing marked both distances tie; a move to the left of it must take the begin, or
  // the area would end before it begins.
  if (dE > dB || pos < MarkBegin) {
    if (pos == MarkEnd) return;
    MarkBegin = pos;
  } else {
    // Here dB is 0 and dE is not larger, so both marks already stand at pos and nothing would
    // change.
    if (pos == MarkBegin) return;
    MarkEnd = pos;
  }
  EditCursorPos = pos;
  SoundEditCursorX = ClampColumn(PosToColumn(pos, SoundViewUnits()));
  ShowSoundEditCursor();
  nMarkPendingFlag = 1;
}

void CenterSoundView() {
  if (!HandleSoundFile) return;
  const uint32_t oldStart = SoundViewStart;
  const VIEWUNITS u = SoundViewUnits();
  const uint64_t span = uint64_t{u.bpc} * static_cast<uint64_t>(SoundWidth());
  // Cursor, span and end must share one unit: peak file bytes when the view reads peaks, else
  // sound data bytes.
  const uint64_t c = u.peaks ? EditCursorPos >> kPeakShift : EditCursorPos;
  const uint64_t end = u.peaks ? PeakFileLength : SoundFileLength;
  const uint32_t start = CentredStart(c, span, end);
  SoundEditCursorX = ClampColumn(static_cast<int64_t>(c - std::min<uint64_t>(c, start)) / u.bpc);
  // The painter takes the words from this offset on as left and right, so the start must not fall
  // inside a frame.
  SoundViewStart = start & FrameAlignMask;
  SetScrollPos(hWndSoundFile, SB_HORZ, ScrollPercent(EditCursorPos, SoundFileLength), TRUE);
  // A one-shot request: it forces the repaint even if the start has not moved. Otherwise an
  // unchanged start needs just the cursor redrawn.
  if (nForceRedrawFlag) {
    nForceRedrawFlag = 0;
  } else if (SoundViewStart == oldStart) {
    ShowSoundEditCursor();
    return;
  }
  RepaintSoundView();
  ShowViewTime(EditCursorPos);
}

void TrackPlaybackScroll() {
  if (!HandleSoundFile || !PlaybackTrackingFlag || !PcmActiveFlag || nTickReadFlag) return;
  const VIEWUNITS u = SoundViewUnits();
  if (!u.peaks) return;
  const uint64_t p = PlayPos >> kPeakShift;
  const uint64_t span = uint64_t{u.bpc} * static_cast<uint64_t>(SoundWidth());
  const uint64_t end = PeakFileLength;
  // The play position becomes the left edge until the last full view is reached. With a span of
  // 400 and an end of 1000, p = 300 gives 300 and p = 800 gives 600; from then on the start stays
  // the same and the test below skips the repaint.
  uint32_t start = static_cast<uint32_t>(p + span > end ? (end > span ? end - span : 0) : p);
  SoundEditCursorX = 0;
  start &= FrameAlignMask;
  if (start == SoundViewStart) return;
  SoundViewStart = start;
  SetScrollPos(hWndSoundFile, SB_HORZ, ScrollPercent(SoundViewStart, PeakFileLength), TRUE);
  RepaintSoundView();
}

void ScrollSoundViewRight(HWND hwnd) {
  if (!HandleSoundFile) return;
  SetViewUnits(hwnd);
  const uint64_t c = EditCursorPos / ViewUnit;
  // Moves by half a view: with a span of 400 and an end of 1000, 500 goes to 700, but 800 would
  // reach the end and stays.
  if (c + ViewSpan / 2 >= ViewEnd) return;
  EditCursorPos = static_cast<uint32_t>(std::min<uint64_t>((c + ViewSpan / 2) * ViewUnit, SoundFileLength));
  CenterSoundView();
}

void ScrollSoundViewLeft(HWND hwnd) {
  if (!HandleSoundFile) return;
  SetViewUnits(hwnd);
  const uint64_t c = EditCursorPos / ViewUnit;
  if (ViewSpan / 2 > c) return;
  EditCursorPos = static_cast<uint32_t>((c - ViewSpan / 2) * ViewUnit);
  CenterSoundView();
}

uint32_t ThumbToPos(int t) {
  if (t <= 0) return 0;
  if (t >= 100) return SoundFileLength;
  // Counting whole frames before scaling back to bytes keeps the result aligned: 1000000 bytes at
  // 4 per frame are 250000 frames, and t = 33 gives frame 82500, byte 330000.
  const uint64_t frames = SoundFileLength / std::max<uint16_t>(BytesPerFrame, 1);
  return static_cast<uint32_t>(frames * static_cast<uint64_t>(t) / 100 * BytesPerFrame);
}
