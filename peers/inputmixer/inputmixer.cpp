// The card maker's input mixer as the editor's record window starts it: a program of its own
// (INMIXER.EXE on the command line of Directory Path Setup) whose one window opens active, so the
// editor can take it for the mixer's, and goes when it is told to (WM_DESTROY) or when the user
// closes it. The card's levels stay as the editor set them: the editor sets its own again when
// the mixer closes.
#include "kernel/programs.h"
#include "win.h"

namespace vyr::peers::inputmixer {
namespace {

constexpr const char* kClass = "INMIXERMAIN";
constexpr const char* kCaption = "Input Mixer";
constexpr int kCloseButton = 100;
constexpr int kWidth = 260, kHeight = 120;

// The editor tells the window to go by sending WM_DESTROY itself; the window is then destroyed
// for real, which sends WM_DESTROY once more.
bool gDestroying = false;

LRESULT CALLBACK MixerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CreateWindow("STATIC", "Inputs: Line In, Mic In", WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 12, kWidth - 30, 20,
                   hwnd, 0, 0, nullptr);
      CreateWindow("BUTTON", "Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, (kWidth - 90) / 2, 44, 80, 24, hwnd,
                   static_cast<HMENU>(kCloseButton), 0, nullptr);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCloseButton) DestroyWindow(hwnd);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      if (!gDestroying) {
        gDestroying = true;
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        gDestroying = false;
      }
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

UINT Start(LPCSTR /*args*/, UINT show) {
  WNDCLASS wc{};
  wc.lpfnWndProc = MixerWndProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kClass;
  WNDCLASS existing{};
  if (!GetClassInfo(0, kClass, &existing) && !RegisterClass(&wc)) return 0;
  const HWND hwnd = CreateWindow(kClass, kCaption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100, 100, kWidth, kHeight,
                                 0, 0, 0, nullptr);
  if (!hwnd) return 0;
  ShowWindow(hwnd, show);
  SetActiveWindow(hwnd);
  UpdateWindow(hwnd);
  return 33;
}

const vyr::kernel::ProgramRegistration kRegistration("INMIXER", Start);

}  // namespace
}  // namespace vyr::peers::inputmixer
