// Calling window procedures: SendMessage (a direct call: there is one task), broadcasts, and
// window procedures as 32-bit tokens for GWL_WNDPROC.
#include "user/wm.h"

#include "machine/clock.h"
#include "user/controls/controls.h"

#include <vector>

namespace vyr::user {
namespace {

// Delivers messages by calling window procedures directly, and keeps a table that turns procedures
// into 32-bit tokens and back. Send and SendMessage look the handle up and hand the window to
// Call, which uses DefWindowProc when the window has no procedure. CallWindowProc accepts a real
// address or a token.
constexpr uint32_t kTokenBase = 0x7F000000;

std::vector<WNDPROC>& Procs() {
  static std::vector<WNDPROC> procs;
  return procs;
}

}  // namespace

LONG ProcToken(WNDPROC proc) {
  auto& procs = Procs();
  // A known procedure gets its old token back, and the third one added gets 0x7F000002. Entries
  // must not be removed or reordered, because a token is the base plus the index.
  for (size_t i = 0; i < procs.size(); ++i)
    if (procs[i] == proc) return static_cast<LONG>(kTokenBase + i);
  procs.push_back(proc);
  return static_cast<LONG>(kTokenBase + procs.size() - 1);
}

WNDPROC ProcFromToken(LONG token) {
  auto t = static_cast<uint32_t>(token);
  if (t < kTokenBase || t - kTokenBase >= Procs().size()) return nullptr;
  return Procs()[t - kTokenBase];
}

WindowClass* FindSystemClass(const std::string& name) {
  WindowManager::Get().registering_system = true;
  RegisterSystemControlClasses();
  WindowManager::Get().registering_system = false;
  return WindowManager::Get().FindClass(name, 0);
}

LRESULT Call(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  // Both values are read before the call, and w is not touched after it, since the procedure may
  // destroy the window.
  WNDPROC proc = w.proc;
  HWND hwnd = w.hwnd;
  if (!proc) return DefWindowProc(hwnd, message, wParam, lParam);
  return proc(hwnd, message, wParam, lParam);
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = WindowManager::Get().Find(hwnd);
  return w ? Call(*w, message, wParam, lParam) : 0;
}

}  // namespace vyr::user

using namespace vyr::user;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  if (hwnd == HWND_BROADCAST) {
    // This is a copy because a procedure may create, destroy or reorder windows during the loop.
    // Each handle is looked up again, so windows that are gone by then are skipped.
    std::vector<HWND> list = wm.Desktop()->children;
    for (HWND h : list)
      if (Window* w = wm.Find(h)) Call(*w, message, wParam, lParam);
    return 0;
  }
  Window* w = wm.Find(hwnd);
  if (!w) return 0;
  return Call(*w, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  VYR_PREEMPT();
  auto raw = reinterpret_cast<uintptr_t>(proc);
  // Only a value that fits in 32 bits can be a token. One that the table does not know is called
  // as an address.
  if (raw <= 0xFFFFFFFFu) {
    if (WNDPROC p = ProcFromToken(static_cast<LONG>(raw))) proc = p;
  }
  if (!proc) return 0;
  return proc(hwnd, message, wParam, lParam);
}

BOOL InSendMessage() {
  VYR_PREEMPT();
  // every send is a call within the one task, which Windows does not count
  return FALSE;
}
