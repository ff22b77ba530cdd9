/*
 * Puts up and takes down the plate shown during a trigger wait. Creating it adds the paint and
 * Cancel routes, places the window and takes a device context that WaitDC holds until the window
 * is destroyed. Painting redraws the bitmap, title and chase time, while received times are
 * written straight through WaitDC between paints. Creating and destroying both clear nCancelFlag,
 * so waiting code must read it before closing the window.
 */
#include "sync/smptewait.h"

#include "core/pending/pending_later.h"
#include "core/popups/drawroutines.h"
#include "core/popups/messagepopup.h"
#include "core/popups/popupclass.h"
#include "core/program/startup.h"
#include "core/record/recordwindow.h"
#include "core/record/remoterecordview.h"
#include "core/record/remoteview.h"
#include "core/views/viewgeometry.h"
#include "sync/midiparser.h"

HWND hWndSmpteWait = 0, hWndSmpteWaitCancel = 0;
uint16_t SmpteWaitOpenFlag = 0;
uint16_t SmpteFirstFrameFlag = 0;

namespace {

constexpr int16_t kTextX = 220, kTitleY = 14, kTimeY = 36;
constexpr int16_t kCancelWidth = 60, kCancelBottomGap = 6;
constexpr COLORREF kWaitTextColor = RGB(255, 255, 0);
HDC WaitDC = 0;

// The paint DC and WaitDC both need this setup. With the default opaque background, the black
// behind new digits covers the old ones, and TA_CENTER makes kTextX the middle of the text.
void PrepareDC(HDC dc) {
  SetBkColor(dc, RGB(0, 0, 0));
  SetTextColor(dc, kWaitTextColor);
  SetTextAlign(dc, TA_CENTER);
  SelectObject(dc, hFontBold);
}

void DrawWaitText(HDC dc, int16_t y, const char* text) { TextOut(dc, kTextX, y, text, lstrlen(text)); }

void RegisterWaitRoutes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The plate has no close box; only Cancel ends the wait, through the code that waits.
  AddPopupRoute({&hWndSmpteWait, PaintSmpteWaitWindow, [] { return true; }, true});
  AddPopupCommand({kSmpteWaitCancelButton, [] { nCancelFlag = 1; }, false});
}

// The window's top left corner: centred on `over` when it is shown, else on the screen.
POINT PlaceOver(HWND over, int16_t width, int16_t height) {
  RECT r{0, 0, nScreenMaxh, nScreenMaxv};
  if (over && IsWindowVisible(over)) GetWindowRect(over, &r);
  // Adding both edges finds the centre wherever the window lies: one spanning 100 to 500 with a
  // plate 300 wide gives (600 - 300) / 2 = 150, leaving 50 on each side.
  return {static_cast<int16_t>((r.left + r.right - width) / 2), static_cast<int16_t>((r.top + r.bottom - height) / 2)};
}

HWND WaitOwner(uint16_t where) {
  switch (where) {
    case SmpteWaitOverPlay: return nRemoteFlag && hWndRemote ? hWndRemote : hWndMultiTrk;
    case SmpteWaitOverRecord: return nRecRemoteFlag && hWndRecRemote ? hWndRecRemote : hWndRecord;
    default: return 0;
  }
}

}  // namespace

bool CreateSmpteWaitWindow(uint16_t where) {
  // A repeated call keeps the open window where it is, along with any Cancel already pressed.
  if (hWndSmpteWait) return true;
  RegisterWaitRoutes();
  const BITMAP& plate = BitmapInfo[SmpteWaitBitIndex];
  const auto width = static_cast<int16_t>(plate.bmWidth), height = static_cast<int16_t>(plate.bmHeight);
  const POINT at = PlaceOver(WaitOwner(where), width, height);
  hWndSmpteWait = CreateWindowEx(WS_EX_TOPMOST, "VYRMESSAGE", szMessageTitle, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                 at.x, at.y, width, height, hWndMain, 0, hInstMain, nullptr);
  if (!hWndSmpteWait) return false;
  WaitDC = GetDC(hWndSmpteWait);
  PrepareDC(WaitDC);
  hWndSmpteWaitCancel = CreateWindow("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                     (width - kCancelWidth) / 2, height - ButtonHeight - kCancelBottomGap, kCancelWidth,
                                     ButtonHeight, hWndSmpteWait, reinterpret_cast<HMENU>(kSmpteWaitCancelButton),
                                     hInstMain, nullptr);
  SendMessage(hWndSmpteWaitCancel, WM_SETFONT, reinterpret_cast<WPARAM>(hFontBold), 0);
  // A Cancel left from an earlier wait must not end this one.
  nCancelFlag = 0;
  SmpteWaitOpenFlag = 1;
  InvalidateRect(hWndSmpteWait, nullptr, TRUE);
  UpdateWindow(hWndSmpteWait);
  return true;
}

void DestroySmpteWaitWindow() {
  if (hWndSmpteWait) {
    if (WaitDC) ReleaseDC(hWndSmpteWait, WaitDC);
    DestroyWindow(hWndSmpteWait);
  }
  WaitDC = 0;
  hWndSmpteWait = hWndSmpteWaitCancel = 0;
  SmpteWaitOpenFlag = 0;
  nCancelFlag = 0;
}

void PaintSmpteWaitWindow(HDC dc) {
  DrawBitmapAt(dc, hSmpteWaitBit, BitmapInfo[SmpteWaitBitIndex], 0, 0);
  PrepareDC(dc);
  DrawWaitText(dc, kTitleY, szMessageTitle);
  if (!SmpteRunningFlag) {
    char text[16];
    // The remainders hold each field to two digits, so the text is 12 characters with its trailing
    // space, as long as a received time, and fits the buffer.
    wsprintf(text, "%02u:%02u:%02u:%02u ", SmpteChaseTime[0] % 100u, SmpteChaseTime[1] % 100u, SmpteChaseTime[2] % 100u,
             SmpteChaseTime[3] % 100u);
    DrawWaitText(dc, kTimeY, text);
  }
}

void ShowSmpteWaitTime(const char* text) {
  if (hWndSmpteWait && WaitDC) DrawWaitText(WaitDC, kTimeY, text);
}
