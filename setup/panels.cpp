// The four panels inside the main window: card, directory, group and finish.
#include "vyrsetup.h"

#include "core/program/carried.h"
#include "core/program/standalone.h"

#include <algorithm>

// Drives the setup dialogue as a chain of child panels, each built hidden, filled with controls
// and then presented. WNDMESSAGEPROC turns button commands into steps: the card choice leads to
// the directory panel, whose OK runs InstallFiles, which opens the group panel or, without Program
// Manager, the finish panel. The handles here are shared state: PaintPanel compares a window with
// them to choose its text, so a panel's handle must be stored before the panel is shown.
// DestroyPanel zeroes the panel's handle again.
HWND hWndCardPanel = 0, hWndDirPanel = 0, hWndGroupPanel = 0, hWndFinishPanel = 0;
HWND hWndCardList = 0, hWndDirEdit = 0, hWndGroupEdit = 0;

namespace {

constexpr int kButtonW = 100, kButtonH = 24;
constexpr int kMinPanelTop = 140;
constexpr int kFieldChars = 127;  // szTargetPath and szGroupName hold 128 bytes

constexpr const char* kCardText =
    "\nWelcome To VYR - The Telvane\n\nSelect A SoundCard Version To Install. If You Have One Of The Card Specific "
    "Types Listed, Select That Type To Install The Hardware Driver Version. If Your Card Is Not Directly Listed, "
    "Select The MultiMedia Windows Driver Version.\n\nWhen Ready, Press 'OK' To Continue\nOr 'Cancel' To Quit The "
    "Setup Program.";
constexpr const char* kDirText =
    "\nThe Setup Program Will Now Create The Directory Listed Below And Copy The Necessary Files For The Sound Card "
    "Selected Onto Your HardDrive. You May Enter a Different Directory If You Choose.\n\nWhen Ready, Press 'OK' To "
    "Continue\nOr 'Cancel' To Quit The Setup Program.";
constexpr const char* kGroupText =
    "\nSetup Will Now Create The Program Manager Group Listed Below And Place the VYR Program And Utilities Icons "
    "Inside. You May Enter A Different Group Name If You Choose.\n\nNOTE: IF YOU ARE INSTALLING AN UPDATE VERSION "
    "ON A SYSTEM WHERE VYR IS ALREADY INSTALLED, CHOOSE CANCEL TO SKIP THE GROUP CREATION.\n\nWhen Ready, Press "
    "'OK' To Continue\nOr 'Cancel' To Skip The Group Creation.";
constexpr const char* kFinishText =
    "\nThe Telvane Has Been Successfully Installed.\n\nRemember To Complete Installation Of Your Sound Card "
    "According To The Manufacturer's Instructions.\n\nThank You For Using VYR";

// A hidden panel of `w` x `h`, centred in the main window (its top at least `minTop`).
HWND MakePanel(int w, int h, int minTop) {
  RECT main{};
  GetClientRect(hWndMain, &main);
  const int x = (main.right - main.left - w) / 2;
  // In a client area 640 by 480, the 550 by 310 card panel gets x 45, and y 140 because the
  // centred 85 lies above minTop.
  const int y = std::max(minTop, (main.bottom - main.top - h) / 2);
  // WS_VISIBLE is left out so that the controls can be added before Present shows the panel.
  return CreateWindow("VYRSETUPMSG", "Telvane Setup", WS_CHILD | WS_CAPTION | WS_CLIPCHILDREN, x, y, w, h, hWndMain,
                      0, hInstMain, nullptr);
}

// For a child window the menu argument of CreateWindow carries the control id, which comes back as
// wParam of WM_COMMAND.
HWND Control(HWND panel, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, UINT id) {
  HWND c = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, panel, id, hInstMain, nullptr);
  if (c) SendMessage(c, WM_SETFONT, static_cast<WPARAM>(hFontBold), 0);
  return c;
}

