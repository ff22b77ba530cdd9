/*
 * Starts the program, owns its main window and low-memory buffer, and launches the disk tests from
 * the menu. WinMain stores the instance handle and hands start-up, shutdown and a key filter to
 * RunStandaloneProgram. InitializeProc must succeed before a test can run, since it allocates the
 * buffer that WNDMAINPROC passes to both tests. WNDMESSAGEPROC serves the popup window class,
 * whose name is passed on through UpdateBarForm.
 */
#include "keld.h"

#include "core/files/filedialogs.h"
#include "core/popups/drawroutines.h"
#include "core/popups/progresspopup.h"
#include "core/program/carried.h"
#include "core/program/standalone.h"

#include <cctype>
#include <iterator>

// What the carried popup, drawing and dialog routines take from this program.
HINSTANCE hInstMain = 0;
HWND hWndMain = 0;
HFONT hFontBold = 0;  // the progress popup draws in the system font here
char szStartupPath[128] = "";

HMENU hMenuMain = 0;
int16_t nScreenMaxh = 0, nScreenMaxv = 0;
uint16_t nInit = 0, SetupCompleteFlag = 0;
uint8_t* PtrMemLoBuff = nullptr;
uint8_t *PtrMemRead = nullptr, *PtrMemWrite = nullptr;
DWORD MemLoBuffValue = 0;
uint16_t MemLoBuffSelector = 0;
DWORD MemLoBuffAddr = 0;

namespace {

constexpr DWORD kLowMemoryLimit = 0x100000;
constexpr const char* kKeldQualifiers[] = {"All Files  *.*", "Sound File  *.snd"};

}  // namespace

// Return and Escape have the same values as virtual keys and as characters (13 and 27), so the
// test holds for either kind of key message.
bool CharFilter(WPARAM character) { return character == VK_RETURN || character == VK_ESCAPE; }

uint16_t InitializeProc() {
  SetCursor(LoadCursor(0, IDC_WAIT));
  // Checked before anything is registered or allocated, so this return leaves nothing to undo.
  if (GetWinFlags() & WF_CPU286) return KeldInitNeeds386;

  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNCLIENT;
  wc.lpfnWndProc = WNDMAINPROC;
  wc.hInstance = hInstMain;
  wc.hIcon = LoadIcon(hInstMain, "KeldMainIcon");
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = "KeldMainMenu";
  wc.lpszClassName = "KELDMAIN";
  if (!RegisterClass(&wc)) return KeldInitClassFailed;
  WNDCLASS msg{};
  // CS_SAVEBITS keeps the screen image under a popup, so closing it can often restore the area
  // without a repaint.
  msg.style = CS_BYTEALIGNCLIENT | CS_SAVEBITS;
  msg.lpfnWndProc = WNDMESSAGEPROC;
  msg.hInstance = hInstMain;
  msg.hCursor = LoadCursor(0, IDC_ARROW);
  msg.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  msg.lpszClassName = "KELDMSG";
  if (!RegisterClass(&msg)) return KeldInitClassFailed;
  UpdateBarForm = {"KELDMSG", false};
  FileDlgForm = {kKeldQualifiers, static_cast<uint16_t>(std::size(kKeldQualifiers)), 0, nullptr, MB_ICONSTOP};

  nScreenMaxh = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
  nScreenMaxv = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));

  hWndMain = CreateWindow("KELDMAIN", "VYR Hard Disk Speed Test Utility - Ver 2.4",
                          WS_VISIBLE | WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, hInstMain, nullptr);
  if (!hWndMain) return KeldInitWindowFailed;
  hMenuMain = GetMenu(hWndMain);
  // Paints at once, as the rest of the start-up runs before control returns to the caller.
  UpdateWindow(hWndMain);

  GetCurPath(szStartupPath);
  DefaultDriveOrg = DefaultDrive = DefaultDriveOld =
      static_cast<char>(std::toupper(static_cast<unsigned char>(szStartupPath[0])));

  MemLoBuffValue = GlobalDosAlloc(kKeldLoBufferBytes);
  if (MemLoBuffValue == 0) return KeldInitLoBufferFailed;
  // The low word is the protected-mode selector, the high word the real-mode segment.
  MemLoBuffSelector = LOWORD(MemLoBuffValue);
  MemLoBuffAddr = GetSelectorBase(MemLoBuffSelector);
  // MemLoBuffValue stays set on this return, so ShutdownProc can still free the block.
  if (MemLoBuffAddr > kLowMemoryLimit) return KeldInitLoBufferFailed;
  PtrMemLoBuff = static_cast<uint8_t*>(MAKELP(MemLoBuffSelector, 0));

  SetupCompleteFlag = 1;
  SetCursor(LoadCursor(0, IDC_ARROW));
  return KeldInitOk;
}

uint16_t ShutdownProc() {
  // The test uses the whole value but the free takes the selector. Clearing both makes a second
  // call do nothing.
  if (MemLoBuffValue != 0) GlobalDosFree(MemLoBuffSelector);
  MemLoBuffValue = 0;
  MemLoBuffSelector = 0;
  PtrMemLoBuff = nullptr;
  return 0;
}

LRESULT WNDMAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      GradientFillWindow(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      // Only the main window ends the message loop; hWndMain still holds the old handle after
      // DestroyWindow, so the comparison works.
      if (hwnd == hWndMain) PostQuitMessage(0);
      return 0;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_DISKWRITETEST:
          // The buffer pointer must be set before the call. The test runs inside this handler,
          // which returns only when the test does.
          PtrMemWrite = PtrMemLoBuff;
          TestSoundFileWrite();
          return 0;
        case IDM_DISKREADTEST:
          PtrMemRead = PtrMemLoBuff;
          TestSoundFileRead();
          return 0;
        // Posting WM_CLOSE sends the menu exit down the same path as closing the window.
        case IDM_EXIT: PostMessage(hWndMain, WM_CLOSE, 0, 0); return 0;
        default: break;
      }
      break;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT WNDMESSAGEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The returned DC is unused because the popup draws through UpdateBarDC, but without the
      // BeginPaint and EndPaint pair the area would stay invalid and WM_PAINT would keep coming.
      BeginPaint(hwnd, &ps);
      // the popup is drawn again from its state, so a window passing over it leaves no hole
      if (hwnd == hWndUpdateBar) PaintBarDisplay(UpdateBarDC);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCLBUTTONDOWN:
      // Swallowing the press keeps DefWindowProc from starting a move or resize.
      if (IsMoveOrSizeHit(wParam)) return 0;
      break;
    case WM_COMMAND: return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int) {
  // Must come first: InitializeProc uses it for the classes, icon and window.
  hInstMain = hInstance;
  return RunStandaloneProgram(
      hPrevInstance, KeldInitAlreadyActive,
      [] { return nInit = InitializeProc(); }, ShutdownProc, [](const MSG& msg) { return CharFilter(msg.wParam); });
}
