// Tracking menus: the bar and its popups by mouse, by Alt / F10, mnemonics and arrows, Enter
// and Escape; the system menu; TrackPopupMenu. The loop is modal, as in Windows: other
// messages (paint, timers) are dispatched meanwhile, and the chosen command is posted.
#include "user/menudata.h"

#include "machine/clock.h"

#include <algorithm>
#include <cctype>

namespace vyr::user {
namespace {

// Runs one menu session from a Loop on the caller's stack: the bar entries that can be picked, and
// a stack of open popups with the innermost last. The entry points build the entries, announce the
// menu, select or open something and call Run, which feeds input through Filter to Mouse, Key and
// Mnemonic until done is set. Choosing an item only records the command; Run posts it once the
// popups are closed. Messages sent on the way can run window code that destroys the window or a
// menu, so both are looked up again by handle.
constexpr int kSystemEntry = -100;  // the bar entry standing for the system-menu box

struct Level {
  MenuPlace place;
  int selected = -1;
};

// A copy of what the loop needs from a bar item, taken when the session starts.
struct BarEntry {
  RECT rect;
  int position = 0;  // in the bar menu, or kSystemEntry
  HMENU popup = 0;
  UINT id = 0;
  UINT flags = 0;
  std::string text;
};

struct Loop {
  HWND hwnd = 0;
  HMENU bar_menu = 0;
  // Stays empty for TrackPopupMenu; Key uses that to tell a lone popup from one hanging off a bar.
  std::vector<BarEntry> entries;
  int entry = -1;  // selected entry index
  std::vector<Level> open;
  bool done = false;
  bool have_command = false;
  bool system_command = false;
  UINT command = 0;
  DWORD opened_time = 0;  // of the press that opened the loop by mouse
  MenuLoopView view;
};

// The running loop. Run saves the previous value and puts it back, so sessions can nest.
Loop*& Current() {
  static Loop* loop = nullptr;
  return loop;
}

// Right and bottom are exclusive, so neighbouring items never both claim a point.
bool In(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Window* Owner(Loop& l) { return WindowManager::Get().Find(l.hwnd); }

void SyncView(Loop& l) {
  l.view.open.clear();
  for (const Level& v : l.open) l.view.open.push_back(v.place);
}

void RedrawBar(Loop& l) {
  if (Window* w = Owner(l)) DrawFrame(*w);
}

void SendSelect(Loop& l, HMENU menu, int position) {
  Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return;
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  // A popup item is reported by its menu handle, any other by its command number.
  WPARAM id = (it.flags & MF_POPUP) ? it.popup : static_cast<WPARAM>(it.id);
  UINT flags = (it.flags & 0xFF) | (m->is_system ? MF_SYSMENU : 0);
  Send(l.hwnd, WM_MENUSELECT, id, MAKELPARAM(static_cast<WORD>(flags), menu));
}

// Closes popups from the innermost outwards until level of them remain; 0 closes them all.
void CloseFrom(Loop& l, size_t level) {
  WindowManager& wm = WindowManager::Get();
  while (l.open.size() > level) {
    RECT r = l.open.back().place.rect;
    l.open.pop_back();
    auto& ov = wm.overlays;
    // OpenPopup recorded the popup's rectangle, so it is found by equal edges. One record is
    // removed per popup closed.
    for (auto it = ov.begin(); it != ov.end(); ++it)
      if (it->left == r.left && it->top == r.top && it->right == r.right && it->bottom == r.bottom) {
        ov.erase(it);
        break;
      }
    RefreshKeptDCs();
    ExposeScreenArea(r);
  }
  SyncView(l);
  // Uncovering the area may have painted over the levels still open. They are drawn outermost
  // first, so that inner ones end up on top.
  for (const Level& v : l.open) DrawPopup(v.place, v.selected);
}

void OpenPopup(Loop& l, HMENU menu, POINT at, int avoid_x, int position_in_parent, bool system) {
  Menu* m = FindMenu(menu);
  if (!m) return;
  if (system) {
    if (Window* w = Owner(l)) UpdateSystemMenu(*w, menu);
  }
  // Sent before the layout, so that changes the window makes to the items show in the popup.
  Send(l.hwnd, WM_INITMENUPOPUP, menu, MAKELPARAM(static_cast<WORD>(position_in_parent), system ? 1 : 0));
  // The handler may have destroyed the menu.
  if (!FindMenu(menu)) return;
  Level v;
  v.place = LayoutPopup(menu, at, avoid_x);
  l.open.push_back(v);
  // CloseFrom looks for this same rectangle when it closes the popup.
  WindowManager::Get().overlays.push_back(v.place.rect);
  RefreshKeptDCs();
  SyncView(l);
  DrawPopup(v.place, -1);
}

// Closes whatever is open, moves the bar selection, and opens the entry's popup if asked. An index
// of -1 just clears the selection.
void SelectEntry(Loop& l, int index, bool open) {
  CloseFrom(l, 0);
  // Set before the redraw, because MenuBarSelected answers from it.
  l.entry = index;
  RedrawBar(l);
  if (index < 0 || static_cast<size_t>(index) >= l.entries.size()) return;
  const BarEntry& e = l.entries[static_cast<size_t>(index)];
  bool system = e.position == kSystemEntry;
  if (system) {
    Window* w = Owner(l);
    if (w) {
      HMENU sys = GetSystemMenu(l.hwnd, FALSE);
      // The system box is no item of the bar menu, so SendSelect cannot describe it and the
      // message is built here.
      Send(l.hwnd, WM_MENUSELECT, sys, MAKELPARAM(static_cast<WORD>(MF_POPUP | MF_SYSMENU), sys));
    }
  } else {
    SendSelect(l, l.bar_menu, e.position);
  }
  if (open && e.popup && !(e.flags & (MF_GRAYED | MF_DISABLED)))
    OpenPopup(l, e.popup, PopupAnchorBelow(e.rect), -1, system ? 0 : e.position, system);
}

void SelectItem(Loop& l, size_t level, int position) {
  if (level >= l.open.size()) return;
  // Deeper popups belong to the item selected before, so they close first, even when the selection
  // stays the same.
  CloseFrom(l, level + 1);
  Level& v = l.open[level];
  // Repeated mouse moves over one item cause no redraw and no second WM_MENUSELECT.
  if (v.selected == position) return;
  v.selected = position;
  DrawPopup(v.place, v.selected);
  SendSelect(l, v.place.menu, position);
}

// Looks in the live menu and gives nullptr when the menu or the position is gone, or when nothing
// is selected.
const MenuItem* ItemAt(const Level& v, int position) {
  Menu* m = FindMenu(v.place.menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return &m->items[static_cast<size_t>(position)];
}

const ItemPlace* PlaceOf(const Level& v, int position) {
  for (const ItemPlace& p : v.place.items)
    if (p.index == position) return &p;
  return nullptr;
}

void OpenSubmenu(Loop& l, size_t level) {
  Level& v = l.open[level];
  const MenuItem* it = ItemAt(v, v.selected);
  const ItemPlace* p = PlaceOf(v, v.selected);
  if (!it || !p || !(it->flags & MF_POPUP) || (it->flags & (MF_GRAYED | MF_DISABLED))) return;
  if (l.open.size() > level + 1 && l.open[level + 1].place.menu == it->popup) return;
  CloseFrom(l, level + 1);
  // A submenu of the system menu counts as system too in WM_INITMENUPOPUP.
  bool system = FindMenu(v.place.menu) && FindMenu(v.place.menu)->is_system;
  // Passing the item's left edge lets the submenu open to the left when the right side has no
  // room. OpenPopup adds to l.open, which may move the levels, so v must not be used after this
  // call.
  OpenPopup(l, it->popup, PopupAnchorRight(p->rect), p->rect.left, v.selected, system);
}

void Step(Loop& l, int dir) {
  if (l.open.empty()) return;
  Level& v = l.open.back();
  Menu* m = FindMenu(v.place.menu);
  if (!m || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  int at = v.selected;
  // At most n tries, so a menu holding nothing but separators cannot keep the loop going. Grayed
  // items are not skipped.
  for (int tries = 0; tries < n; ++tries) {
    // With nothing selected, down starts at the first item and up at the last. Adding n keeps the
    // remainder positive: with 5 items, up from 0 gives 4 and down from 4 gives 0.
    at = at < 0 ? (dir > 0 ? 0 : n - 1) : (at + dir + n) % n;
    if (!(m->items[static_cast<size_t>(at)].flags & MF_SEPARATOR)) break;
  }
  SelectItem(l, l.open.size() - 1, at);
}

void Choose(Loop& l, size_t level) {
  Level& v = l.open[level];
  const MenuItem* it = ItemAt(v, v.selected);
  if (!it || (it->flags & MF_SEPARATOR)) return;
  if (it->flags & MF_POPUP) {
    OpenSubmenu(l, level);
    // The submenu may not have opened, for instance when its item is grayed; the size tells. If it
    // did, its first item that is no separator is selected.
    if (l.open.size() > level + 1) Step(l, 1);
    return;
  }
  l.done = true;
  // A grayed or disabled item ends the session without a command.
  if (it->flags & (MF_GRAYED | MF_DISABLED)) return;
  l.have_command = true;
  l.command = it->id;
  Menu* m = FindMenu(v.place.menu);
  // Decides whether Run posts WM_SYSCOMMAND or WM_COMMAND.
  l.system_command = m && m->is_system;
}

void ChooseEntry(Loop& l) {
  if (l.entry < 0) return;
  const BarEntry& e = l.entries[static_cast<size_t>(l.entry)];
  if (e.popup) {
    if (l.open.empty()) SelectEntry(l, l.entry, true);
    // Moves one item down in the innermost popup, which in a popup just opened selects the first.
    if (!l.open.empty()) Step(l, 1);
    return;
  }
  // A bar item without a popup is itself a command.
  l.done = true;
  if (e.flags & (MF_GRAYED | MF_DISABLED)) return;
  l.have_command = true;
  l.command = e.id;
}

void NextEntry(Loop& l, int dir) {
  if (l.entries.empty()) return;
  int n = static_cast<int>(l.entries.size());
  // Read before SelectEntry closes the popups: if one was open, the next entry opens too.
  bool was_open = !l.open.empty();
  // Wraps at both ends: with 4 entries, left from entry 0 gives (0 - 1 + 4) % 4 = 3.
  SelectEntry(l, ((l.entry < 0 ? 0 : l.entry) + dir + n) % n, was_open);
  if (was_open && !l.open.empty() && !l.open[0].place.items.empty()) Step(l, 1);
}

bool Mnemonic(Loop& l, int ch) {
  auto up = static_cast<char>(std::toupper(ch));
  // With a popup open only the innermost one is searched, and the bar is not tried when nothing
  // matches. Case is ignored and the first match wins.
  if (!l.open.empty()) {
    Level& v = l.open.back();
    Menu* m = FindMenu(v.place.menu);
    if (!m) return false;
    for (size_t i = 0; i < m->items.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(user::Mnemonic(m->items[i].text))) == up) {
        // Selected first, because Choose acts on the level's selection.
        SelectItem(l, l.open.size() - 1, static_cast<int>(i));
        Choose(l, l.open.size() - 1);
        return true;
      }
    return false;
  }
  for (size_t i = 0; i < l.entries.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(user::Mnemonic(l.entries[i].text))) == up) {
      l.entry = static_cast<int>(i);
      ChooseEntry(l);
      return true;
    }
  return false;
}

void Key(Loop& l, WPARAM vk) {
  switch (vk) {
    case VK_ESCAPE:
      // Escape goes back one level. Closing the last popup of a bar leaves its entry selected; a
      // lone popup from TrackPopupMenu ends the session instead.
      if (l.open.size() > 1 || (l.open.size() == 1 && !l.entries.empty()))
        CloseFrom(l, l.open.size() - 1);
      else
        l.done = true;
      return;
    case VK_MENU:
    case VK_F10:
      l.done = true;
      return;
    case VK_LEFT:
      // Inside a submenu Left returns to the parent; from the first level or the bare bar it moves
      // to the previous entry.
      if (l.open.size() > 1)
        CloseFrom(l, l.open.size() - 1);
      else
        NextEntry(l, -1);
      return;
    case VK_RIGHT:
      if (!l.open.empty()) {
        Level& v = l.open.back();
        const MenuItem* it = ItemAt(v, v.selected);
        // Right enters a submenu if the selected item has one, and otherwise moves to the next bar
        // entry.
        if (it && (it->flags & MF_POPUP)) {
          Choose(l, l.open.size() - 1);
          return;
        }
      }
      NextEntry(l, 1);
      return;
    case VK_UP:
    case VK_DOWN:
      if (l.open.empty())
        ChooseEntry(l);
      else
        Step(l, vk == VK_DOWN ? 1 : -1);
      return;
    case VK_RETURN:
      if (l.open.empty())
        ChooseEntry(l);
      else
        Choose(l, l.open.size() - 1);
      return;
    default:
      return;
  }
}

// Where a point is: the innermost popup level holding it and the item, or a bar entry.
bool FindPoint(Loop& l, POINT p, int& level, int& position, int& entry) {
  level = position = entry = -1;
  // Innermost first, because a submenu overlaps its parent and lies on top.
  for (int i = static_cast<int>(l.open.size()) - 1; i >= 0; --i) {
    const Level& v = l.open[static_cast<size_t>(i)];
    if (!In(v.place.rect, p)) continue;
    level = i;
    for (const ItemPlace& ip : v.place.items)
      if (In(ip.rect, p)) position = ip.index;
    // Reported as inside even when no item holds the point, as on the border; position is then
    // still -1, and Mouse ignores it.
    return true;
  }
  for (size_t i = 0; i < l.entries.size(); ++i)
    if (In(l.entries[i].rect, p)) {
      entry = static_cast<int>(i);
      return true;
    }
  return false;
}

void Mouse(Loop& l, const MSG& m) {
  int level, position, entry;
  bool inside = FindPoint(l, m.pt, level, position, entry);
  bool button = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_LBUTTONDBLCLK;
  bool release = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP;
  bool move = m.message == WM_MOUSEMOVE;
  if (!inside) {
    // A press outside ends the session; moves and releases outside change nothing.
    if (button) l.done = true;
    return;
  }
  if (level >= 0) {
    if (position < 0) return;
    const MenuItem* it = ItemAt(l.open[static_cast<size_t>(level)], position);
    if (!it || (it->flags & MF_SEPARATOR)) return;
    if (move || button) {
      SelectItem(l, static_cast<size_t>(level), position);
      if (it->flags & MF_POPUP) OpenSubmenu(l, static_cast<size_t>(level));
    } else if (release) {
      // Choosing on release serves both a click and press, drag, release.
      SelectItem(l, static_cast<size_t>(level), position);
      Choose(l, static_cast<size_t>(level));
    }
    return;
  }
  const BarEntry& e = l.entries[static_cast<size_t>(entry)];
  if (button) {
    if (entry == l.entry && !l.open.empty()) {
      // A second left press on the system-menu box soon after the one that opened it is a
      // double click there: the window closes.
      const bool left = m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK;
      // opened_time is set when the mouse opened the loop from the bar. The unsigned difference
      // holds across a wrap of the counter.
      if (left && e.position == kSystemEntry && m.time - l.opened_time <= DoubleClickMs()) {
        l.have_command = true;
        l.system_command = true;
        l.command = SC_CLOSE;
      }
      // A press on the entry whose popup is open closes the menu, like a switch.
      l.done = true;
    } else {
      SelectEntry(l, entry, true);
    }
  } else if (move && entry != l.entry && (!l.open.empty() || (m.wParam & MK_LBUTTON))) {
    // Moving to another entry switches to it only while a popup is open or the left button is
    // held; plain hovering leaves the bar alone.
    SelectEntry(l, entry, true);
  } else if (release && !e.popup && entry == l.entry) {
    // An entry without a popup acts on the release, and only if it is still the selected one.
    ChooseEntry(l);
  }
}

// Returns true for messages the menu has used up.
bool Filter(Loop& l, const MSG& m) {
  if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
    Mouse(l, m);
    return true;
  }
  if (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK) {
    MSG as_client = m;
    // Maps to the client message of the same kind, such as 0xA1 to 0x201, so Mouse needs one set
    // of cases. It finds the item from m.pt, which is in screen pixels in both forms.
    as_client.message = m.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    Mouse(l, as_client);
    return true;
  }
  if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
    TranslateMessage(&m);  // the character comes next, for the mnemonics
    Key(l, m.wParam);
    return true;
  }
  if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
    // Enter, Escape, Tab and the space also arrive as characters after their key message; they are
    // swallowed here so that they do not count as mnemonics.
    if (m.wParam > ' ') Mnemonic(l, static_cast<int>(m.wParam));
    return true;
  }
  // The remaining key messages, such as releases, are kept from the window as well.
  return m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST;
}

