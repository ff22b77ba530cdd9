// Window classes: registration, the class words and longs, class names.
#include "user/wm.h"

#include "gdi/dcinternal.h"
#include "machine/clock.h"

#include <algorithm>
#include <cstring>

namespace vyr::user {
namespace {

constexpr size_t kMaxClassName = 255;

// A name pointer below 0x10000 carries a number instead of an address, so this must be asked
// before the pointer is read as a string.
bool IsNumberName(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

WindowClass* ClassOf(HWND hwnd) {
  Window* w = WindowManager::Get().Find(hwnd);
  return w ? w->cls : nullptr;
}

// The negative test comes before the cast, which would turn a negative index into a huge one. With
// 4 extra bytes, a word at index 2 fits (2 + 2 = 4) and one at index 3 does not.
bool ExtraRange(const std::vector<uint8_t>& extra, int index, size_t bytes) {
  return index >= 0 && static_cast<size_t>(index) + bytes <= extra.size();
}

}  // namespace

}  // namespace vyr::user

using namespace vyr::user;

ATOM RegisterClass(const WNDCLASS* wc) {
  VYR_PREEMPT();
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  if (!IsNumberName(wc->lpszClassName) &&
      (wc->lpszClassName[0] == 0 || std::strlen(wc->lpszClassName) > kMaxClassName))
    return 0;
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 0x7FFF || wc->cbWndExtra > 0x7FFF) return 0;
  WindowManager& wm = WindowManager::Get();
  std::string name = ClassKey(wc->lpszClassName);
  WindowClass* existing = wm.FindClass(name, wc->hInstance);
  // Only a class of this same instance is a duplicate. A match that belongs to another instance
  // does not stop the registration.
  if (existing && existing->instance == wc->hInstance) return 0;
  auto cls = std::make_unique<WindowClass>();
  cls->name = name;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  if (wc->lpszMenuName) {
    // Either the number or the name is filled in. A null menu was ruled out above, so a number
    // here is nonzero, and GetClassInfo can read 0 as "no number".
    if (IsNumberName(wc->lpszMenuName))
      cls->menu_number = reinterpret_cast<uintptr_t>(wc->lpszMenuName);
    else
      cls->menu_name = wc->lpszMenuName;
  }
  cls->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  cls->wnd_extra = wc->cbWndExtra;
  // the controls' global classes stay for the whole process, like the desktop's
  cls->system = wm.registering_system || (wc->style & CS_GLOBALCLASS) != 0;
  return wm.AddClass(std::move(cls))->atom;
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE instance) {
  VYR_PREEMPT();
  if (!class_name) return FALSE;
  WindowManager& wm = WindowManager::Get();
  WindowClass* cls = wm.FindClass(ClassKey(class_name), instance);
  // Windows reach their class through a plain pointer, so a class that still has windows must
  // stay. The instance is compared again because the lookup's result alone does not settle it.
  if (!cls || cls->instance != instance || cls->window_count > 0) return FALSE;
  if (cls->class_dc) vyr::gdi::DestroyDeviceDC(cls->class_dc);
  return wm.RemoveClass(cls) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR class_name, WNDCLASS* out) {
  VYR_PREEMPT();
  if (!class_name || !out) return FALSE;
  WindowClass* cls = WindowManager::Get().FindClass(ClassKey(class_name), instance);
  if (!cls) return FALSE;
  out->style = cls->style;
  out->lpfnWndProc = cls->proc;
  out->cbClsExtra = static_cast<int>(cls->extra.size());
  out->cbWndExtra = cls->wnd_extra;
  out->hInstance = cls->instance;
  out->hIcon = cls->icon;
  out->hCursor = cls->cursor;
  out->hbrBackground = cls->background;
  // A named menu is returned as a pointer into the class's own string, so it is good only while
  // the class stays registered and unchanged.
  out->lpszMenuName = cls->menu_number ? VYR_INTNAME(cls->menu_number)
                                       : (cls->menu_name.empty() ? nullptr : cls->menu_name.c_str());
  out->lpszClassName = class_name;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int max_count) {
  VYR_PREEMPT();
  WindowClass* cls = ClassOf(hwnd);
  if (!cls || !buffer || max_count <= 0) return 0;
  // One place is kept for the terminator, which the result does not count: "BUTTON" with max_count
  // 5 gives "BUTT" and returns 4, and max_count 1 gives an empty string and returns 0.
  size_t n = std::min(cls->name.size(), static_cast<size_t>(max_count - 1));
  std::memcpy(buffer, cls->name.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

WORD GetClassWord(HWND hwnd, int index) {
  VYR_PREEMPT();
  WindowClass* cls = ClassOf(hwnd);
  if (!cls) return 0;
  switch (index) {
    case GCW_HBRBACKGROUND: return cls->background;
    case GCW_HCURSOR: return cls->cursor;
    case GCW_HICON: return cls->icon;
    case GCW_HMODULE: return cls->instance;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(cls->wnd_extra);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(cls->extra.size());
    case GCW_STYLE: return cls->style;
    case GCW_ATOM: return cls->atom;
    default:
      if (!ExtraRange(cls->extra, index, 2)) return 0;
      // Extra bytes are stored low byte first: 0x34 followed by 0x12 reads as 0x1234. SetClassWord
      // and the long versions keep the same order, so words and longs can overlap.
      return static_cast<WORD>(cls->extra[index] | (cls->extra[index + 1] << 8));
  }
}

// The class record is shared, so a change reaches all windows of the class. The indexes with no
// case of their own, such as GCW_ATOM, are negative; they fail the range check and return 0 with
// nothing written.
WORD SetClassWord(HWND hwnd, int index, WORD value) {
  VYR_PREEMPT();
  WindowClass* cls = ClassOf(hwnd);
  if (!cls) return 0;
  WORD old = GetClassWord(hwnd, index);
  switch (index) {
    case GCW_HBRBACKGROUND: cls->background = value; break;
    case GCW_HCURSOR: cls->cursor = value; break;
    case GCW_HICON: cls->icon = value; break;
    case GCW_STYLE: cls->style = value; break;
    default:
      if (!ExtraRange(cls->extra, index, 2)) return 0;
      cls->extra[index] = LOBYTE(value);
      cls->extra[index + 1] = HIBYTE(value);
  }
  return old;
}

LONG GetClassLong(HWND hwnd, int index) {
  VYR_PREEMPT();
  WindowClass* cls = ClassOf(hwnd);
  if (!cls || !ExtraRange(cls->extra, index, 4)) return 0;
  uint32_t v = 0;
  // Goes from the highest byte down, so the byte at index ends up lowest: 78 56 34 12 in hex gives
  // 0x12345678.
  for (int i = 3; i >= 0; --i) v = (v << 8) | cls->extra[index + i];
  return static_cast<LONG>(v);
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
  VYR_PREEMPT();
  WindowClass* cls = ClassOf(hwnd);
  if (!cls || !ExtraRange(cls->extra, index, 4)) return 0;
  LONG old = GetClassLong(hwnd, index);
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) cls->extra[index + i] = static_cast<uint8_t>(v >> (8 * i));
  return old;
}
