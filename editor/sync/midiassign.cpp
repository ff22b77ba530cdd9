#include "sync/midiassign.h"

#include "core/popups/popupclass.h"
#include "core/program/carried.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/record/remoteview.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "editing/editlistview.h"
#include "editing/tables.h"
#include "sync/midinoteplay.h"
#include "core/pending/pending_later.h"

#include <cstring>

HWND hWndMidiAssign = 0;
uint16_t MidiAssignActiveFlag = 0;
uint8_t MidiNoteOffMode = 0;
uint16_t AssignSeqPlayFlag = 0;

namespace {

constexpr int kWidth = 500, kHeight = 260;
constexpr const char kSequenceText[] = "** Sequence Play/Continue **";
constexpr const char* kActionText[] = {"\t      \t", "\t Stop \t", "\tStart\t"};
constexpr const char* kPitchClass[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr int kLineChars = 64;

const char* ActionText(uint16_t action) { return kActionText[action <= 2 ? action : 0]; }

HDC MidiAssignDC = 0;
HWND hWndMidiAssignList = 0;

void Warn(const char* text) { MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL); }

HWND Child(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, UINT id) {
  HWND c = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hWndMidiAssign, id, hInstMain, nullptr);
  if (c) SendMessage(c, WM_SETFONT, static_cast<WPARAM>(hFontBold), 0);
  return c;
}

HWND Button(const char* text, int x, int y, int w, UINT id) { return Child("BUTTON", text, BS_PUSHBUTTON, x, y, w, ButtonHeight, id); }