void BuildEntries(Loop& l, Window& w, bool with_bar) {
  BarPlace bar = LayoutBar(w);
  l.view.bar = bar;
  l.view.owner = w.hwnd;
  // The system box goes in first, so when present it is entry 0 and the bar items follow.
  if ((w.style & WS_SYSMENU) && !Empty(bar.system_box)) {
    BarEntry e;
    e.rect = bar.system_box;
    e.position = kSystemEntry;
    e.popup = GetSystemMenu(w.hwnd, FALSE);
    e.text = "";
    l.entries.push_back(e);
  }
  if (!with_bar) return;
  Menu* m = FindMenu(bar.items.menu);
  if (!m) return;
  l.bar_menu = bar.items.menu;
  for (const ItemPlace& p : bar.items.items) {
    const MenuItem& it = m->items[static_cast<size_t>(p.index)];
    BarEntry e;
    e.rect = p.rect;
    e.position = p.index;
    e.popup = (it.flags & MF_POPUP) ? it.popup : 0;
    e.id = it.id;
    e.flags = it.flags;
    e.text = it.text;
    l.entries.push_back(e);
  }
}

// Runs the loop, then closes everything and posts the command.
void Run(Loop& l) {
  // Saved for a session started from inside another one.
  Loop* outer = Current();
  Current() = &l;
  HWND hwnd = l.hwnd;
  // With the capture set, mouse input anywhere on the screen comes to this window, without hit
  // tests or click activation.
  SetCapture(hwnd);
  ModalLoop([&](const MSG& m) { return Filter(l, m); }, [&] { return l.done || !WindowManager::Get().Find(hwnd); });
  // Done before checking the window, so that the popups leave the screen and the overlay list even
  // if the window is gone.
  CloseFrom(l, 0);
  l.entry = -1;
  // Put back before RedrawBar, so that the bar is drawn without this session's selection.
  Current() = outer;
  ReleaseCapture();
  if (!WindowManager::Get().Find(hwnd)) return;
  RedrawBar(l);
  // Flags of 0xFFFF with no menu tell the window that the menu has closed.
  Send(hwnd, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  if (!l.have_command) return;
  // Posted rather than sent, so the window handles the command after the session has ended.
  PostInternal(hwnd, l.system_command ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(l.command), 0, true);
}

void Begin(Loop& l, Window& w, bool system_only) {
  l.hwnd = w.hwnd;
  // Announces the system menu when that is the one asked for, or when the window has no bar of its
  // own.
  HMENU first = system_only || !w.menu || IsChildStyle(w) ? GetSystemMenu(w.hwnd, FALSE) : w.menu;
  Send(w.hwnd, WM_INITMENU, first, 0);
}

}  // namespace

