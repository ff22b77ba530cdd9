// The window tree: creating and destroying windows, parents, owners and relations, window
// words and longs, window text.
#include "user/wm.h"

#include "gdi/dcinternal.h"
#include "harness/eventlog.h"
#include "machine/clock.h"

#include <algorithm>
#include <cstring>

namespace vyr::user {
namespace {

// Creates, links and destroys windows held by the WindowManager, and answers the calls that walk
// the tree or read and write a window's words, longs and text. A parent's children vector is its
// z-order, front first, and the relation and enumeration calls read it directly. Creation checks
// its arguments, adds the object to the tree and then sends messages, while DestroyWindow leads
// into the recursive DestroyTree. A window procedure may destroy windows while it handles a
// message, so both paths keep the HWND across a Send and find the Window again before using it.
constexpr size_t kMaxTitle = 0x7FFF;

// Clamps where a plain cast would wrap: 40000 becomes 32767 and not -25536.
int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Puts the window at the front of its parent's list. On the desktop a window that is not topmost
// goes behind the leading topmost ones: with [T1, T2, A], a new B gives [T1, T2, B, A]. The handle
// must not be in the list yet, as duplicates are not looked for.
void InsertInZOrder(Window& parent, Window& w) {
  WindowManager& wm = WindowManager::Get();
  auto& list = parent.children;
  auto pos = list.begin();
  if (parent.hwnd == wm.desktop() && !(w.ex_style & WS_EX_TOPMOST)) {
    // behind every topmost window
    while (pos != list.end()) {
      Window* o = wm.Find(*pos);
      if (!o || !(o->ex_style & WS_EX_TOPMOST)) break;
      ++pos;
    }
  }
  list.insert(pos, w.hwnd);
}

// Takes the handle out of the parent's list but leaves w.parent as it is, so a caller that moves
// the window must set the new parent itself.
void Unlink(Window& w) {
  WindowManager& wm = WindowManager::Get();
  if (Window* parent = wm.Find(w.parent)) {
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
  }
}

// A numbered menu wins over a named one; a class with neither gives 0.
HMENU ClassMenu(const WindowClass& cls) {
  if (cls.menu_number) return LoadMenu(cls.instance, VYR_INTNAME(cls.menu_number));
  if (!cls.menu_name.empty()) return LoadMenu(cls.instance, cls.menu_name.c_str());
  return 0;
}

void LogWindow(const char* kind, const Window& w) {
  harness::LogEvent(kind, harness::Quote(w.cls ? w.cls->name : "") + " " + harness::Quote(w.title));
}

// WS_MINIMIZE wins if both bits are set.
int ShowCommandForStyle(DWORD style) {
  if (style & WS_MINIMIZE) return SW_SHOWMINIMIZED;
  if (style & WS_MAXIMIZE) return SW_SHOWMAXIMIZED;
  return SW_SHOW;
}

bool SameText(const std::string& a, LPCSTR b) { return b && a == b; }

// A null name matches every window, even one without a class, so it is tested first. The sizes
// must be compared before std::equal, which reads as many characters from the second string as the
// first one has.
bool SameClass(const WindowClass* cls, LPCSTR name) {
  if (!name) return true;
  if (!cls) return false;
  std::string n = ClassKey(name);
  return n.size() == cls->name.size() &&
         std::equal(n.begin(), n.end(), cls->name.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

void DestroyTree(Window& w);

}  // namespace

// Returns null if the class, parent or owner is not found, if the title is too long, or if the
// window is refused or destroyed during its creation messages. The arguments are checked before
// the object exists, so those failures leave nothing to undo.
Window* CreateWindowObject(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                           int height, HWND parent_handle, HMENU menu_or_id, HINSTANCE instance, LPVOID param) {
  WindowManager& wm = WindowManager::Get();
  if (!class_name) return nullptr;
  // The instance's classes are asked before the system ones, so a program's own class hides a
  // system class of the same name.
  WindowClass* cls = wm.FindClass(ClassKey(class_name), instance);
  if (!cls) cls = FindSystemClass(ClassKey(class_name));
  if (!cls) return nullptr;
  if (title && std::strlen(title) > kMaxTitle) return nullptr;
  Window* parent = nullptr;
  Window* owner = nullptr;
  // The handle means two things: for WS_CHILD it is the parent and must exist, otherwise it names
  // an owner. An owner is replaced by its top-level window, and the new window hangs under the
  // desktop. Zero or the desktop itself means no owner.
  if (style & WS_CHILD) {
    parent = wm.Find(parent_handle);
    if (!parent) return nullptr;
  } else {
    parent = wm.Desktop();
    if (parent_handle && parent_handle != wm.desktop()) {
      owner = TopLevelOf(wm.Find(parent_handle));
      if (!owner) return nullptr;
    }
  }

  auto w = std::make_unique<Window>();
  w->hwnd = wm.NewHandle();
  w->cls = cls;
  w->title = title ? title : "";
  // These three bits are held back and applied at the end from the style argument. Set here, they
  // would make ShowNow and PlaceMinMax take the work as done and return early.
  w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  w->ex_style = ex_style;
  w->proc = cls->proc;
  w->instance = instance;
  w->parent = parent->hwnd;
  w->owner = owner ? owner->hwnd : 0;
  w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
  // The same argument is a child's id or another window's menu. The class menu is loaded only when
  // the caller gave none.
  if (style & WS_CHILD)
    w->id = menu_or_id;
  else
    w->menu = menu_or_id ? menu_or_id : ClassMenu(*cls);

  bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      // Default positions step down a diagonal of eight slots and start again: with a 20 pixel
      // caption they run 16, 36 and so on to 156, then 16. The caller's y is overwritten too.
      int slot = wm.next_default_slot++ % 8;
      x = y = 16 + slot * Metric(SM_CYCAPTION);
    } else {
      x = y = 0;
    }
  }
  // A default width replaces the height as well: on a 640 by 480 screen an overlapped window gets
  // 480 by 360.
  if (width == CW_USEDEFAULT) {
    if (overlapped) {
      width = Metric(SM_CXSCREEN) * 3 / 4;
      height = Metric(SM_CYSCREEN) * 3 / 4;
    } else {
      width = height = 0;
    }
  }
  width = std::max(width, 0);
  height = std::max(height, 0);
  w->rect = RECT{S16(x), S16(y), S16(x + width), S16(y + height)};
  w->normal_rect = w->rect;