void Buttons(HWND panel, UINT ok, UINT cancel) {
  RECT r{};
  GetClientRect(panel, &r);
  // 34 is the button height of 24 plus a margin of 10; the 110 below is likewise the width plus
  // 10.
  Control(panel, "BUTTON", "OK", BS_PUSHBUTTON, r.left + 10, r.bottom - 34, kButtonW, kButtonH, ok);
  Control(panel, "BUTTON", "Cancel", BS_PUSHBUTTON, r.right - 110, r.bottom - 34, kButtonW, kButtonH, cancel);
}

HWND EditField(HWND panel, const char* text, UINT id) {
  RECT r{};
  GetClientRect(panel, &r);
  // The field ends 44 above the panel's bottom, which leaves 10 between it and the buttons.
  HWND edit = Control(panel, "EDIT", text, WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE, r.left + 10, r.bottom - 68,
                      r.right - r.left - 20, 24, id);
  SendMessage(edit, EM_LIMITTEXT, kFieldChars, 0);
  // The low word is the start and the high word the end, so the whole text is selected and typing
  // replaces the default.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  return edit;
}

// The caller must have stored the panel's handle in its global first: UpdateWindow paints at once,
// and PaintPanel would otherwise find no text.
void Present(HWND panel, HWND focus) {
  FlashWindow(panel, TRUE);
  FlashWindow(panel, FALSE);
  ShowWindow(panel, SW_SHOW);
  UpdateWindow(panel);
  SetFocus(focus);
}

void RepaintMain() {
  InvalidateRect(hWndMain, nullptr, TRUE);
  UpdateWindow(hWndMain);
}

}  // namespace

// Takes the handle by reference to zero it; a zero handle only causes the repaint. Child controls
// go with the panel, but their own handles are left for the caller to clear.
void DestroyPanel(HWND& panel) {
  if (panel) DestroyWindow(panel);
  panel = 0;
  RepaintMain();
}

void PaintPanel(HWND hwnd, HDC dc) {
  const char* text = hwnd == hWndCardPanel ? kCardText
                     : hwnd == hWndDirPanel ? kDirText
                     : hwnd == hWndGroupPanel ? kGroupText
                     : hwnd == hWndFinishPanel ? kFinishText
                                               : nullptr;
  if (!text) return;
  RECT r{};
  GetClientRect(hwnd, &r);
  r.left = static_cast<int16_t>(r.left + 4);
  r.right = static_cast<int16_t>(r.right - 4);
  HGDIOBJ old = SelectObject(dc, hFontBold);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text, -1, &r, DT_WORDBREAK | DT_CENTER);
  // The DC must not keep hFontBold selected when it goes back to EndPaint.
  SelectObject(dc, old);
}

bool CreateCardSelectPanel() {
  hWndCardPanel = MakePanel(550, 310, kMinPanelTop);
  if (!hWndCardPanel) return false;
  Buttons(hWndCardPanel, IDC_CARDOK, IDC_CARDCANCEL);
  RECT r{};
  GetClientRect(hWndCardPanel, &r);
  hWndCardList = Control(hWndCardPanel, "LISTBOX", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT,
                         (r.right - r.left - 300) / 2, r.bottom - 120, 300, 110, IDC_CARDLIST);
  // The list has no LBS_SORT, so a row's index equals its CardTable index; ConfirmCardSelection
  // relies on this.
  for (const CARDROW& row : CardTable)
    SendMessage(hWndCardList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.listText));
  Present(hWndCardPanel, hWndCardList);
  return true;
}