const MenuLoopView* CurrentMenuLoop() { return Current() ? &Current()->view : nullptr; }

int MenuBarSelected(HWND hwnd) {
  Loop* l = Current();
  if (!l || l->hwnd != hwnd || l->entry < 0) return -1;
  int pos = l->entries[static_cast<size_t>(l->entry)].position;
  // The system box has no position in the bar menu, so no bar item is highlighted for it.
  return pos == kSystemEntry ? -1 : pos;
}

void TrackMenuBar(Window& w, POINT screen, bool by_mouse, int start_item, bool system_menu) {
  Loop l;
  bool has_bar = w.menu && !IsChildStyle(w);
  BuildEntries(l, w, has_bar && !system_menu);
  if (l.entries.empty()) return;
  Begin(l, w, system_menu);
  // WM_INITMENU may have destroyed the window.
  if (!WindowManager::Get().Find(l.hwnd)) return;
  int entry = 0;
  if (by_mouse) {
    // Kept from the opening press, so that Mouse can recognise a second press on the system box as
    // a double click.
    l.opened_time = static_cast<DWORD>(GetMessageTime());
    entry = -1;
    for (size_t i = 0; i < l.entries.size(); ++i)
      if (In(l.entries[i].rect, screen)) entry = static_cast<int>(i);
    if (entry < 0) entry = 0;
    SelectEntry(l, entry, true);
  } else {
    if (start_item >= 0 && static_cast<size_t>(start_item) < l.entries.size()) entry = start_item;
    // From the keyboard the entry is only selected; its popup stays closed until a key opens it.
    SelectEntry(l, entry, false);
  }
  Run(l);
}

