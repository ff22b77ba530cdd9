/*
 * Keeps the window classes and windows behind the handles, in one process-wide WindowManager built
 * at the first Get call. Its constructor starts the host display, then registers the desktop class
 * and creates the desktop window, so both exist before a caller receives the manager. An owning
 * map holds the windows while a table indexed by handle gives quick lookups; Add and Remove keep
 * the two in step. Class names compare without regard to case, and ClassKey gives numeric names a
 * text form.
 */
#include "user/wm.h"

#include "gdi/dcinternal.h"
#include "host/display_backends.h"

#include <algorithm>
#include <cctype>

namespace vyr::user {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Text names pass through unchanged; a number becomes "#" plus its decimal digits, so 32769 gives
// "#32769", the desktop class's name.
std::string ClassKey(LPCSTR name) {
  auto number = reinterpret_cast<uintptr_t>(name);
  if (number >= 0x10000) return name;
  std::string key(1, '#');
  key += std::to_string(number);
  return key;
}

WindowManager& WindowManager::Get() {
  static WindowManager wm;
  return wm;
}

WindowManager::WindowManager() {
  // the screen shows from the first window on
  host::StartDisplay();
  auto cls = std::make_unique<WindowClass>();
  cls->name = "#32769";
  cls->proc = &DesktopProc;
  cls->background = static_cast<HBRUSH>(COLOR_BACKGROUND + 1);
  cls->atom = 32769;
  cls->system = true;
  WindowClass* desktop_class = AddClass(std::move(cls));
  auto w = std::make_unique<Window>();
  w->hwnd = NewHandle();
  w->cls = desktop_class;
  w->proc = &DesktopProc;
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  w->rect = RECT{0, 0, static_cast<int16_t>(Metric(SM_CXSCREEN)),
                 static_cast<int16_t>(Metric(SM_CYSCREEN))};
  w->normal_rect = w->rect;
  w->created = true;
  desktop_ = w->hwnd;
  // Set by hand because Add does not count windows for their class.
  desktop_class->window_count = 1;
  Add(std::move(w));
}

Window* WindowManager::Find(HWND hwnd) { return by_handle_[hwnd]; }

HWND WindowManager::NewHandle() {
  // handles are not reused soon, so a stale handle rarely names a new window
  for (;;) {
    HWND h = next_handle_;
    next_handle_ = static_cast<HWND>(next_handle_ + 2);
    // Wrapping here keeps the counter away from special values such as HWND_BROADCAST at 0xFFFF.
    if (next_handle_ >= 0xFF00) next_handle_ = 0x0100;
    if (!by_handle_[h]) return h;
  }
}

Window& WindowManager::Add(std::unique_ptr<Window> w) {
  HWND h = w->hwnd;
  by_handle_[h] = w.get();
  return *(windows_[h] = std::move(w));
}

void WindowManager::Remove(HWND hwnd) {
  // Clear the raw pointer before the owner frees the window, or the table would briefly hold a
  // dangling one.
  by_handle_[hwnd] = nullptr;
  windows_.erase(hwnd);
}

WindowClass* WindowManager::FindClass(std::string_view name, HINSTANCE instance) {
  WindowClass* global = nullptr;
  for (auto& c : classes_) {
    if (!SameName(c->name, name)) continue;
    // A match on the module wins at once; instance 0 skips this and takes the first class with the
    // name.
    if (instance != 0 && c->instance == instance) return c.get();
    // a class registered for another module (or by the system) is still usable, as with
    // Windows' global classes: there is one program per process here
    if (!global) global = c.get();
  }
  return global;
}

WindowClass* WindowManager::AddClass(std::unique_ptr<WindowClass> cls) {
  if (cls->atom == 0) cls->atom = next_atom_++;
  classes_.push_back(std::move(cls));
  return classes_.back().get();
}

void WindowManager::RemoveProgramClasses() {
  std::erase_if(classes_, [](const std::unique_ptr<WindowClass>& c) {
    // Classes with live windows stay, since each window keeps a pointer to its class.
    if (c->system || c->window_count > 0) return false;
    if (c->class_dc) gdi::DestroyDeviceDC(c->class_dc);
    return true;
  });
}

bool WindowManager::RemoveClass(WindowClass* cls) {
  auto it = std::find_if(classes_.begin(), classes_.end(), [&](auto& c) { return c.get() == cls; });
  if (it == classes_.end()) return false;
  classes_.erase(it);
  return true;
}

}  // namespace vyr::user
