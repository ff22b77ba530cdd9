// Menu objects: creating them from resource tables or by calls, their items and states, a
// window's menu bar and system menu.
#include "user/menudata.h"

#include "kernel/resources.h"
#include "machine/clock.h"
#include "user/menutemplate.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <span>

namespace vyr::user {
namespace {

// Keeps menus in one shared table keyed by handle, and builds, searches, edits and destroys them
// there. An MF_POPUP item refers to its submenu by handle, so a tree is walked by looking up one
// menu after another. Resource tables and system menus are both built with NewMenu followed by
// AppendMenu, and a submenu has to exist before the item that names it. The calls that change or
// query one item mostly find it through Locate, and those that change a menu's item list then
// repaint the windows using that menu as their bar.
constexpr UINT kNoItem = 0xFFFF;
// The flags an item keeps. Lookup bits such as MF_BYPOSITION arrive in the same argument and are
// dropped by this mask, so they never end up in an item's state.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBARBREAK |
                            MF_MENUBREAK | MF_HILITE | MF_HELP | MF_BITMAP | MF_OWNERDRAW;

// A std::map does not move its entries, so a Menu pointer stays good while other menus are added
// or erased, until its own entry goes.
struct MenuTable {
  std::map<HMENU, Menu> menus;
  HMENU next = 0x3000;
};

MenuTable& T() {
  static MenuTable t;
  return t;
}

// Hands out handles in steps of two, 0x3000 then 0x3002, skipping those still in use. Zero is
// skipped as well, because callers read it as "no menu".
HMENU NewMenu(bool popup) {
  MenuTable& t = T();
  while (t.menus.count(t.next) || t.next == 0) t.next = static_cast<HMENU>(t.next + 2);
  HMENU h = t.next;
  t.next = static_cast<HMENU>(t.next + 2);
  Menu m;
  m.handle = h;
  m.is_popup = popup;
  t.menus[h] = std::move(m);
  return h;
}

// The item named by position or command, and the menu that holds it.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, Menu** holder, int* position) {
  Menu* m = FindMenu(menu);
  if (!m) return nullptr;
  // By position only this menu is searched; by command the search also goes down into its popups.
  // MF_BYCOMMAND is zero, so a missing MF_BYPOSITION bit means by command.
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (holder) *holder = m;
    if (position) *position = item;
    return &m->items[item];
  }
  HMENU h = 0;
  MenuItem* found = FindItemByCommand(menu, item, &h, position);
  // The match may sit in a nested popup, so the holder is looked up from the handle the search
  // returned and can differ from `menu`.
  if (found && holder) *holder = FindMenu(h);
  return found;
}

// Builds an item from the API arguments, where one number is either a command or a submenu handle.
// A popup gets kNoItem as its id.
MenuItem MakeItem(UINT flags, UINT id_or_popup, LPCSTR text) {
  MenuItem it;
  it.flags = flags & kStateBits;
  if (flags & MF_POPUP) {
    it.popup = static_cast<HMENU>(id_or_popup);
    it.id = kNoItem;
  } else {
    it.id = id_or_popup;
  }
  // With MF_BITMAP and MF_OWNERDRAW the text argument carries a bitmap handle or the program's own
  // data, so it must not be read as a string.
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) it.text = text;
  return it;
}

// Compares only the window's top menu handle, so a change made to a popup below the bar repaints
// nothing. Child windows are passed over, as GetMenu reports no menu for them either.
void RedrawBarsShowing(HMENU menu) {
  WindowManager& wm = WindowManager::Get();
  for (auto& [h, w] : wm.All())
    if (w->menu == menu && !IsChildStyle(*w)) InvalidateFrame(*w);
}