void AddLine(uint8_t note, int at) {
  char text[kLineChars];
  MidiAssignLineText(note, text);
  SendMessage(hWndMidiAssignList, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
}

void FillList() {
  SendMessage(hWndMidiAssignList, LB_RESETCONTENT, 0, 0);
  for (int note = 0; note < 128; ++note) AddLine(static_cast<uint8_t>(note), note);
}

// The line at `note` replaced by `text`, without a redraw in between.
void ReplaceLine(int note, const char* text) {
  SendMessage(hWndMidiAssignList, WM_SETREDRAW, FALSE, 0);
  SendMessage(hWndMidiAssignList, LB_DELETESTRING, static_cast<WPARAM>(note), 0);
  SendMessage(hWndMidiAssignList, LB_INSERTSTRING, static_cast<WPARAM>(note), reinterpret_cast<LPARAM>(text));
  SendMessage(hWndMidiAssignList, LB_SETCURSEL, static_cast<WPARAM>(note), 0);
  SendMessage(hWndMidiAssignList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hWndMidiAssignList, nullptr, TRUE);
}

// The selected note, or -1 after the warning.
int SelectedNote() {
  const LRESULT line = hWndMidiAssignList ? SendMessage(hWndMidiAssignList, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (line < 0 || line > 127) {
    Warn("No Midi Note Currently Selected!");
    return -1;
  }
  return static_cast<int>(line);
}

void DrawNoteOffMode() {
  if (!MidiAssignDC) return;
  if (MidiNoteOffMode == NOTEOFF_STOP) {
    TextOut(MidiAssignDC, 259, 13, "  Stop ", 7);
  } else if (MidiNoteOffMode == NOTEOFF_START) {
    TextOut(MidiAssignDC, 259, 13, " Start ", 7);
  } else {
    RECT area{237, 13, 291, 31};
    FillRect(MidiAssignDC, &area, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  }
}

void DrawChannel() {
  if (!MidiAssignDC) return;
  char text[16];
  TextOut(MidiAssignDC, 431, 13, text, wsprintf(text, " Chan %02u ", static_cast<unsigned>(MidiReceiveChannel + 1)));
}

void DrawPlate(HDC dc, HBITMAP bitmap, int index, int x) {
  if (!bitmap) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, x, 5, BitmapInfo[index].bmWidth, BitmapInfo[index].bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void PressAssign() {
  AssignSeqPlayFlag = 0;
  AssignMidiNote();
}

void PressPlay() {
  AssignSeqPlayFlag = 1;
  AssignMidiNote();
}

void PressOk() { MidiAssignActiveFlag = 0; }

void AddRoutes() {
  static bool added = false;
  if (added) return;
  added = true;
  AddPopupRoute({&hWndMidiAssign, PaintMidiAssignWindow, [] { return true; }, false});
  AddPopupCommand({kMidiAssignOk, PressOk, false});
  AddPopupCommand({kMidiAssignAssign, PressAssign, false});
  AddPopupCommand({kMidiAssignClear, ClearMidiNote, false});
  AddPopupCommand({kMidiAssignNoteOff, ToggleMidiNoteOffMode, false});
  AddPopupCommand({kMidiAssignRcv, NextMidiRcvChannel, false});
  AddPopupCommand({kMidiAssignClearAll, ClearAllMidiNotes, false});
  AddPopupCommand({kMidiAssignPlay, PressPlay, false});
}

void LockViews(BOOL enable) {
  for (HWND view : {hWndFull, hWndSoundFile, hWndTime, hWndMultiTrk})
    if (view) EnableWindow(view, enable);
  nCommandLockFlag = enable ? 0 : 1;
}

}  // namespace

void MidiNoteName(uint8_t note, char* text) {
  note &= 0x7F;
  wsprintf(text, "%s%u", kPitchClass[note % 12], static_cast<unsigned>(note / 12));
  for (int n = lstrlen(text); n < 4; ++n) text[n] = ' ';
  text[4] = 0;
}

void MidiAssignLineText(uint8_t note, char* text) {
  note &= 0x7F;
  MidiNoteName(note, text);
  const uint16_t action = MidiNoteOffAction[note];
  lstrcat(text, ActionText(action));
  const uint16_t region = MidiNoteRegion[note];
  if (region == kNoteSequencePlay) {
    lstrcat(text, kSequenceText);
  } else if (region < RegionRecMax) {
    const auto* regions = static_cast<const uint8_t*>(GlobalLock(hRegionTable));
    if (regions) {
      char name[RegionNameBytes + 1] = {};
      std::memcpy(name, RegionRecord(regions, region), RegionNameBytes);
      lstrcat(text, name);
    }
    GlobalUnlock(hRegionTable);
  }
}

void MidiAssignDialog() {
  if (hWndMidiAssign) return;
  AddRoutes();
  RECT main{};
  GetClientRect(hWndMain, &main);
  hWndMidiAssign = CreateWindow("VYRMESSAGE", "Assign Regions To Midi Notes", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_CLIPCHILDREN,
                                (main.right - kWidth) / 2, 150, kWidth, kHeight, hWndMain, 0, hInstMain, nullptr);
  if (!hWndMidiAssign) return;
  if (hWndRemote && IsWindowVisible(hWndRemote)) SendMessage(hWndRemote, WM_CLOSE, 0, 0);

  RECT client{};
  GetClientRect(hWndMidiAssign, &client);
  const int right = client.right - 120;
  Button("OK", right, client.bottom - ButtonHeight - 10, 110, kMidiAssignOk);
  Button("Assign", 68, 40, 80, kMidiAssignAssign);
  Button("Note Off", 227, 40, 70, kMidiAssignNoteOff);
  Button("Midi Rcv", client.right - 104, 40, 80, kMidiAssignRcv);
  int y = 40 + ButtonHeight + 10;
  for (auto [text, id] : {std::pair{"Clear", kMidiAssignClear}, std::pair{"Clear All", kMidiAssignClearAll},
                          std::pair{"Play/Continue", kMidiAssignPlay}}) {
    Button(text, right, y, 110, id);
    y += ButtonHeight + 10;
  }
  hWndMidiAssignList = Child("LISTBOX", "Midi Assign List",
                             WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS | LBS_WANTKEYBOARDINPUT, 10, 90, 360,
                             150, kMidiAssignList);

  MidiAssignDC = GetDC(hWndMidiAssign);
  SetBkColor(MidiAssignDC, RGB(192, 192, 192));
  SetBkMode(MidiAssignDC, OPAQUE);
  SetTextAlign(MidiAssignDC, TA_CENTER);
  SelectObject(MidiAssignDC, hFontBold);
  FillList();

  MidiAssignActiveFlag = 1;
  LockViews(FALSE);
  MSG msg;
  while (MidiAssignActiveFlag) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    ServiceTransport();
    // The program closing under the window ends it as OK does.
    if (!IsWindow(hWndMidiAssign)) MidiAssignActiveFlag = 0;
  }
  LockViews(TRUE);
  ReleaseDC(hWndMidiAssign, MidiAssignDC);
  MidiAssignDC = 0;
  if (IsWindow(hWndMidiAssign)) DestroyWindow(hWndMidiAssign);
  hWndMidiAssign = hWndMidiAssignList = 0;
}

void PaintMidiAssignWindow(HDC dc) {
  RECT client{};
  GetClientRect(hWndMidiAssign, &client);
  HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
  FillRect(dc, &client, teal);
  DeleteObject(teal);
  DrawPlate(dc, hBkPlate1Bit, BkPlate1BitIndex, 5);
  DrawPlate(dc, hBkPlate2Bit, BkPlate2BitIndex, 375);
  RECT heading{8, 70, 372, 90};
  HBRUSH cyan = CreateSolidBrush(RGB(0, 255, 255));
  FillRect(dc, &heading, cyan);
  DeleteObject(cyan);
  const COLORREF oldBk = SetBkColor(dc, RGB(0, 255, 255));
  const HGDIOBJ oldFont = SelectObject(dc, hFontBold);
  TextOut(dc, 10, 72, "NOTE   NOTE-OFF    REGION", 25);
  SelectObject(dc, oldFont);
  SetBkColor(dc, oldBk);
  ShowMidiAssignRegion();
  if (MidiNoteOffMode != NOTEOFF_NONE) DrawNoteOffMode();
  DrawChannel();
}

void ShowMidiAssignRegion() {
  if (!MidiAssignDC || QuerySelectedRegion() != 0) return;
  TextOut(MidiAssignDC, 107, 13, szSelRegionText, SelRegionTextLength);
}

void AssignMidiNote() {
  const int note = SelectedNote();
  if (note < 0) return;
  const bool sequence = AssignSeqPlayFlag != 0;
  if (!sequence && QuerySelectedRegion() != 0) return;
  MidiNoteOffAction[note] = MidiNoteOffMode;
  MidiNoteRegion[note] = sequence ? kNoteSequencePlay : CurRegionSlot;
  char text[kLineChars];
  MidiNoteName(static_cast<uint8_t>(note), text);
  lstrcat(text, ActionText(MidiNoteOffMode));
  lstrcat(text, sequence ? kSequenceText : szSelRegionText);
  ReplaceLine(note, text);
}

void ClearMidiNote() {
  const int note = SelectedNote();
  if (note < 0) return;
  MidiNoteRegion[note] = kNoteUnassigned;
  MidiNoteOffAction[note] = NOTEOFF_NONE;
  char text[kLineChars];
  MidiAssignLineText(static_cast<uint8_t>(note), text);
  ReplaceLine(note, text);
}

void ClearAllMidiNotes() {
  if (MessageBox(0, "Clear All Midi Note Assignments?", "WARNING!", MB_OKCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL) != IDOK)
    return;
  MidiNoteRegion.fill(kNoteUnassigned);
  MidiNoteOffAction.fill(NOTEOFF_NONE);
  FillList();
}

void ToggleMidiNoteOffMode() {
  MidiNoteOffMode = static_cast<uint8_t>(MidiNoteOffMode >= NOTEOFF_START ? NOTEOFF_NONE : MidiNoteOffMode + 1);
  DrawNoteOffMode();
}

void NextMidiRcvChannel() {
  MidiReceiveChannel = static_cast<uint16_t>((MidiReceiveChannel + 1) % 16);
  DrawChannel();
}

void SelectMidiAssignLine(uint8_t note) {
  if (hWndMidiAssignList) SendMessage(hWndMidiAssignList, LB_SETCURSEL, note & 0x7Fu, 0);
}
