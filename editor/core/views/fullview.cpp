// The Full View's window procedure: the whole file across the window, where a click places the
// play position.
#include "cards/backend.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "core/views/viewbuttons.h"
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "core/program/windowprocs.h"

namespace {

// The first is compared with the client width, the second is set as the outer window width.
constexpr int16_t kLeastWidth = 570, kResizedWidth = 580;
// Set while the view corrects its own size, so the WM_SIZE that correction sends is taken as is.
bool sizing = false;

int16_t LeastFullHeight() { return nScreenMaxv > 480 ? 80 : 60; }

// The size arrives as client width and height. SetWindowPos sends WM_SIZE before it returns, so
// this function re-enters itself. The nested call finds `sizing` set, skips the correction and
// only lays out the buttons and the view.
void SizeFull(HWND hwnd, int16_t width, int16_t height) {
  if (!SetupCompleteFlag) return;
  if (!sizing) {
    sizing = true;
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    int outerW = outer.right - outer.left, outerH = outer.bottom - outer.top;
    const bool low = height < LeastFullHeight(), narrow = width < kLeastWidth;
    if (low) outerH = ButtonHeight + LeastFullHeight();
    if (narrow) outerW = kResizedWidth;
    if (low || narrow) {
      SetWindowPos(hwnd, 0, 0, 0, outerW, outerH, SWP_NOMOVE | SWP_NOZORDER);
      RECT client{};
      GetClientRect(hwnd, &client);
      // The parameter still holds the width before the correction, so the buttons below would be
      // laid out for the wrong size without this.
      width = static_cast<int16_t>(client.right - client.left);
    }
    sizing = false;
  }
  SizeFullViewButtons(width);
  if (HandleSoundFile) SizeFullView();
}

// During a play the click relocates it if the whole file is playing and is otherwise ignored. When
// idle, a click on an inactive view only activates it, and the play position stays put until the
// next click.
void LeftClick(HWND hwnd, LPARAM lParam) {
  const int16_t x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
  if (PcmActiveFlag) {
    if (TransportState == TS_PLAYFILE) {
      MouseXCurrent = x;
      MouseYCurrent = y;
      CardRelocatePlay();
    }
    return;
  }
  if (hWndActiveView != hwnd) {
    ActivateView(hwnd);
    return;
  }
  MouseXCurrent = x;
  MouseYCurrent = y;
  SetPlayPosFromFullView();
  RECT r{};
  GetClientRect(hwnd, &r);
  // A click in the bottom strip also moves the edit cursor. With a client height of 200 and 36 for
  // buttons and ruler together, that is y from 165 down.
  if (y > r.bottom - ButtonHeight - RulerHeight) {
    EditCursorPos = PlayPos;
    CenterSoundView();
  }
}

}  // namespace

LRESULT WNDFULLPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      SizeFull(hwnd, static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF));
      return 0;
    case WM_SETFOCUS:
      ShowViewTime(PlayPos);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintFullView(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      HideView(hwnd, 1502);
      return 0;
    case WM_NCLBUTTONDOWN:
      ActivateView(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
      if (wParam == ' ') {
        SoundFilePos = PlayPos;
        TogglePlayStop();
      }
      return 0;
    case WM_LBUTTONDOWN:
      LeftClick(hwnd, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      // Only an idle view sets the start position. During a play the positions are left alone.
      if (!PcmActiveFlag) {
        ActivateView(hwnd);
        SoundFilePos = PlayPos;
      }
      TogglePlayStop();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