// Reads one level and recurses for popups, with `i` shared by all the calls. For levels 0, 1, 1, 0
// the outer call takes entry 0, the inner call takes 1 and 2 and stops at 3, and the outer call
// goes on from there. A popup with no deeper entries after it gets an empty menu.
HMENU FromTemplate(std::span<const MenuTemplateItem> items, size_t& i, uint8_t level) {
  HMENU menu = NewMenu(level > 0);
  while (i < items.size() && items[i].level == level) {
    const MenuTemplateItem& t = items[i++];
    if (t.flags & MF_POPUP) {
      // The submenu is made first because AppendMenu refuses a popup handle that is not in the
      // table.
      HMENU sub = FromTemplate(items, i, static_cast<uint8_t>(level + 1));
      AppendMenu(menu, t.flags, sub, t.text);
    } else {
      AppendMenu(menu, t.flags, t.id, t.text);
    }
  }
  return menu;
}

}  // namespace

// Returns null for an unknown handle and for 0, which NewMenu never gives out.
Menu* FindMenu(HMENU menu) {
  auto it = T().menus.find(menu);
  return it == T().menus.end() ? nullptr : &it->second;
}

// Searches depth first in display order, so the first of several items with the same id wins.
// Holder and position describe the innermost menu and are left untouched when nothing is found.
// Use the returned pointer only until that menu's item list changes.
MenuItem* FindItemByCommand(HMENU menu, UINT id, HMENU* holder, int* position) {
  Menu* m = FindMenu(menu);
  if (!m) return nullptr;
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    // Popups and separators never match by id, so a search for command 0 does not stop at a
    // separator.
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == id) {
      if (holder) *holder = menu;
      if (position) *position = static_cast<int>(i);
      return &it;
    }
    if (it.flags & MF_POPUP)
      if (MenuItem* inner = FindItemByCommand(it.popup, id, holder, position)) return inner;
  }
  return nullptr;
}

// The text without key part and markers: "&Close\tAlt+F4" gives "Close", "&&" gives one "&", and a
// lone "&" at the end vanishes.
std::string ShownText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// Takes what follows the first tab, "Alt+F4" in "&Close\tAlt+F4", or an empty string when there is
// no tab.
std::string KeyText(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Gives the character after the first single "&", in its own case: 'n' for "Mi&nimize", 'B' for "A
// && &B", 0 for none. The bound `i + 1 < size` keeps the look ahead inside the text and also copes
// with an empty string.
char Mnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] == '&') {
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      return text[i + 1];
    }
  }
  return 0;
}

void DestroyMenuTree(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (!m) return;
  // The submenu handles are gathered before the erase, which destroys the items `m` points to.
  // Erasing before recursing also ends the walk if a submenu leads back to this menu.
  std::vector<HMENU> subs;
  for (const MenuItem& it : m->items)
    if (it.flags & MF_POPUP) subs.push_back(it.popup);
  T().menus.erase(menu);
  for (HMENU s : subs) DestroyMenuTree(s);
}

// The style decides which items exist at the moment of building. A sizable top-level window with
// both boxes gets nine entries, counting two separators.
HMENU MakeSystemMenu(const Window& w) {
  HMENU menu = NewMenu(true);
  FindMenu(menu)->is_system = true;
  bool child = IsChildStyle(w);
  bool sizable = (w.style & WS_THICKFRAME) != 0;
  AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
  if (sizable) AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
  if (w.style & WS_MINIMIZEBOX) AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  if (w.style & WS_MAXIMIZEBOX) AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
  if (!child) {
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
  }
  return menu;
}

// Greys what does not apply to the window's state, as the system menu shows it.
void UpdateSystemMenu(const Window& w, HMENU menu) {
  bool minimized = (w.style & WS_MINIMIZE) != 0;
  bool maximized = (w.style & WS_MAXIMIZE) != 0;
  // An id the menu lacks, such as SC_SIZE on a fixed frame, makes EnableMenuItem return -1, which
  // is ignored here. For a maximized window Move, Size and Maximize go grey while Restore and
  // Minimize stay enabled.
  auto set = [&](UINT id, bool enabled) { EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, minimized || maximized);
  set(SC_MOVE, !maximized);
  set(SC_SIZE, !minimized && !maximized);
  set(SC_MINIMIZE, !minimized);
  set(SC_MAXIMIZE, !maximized);
  set(SC_CLOSE, !(w.cls && (w.cls->style & CS_NOCLOSE)));
}

}  // namespace vyr::user

