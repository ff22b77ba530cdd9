/*
 * Edits Prefs.szInputMixerPath in a popup with one field and two buttons. CreatePathSetupWindow
 * registers the class, builds the window and keeps its device context in PathSetupDC while it is
 * open. StorePathSetup copies the field back and then closes; calling DestroyPathSetupWindow alone
 * closes without storing.
 */
#include "core/popups/pathsetup.h"

#include "core/popups/drawroutines.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/popups/popupclass.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"

HWND hWndPathSetup = 0, hWndPathSetupOk = 0, hWndPathSetupCancel = 0, hWndPathSetupEdit = 0;
HDC PathSetupDC = 0;

namespace {

constexpr int16_t kWidth = 540, kHeight = 120;

HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, UINT id) {
  return CreateSetupChild(hWndPathSetup, cls, text, style, x, y, w, h, id);
}

}  // namespace

void CreatePathSetupWindow() {
  if (PcmActiveFlag) StopTransport();
  RegisterSetupClass();

  // Zeroed so that the popup opens at the top of the screen when there is no hWndFull.
  RECT full{};
  if (hWndFull) GetWindowRect(hWndFull, &full);
  hWndPathSetup = CreateWindow(kSetupClassName, "Directory Path Setup", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                               (nScreenMaxh - kWidth) / 2, full.top, kWidth, kHeight, hWndMain, 0, hInstMain, nullptr);
  if (!hWndPathSetup) {
    // DestroyPathSetupWindow returns early without a window, so the registration is undone here.
    UnregisterSetupClass();
    return;
  }
  PathSetupDC = GetSetupDC(hWndPathSetup);

  RECT client;
  GetClientRect(hWndPathSetup, &client);
  const int y = client.bottom - ButtonHeight - 10;
  hWndPathSetupOk = Child("BUTTON", "OK", BS_PUSHBUTTON, client.right - 130, y, 120, ButtonHeight, IDC_PATHSETUP_OK);
  hWndPathSetupCancel =
      Child("BUTTON", "Cancel", BS_PUSHBUTTON, client.left + 10, y, 120, ButtonHeight, IDC_PATHSETUP_CANCEL);
  hWndPathSetupEdit = Child("EDIT", Prefs.szInputMixerPath, WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE,
                            BitmapInfo[BkPlate4BitIndex].bmWidth + 10, 14, 340, 24, IDC_PATHSETUP_EDIT);
  // One less than the buffer, leaving room for the terminating zero.
  if (hWndPathSetupEdit) SendMessage(hWndPathSetupEdit, EM_LIMITTEXT, sizeof Prefs.szInputMixerPath - 1, 0);

  SetFocus(hWndPathSetupOk);
  // The window is created hidden and shown only once its controls are in place.
  ShowWindow(hWndPathSetup, SW_SHOW);
  LockViewsForSetup(true);
}

void StorePathSetup() {
  if (hWndPathSetupEdit)
    GetWindowText(hWndPathSetupEdit, Prefs.szInputMixerPath, sizeof Prefs.szInputMixerPath);
  // The field has to be read before this call, which destroys it with its parent.
  DestroyPathSetupWindow();
}

void DestroyPathSetupWindow() {
  // Makes a repeated call harmless: views are not unlocked twice.
  if (!hWndPathSetup) return;
  LockViewsForSetup(false);
  // The device context goes back while its window still exists, and the class is unregistered only
  // after the window is gone.
  ReleaseDC(hWndPathSetup, PathSetupDC);
  PathSetupDC = 0;
  DestroyWindow(hWndPathSetup);
  hWndPathSetup = 0;
  UnregisterSetupClass();
  hWndPathSetupOk = hWndPathSetupCancel = hWndPathSetupEdit = 0;
}

void PaintPathSetupWindow(HDC) {
  HDC dc = PathSetupDC;
  DrawBitmapAt(dc, hBkPlate4Bit, BitmapInfo[BkPlate4BitIndex], 10, 10);
  TextOut(dc, 96, 18, "Input Mixer Path", 16);
}
