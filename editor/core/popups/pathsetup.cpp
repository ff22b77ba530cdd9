#include "core/popups/pathsetup.h"

#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/popups/popupclass.h"
#include "core/popups/setupwindow.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"

HWND hWndPathSetup = 0, hWndPathSetupOk = 0, hWndPathSetupCancel = 0, hWndPathSetupEdit = 0;
HDC PathSetupDC = 0;

namespace {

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
  hWndPathSetup = CreateSetupWindow("Directory Path Setup", kWidth, kHeight, &PathSetupDC);
  if (!hWndPathSetup) return;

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
  DestroySetupWindow(&hWndPathSetup, &PathSetupDC);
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
