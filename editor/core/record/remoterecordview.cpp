/*
 * Builds and runs a small topmost window whose button clicks become commands for the record
 * window. CreateRemoteRecordView makes it hidden and keeps one DC for later drawing;
 * ShowRemoteRecordView shows it and minimises the main window, and closing it reverses both. A
 * click arrives as WM_COMMAND, is looked up in kButtons and goes on through SendToRecordWindow, or
 * toggles the record mute directly. nRecRemoteFlag follows visibility, and RecRemoteShown checks
 * it together with the live window.
 */
#include "core/record/remoterecordview.h"

#include "cards/cardcaps.h"
#include "core/pending/pending_later.h"
#include "core/program/preferences.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/record/remoteview.h"
#include "core/program/startup.h"
#include "core/views/viewgeometry.h"
#include "core/program/windowprocs.h"

HWND hWndRecRemote = 0;
HDC RecRemoteDC = 0;
uint16_t nRecRemoteFlag = 0;
HWND hWndRecRemoteRecord = 0, hWndRecRemoteMute = 0, hWndRecRemoteSync = 0;
std::array<POINT, RecRemoteReadouts> RecRemoteReadoutAt{};

namespace {

// One entry drives both the creation of a button and the routing of its click. Forward takes a
// `sends` of 0 as the mute toggle, so no other button may use 0.
struct RECREMOTEBUTTON {
  const char* caption;
  int id;
  int16_t x;
  int row;  // 0: the upper row, 1: the lower
  int16_t width;
  UINT sends;  // the record window's command, 0 for none
};

// Upper-row buttons sit 4 pixels apart: Stop ends at 10 + 70 = 80 and Record starts at 84. The
// sync button spans the first three, ending at 228 like Rec Mute (158 + 70).
constexpr RECREMOTEBUTTON kButtons[] = {
    {"Stop", kRecRemoteStop, 10, 0, 70, 5400},
    {"Record", kRecRemoteRecord, 84, 0, 70, 5406},
    {"Rec Mute", kRecRemoteMute, 158, 0, 70, 0},
    {"ReTake", kRecRemoteReTake, 232, 0, 86, 5414},
    {"MultiTrack Play / Sync Record", kRecRemoteSync, 10, 1, 218, 5422},
};

void PaintRecRemote(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  if (RecRemoteDC) {
    HDC memory = CreateCompatibleDC(RecRemoteDC);
    HGDIOBJ old = SelectObject(memory, hRecRemoteBit);
    const BITMAP& bm = BitmapInfo[RecRemoteBitIndex];
    // Drawn through the kept DC, not ps.hdc, so the whole picture is copied whatever part was
    // invalid. That covers the readouts, which must therefore be drawn again afterwards.
    BitBlt(RecRemoteDC, 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  EndPaint(hwnd, &ps);
  // Setting the colour again forces every readout to be drawn.
  SetRecordTextColor(RecTextColor);
  DrawRecordTimes();
}

// The clicked button has taken the focus, so it is handed back to the window noted at the last
// activation before the command runs.
void Forward(UINT id) {
  if (hWndRemoteFocus && IsWindow(hWndRemoteFocus)) SetFocus(hWndRemoteFocus);
  for (const RECREMOTEBUTTON& b : kButtons) {
    if (static_cast<UINT>(b.id) != id) continue;
    if (b.sends) SendToRecordWindow(b.sends);
    else ToggleRecMute();
    return;
  }
}

}  // namespace

void SendToRecordWindow(UINT id) {
  if (nRecordWindowFlag && hWndRecord && IsWindow(hWndRecord)) SendMessage(hWndRecord, WM_COMMAND, id, 0);
}

void ShowRemoteRecordView() {
  if (!hWndRecRemote) return;
  ShowWindow(hWndRecRemote, SW_SHOW);
  nRecRemoteFlag = 1;
  if (hWndMain) ShowWindow(hWndMain, SW_SHOWMINIMIZED);
}

bool RecRemoteShown() {
  return nRecRemoteFlag && hWndRecRemote && RecRemoteDC && IsWindow(hWndRecRemote) && IsWindowVisible(hWndRecRemote);
}

void CreateRemoteRecordView() {
  // The order must match RECREMOTEREADOUT, which indexes this array; x is a centre because the DC
  // is set to TA_CENTER below.
  RecRemoteReadoutAt = {POINT{180, 19}, POINT{292, 19}, POINT{118, 44}, POINT{262, 44}};
  const WINPOS& at = Prefs.wpRecRemote;
  hWndRecRemote = CreateWindowEx(WS_EX_TOPMOST, "VYRRECREMOTE", "VYR Remote Record View",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, at.x, at.y, at.w, at.h, 0, 0, hInstMain, nullptr);
  if (!hWndRecRemote) return;
  const int16_t hb = BitmapInfo[RecRemoteBitIndex].bmHeight;
  for (const RECREMOTEBUTTON& b : kButtons) {
    // Rows are placed up from the bitmap's bottom edge. With a height of 100 and buttons of 20,
    // the upper row starts at 50 and the lower at 74, leaving 4 pixels between.
    const int y = b.row == 0 ? hb - 2 * ButtonHeight - 10 : hb - ButtonHeight - 6;
    HWND button = CreateWindow("BUTTON", b.caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, b.x, y, b.width,
                               ButtonHeight, hWndRecRemote, static_cast<HMENU>(b.id), hInstMain, nullptr);
    SendMessage(button, WM_SETFONT, static_cast<WPARAM>(hFontBold), 0);
    if (b.id == kRecRemoteRecord) hWndRecRemoteRecord = button;
    else if (b.id == kRecRemoteMute) hWndRecRemoteMute = button;
    else if (b.id == kRecRemoteSync) hWndRecRemoteSync = button;
  }
  if (HalfDuplexFlag && hWndRecRemoteSync) EnableWindow(hWndRecRemoteSync, FALSE);
  RecRemoteDC = GetDC(hWndRecRemote);
  SetBkColor(RecRemoteDC, RGB(0, 0, 0));
  SetTextColor(RecRemoteDC, RecTextColor);
  SetTextAlign(RecRemoteDC, TA_CENTER);
  SelectObject(RecRemoteDC, hFontBold);
}

LRESULT WNDRECREMOTEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      NoteRemoteFocus(hwnd, wParam, lParam);
      return 0;
    case WM_SHOWWINDOW:
      // Whatever hides the view, nothing is drawn through its DC while it is off the screen.
      nRecRemoteFlag = wParam ? 1 : 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: PaintRecRemote(hwnd); return 0;
    // The window is only hidden, not destroyed, so its buttons and DC remain for the next
    // ShowRemoteRecordView.
    case WM_CLOSE:
      nRecRemoteFlag = 0;
      ShowWindow(hwnd, SW_HIDE);
      if (hWndMain) ShowWindow(hWndMain, SW_SHOWMAXIMIZED);
      return 0;
    case WM_COMMAND: Forward(static_cast<UINT>(wParam)); return 0;
    case WM_DESTROY: nRecRemoteFlag = 0; return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
