// Options / Midi/Smpte Hardware Setup: the card's interrupt line, board address and MIDI Time
// Code output, edited as copies and applied by restarting the card.
#include "sync/midicard.h"

#include "core/pending/pending.h"
#include "core/popups/popupclass.h"
#include "core/program/mainwnd.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"

// The edit copies: CreateMidiSetupWindow fills them from the values in use, the buttons change
// them, and they reach Prefs only through ApplyMidiSetup.
uint16_t MidiInterruptEdit = 0, SetupMidiCardPort = 0, SetupMtcMidiOutFlag = 0;
HWND hWndMidiSetup = 0;

namespace {

constexpr int16_t kWidth = 440, kHeight = 200;
constexpr UINT kCancelId = 5920, kOkId = 5922, kInterruptId = 5924, kAddressId = 5926, kMtcId = 5928;
constexpr int kValueX = 262;

// Fetched once when the window opens and held until it closes, so a button's command can redraw
// its value at once without waiting for a paint. 0 while there is no window, which turns DrawValue
// into a no-op.
HDC MidiSetupDC = 0;
HWND hWndMidiSetupButtons[5] = {};

void EnableViews(BOOL enable) {
  for (HWND view : {hWndFull, hWndSoundFile, hWndEditList, hWndTime})
    if (view) EnableWindow(view, enable);
}

// hWndMidiSetup must be set before this runs, since it is the parent of each button.
HWND Button(const char* text, int x, int y, UINT id, bool bold) {
  HWND b = CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, y, 120, ButtonHeight, hWndMidiSetup,
                        id, hInstMain, nullptr);
  if (b && bold) SendMessage(b, WM_SETFONT, static_cast<WPARAM>(hFontBold), 0);
  return b;
}

void DrawValue(int y, const char* text, int length) {
  if (MidiSetupDC) TextOut(MidiSetupDC, kValueX, y, text, length);
}

void DrawInterrupt() {
  char text[16];
  // wsprintf returns the number of characters written, which is the length TextOut needs.
  // Arguments are evaluated before the call, so the buffer is filled by the time DrawValue reads
  // it.
  DrawValue(19, text, wsprintf(text, " %u ", static_cast<unsigned>(MidiInterruptEdit)));
}

void DrawBoardAddress() {
  char text[16];
  if (SetupMidiCardPort == 0) {
    DrawValue(59, "  None  ", 8);
    return;
  }
  DrawValue(59, text, wsprintf(text, " %XH ", static_cast<unsigned>(SetupMidiCardPort)));
}

// Both texts are six characters long, so one length serves either.
void DrawMtcMessages() { DrawValue(99, SetupMtcMidiOutFlag ? "  On  " : "  Off ", 6); }

void AddRoutes() {
  // Routes are added on the first opening only; a second pass would register the same commands
  // twice. The paint route takes the address of hWndMidiSetup, so it follows the handle through
  // later openings.
  static bool added = false;
  if (added) return;
  added = true;
  AddSetupRoute({&hWndMidiSetup, PaintMidiSetupWindow, nullptr, false});
  AddSetupCommand({kCancelId, DestroyMidiSetupWindow, false});
  AddSetupCommand({kOkId, ApplyMidiSetup, false});
  AddSetupCommand({kInterruptId, NextMidiInterrupt, false});
  AddSetupCommand({kAddressId, NextMidiBoardAddress, false});
  AddSetupCommand({kMtcId, ToggleMtcMessages, false});
}

}  // namespace

