/*
 * Builds and runs the windows of the editing processes: placement, buttons, level sliders, bitmaps
 * and a common message handler. HoldSessionForProcess and ReleaseSessionFromProcess form a pair
 * around a window's life, sharing nCommandLockFlag and the enabled state of the EditList View.
 * ProcessWindowProc routes messages to the callbacks a window supplies and uses PcmActiveFlag to
 * hold back input during playback.
 */
#include "editing/processwindow.h"

#include "core/pending/pending.h"
#include "core/program/mainwnd.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "editing/level.h"

HWND CreateProcessWindow(const char* cls, const char* title, int16_t clientHeight, int16_t width) {
  RECT full{};
  if (hWndFull) GetWindowRect(hWndFull, &full);
  const int height = GetSystemMetrics(SM_CYCAPTION) + clientHeight;
  return CreateWindow(cls, title, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION,
                      (nScreenMaxh - width) / 2, full.top, width, height, hWndMain, 0,
                      hInstMain, nullptr);
}

int ProcessColumn(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // The column is 166 wide and starts 176 from the right edge, which leaves a margin of 10; a
  // client width of 480 puts it at 304.
  return client.right - kProcessColumnFromRight;
}

HWND MakeProcessButton(HWND window, const char* text, int id, int x, int y, int width) {
  // For a child window the menu argument carries the control id, which WM_COMMAND later reports.
  HWND b = CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, width, ButtonHeight, window,
                        static_cast<HMENU>(id), hInstMain, nullptr);
  if (b) SendMessage(b, WM_SETFONT, hFontBold, 0);
  return b;
}

HWND MakeLevelBar(HWND window, int id, int y, uint16_t level) {
  constexpr int kBarX = 8, kBarWidth = 294, kBarHeight = 22;
  HWND bar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, kBarX, y, kBarWidth, kBarHeight, window,
                          static_cast<HMENU>(id), hInstMain, nullptr);
  if (bar) {
    // Not redrawn here, as setting the position next draws the bar once with both values.
    SetScrollRange(bar, SB_CTL, 0, kLevelMax, FALSE);
    SetScrollPos(bar, SB_CTL, level, TRUE);
  }
  return bar;
}

void DrawPlate(HDC dc, BITMAPINDEX bitmap, int x, int y) {
  if (!hBitmaps[bitmap]) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, hBitmaps[bitmap]);
  BitBlt(dc, x, y, BitmapInfo[bitmap].bmWidth, BitmapInfo[bitmap].bmHeight, mem, 0, 0, SRCCOPY);
  // The plate must leave the memory DC before that is deleted, so the shared bitmap can be
  // selected again for the next paint.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void HoldSessionForProcess(HWND window) {
  ActivateView(hWndSoundFile);
  if (hWndEditList) EnableWindow(hWndEditList, FALSE);
  nCommandLockFlag = 1;
  SetFocus(window);
}

void ReleaseSessionFromProcess(HWND window) {
  // Stopped while the window still exists, before anything the preview may depend on is taken
  // down.
  if (PcmActiveFlag) StopTransport();
  if (hWndEditList) EnableWindow(hWndEditList, TRUE);
  nCommandLockFlag = 0;
  if (window) DestroyWindow(window);
  DestroyTransportPopups();
}

LRESULT ProcessWindowProc(const PROCESSWINDOWPROCS& procs, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      procs.paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_COMMAND:
      // Stop is tested first so it works during playback; other commands are then swallowed, not
      // queued.
      if (static_cast<int>(wParam) == procs.stopId) StopTransport();
      else if (!PcmActiveFlag) procs.command(wParam);
      return 0;
    case WM_HSCROLL:
      if (!PcmActiveFlag) procs.scroll(static_cast<HWND>(HIWORD(lParam)), wParam, LOWORD(lParam));
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