  // The manager owns the object from here on and w is empty. The window is linked and counted
  // before the first message, so its procedure already finds it in the tree, and a failed creation
  // can go through the normal DestroyWindow.
  Window& win = wm.Add(std::move(w));
  InsertInZOrder(*parent, win);
  ++cls->window_count;
  if (cls->style & CS_OWNDC) win.own_dc = gdi::CreateDeviceDC(&gdi::Screen(), POINT{}, gdi::ClipRegion{}, win.hwnd);
  LogWindow("create", win);

  // The procedure sees the full style asked for, with the bits held back above, and the position
  // and size after defaults were filled in.
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu_or_id;
  cs.hwndParent = parent_handle;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = class_name;
  cs.dwExStyle = ex_style;
  HWND hwnd = win.hwnd;
  // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. The || keeps WM_CREATE from
  // being sent after a refused WM_NCCREATE.
  if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  Window* made = wm.Find(hwnd);
  if (!made) return nullptr;
  // ApplyWindowPos sends its WM_WINDOWPOS messages only once this is set, so a move made while
  // handling WM_CREATE does not send them.
  made->created = true;
  RECT client = ClientRectLocal(*made);
  Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  if ((made = wm.Find(hwnd)) == nullptr) return nullptr;
  POINT origin = ClientOriginOnScreen(*made);
  // WM_MOVE carries the client origin relative to the parent's client area, or to the screen for a
  // top-level window. With the child's origin at 130,90 and the parent's at 100,50 it reports
  // 30,40.
  if (Window* p = wm.Find(made->parent); p && p->hwnd != wm.desktop()) {
    POINT po = ClientOriginOnScreen(*p);
    origin = POINT{S16(origin.x - po.x), S16(origin.y - po.y)};
  }
  Send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  if ((made = wm.Find(hwnd)) == nullptr) return nullptr;
  if ((style & WS_CHILD) && !(ex_style & WS_EX_NOPARENTNOTIFY))
    Send(made->parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd, static_cast<WORD>(made->id)));
  if ((made = wm.Find(hwnd)) == nullptr) return nullptr;
  if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
    // the placement is taken now even when the window stays hidden
    if (style & WS_VISIBLE)
      DoShowWindow(*made, ShowCommandForStyle(style));
    else
      PlaceMinMax(*made, (style & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE);
  } else if (style & WS_VISIBLE) {
    DoShowWindow(*made, SW_SHOW);
  }
  // Showing sends messages too, so the window may be gone by now and null is returned.
  return wm.Find(hwnd);
}