using namespace vyr::user;

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  VYR_PREEMPT();
  size_t size = 0;
  const void* data = FindResourceData(instance, ResType::Menu, name, &size);
  // At least one whole entry is required, which is what makes items.front() below valid.
  if (!data || size < sizeof(MenuTemplateItem)) return 0;
  std::span<const MenuTemplateItem> items(static_cast<const MenuTemplateItem*>(data), size / sizeof(MenuTemplateItem));
  size_t i = 0;
  HMENU menu = FromTemplate(items, i, items.front().level);
  // Entries left over mean the walk stopped early. Levels 0, 2 stop at entry 1, and so does a
  // level 1 entry that follows a level 0 item without MF_POPUP.
  if (i != items.size()) {
    // a level that jumps by more than one: the table is malformed
    DestroyMenuTree(menu);
    return 0;
  }
  return menu;
}

HMENU CreateMenu() {
  VYR_PREEMPT();
  return NewMenu(false);
}

HMENU CreatePopupMenu() {
  VYR_PREEMPT();
  return NewMenu(true);
}

// Takes the attached popups down too. To keep one, detach it first with RemoveMenu.
BOOL DestroyMenu(HMENU menu) {
  VYR_PREEMPT();
  if (!FindMenu(menu)) return FALSE;
  DestroyMenuTree(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  VYR_PREEMPT();
  return FindMenu(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id_or_popup, LPCSTR text) {
  VYR_PREEMPT();
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // Checked before anything is added, so a refused call leaves the menu as it was.
  if ((flags & MF_POPUP) && !FindMenu(static_cast<HMENU>(id_or_popup))) return FALSE;
  m->items.push_back(MakeItem(flags, id_or_popup, text));
  RedrawBarsShowing(menu);
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id_or_popup, LPCSTR text) {
  VYR_PREEMPT();
  if ((flags & MF_POPUP) && !FindMenu(static_cast<HMENU>(id_or_popup))) return FALSE;
  Menu* holder = FindMenu(menu);
  if (!holder) return FALSE;
  size_t at = holder->items.size();
  if (flags & MF_BYPOSITION) {
    // Position 0xFFFF appends, and a position past the end is cut to the end: 7 in a menu of three
    // items becomes 3.
    if (position != 0xFFFF) at = std::min<size_t>(position, holder->items.size());
  } else {
    int pos = 0;
    // By command, `holder` is redirected to the popup containing the item, and the new item goes
    // in just before it there.
    if (!Locate(menu, position, MF_BYCOMMAND, &holder, &pos)) return FALSE;
    at = static_cast<size_t>(pos);
  }
  holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, id_or_popup, text));
  RedrawBarsShowing(menu);
  return TRUE;
}

// Replaces the whole item, so a check mark or greying is lost unless `flags` names it again.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id_or_popup, LPCSTR text) {
  VYR_PREEMPT();
  MenuItem* it = Locate(menu, position, flags, nullptr, nullptr);
  if (!it) return FALSE;
  if ((flags & MF_POPUP) && !FindMenu(static_cast<HMENU>(id_or_popup))) return FALSE;
  *it = MakeItem(flags, id_or_popup, text);
  RedrawBarsShowing(menu);
  return TRUE;
}

namespace {

BOOL Take(HMENU menu, UINT position, UINT flags, bool destroy) {
  Menu* holder = nullptr;
  int pos = 0;
  MenuItem* it = Locate(menu, position, flags, &holder, &pos);
  if (!it || !holder) return FALSE;
  // Read before the erase, which makes `it` invalid. Only a lookup by position can give a popup
  // here, since the command search never returns one.
  HMENU popup = (it->flags & MF_POPUP) ? it->popup : 0;
  holder->items.erase(holder->items.begin() + pos);
  if (destroy && popup) DestroyMenuTree(popup);
  RedrawBarsShowing(menu);
  return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  VYR_PREEMPT();
  return Take(menu, position, flags, true);
}

// The detached popup stays in the table, and the caller must attach it elsewhere or destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  VYR_PREEMPT();
  return Take(menu, position, flags, false);
}