void CreateMidiSetupWindow() {
  if (hWndMidiSetup) return;
  if (PcmActiveFlag) StopTransport();
  MidiInterruptEdit = MidiCardIrqInUse;
  SetupMidiCardPort = MidiCardPortInUse;
  SetupMtcMidiOutFlag = Prefs.MtcMidiOutFlag;
  AddRoutes();

  RegisterSetupClass();
  // Zeroed so that the window opens at the top of the screen when there is no hWndFull to align
  // with.
  RECT full{};
  if (hWndFull) GetWindowRect(hWndFull, &full);
  hWndMidiSetup = CreateWindow(kSetupClassName, "Midi/Smpte Card Hardware Setup", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                               (nScreenMaxh - kWidth) / 2, full.top, kWidth, kHeight, hWndMain, 0, hInstMain, nullptr);
  if (!hWndMidiSetup) {
    UnregisterSetupClass();
    return;
  }
  // Needed before ShowWindow, because PaintMidiSetupWindow ignores the HDC it is handed and draws
  // on this one.
  MidiSetupDC = GetSetupDC(hWndMidiSetup);

  RECT client;
  GetClientRect(hWndMidiSetup, &client);
  const int x = client.right - 130, bottom = client.bottom - ButtonHeight - 10;
  hWndMidiSetupButtons[0] = Button("Interrupt", x, client.top + 14, kInterruptId, true);
  hWndMidiSetupButtons[1] = Button("Board Address", x, client.top + 54, kAddressId, true);
  hWndMidiSetupButtons[2] = Button("MTC Messages", x, client.top + 94, kMtcId, false);
  hWndMidiSetupButtons[3] = Button("OK", client.right - 130, bottom, kOkId, true);
  hWndMidiSetupButtons[4] = Button("Cancel", client.left + 10, bottom, kCancelId, true);

  ShowWindow(hWndMidiSetup, SW_SHOW);
  // Views are locked only once the window exists, so the early return above leaves them usable.
  // DestroyMidiSetupWindow undoes both steps.
  EnableViews(FALSE);
  nCommandLockFlag = 1;
}

void PaintMidiSetupWindow(HDC) {
  HDC dc = MidiSetupDC;
  if (!dc) return;
  if (hBkPlate1Bit) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, hBkPlate1Bit);
    const BITMAP& plate = BitmapInfo[BkPlate1BitIndex];
    for (int y : {10, 50, 90}) BitBlt(dc, 8, y, plate.bmWidth, plate.bmHeight, mem, 0, 0, SRCCOPY);
    // A bitmap still selected must not go down with its DC, so the old object is put back before
    // DeleteDC.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  TextOut(dc, 116, 18, "Current Interrupt", 17);
  TextOut(dc, 116, 58, "Current Board Address", 21);
  TextOut(dc, 116, 98, "MTC Midi Out Msgs", 17);
  DrawInterrupt();
  DrawBoardAddress();
  DrawMtcMessages();
}

void NextMidiInterrupt() {
  MidiInterruptEdit = static_cast<uint16_t>(MidiInterruptEdit + 2);
  // From 3 the choice runs 5, 7, 9; the next step gives 11, which wraps to 3.
  if (MidiInterruptEdit > 9) MidiInterruptEdit = 3;
  DrawInterrupt();
}

void NextMidiBoardAddress() {
  // "None" moves to 330H: 320H is set here and the step below adds 10H. After that the choice
  // cycles through 200H to 270H, jumps from 280H to 300H, goes on to 370H and returns to 200H, so
  // "None" does not come up again.
  if (SetupMidiCardPort == 0) SetupMidiCardPort = 0x320;
  SetupMidiCardPort = static_cast<uint16_t>(SetupMidiCardPort + 0x10);
  if (SetupMidiCardPort < 0x200) SetupMidiCardPort = 0x200;
  if (SetupMidiCardPort == 0x280) SetupMidiCardPort = 0x300;
  if (SetupMidiCardPort > 0x370) SetupMidiCardPort = 0x200;
  DrawBoardAddress();
}

void ToggleMtcMessages() {
  SetupMtcMidiOutFlag = SetupMtcMidiOutFlag ? 0 : 1;
  DrawMtcMessages();
}

// The card restarted with the new values; when it does not answer the window stays open so that
// other values can be tried.
void ApplyMidiSetup() {
  // The card is shut down while Prefs still holds the old settings; the new ones must be in place
  // before InitMidiSmpteCard, whose 0 means success.
  ShutdownMidiSmpteCard();
  Prefs.MidiCardIrq = MidiInterruptEdit;
  Prefs.MidiCardPort = SetupMidiCardPort;
  Prefs.MtcMidiOutFlag = SetupMtcMidiOutFlag;
  if (InitMidiSmpteCard() == 0) DestroyMidiSetupWindow();
}

void DestroyMidiSetupWindow() {
  if (!hWndMidiSetup) return;
  // Enabled before the window goes, since a disabled view could not take the focus back.
  EnableViews(TRUE);
  nCommandLockFlag = 0;
  ReleaseDC(hWndMidiSetup, MidiSetupDC);
  MidiSetupDC = 0;
  DestroyWindow(hWndMidiSetup);
  hWndMidiSetup = 0;
  UnregisterSetupClass();
  // The buttons are child windows and were destroyed with their parent; only the handles are left
  // to clear.
  for (HWND& b : hWndMidiSetupButtons) b = 0;
}
