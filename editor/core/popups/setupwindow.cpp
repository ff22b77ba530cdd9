/*
 * Opens and closes a setup window together with its class and the device context its owner draws
 * through. The owner passes the same two variables to both calls, and the second expects a window
 * that was really opened.
 */
#include "core/popups/setupwindow.h"

#include "core/popups/popupclass.h"
#include "core/program/startup.h"

namespace {

constexpr const char kSetupClass[] = "VYRSETUP";

}  // namespace

HWND CreateSetupWindow(const char* title, int width, int height, HDC* dc) {
  WNDCLASS wc{};
  wc.style = CS_BYTEALIGNCLIENT;
  wc.lpfnWndProc = WNDSETUPPROC;
  wc.hInstance = hInstMain;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
  wc.lpszClassName = kSetupClass;
  if (!RegisterClass(&wc)) DeleteObject(wc.hbrBackground);  // registered already: its brush stays

  RECT full{};
  // Without a Full View the top stays 0, the screen's upper edge.
  if (hWndFull) GetWindowRect(hWndFull, &full);
  HWND hwnd = CreateWindow(kSetupClass, title, WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                           (nScreenMaxh - width) / 2, full.top, width, height, hWndMain, 0, hInstMain, nullptr);
  if (!hwnd) {
    UnregisterClass(kSetupClass, hInstMain);
    return 0;
  }
  *dc = GetDC(hwnd);
  SetBkColor(*dc, RGB(192, 192, 192));
  SetTextAlign(*dc, TA_CENTER);
  SelectObject(*dc, hFontBold);
  return hwnd;
}

void DestroySetupWindow(HWND* hwnd, HDC* dc) {
  ReleaseDC(*hwnd, *dc);
  *dc = 0;
  // The window must go before the class, because Windows refuses to unregister a class that still
  // has windows.
  DestroyWindow(*hwnd);
  *hwnd = 0;
  UnregisterClass(kSetupClass, hInstMain);
}