// `check` carries both the new state and the lookup mode. The result is the old MF_CHECKED bit, or
// -1 when there is no such item.
BOOL CheckMenuItem(HMENU menu, UINT item, UINT check) {
  VYR_PREEMPT();
  MenuItem* it = Locate(menu, item, check, nullptr, nullptr);
  if (!it) return -1;
  BOOL before = static_cast<BOOL>(it->flags & MF_CHECKED);
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return before;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  VYR_PREEMPT();
  MenuItem* it = Locate(menu, item, enable, nullptr, nullptr);
  if (!it) return -1;
  BOOL before = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together: a greyed item given MF_DISABLED ends up with MF_DISABLED
  // alone, and the call returns MF_GRAYED.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  // greying an item of the bar itself shows at once
  if (Menu* m = FindMenu(menu); m && !m->is_popup && (enable & MF_BYPOSITION)) RedrawBarsShowing(menu);
  return before;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite) {
  VYR_PREEMPT();
  MenuItem* it = Locate(menu, item, hilite, nullptr, nullptr);
  if (!it) return FALSE;
  it->flags = (it->flags & ~MF_HILITE) | (hilite & MF_HILITE);
  if (Window* w = WindowManager::Get().Find(hwnd)) DrawFrame(*w);
  return TRUE;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  VYR_PREEMPT();
  MenuItem* it = Locate(menu, item, flags, nullptr, nullptr);
  if (!it) return 0xFFFF;
  UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBARBREAK |
                            MF_MENUBREAK | MF_HILITE);
  if (it->flags & MF_POPUP) {
    Menu* sub = FindMenu(it->popup);
    // A popup packs its item count into the high byte: greyed with five items gives 0x0511. The
    // count is cut to eight bits, so 300 items read as 44.
    return static_cast<UINT>((state & 0xFF) | ((sub ? sub->items.size() & 0xFF : 0) << 8));
  }
  return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int max_count, UINT flags) {
  VYR_PREEMPT();
  MenuItem* it = Locate(menu, item, flags, nullptr, nullptr);
  if (!it) return 0;
  // Without a usable buffer the result is the full length, not counting the terminator.
  if (!buffer || max_count <= 0) return static_cast<int>(it->text.size());
  // One place is kept for the terminator: "Open" with max_count 3 is stored as "Op" and returns 2.
  size_t n = std::min(it->text.size(), static_cast<size_t>(max_count - 1));
  std::memcpy(buffer, it->text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

int GetMenuItemCount(HMENU menu) {
  VYR_PREEMPT();
  Menu* m = FindMenu(menu);
  // -1 sets an unknown menu apart from an empty one, which gives 0.
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  VYR_PREEMPT();
  Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFF;
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  // A popup gives the same 0xFFFF as a bad position; GetSubMenu tells the two apart.
  if (it.flags & MF_POPUP) return 0xFFFF;
  return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  VYR_PREEMPT();
  Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0;
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  return (it.flags & MF_POPUP) ? it.popup : 0;
}

HMENU GetMenu(HWND hwnd) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  return w && !IsChildStyle(*w) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  // Handle 0 is accepted and takes the bar away. The menu replaced is not destroyed and stays with
  // the caller.
  if (!w || IsChildStyle(*w) || (menu && !FindMenu(menu))) return FALSE;
  w->menu = menu;
  // the client area changes with the bar: WM_SIZE follows
  ApplyWindowPos(*w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

void DrawMenuBar(HWND hwnd) {
  VYR_PREEMPT();
  if (Window* w = WindowManager::Get().Find(hwnd)) DrawFrame(*w);
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  VYR_PREEMPT();
  Window* w = WindowManager::Get().Find(hwnd);
  if (!w) return 0;
  if (revert) {
    if (w->system_menu) DestroyMenuTree(w->system_menu);
    // Clearing the handle makes the next call without `revert` build a new menu from the style the
    // window has then.
    w->system_menu = 0;
    return 0;
  }
  if (!w->system_menu) w->system_menu = MakeSystemMenu(*w);
  return w->system_menu;
}
