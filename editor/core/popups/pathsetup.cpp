#include "core/popups/pathsetup.h"

#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/popups/popupclass.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"

HWND hWndPathSetup = 0, hWndPathSetupOk = 0, hWndPathSetupCancel = 0, hWndPathSetupEdit = 0;
HDC PathSetupDC = 0;

namespace {

constexpr const char kSetupClass[] = "VYRSETUP";
constexpr int16_t kWidth = 540, kHeight = 120;

// The five views the window locks while it is open.
void EnableViews(BOOL enable) {
  for (HWND view : {hWndFull, hWndSoundFile, hWndEditList, hWndTime, hWndMultiTrk})
    if (view) EnableWindow(view, enable);
}

HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, UINT id) {
  HWND child = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hWndPathSetup, id, hInstMain, nullptr);
  if (child) SendMessage(child, WM_SETFONT, static_cast<WPARAM>(hFontBold), 0);
  return child;
}

}  // namespace

void CreatePathSetupWindow() {
  if (PcmActiveFlag) StopTransport();
  WNDCLASS wc{};
  wc.style = CS_BYTEALIGNCLIENT;
  wc.lpfnWndProc = WNDSETUPPROC;
  wc.hInstance = hInstMain;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
  wc.lpszClassName = kSetupClass;
  if (!RegisterClass(&wc)) DeleteObject(wc.hbrBackground);  // registered already: its brush stays

  RECT full{};
  if (hWndFull) GetWindowRect(hWndFull, &full);
  hWndPathSetup = CreateWindow(kSetupClass, "Directory Path Setup", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                               (nScreenMaxh - kWidth) / 2, full.top, kWidth, kHeight, hWndMain, 0, hInstMain, nullptr);
  if (!hWndPathSetup) {
    UnregisterClass(kSetupClass, hInstMain);
    return;
  }
  PathSetupDC = GetDC(hWndPathSetup);
  SetBkColor(PathSetupDC, RGB(192, 192, 192));
  SetTextAlign(PathSetupDC, TA_CENTER);
  SelectObject(PathSetupDC, hFontBold);

  RECT client;
  GetClientRect(hWndPathSetup, &client);
  const int y = client.bottom - ButtonHeight - 10;
  hWndPathSetupOk = Child("BUTTON", "OK", BS_PUSHBUTTON, client.right - 130, y, 120, ButtonHeight, IDC_PATHSETUP_OK);
  hWndPathSetupCancel =
      Child("BUTTON", "Cancel", BS_PUSHBUTTON, client.left + 10, y, 120, ButtonHeight, IDC_PATHSETUP_CANCEL);
  hWndPathSetupEdit = Child("EDIT", Prefs.szInputMixerPath, WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE,
                            BitmapInfo[BkPlate4BitIndex].bmWidth + 10, 14, 340, 24, IDC_PATHSETUP_EDIT);
  if (hWndPathSetupEdit) SendMessage(hWndPathSetupEdit, EM_LIMITTEXT, sizeof Prefs.szInputMixerPath - 1, 0);

  SetFocus(hWndPathSetupOk);
  ShowWindow(hWndPathSetup, SW_SHOW);
  EnableViews(FALSE);
  nCommandLockFlag = 1;
}

void StorePathSetup() {
  if (hWndPathSetupEdit)
    GetWindowText(hWndPathSetupEdit, Prefs.szInputMixerPath, sizeof Prefs.szInputMixerPath);
  DestroyPathSetupWindow();
}

void DestroyPathSetupWindow() {
  if (!hWndPathSetup) return;
  EnableViews(TRUE);
  nCommandLockFlag = 0;
  ReleaseDC(hWndPathSetup, PathSetupDC);
  PathSetupDC = 0;
  DestroyWindow(hWndPathSetup);
  hWndPathSetup = 0;
  UnregisterClass(kSetupClass, hInstMain);
  hWndPathSetupOk = hWndPathSetupCancel = hWndPathSetupEdit = 0;
}

void PaintPathSetupWindow(HDC) {
  HDC dc = PathSetupDC;
  if (hBkPlate4Bit) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, hBkPlate4Bit);
    BitBlt(dc, 10, 10, BitmapInfo[BkPlate4BitIndex].bmWidth, BitmapInfo[BkPlate4BitIndex].bmHeight, mem, 0, 0,
           SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  TextOut(dc, 96, 18, "Input Mixer Path", 16);
}
