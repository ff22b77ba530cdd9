/*
 * Shows a question and holds its caller in a message loop of its own until an answer arrives.
 * Buttons and keys reach Answer through the popup routes, and Answer stores the result and drops
 * the wait flag that the loop tests. The window stays up after an answer until
 * DestroyConfirmWindow is called, which the next question also does first.
 */
#include "editing/confirm.h"

#include "core/popups/messagepopup.h"
#include "core/popups/popupclass.h"
#include "core/program/startup.h"
#include "core/record/remoteview.h"
#include "core/views/viewgeometry.h"

uint16_t ConfirmResult = CONFIRM_CANCEL;
uint16_t nConfirmWaitFlag = 0;
uint16_t nConfirmNoOkFlag = 0;
HWND hWndConfirm = 0, hWndConfirmOk = 0, hWndConfirmCancel = 0, hWndConfirmNoUndo = 0;

namespace {

constexpr int16_t kConfirmWidth = 370, kConfirmHeight = 140;
constexpr int16_t kConfirmButtonWidth = 110;

void Answer(uint16_t result) {
  ConfirmResult = result;
  nConfirmWaitFlag = 0;
}
void AnswerOk() { Answer(CONFIRM_OK); }
void AnswerCancel() { Answer(CONFIRM_CANCEL); }
void AnswerNoUndo() { Answer(CONFIRM_NOUNDO); }

void AnswerKey(WPARAM vk) {
  // The hook stays registered between questions, so keys pressed while none is waiting must not
  // change ConfirmResult.
  if (!nConfirmWaitFlag) return;
  // The top bit of GetKeyState means the key is down: Shift with Enter answers "OK / No Undo".
  if (vk == VK_RETURN) Answer((GetKeyState(VK_SHIFT) & 0x8000) ? CONFIRM_NOUNDO : CONFIRM_OK);
  else if (vk == VK_ESCAPE) Answer(CONFIRM_CANCEL);
}

void PaintConfirmWindow(HDC dc) {
  RECT r;
  GetClientRect(hWndConfirm, &r);
  r.top = static_cast<int16_t>(r.top + 10);
  // The buttons begin ButtonHeight + 10 above the bottom edge, so 20 keeps a gap of 10 between
  // text and buttons.
  r.bottom = static_cast<int16_t>(r.bottom - ButtonHeight - 20);
  HGDIOBJ old = SelectObject(dc, hFontBold);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, szMessageText, -1, &r, DT_WORDBREAK | DT_CENTER);
  SelectObject(dc, old);
}

void RegisterConfirmRoutes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The route holds the address of the handle, not its value, so one registration serves each
  // later window.
  AddPopupRoute({&hWndConfirm, PaintConfirmWindow, [] { return true; }, false});
  AddPopupCommand({kConfirmOkButton, AnswerOk, false});
  AddPopupCommand({kConfirmCancelButton, AnswerCancel, false});
  AddPopupCommand({kConfirmNoUndoButton, AnswerNoUndo, false});
  AddPopupKeyHook(AnswerKey);
}

HWND MakeButton(const char* text, int id, int x, int y) {
  HWND b = CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, kConfirmButtonWidth,
                        ButtonHeight, hWndConfirm, static_cast<HMENU>(id), hInstMain, nullptr);
  if (b) SendMessage(b, WM_SETFONT, hFontBold, 0);
  return b;
}

bool IsConfirmButton(HWND hwnd) {
  return hwnd && (hwnd == hWndConfirmOk || hwnd == hWndConfirmCancel || hwnd == hWndConfirmNoUndo);
}

}  // namespace

void ConfirmWithUndo() {
  RegisterConfirmRoutes();
  DestroyConfirmWindow();
  const HWND owner = hWndRemote && IsWindowVisible(hWndRemote) ? hWndRemote : hWndMain;
  RECT main{};
  GetClientRect(hWndMain, &main);
  const int x = (main.right - main.left - kConfirmWidth) / 2;
  const int y = (main.bottom - main.top - kConfirmHeight) / 2;
  hWndConfirm = CreateWindowEx(WS_EX_TOPMOST, "VYRMESSAGE", "WARNING!",
                               WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION, x, y, kConfirmWidth,
                               kConfirmHeight, owner, 0, hInstMain, nullptr);
  // Preset so that a window that cannot be created counts as a refusal.
  ConfirmResult = CONFIRM_CANCEL;
  if (!hWndConfirm) return;
  RECT client{};
  GetClientRect(hWndConfirm, &client);
  const int by = client.bottom - ButtonHeight - 10;
  hWndConfirmOk = MakeButton("OK", kConfirmOkButton, 10, by);
  hWndConfirmCancel = MakeButton("Cancel", kConfirmCancelButton, 130, by);
  hWndConfirmNoUndo = MakeButton("OK / No Undo", kConfirmNoUndoButton, 250, by);
  if (nConfirmNoOkFlag) {
    // Used up by this question, so the next one has its OK button enabled again unless a caller
    // sets the flag anew.
    nConfirmNoOkFlag = 0;
    if (hWndConfirmOk) EnableWindow(hWndConfirmOk, FALSE);
  }
  UpdateWindow(hWndConfirm);
  SetFocus(hWndConfirm);
  nConfirmWaitFlag = 1;
  MSG msg;
  while (nConfirmWaitFlag) {
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) continue;
    // Only painting, key presses and the messages of the three buttons are dispatched. Other
    // posted messages are taken off the queue and dropped, which keeps the rest of the editor from
    // acting; a click elsewhere just beeps.
    if (msg.message == WM_PAINT || msg.message == WM_KEYDOWN || IsConfirmButton(msg.hwnd)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else if (msg.message == WM_NCLBUTTONDOWN || msg.message == WM_LBUTTONDOWN) {
      MessageBeep(static_cast<UINT>(-1));
    }
    // A popup destroyed under the question (the program closing) answers it with Cancel.
    if (!IsWindow(hWndConfirm)) Answer(CONFIRM_CANCEL);
  }
}

void DestroyConfirmWindow() {
  if (hWndConfirm && IsWindow(hWndConfirm)) DestroyWindow(hWndConfirm);
  // The buttons are child windows and go with their parent, so clearing their handles is enough.
  hWndConfirm = hWndConfirmOk = hWndConfirmCancel = hWndConfirmNoUndo = 0;
}
