/*
 * Destroys the top-level windows, walking a copy of their list because destruction may change it,
 * then clears the queue, input and window manager state.
 */
#include "user/testing.h"

#include "user/wm.h"

#include <vector>

namespace vyr::user {

void ResetUserForTests() {
  WindowManager& wm = WindowManager::Get();
  std::vector<HWND> tops = wm.Desktop()->children;
  for (HWND h : tops) DestroyWindow(h);
  ResetQueue();
  ResetInputState();
  DestroyCaret();
  ClipCursor(nullptr);
  SetCursor(LoadCursor(0, IDC_ARROW));
  wm.active = wm.focus = wm.capture = wm.sys_modal = 0;
  wm.overlays.clear();
  wm.next_default_slot = 0;
  wm.RemoveProgramClasses();
}

}  // namespace vyr::user
