/*
 * Runs the Time View popup: it paints the bitmap, lets RefreshTimeView write the four times over
 * it, and handles the two buttons and clicks on the sequence field. The field positions are zero
 * until SetTimeViewAnchors has run, so that must come before the first drawing.
 */
#include "core/views/timeview.h"

#include "core/program/mainwnd.h"
#include "core/pending/pending_later.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "core/program/windowprocs.h"
#include "sync/smptetools.h"

std::array<POINT, TimeFieldCount> TimeFieldAnchor{};

namespace {

constexpr UINT kTimeWindowCommand = 1530;
constexpr POINT kTimeBitPlace{8, 4};

// The sequence-entry field, where a click in SMPTE display edits the entry's position.
bool InSeqStartField(LPARAM at) {
  const int x = static_cast<int16_t>(LOWORD(at)), y = static_cast<int16_t>(HIWORD(at));
  // The x limits are included and the y limits are not, so rows 56 to 69 count.
  return x >= 77 && x <= 162 && y > 55 && y < 70;
}

void PaintTimeView(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, hTimeBit);
  const BITMAP& bm = BitmapInfo[TimeBitIndex];
  BitBlt(dc, kTimeBitPlace.x, kTimeBitPlace.y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
  // The bitmap must be out of the DC before the DC is deleted. It is shared and used again at the
  // next paint.
  SelectObject(memory, old);
  DeleteDC(memory);
  EndPaint(hwnd, &ps);
  // The texts go through the view's own DC and must follow the bitmap, which would cover them.
  RefreshTimeView();
}

void FocusActiveView() {
  if (hWndActiveView) SetFocus(hWndActiveView);
}

void CaptureTimeOffset() {
  // Hands the focus back from the button, so keys reach the active view again.
  FocusActiveView();
  if (CurrentDisplayMode() == DM_SMPTE) {
    EditSmpteStartOffset();
    RefreshTimeView();
    RedrawTimeRulers();
    return;
  }
  TimeOffsetPos = hWndActiveView == hWndFull ? PlayPos : EditCursorPos;
  ShowTimeOffset();
  // Keeps the remote view from being redrawn for a new offset. The old value is put back because
  // the flag may already have been set.
  const uint16_t noRemote = nNoRemoteTimeFlag;
  nNoRemoteTimeFlag = 1;
  ShowCurrentTime();
  nNoRemoteTimeFlag = noRemote;
  RedrawTimeRulers();
}

void ToggleSampleDisplay(HWND hwnd) {
  FocusActiveView();
  nSampleDisplayFlag = nSampleDisplayFlag ? 0 : 1;
  // No erase is needed, and UpdateWindow paints at once, which redraws all fields in the new mode.
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

}  // namespace

void SetTimeViewAnchors() {
  TimeFieldAnchor[TimeFieldCurrent] = POINT{124, 12};
  TimeFieldAnchor[TimeFieldMarked] = POINT{124, 34};
  TimeFieldAnchor[TimeFieldSeqStart] = POINT{124, 56};
  TimeFieldAnchor[TimeFieldOffset] = POINT{124, 78};
}

LRESULT WNDTIMEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintTimeView(hwnd); return 0;
    case WM_ERASEBKGND: {
      const LRESULT erased = DefWindowProc(hwnd, message, wParam, lParam);
      UpdateWindow(hwnd);
      return erased;
    }
    case WM_CLOSE:
      HideView(hwnd, kTimeWindowCommand);
      return 0;
    case WM_COMMAND:
      if (wParam == kTimeOffsetButton) CaptureTimeOffset();
      else if (wParam == kTimeModeButton) ToggleSampleDisplay(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      BringWindowToTop(hwnd);
      if (CurrentDisplayMode() == DM_SMPTE && InSeqStartField(lParam)) {
        // Brings SeqEntryStartPos up to date with the list selection before the edit begins.
        ShowSequenceStartTime();
        EditEntrySmptePosition();
      }
      return 0;
    // Lifts any limit on the mouse pointer's movement once the button is released.
    case WM_LBUTTONUP: ClipCursor(nullptr); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
