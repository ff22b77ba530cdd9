/*
 * Runs a small program from start-up through its message loop to shutdown, driven by three
 * callbacks, and tells presses that would move or size a window from other ones.
 */
#include "core/program/standalone.h"

#include "core/program/carried.h"

namespace {

void ShowStringId(uint16_t id, UINT icon) {
  char text[256];
  LoadString(hInstMain, id, text, sizeof text);
  MessageBox(0, text, nullptr, MB_OK | icon);
}

}  // namespace

int RunStandaloneProgram(HINSTANCE hPrevInstance, uint16_t alreadyActive, uint16_t (*init)(),
                         uint16_t (*shutdown)(), bool (*filter)(const MSG& msg)) {
  if (hPrevInstance) {
    ShowStringId(alreadyActive, MB_ICONEXCLAMATION);
    return 0;
  }
  // Zero means success; any other value is the string to show, and `shutdown` has to cope with a
  // half-finished `init`.
  if (const uint16_t result = init(); result != 0) {
    ShowStringId(result, MB_ICONSTOP);
    shutdown();
    return 0;
  }
  MSG msg{};
  for (;;) {
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) continue;
    if (msg.message == WM_QUIT) break;
    if (msg.message == WM_CHAR && filter(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  shutdown();
  return static_cast<int>(msg.wParam);
}

bool IsMoveOrSizeHit(WPARAM hitTest) {
  const auto hit = static_cast<LRESULT>(hitTest);
  // HTLEFT to HTBOTTOMRIGHT are 10 to 17, the eight sizing edges and corners.
  return hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT);
}
