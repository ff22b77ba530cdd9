/*
 * Carries the installer from launch to exit. WinMain gives RunStandaloneProgram its callbacks:
 * InitializeProc builds the window classes, title, main window, copy buffer and first panel;
 * CharFilter turns Enter and Escape into panel commands; ShutdownProc releases the buffer, bitmap
 * and font. The globals defined here are shared with the panels, the copying and the Program
 * Manager code. WNDMAINPROC paints the title and hands on the DDE acknowledgements that the group
 * creation waits for.
 */
#include "vyrsetup.h"

#include "core/popups/progresspopup.h"
#include "core/program/carried.h"
#include "core/program/standalone.h"

#include <initializer_list>

// What the carried popup routines and GetCurPath take from this program.
HINSTANCE hInstMain = 0;
HWND hWndMain = 0;
HFONT hFontBold = 0;
char szStartupPath[128] = "";

char szSourcePath[128] = "";
char szTargetPath[128] = "C:\\VYR";
char szGroupName[128] = "VYR";
uint16_t CardIndex = 0;
COPYSLOT CopySlots[kCopySlots] = {};
HGLOBAL hCopyBuffer = 0;
uint16_t nAbortFlag = 0;
HMODULE hProgman = 0;
HBITMAP VyrTitle = 0;
BITMAP VyrTitleInfo{};

namespace {

// The panel `hwnd` is, or lies in; 0 for none.
HWND PanelOf(HWND hwnd) {
  for (HWND panel : {hWndCardPanel, hWndDirPanel, hWndGroupPanel, hWndFinishPanel}) {
    if (panel && (hwnd == panel || IsChild(panel, hwnd))) return panel;
  }
  return 0;
}

}  // namespace

// Enter typed in a child of hWndDirPanel posts IDC_DIROK to that panel. Both keys are taken even
// where no command fits, so Escape in the finish panel does nothing.
bool CharFilter(WPARAM character, HWND hwnd) {
  if (character != VK_RETURN && character != VK_ESCAPE) return false;
  const bool enter = character == VK_RETURN;
  const HWND panel = PanelOf(hwnd);
  UINT command = 0;
  // A panel that does not exist has handle 0, the same value PanelOf returns for no panel, so each
  // comparison needs the nonzero test first.
  if (panel && panel == hWndCardPanel) command = enter ? IDC_CARDOK : IDC_CARDCANCEL;
  if (panel && panel == hWndDirPanel) command = enter ? IDC_DIROK : IDC_DIRCANCEL;
  if (panel && panel == hWndGroupPanel) command = enter ? IDC_GROUPOK : IDC_GROUPCANCEL;
  if (panel && panel == hWndFinishPanel && enter) command = IDC_FINISHOK;
  if (command) PostMessage(panel, WM_COMMAND, command, 0);
  return true;
}

void PaintTitleBitmap(HWND, HDC dc) {
  if (!VyrTitle) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, VyrTitle);
  BitBlt(dc, 10, 0, VyrTitleInfo.bmWidth, VyrTitleInfo.bmHeight, mem, 0, 0, SRCCOPY);
  // VyrTitle must leave the memory DC before the DC is deleted, because the same bitmap is
  // selected again at the next paint and deleted in ShutdownProc.
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Stops at the first step that fails. The failure codes equal the ids of the matching messages in
// setupresources.cpp, so the two must change together.
uint16_t InitializeProc() {
  SetCursor(LoadCursor(0, IDC_WAIT));
  if (GetWinFlags() & WF_CPU286) return SetupInitNeeds386;
  hProgman = GetModuleHandle("PROGMAN");

  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNCLIENT;
  wc.lpfnWndProc = WNDMAINPROC;
  wc.hInstance = hInstMain;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(128, 128, 128));
  wc.lpszClassName = "VYRSETUPMAIN";
  if (!RegisterClass(&wc)) return SetupInitClassFailed;
  WNDCLASS msg{};
  msg.style = CS_BYTEALIGNCLIENT | CS_SAVEBITS;
  msg.lpfnWndProc = WNDMESSAGEPROC;
  msg.hInstance = hInstMain;
  msg.hCursor = LoadCursor(0, IDC_ARROW);
  msg.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  msg.lpszClassName = "VYRSETUPMSG";
  if (!RegisterClass(&msg)) return SetupInitClassFailed;
  UpdateBarForm = {"VYRSETUPMSG", false};

  // The bitmap and its size have to be ready before the main window exists: the window is created
  // visible and UpdateWindow paints it at once.
  VyrTitle = LoadBitmap(hInstMain, "VyrTitle");
  if (!VyrTitle) return SetupInitBitmapFailed;
  GetObject(VyrTitle, sizeof VyrTitleInfo, &VyrTitleInfo);
  hFontBold = CreateFont(16, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr);

  hWndMain = CreateWindow("VYRSETUPMAIN", "VYR Setup Utility - 5.0",
                          WS_VISIBLE | WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, hInstMain, nullptr);
  if (!hWndMain) return SetupInitWindowFailed;
  UpdateWindow(hWndMain);

  GetCurPath(szSourcePath);
  lstrcpy(szStartupPath, szSourcePath);
  hCopyBuffer = GlobalAlloc(GMEM_MOVEABLE, kCopyBufferBytes);
  if (!hCopyBuffer) return SetupInitMemoryFailed;
  if (!CreateCardSelectPanel()) return SetupInitWindowFailed;
  SetCursor(LoadCursor(0, IDC_ARROW));
  return SetupInitOk;
}

// Each handle is tested and then cleared, so this also works after an InitializeProc that stopped
// part way, and a second call does nothing.
uint16_t ShutdownProc() {
  if (hCopyBuffer) GlobalFree(hCopyBuffer);
  hCopyBuffer = 0;
  if (VyrTitle) DeleteObject(VyrTitle);
  VyrTitle = 0;
  if (hFontBold) DeleteObject(hFontBold);
  hFontBold = 0;
  return 0;
}

LRESULT WNDMAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintTitleBitmap(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      PostQuitMessage(0);
      return 0;
    // The answer to WM_DDE_INITIATE is sent during the broadcast, so it passes through here and
    // sets hWndDdeServer before CreateProgmanGroup tests it.
    case WM_DDE_ACK: DdeAcknowledged(static_cast<HWND>(wParam), lParam); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int) {
  hInstMain = hInstance;
  return RunStandaloneProgram(hPrevInstance, SetupInitAlreadyActive, InitializeProc, ShutdownProc,
                              [](const MSG& msg) { return CharFilter(msg.wParam, msg.hwnd); });
}