void KeyboardMenu(Window& w, int ch) {
  if (ch == ' ' || ch == '-') {
    if (!(w.style & WS_SYSMENU)) return;
    Loop l;
    BuildEntries(l, w, false);
    if (l.entries.empty()) return;
    Begin(l, w, true);
    SelectEntry(l, 0, true);
    // The popup is already open here, so this just moves to its first item.
    ChooseEntry(l);
    Run(l);
    return;
  }
  Loop l;
  bool has_bar = w.menu && !IsChildStyle(w);
  BuildEntries(l, w, has_bar);
  if (l.entries.empty()) return;
  int start = 0;
  // with a bar, the keyboard starts on its first item rather than on the system box
  if (has_bar && l.entries.size() > 1 && l.entries[0].position == kSystemEntry) start = 1;
  if (ch != 0) {
    start = -1;
    auto up = static_cast<char>(std::toupper(ch));
    for (size_t i = 0; i < l.entries.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(user::Mnemonic(l.entries[i].text))) == up) start = static_cast<int>(i);
    // No entry has this mnemonic, so it ends before any message is sent.
    if (start < 0) return;
  }
  Begin(l, w, !has_bar);
  if (!WindowManager::Get().Find(l.hwnd)) return;
  SelectEntry(l, start, false);
  // A mnemonic acts at once, opening the popup or choosing the command; with ch = 0 the bar is
  // just selected.
  if (ch != 0) ChooseEntry(l);
  Run(l);
}

}  // namespace vyr::user

using namespace vyr::user;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
  VYR_PREEMPT();
  (void)reserved;
  (void)rect;
  Window* w = WindowManager::Get().Find(owner);
  if (!w || !FindMenu(menu)) return FALSE;
  // A trial layout, used for its width alone: with a width of 100 and x = 300, centring gives 250
  // and right alignment 200.
  MenuPlace probe = LayoutPopup(menu, POINT{0, 0}, -1);
  int width = probe.rect.right - probe.rect.left;
  if (flags & TPM_CENTERALIGN) x -= width / 2;
  if (flags & TPM_RIGHTALIGN) x -= width;
  Loop l;
  l.hwnd = owner;
  l.view.owner = owner;
  Send(owner, WM_INITMENU, menu, 0);
  OpenPopup(l, menu, POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}, -1, 0, false);
  // Nothing opens if the owner destroyed the menu while handling the messages above.
  if (l.open.empty()) return FALSE;
  Run(l);
  // TRUE means the menu was shown, even when the user left it without choosing.
  return TRUE;
}