namespace {

// The order is fixed: owned windows, WM_DESTROY, children, WM_NCDESTROY, then the clean-up. A
// parent thus hears WM_DESTROY before its children and WM_NCDESTROY after them. The destroying
// flag is set first, so that a nested DestroyWindow from a handler does not start the work again.
void DestroyTree(Window& w) {
  WindowManager& wm = WindowManager::Get();
  HWND hwnd = w.hwnd;
  w.destroying = true;
  // owned windows go first, as they cannot outlive their owner
  std::vector<HWND> owned;
  // Handles are collected first, since destroying a window removes it from the map being walked.
  for (auto& [h, o] : wm.All())
    if (o->owner == hwnd && !o->destroying) owned.push_back(h);
  for (HWND h : owned)
    if (Window* o = wm.Find(h)) DestroyTree(*o);

  Send(hwnd, WM_DESTROY, 0, 0);
  Window* self = wm.Find(hwnd);
  if (!self) return;
  // A copy, because each child unlinks itself from the real list as it goes.
  std::vector<HWND> children = self->children;
  for (HWND c : children)
    if (Window* child = wm.Find(c); child && !child->destroying) DestroyTree(*child);
  Send(hwnd, WM_NCDESTROY, 0, 0);
  self = wm.Find(hwnd);
  if (!self) return;

  // Everything that refers to the window by handle lets go of it while the object still exists;
  // Remove comes last and ends its life.
  FocusLostWith(*self);
  CaretWindowGone(hwnd);
  DropTimersFor(hwnd);
  DropMessagesFor(hwnd);
  ForgetWindowDCs(*self);
  // A menu passed in at creation is destroyed with its window, just like one loaded from the
  // class.
  if (self->menu && !IsChildStyle(*self)) DestroyMenuTree(self->menu);
  if (self->system_menu) DestroyMenuTree(self->system_menu);
  if (self->cls) --self->cls->window_count;
  if (wm.sys_modal == hwnd) wm.sys_modal = 0;
  LogWindow("destroy", *self);
  Unlink(*self);
  wm.Remove(hwnd);
}

}  // namespace

}  // namespace vyr::user

using namespace vyr::user;

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param) {
  VYR_PREEMPT();
  Window* w = CreateWindowObject(ex_style, class_name, title, style, x, y, width, height, parent, menu_or_id,
                                 instance, param);
  return w ? w->hwnd : 0;
}

// FALSE means an unknown handle or the desktop. A window already being destroyed, or one that
// disappears during the messages, counts as success.
BOOL DestroyWindow(HWND hwnd) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w || hwnd == wm.desktop()) return FALSE;
  if (w->destroying) return TRUE;
  // Visibility and screen area are read now, because they are needed for the repaint after the
  // window is gone.
  bool shown = IsShown(*w);
  RECT area = WindowRectOnScreen(*w);
  bool was_active = wm.active == hwnd;
  if (IsChildStyle(*w) && !(w->ex_style & WS_EX_NOPARENTNOTIFY))
    Send(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd, static_cast<WORD>(w->id)));
  if ((w = wm.Find(hwnd)) == nullptr) return TRUE;
  if (w->destroying) return TRUE;
  // hidden first, so that nothing draws it while its children go
  w->style &= ~WS_VISIBLE;
  // Activation moves on while the window is still linked, and its handlers may destroy it, hence
  // the new lookup.
  if (was_active) ActivateNextAfter(*w);
  if ((w = wm.Find(hwnd)) == nullptr) return TRUE;
  DestroyTree(*w);
  // If no other window took over the activation, the dead handle must not stay behind as the
  // active one.
  if (wm.active == hwnd) wm.active = 0;
  if (shown) ExposeScreenArea(area);
  RefreshKeptDCs();
  return TRUE;
}

