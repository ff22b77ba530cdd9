/*
 * Shows a modal box by running a private message loop. AboutBox loads the picture, creates the
 * window and its button, then stays in RunAboutLoop until a key arrives, WM_QUIT comes or a
 * dispatched message leads to AboutActiveFlag being cleared. PaintAboutBox depends on the picture
 * and its size, which are therefore set before the window exists. All handles return to 0 at the
 * end.
 */
#include "core/popups/aboutbox.h"

#include "cards/cardcaps.h"
#include "core/program/startup.h"
#include "mmsystem.h"

HWND hWndAbout = 0, hWndAboutOk = 0;
uint16_t AboutActiveFlag = 0;
HBITMAP TambBit = 0;

namespace {

// Three lines and an empty one: a newline ends each.
constexpr const char kAboutText[] = "Telvane\nV.Y.R.\nVersion 2.6f\n";
// Both are 0 when the picture could not be loaded; the text then simply starts 20 pixels from the
// left.
int16_t TambWidth = 0, TambHeight = 0;

// The wave devices report to the main window; a transport of the MultiMedia build keeps
// streaming only while those reports reach it.
bool IsWaveDeviceReport(UINT message) {
  switch (message) {
    case MM_WOM_OPEN: case MM_WOM_CLOSE: case MM_WOM_DONE: case MM_WIM_OPEN: case MM_WIM_CLOSE: case MM_WIM_DATA:
      return true;
    default:
      return false;
  }
}

void RunAboutLoop() {
  MSG msg;
  while (AboutActiveFlag) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the main loop still has to see it
      return;
    }
    // a key ends the box even when it is meant for the OK button, which has the focus after a click
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) return;
    // Paint messages go through for every window, because Windows keeps producing WM_PAINT until
    // the area is validated. Other messages that match no branch are dropped, which keeps the rest
    // of the editor inert.
    if (msg.message == WM_PAINT || (hWndAboutOk && msg.hwnd == hWndAboutOk) ||
        (IsWaveDeviceReport(msg.message) && msg.hwnd == hWndMain)) {
      DispatchMessage(&msg);
    } else if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
      MessageBeep(0);
    }
  }
}

}  // namespace

void AboutBox() {
  TambBit = LoadBitmap(hInstMain, "TambBit");
  BITMAP bm{};
  if (TambBit) GetObject(TambBit, sizeof bm, &bm);
  TambWidth = bm.bmWidth;
  TambHeight = bm.bmHeight;
  const int width = TambWidth + 300;
  const int height = GetSystemMetrics(SM_CYCAPTION) + TambHeight + 20;
  hWndAbout = CreateWindow("VYRMESSAGE", "About", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                           (nScreenMaxh - width) / 2, (nScreenMaxv - height) / 2, width, height, hWndMain, 0, hInstMain,
                           nullptr);
  // The cleanup after the loop is not reached on this path, so the bitmap is freed here.
  if (!hWndAbout) {
    if (TambBit) DeleteObject(TambBit);
    TambBit = 0;
    return;
  }
  RECT client;
  GetClientRect(hWndAbout, &client);
  // Centred in the space right of the picture: with TambWidth 100 and client.right 400, x is 60 +
  // 160 = 220, so the button's middle is at 260, halfway between 120 and 400.
  hWndAboutOk = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                             (TambWidth + 20) / 2 + (client.right - 80) / 2, client.bottom - 30, 80, 24, hWndAbout,
                             IDC_ABOUT_OK, hInstMain, nullptr);
  if (hWndAboutOk) SendMessage(hWndAboutOk, WM_SETFONT, static_cast<WPARAM>(hFontBold), 0);
  UpdateWindow(hWndAbout);

  AboutActiveFlag = 1;
  RunAboutLoop();

  // A key or WM_QUIT leaves the loop with the flag still set.
  AboutActiveFlag = 0;
  if (TambBit) DeleteObject(TambBit);
  TambBit = 0;
  DestroyWindow(hWndAbout);
  hWndAbout = 0;
  hWndAboutOk = 0;
}

void PaintAboutBox(HDC dc) {
  RECT client;
  GetClientRect(hWndAbout, &client);
  HBRUSH pale = CreateSolidBrush(RGB(255, 255, 192));
  FillRect(dc, &client, pale);
  DeleteObject(pale);
  HGDIOBJ oldFont = SelectObject(dc, hFontBold);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT text{static_cast<int16_t>(client.left + TambWidth + 20), static_cast<int16_t>(client.top + 10),
            static_cast<int16_t>(client.right - 10), client.bottom};
  // DrawText gets a copy of the rectangle; the height it returns then moves the card description
  // below these lines.
  RECT first = text;
  const int height = DrawText(dc, kAboutText, -1, &first, DT_WORDBREAK | DT_CENTER);
  text.top = static_cast<int16_t>(text.top + height);
  DrawText(dc, szCardDescription, -1, &text, DT_WORDBREAK | DT_CENTER);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  if (TambBit) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, TambBit);
    BitBlt(dc, 10, 10, TambWidth, TambHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  }
}
