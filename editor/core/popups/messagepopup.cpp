/*
 * Keeps at most one popup, tracked by hWndMessage, and draws szMessageText into the rectangle
 * measured at creation. Title and text must be in place beforehand, because UpdateWindow requests
 * the first paint before CreateMessageWindow returns.
 */
#include "core/popups/messagepopup.h"

#include "core/program/startup.h"

HWND hWndMessage = 0;
uint16_t nCancelFlag = 0;
char szMessageTitle[80] = "";
char szMessageText[512] = "";
uint16_t MessageLength = 0;
RECT rRectMessage{};

HWND CreateMessageWindow(int16_t width, int16_t height) {
  // An open popup comes back as it is, neither resized nor retitled.
  if (hWndMessage) return hWndMessage;
  const int x = (nScreenMaxh - width) / 2;
  const int y = (nScreenMaxv - height) / 2;
  hWndMessage = CreateWindowEx(WS_EX_TOPMOST, "VYRMESSAGE", szMessageTitle,
                               WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION, x, y, width, height, 0, 0,
                               hInstMain, nullptr);
  if (!hWndMessage) return 0;
  GetClientRect(hWndMessage, &rRectMessage);
  nCancelFlag = 0;
  InvalidateRect(hWndMessage, nullptr, TRUE);
  UpdateWindow(hWndMessage);
  return hWndMessage;
}

void DestroyMessageWindow() {
  if (hWndMessage) DestroyWindow(hWndMessage);
  hWndMessage = 0;
  // Closing clears the flag, so a caller that needs it must read it first.
  nCancelFlag = 0;
}

void PaintMessageWindow(HDC dc) {
  HGDIOBJ oldFont = SelectObject(dc, hFontBold);
  RECT r = rRectMessage;
  // The whole text, whatever MessageLength says: its last character must show too.
  DrawText(dc, szMessageText, -1, &r, DT_WORDBREAK | DT_CENTER);
  SelectObject(dc, oldFont);
}