// For a window without the child style the owner is returned, which is 0 if it has none.
HWND GetParent(HWND hwnd) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w) return 0;
  if (IsChildStyle(*w)) return w->parent;
  return w->owner;
}

// Returns the old parent, but 0 both on failure and when the window was top-level before. The
// numbers in w.rect are kept and now count from the new parent.
HWND SetParent(HWND child, HWND new_parent) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(child);
  if (!w || child == wm.desktop()) return 0;
  Window* p = new_parent ? wm.Find(new_parent) : wm.Desktop();
  if (!p) return 0;
  // Climbs from the new parent to the root. If B is a child of A, putting A under B meets A on the
  // way up and is refused, which keeps the tree free of loops.
  for (Window* a = p; a; a = wm.Find(a->parent))
    if (a->hwnd == child) return 0;  // not under itself
  HWND old = w->parent;
  bool shown = IsShown(*w);
  RECT area = WindowRectOnScreen(*w);
  Unlink(*w);
  w->parent = p->hwnd;
  InsertInZOrder(*p, *w);
  if (shown) ExposeScreenArea(area);
  // Asked again, since the new parent may be hidden where the old one was shown.
  if (IsShown(*w)) {
    InvalidateFrame(*w);
    InvalidateClient(*w, nullptr, true, true);
  }
  RefreshKeptDCs();
  return old == wm.desktop() ? 0 : old;
}

// GW_CHILD and GW_OWNER come from the window itself, the other relations from its place among its
// siblings. In [A, B, C] the next of B is C, and the next of C is 0.
HWND GetWindow(HWND hwnd, UINT relation) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  Window* parent = wm.Find(w->parent);
  if (!parent) return 0;
  const auto& list = parent->children;
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return 0;
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return std::next(it) == list.end() ? 0 : *std::next(it);
    case GW_HWNDPREV: return it == list.begin() ? 0 : *std::prev(it);
    default: return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  VYR_PREEMPT();
  Window* w = hwnd ? WindowManager::Get().Find(hwnd) : WindowManager::Get().Desktop();
  return w && !w->children.empty() ? w->children.front() : 0;
}

HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

// Falls back to the window itself if the remembered popup is gone, has another owner, or is hidden
// or disabled.
HWND GetLastActivePopup(HWND hwnd) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w) return 0;
  Window* popup = wm.Find(w->last_active_popup);
  if (popup && popup->owner == hwnd && IsShown(*popup) && IsEnabledTree(*popup)) return popup->hwnd;
  return hwnd;
}

// A window being destroyed can still be found by the manager but is no longer reported as a
// window.
BOOL IsWindow(HWND hwnd) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  return w && !w->destroying ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  return w && IsShown(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// The climb ends at the first window without the child style, so ownership does not count, and a
// window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  while (w && IsChildStyle(*w)) {
    if (w->parent == parent) return TRUE;
    w = wm.Find(w->parent);
  }
  return FALSE;
}

// Searches the top-level windows from front to back; a null class or title matches any.
HWND FindWindow(LPCSTR class_name, LPCSTR title) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  for (HWND h : wm.Desktop()->children) {
    Window* w = wm.Find(h);
    if (w && SameClass(w->cls, class_name) && (!title || SameText(w->title, title))) return h;
  }
  return 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  VYR_PREEMPT();
  if (!proc) return FALSE;
  WindowManager& wm = WindowManager::Get();
  // The callback may create, destroy or reorder windows, so a copy is walked. Windows destroyed
  // meanwhile are skipped and new ones are not visited.
  std::vector<HWND> list = wm.Desktop()->children;
  for (HWND h : list)
    if (wm.Find(h) && !proc(h, param)) return FALSE;
  return TRUE;
}