void ConfirmCardSelection() {
  const LRESULT sel = SendMessage(hWndCardList, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL returns a negative value when nothing is selected, so this check must precede the
  // unsigned cast.
  if (sel < 0 || sel >= kCardCount) {
    MessageBox(0, "You Must Select One Of The Listed SoundCards!", "NOTICE",
               MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    return;
  }
  CardIndex = static_cast<uint16_t>(sel);
  // The longest card text has 31 characters; with the 25 before it and the terminator, 57 bytes
  // are used.
  char question[96];
  wsprintf(question, "About To Install For The %s", CardTable[CardIndex].listText);
  if (MessageBox(0, question, "NOTICE", MB_OKCANCEL | MB_ICONEXCLAMATION | MB_SYSTEMMODAL) != IDOK) {
    SetFocus(hWndCardList);
    return;
  }
  DestroyPanel(hWndCardPanel);
  hWndCardList = 0;
  CreateDirectoryPanel();
}

void CreateDirectoryPanel() {
  hWndDirPanel = MakePanel(400, 310, kMinPanelTop);
  if (!hWndDirPanel) return;
  Buttons(hWndDirPanel, IDC_DIROK, IDC_DIRCANCEL);
  hWndDirEdit = EditField(hWndDirPanel, szTargetPath, IDC_DIREDIT);
  Present(hWndDirPanel, hWndDirEdit);
}

void CreateGroupPanel() {
  hWndGroupPanel = MakePanel(400, 300, 0);
  if (!hWndGroupPanel) return;
  Buttons(hWndGroupPanel, IDC_GROUPOK, IDC_GROUPCANCEL);
  hWndGroupEdit = EditField(hWndGroupPanel, szGroupName, IDC_GROUPEDIT);
  Present(hWndGroupPanel, hWndGroupEdit);
}

void CreateFinishPanel() {
  if (hWndFinishPanel) return;  // a late acknowledgement finds it open already
  hWndFinishPanel = MakePanel(600, 300, 0);
  if (!hWndFinishPanel) {
    // Without this panel there is no OK button to end the program, so it quits here.
    PostQuitMessage(0);
    return;
  }
  RECT r{};
  GetClientRect(hWndFinishPanel, &r);
  Control(hWndFinishPanel, "BUTTON", "OK", BS_PUSHBUTTON, (r.right - r.left - kButtonW) / 2, r.bottom - 34, kButtonW,
          kButtonH, IDC_FINISHOK);
  Present(hWndFinishPanel, hWndFinishPanel);
}

void NotDetectedNotice() {
  MessageBox(0,
             "Program Manager Has Not Been Detected As Your Desktop Shell!\nYou Should Install The VYR.EXE And "
             "KELD.EXE Programs As Icons Into Your Shell Manually!",
             "NOTICE", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}

LRESULT WNDMESSAGEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintPanel(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCLBUTTONDOWN:
      // Returning 0 keeps DefWindowProc from starting a move or size loop on the panel.
      if (IsMoveOrSizeHit(wParam)) return 0;
      break;
    case WM_COMMAND:
      switch (wParam) {
        case IDC_CARDOK: ConfirmCardSelection(); return 0;
        case IDC_CARDCANCEL: DestroyPanel(hWndCardPanel); PostQuitMessage(0); return 0;
        case IDC_DIROK:
          InstallFiles();
          // The flag is set when a file copy failed. If only the directory could not be made, it
          // stays clear and the panel remains open for another try.
          if (nAbortFlag) PostQuitMessage(0);
          return 0;
        case IDC_DIRCANCEL: DestroyPanel(hWndDirPanel); PostQuitMessage(0); return 0;
        case IDC_GROUPOK: CreateProgmanGroup(); return 0;
        case IDC_GROUPCANCEL:
          // The files are already installed at this point, so Cancel skips only the group and
          // setup still goes on to the finish panel.
          DestroyPanel(hWndGroupPanel);
          CreateFinishPanel();
          return 0;
        case IDC_FINISHOK: DestroyPanel(hWndFinishPanel); PostQuitMessage(0); return 0;
        case IDC_CARDLIST:
          // The notification code is the high word of the low 32 bits; LPARAM itself is
          // pointer-sized.
          if (HIWORD(static_cast<uint32_t>(lParam)) == LBN_SELCHANGE) {
            const LRESULT sel = SendMessage(hWndCardList, LB_GETCURSEL, 0, 0);
            CardIndex = static_cast<uint16_t>(sel >= 0 && sel < kCardCount ? sel : 0);
          }
          return 0;
        default: return 0;
      }
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
