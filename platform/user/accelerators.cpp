// Accelerator tables: keys that become WM_COMMAND for a window, as its menu would send them.
#include "user/menudata.h"

#include "kernel/resources.h"
#include "machine/clock.h"
#include "user/menutemplate.h"

#include <map>
#include <span>

namespace vyr::user {
namespace {

// The spans point into the resource data and copy nothing, so that data must outlive the table.
// Handles are given out upwards from 0x5000.
struct AccelTables {
  std::map<HACCEL, std::span<const AccelTemplateEntry>> tables;
  HACCEL next = 0x5000;
};

AccelTables& A() {
  static AccelTables t;
  return t;
}

// A virtual-key entry needs Shift, Ctrl and Alt exactly as its flags say: one with FCONTROL alone
// does not match Ctrl+Shift. A character entry compares the character and tells Alt by the
// message, WM_SYSCHAR or WM_CHAR.
bool Matches(const AccelTemplateEntry& e, const MSG& msg) {
  bool shift = KeyDownNow(VK_SHIFT);
  bool ctrl = KeyDownNow(VK_CONTROL);
  bool alt = KeyDownNow(VK_MENU);
  if (e.fVirt & FVIRTKEY) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (msg.wParam != e.key) return false;
    return ((e.fVirt & FSHIFT) != 0) == shift && ((e.fVirt & FCONTROL) != 0) == ctrl && ((e.fVirt & FALT) != 0) == alt;
  }
  if (msg.message == WM_CHAR) return !(e.fVirt & FALT) && msg.wParam == e.key;
  if (msg.message == WM_SYSCHAR) return (e.fVirt & FALT) && msg.wParam == e.key;
  return false;
}

}  // namespace

}  // namespace vyr::user

using namespace vyr::user;

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  VYR_PREEMPT();
  size_t size = 0;
  const void* data = FindResourceData(instance, ResType::Accelerator, name, &size);
  if (!data || size < sizeof(AccelTemplateEntry)) return 0;
  std::span<const AccelTemplateEntry> table(static_cast<const AccelTemplateEntry*>(data),
                                            size / sizeof(AccelTemplateEntry));
  AccelTables& t = A();
  for (auto& [h, existing] : t.tables)
    if (existing.data() == table.data()) return h;  // loaded again: the same table
  HACCEL h = t.next;
  t.next = static_cast<HACCEL>(t.next + 1);
  t.tables[h] = table;
  return h;
}

// The first matching entry decides. The result is 1 even when no command is sent, so that the
// caller treats the key as used up; 0 means that no entry matched or an argument was bad.
int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg) {
  VYR_PREEMPT();
  if (!msg) return 0;
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  auto it = A().tables.find(accel);
  if (!w || it == A().tables.end()) return 0;
  for (const AccelTemplateEntry& e : it->second) {
    if (!Matches(e, *msg)) continue;
    // A child window has no menu bar, so its menu field is not used as one.
    HMENU menu = IsChildStyle(*w) ? 0 : w->menu;
    bool in_menu = false;
    if (menu && FindItemByCommand(menu, e.cmd)) {
      in_menu = true;
      // the program brings the menu up to date first, as when it is opened
      Send(hwnd, WM_INITMENU, menu, 0);
      HMENU holder = 0;
      if (FindItemByCommand(menu, e.cmd, &holder) && holder != menu)
        Send(hwnd, WM_INITMENUPOPUP, holder, 0);
    }
    // The handlers of the messages above may destroy the window or change its menu, so both are
    // looked up afresh.
    if ((w = wm.Find(hwnd)) == nullptr) return 1;
    if (in_menu) {
      if (w->style & WS_MINIMIZE) return 1;
      MenuItem* item = FindItemByCommand(w->menu, e.cmd);
      if (item && (item->flags & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    if (!IsEnabledTree(*w)) return 1;
    // The 1 in the high word marks an accelerator; a menu choice has 0 there.
    Send(hwnd, WM_COMMAND, e.cmd, MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}