namespace {

// Visits a window before its descendants: A with children A1 and A2, then B, gives A, A1, A2, B. A
// false from the callback stops every level, while a window that the callback destroyed just
// counts as having no children.
bool EnumChildren(HWND parent, WNDENUMPROC proc, LPARAM param) {
  WindowManager& wm = WindowManager::Get();
  Window* p = wm.Find(parent);
  if (!p) return true;
  std::vector<HWND> list = p->children;
  for (HWND h : list) {
    if (!wm.Find(h)) continue;
    if (!proc(h, param)) return false;
    if (!EnumChildren(h, proc, param)) return false;
  }
  return true;
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  VYR_PREEMPT();
  if (!proc || !WindowManager::Get().Find(parent)) return FALSE;
  return EnumChildren(parent, proc, param) ? TRUE : FALSE;
}

HWND GetDesktopWindow() {
  VYR_PREEMPT();
  return WindowManager::Get().desktop();
}

namespace {

// The sign is tested before the cast, since -1 as size_t plus 2 would wrap round to 1 and pass.
// With 4 extra bytes a word fits at index 2 but not at 3.
bool ExtraRange(const Window& w, int index, size_t bytes) {
  return index >= 0 && static_cast<size_t>(index) + bytes <= w.extra.size();
}

}  // namespace

WORD GetWindowWord(HWND hwnd, int index) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWW_ID: return static_cast<WORD>(w->id);
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return IsChildStyle(*w) ? w->parent : w->owner;
    default:
      if (!ExtraRange(*w, index, 2)) return 0;
      // Extra bytes are stored low byte first: 34 12 in hex reads as 0x1234.
      return static_cast<WORD>(w->extra[index] | (w->extra[index + 1] << 8));
  }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return 0;
  // Read before the write, as the old value is the result. A return of 0 can therefore mean an old
  // value of 0 as well as a failure.
  WORD old = GetWindowWord(hwnd, index);
  switch (index) {
    case GWW_ID: w->id = value; break;
    case GWW_HINSTANCE: w->instance = value; break;
    case GWW_HWNDPARENT:
      if (!IsChildStyle(*w)) w->owner = value;
      break;
    default:
      if (!ExtraRange(*w, index, 2)) return 0;
      w->extra[index] = LOBYTE(value);
      w->extra[index + 1] = HIBYTE(value);
  }
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    case GWL_WNDPROC: return ProcToken(w->proc);
    default: {
      if (!ExtraRange(*w, index, 4)) return 0;
      uint32_t v = 0;
      // Starts from the highest byte, so the bytes 78 56 34 12 in hex give 0x12345678, matching
      // the order SetWindowLong writes.
      for (int i = 3; i >= 0; --i) v = (v << 8) | w->extra[index + i];
      return static_cast<LONG>(v);
    }
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); break;
    case GWL_WNDPROC: {
      // The procedure travels as a token in a LONG. One that does not resolve leaves the present
      // procedure in place.
      WNDPROC p = ProcFromToken(value);
      if (!p) return 0;
      w->proc = p;
      break;
    }
    default: {
      if (!ExtraRange(*w, index, 4)) return 0;
      auto v = static_cast<uint32_t>(value);
      for (int i = 0; i < 4; ++i) w->extra[index + i] = static_cast<uint8_t>(v >> (8 * i));
    }
  }
  return old;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
  VYR_PREEMPT();
  // The text goes through the window's own procedure, which decides what to do with it; a null
  // text is sent as an empty one.
  if (WindowManager::Get().Find(hwnd)) Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int max_count) {
  VYR_PREEMPT();
  if (!buffer || max_count <= 0 || !WindowManager::Get().Find(hwnd)) return 0;
  // Ended first, so a procedure that ignores WM_GETTEXT still leaves the caller with an empty
  // string.
  buffer[0] = 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(max_count, 0xFFFF)),
                               reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  VYR_PREEMPT();
  if (!WindowManager::Get().Find(hwnd)) return 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
