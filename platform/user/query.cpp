/*
 * Turns menu texts, button labels and window titles into handles, item positions and screen points
 * by reading the window manager's live state. Menu lookups pick a window through MenuTarget,
 * follow the texts level by level with FindInMenu, and take rectangles from a fresh layout or,
 * while a menu is tracked, from CurrentMenuLoop. Title and button searches go depth first through
 * shown windows only. A failed lookup gives an empty or zero result, and the functions that follow
 * a menu path can also fill in an error text.
 */
#include "user/query.h"

#include "user/menudata.h"
#include "user/testing.h"

#include <algorithm>
#include <cctype>

namespace vyr::user::query {
namespace {

// The casts matter: isspace is undefined for negative char values, which accented letters can
// have. A string of spaces only becomes empty.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

// The sums are made in int, so two large 16-bit edges cannot overflow before the halving: 30000
// and 32000 give 31000.
POINT Centre(const RECT& r) {
  return POINT{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

Window* Target(HWND hwnd) {
  WindowManager& wm = WindowManager::Get();
  return wm.Find(hwnd ? hwnd : wm.active);
}

bool HasBar(const Window* w) { return w && w->menu && !IsChildStyle(*w) && IsShown(*w); }

// The window whose menu bar a user means: the active window's, else that of its owner (a
// tool popup in front of the main window), else the front-most visible one with a bar.
Window* MenuTarget(HWND hwnd) {
  // A window named by the caller is returned even if it has no menu, so callers must check. The
  // owner chain ends at the first handle that finds no window.
  WindowManager& wm = WindowManager::Get();
  if (hwnd) return wm.Find(hwnd);
  for (Window* w = wm.Find(wm.active); w; w = wm.Find(w->owner))
    if (HasBar(w)) return w;
  for (HWND h : wm.Desktop()->children)
    if (Window* w = wm.Find(h); HasBar(w)) return w;
  return nullptr;
}

// Returns the first match. Separators are never matched but still count in the position: in Open,
// separator, Exit, the last is 2.
int FindInMenu(HMENU menu, std::string_view text) {
  Menu* m = FindMenu(menu);
  if (!m) return -1;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (!(m->items[i].flags & MF_SEPARATOR) && MenuTextMatches(m->items[i].text, text)) return static_cast<int>(i);
  return -1;
}

// Places are matched by their index field, not by their order in the vector. The pointer refers
// into `place` and is good only while that is unchanged.
const ItemPlace* PlaceFor(const MenuPlace& place, int index) {
  for (const ItemPlace& p : place.items)
    if (p.index == index) return &p;
  return nullptr;
}

bool IsButtonClass(const Window& w) {
  if (!w.cls) return false;
  std::string n = w.cls->name;
  // Class names are compared without regard to case, so a class registered as "Button" matches
  // too.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return n == "BUTTON";
}

// A hidden child ends the search of its whole subtree. The window `w` itself is not tested, only
// its descendants.
HWND FindButtonIn(Window& w, std::string_view text) {
  WindowManager& wm = WindowManager::Get();
  for (HWND c : w.children) {
    Window* child = wm.Find(c);
    if (!child || !IsShown(*child)) continue;
    if (IsButtonClass(*child) && MenuTextMatches(child->title, text)) return c;
    if (HWND inner = FindButtonIn(*child, text)) return inner;
  }
  return 0;
}

// The title itself, or (`grown`) the title followed by " [" and what the program added.
bool TitleMatches(const std::string& shown, std::string_view title, bool grown) {
  if (!grown) return shown == title;
  // The size test guarantees two characters after the title. For "Edit", "Edit [x]" matches, while
  // "Editor [x]" fails because "or" stands where " [" is required.
  return shown.size() > title.size() + 1 && shown.compare(0, title.size(), title) == 0 &&
         shown.compare(title.size(), 2, " [") == 0;
}

HWND FindTitleIn(Window& w, std::string_view title, bool grown) {
  WindowManager& wm = WindowManager::Get();
  for (HWND c : w.children) {
    Window* child = wm.Find(c);
    if (!child || !IsShown(*child)) continue;
    if (TitleMatches(child->title, title, grown)) return c;
    if (HWND inner = FindTitleIn(*child, title, grown)) return inner;
  }
  return 0;
}

}  // namespace

bool MenuTextMatches(std::string_view item_text, std::string_view wanted) {
  return Trim(ShownText(std::string(item_text))) == Trim(ShownText(std::string(wanted)));
}

std::optional<MenuItemInfo> FindMenuItem(HWND hwnd, const std::vector<std::string>& texts, std::string* error) {
  Window* w = MenuTarget(hwnd);
  if (!w || !w->menu || IsChildStyle(*w)) {
    if (error) *error = "no window with a menu bar";
    return std::nullopt;
  }
  HMENU menu = w->menu;
  for (size_t i = 0; i < texts.size(); ++i) {
    int pos = FindInMenu(menu, texts[i]);
    if (pos < 0) {
      if (error) *error = "no menu item \"" + texts[i] + "\"";
      return std::nullopt;
    }
    // FindMenu cannot fail here, since FindInMenu has just found the item in the same menu.
    const MenuItem& it = FindMenu(menu)->items[static_cast<size_t>(pos)];
    if (i + 1 == texts.size())
      return MenuItemInfo{menu, pos, (it.flags & MF_POPUP) ? UINT{0xFFFF} : it.id, it.flags};
    if (!(it.flags & MF_POPUP)) {
      if (error) *error = "\"" + texts[i] + "\" opens no menu";
      return std::nullopt;
    }
    menu = it.popup;
  }
  // Reached only when `texts` is empty; otherwise the loop returns at the last text or at the
  // first failure.
  if (error) *error = "no menu item given";
  return std::nullopt;
}

std::optional<POINT> MenuBarItemPoint(HWND hwnd, std::string_view text) {
  Window* w = MenuTarget(hwnd);
  if (!w) return std::nullopt;
  BarPlace bar = LayoutBar(*w);
  int pos = FindInMenu(bar.items.menu, text);
  if (const ItemPlace* p = pos >= 0 ? PlaceFor(bar.items, pos) : nullptr) return Centre(p->rect);
  return std::nullopt;
}

std::optional<POINT> OpenMenuItemPoint(std::string_view text) {
  const MenuLoopView* loop = CurrentMenuLoop();
  if (!loop) return std::nullopt;
  // The innermost popup is the last entry of `open`; with none open, the bar itself is searched.
  const MenuPlace& place = loop->open.empty() ? loop->bar.items : loop->open.back();
  int pos = FindInMenu(place.menu, text);
  if (const ItemPlace* p = pos >= 0 ? PlaceFor(place, pos) : nullptr) return Centre(p->rect);
  return std::nullopt;
}

bool IsMenuOpen() { return CurrentMenuLoop() != nullptr; }

// Nothing is opened: each popup is laid out from the rectangle of the item that would open it, so
// the points are known before the first click.
std::optional<std::vector<POINT>> MenuItemClickPoints(HWND hwnd, const std::vector<std::string>& texts,
                                                      std::string* error) {
  Window* w = MenuTarget(hwnd);
  if (!w || texts.empty()) {
    if (error) *error = w ? "no menu item given" : "no active window";
    return std::nullopt;
  }
  BarPlace bar = LayoutBar(*w);
  std::vector<POINT> points;
  MenuPlace place = bar.items;
  bool below = true;
  RECT from{};
  for (size_t i = 0; i < texts.size(); ++i) {
    // With three texts, the popup for the second hangs below its bar item, and the one for the
    // third opens to the right of the second item.
    if (i > 0) place = LayoutPopup(place.menu, below ? PopupAnchorBelow(from) : PopupAnchorRight(from),
                                   below ? -1 : from.left);
    int pos = FindInMenu(place.menu, texts[i]);
    const ItemPlace* p = pos >= 0 ? PlaceFor(place, pos) : nullptr;
    if (!p) {
      if (error) *error = "no menu item \"" + texts[i] + "\"";
      return std::nullopt;
    }
    points.push_back(Centre(p->rect));
    const MenuItem& it = FindMenu(place.menu)->items[static_cast<size_t>(pos)];
    if (i + 1 < texts.size()) {
      if (!(it.flags & MF_POPUP)) {
        if (error) *error = "\"" + texts[i] + "\" opens no menu";
        return std::nullopt;
      }
      // Copied because p points into `place`, which the next round replaces.
      from = p->rect;
      below = i == 0;
      place.menu = it.popup;
    }
  }
  return points;
}

HWND FindWindowByTitle(std::string_view title) {
  WindowManager& wm = WindowManager::Get();
  // The exact pass covers the whole tree before the looser one starts, so a child titled "Edit"
  // wins over a top-level "Edit [x]".
  for (const bool grown : {false, true}) {
    for (HWND h : wm.Desktop()->children)
      if (Window* w = wm.Find(h); w && IsShown(*w) && TitleMatches(w->title, title, grown)) return h;
    for (HWND h : wm.Desktop()->children)
      if (Window* w = wm.Find(h); w && IsShown(*w))
        if (HWND found = FindTitleIn(*w, title, grown)) return found;
  }
  return 0;
}

HWND FindButton(HWND hwnd, std::string_view text) {
  WindowManager& wm = WindowManager::Get();
  if (Window* w = Target(hwnd)) return FindButtonIn(*w, text);
  for (HWND h : wm.Desktop()->children)
    if (Window* w = wm.Find(h); w && IsShown(*w))
      if (HWND found = FindButtonIn(*w, text)) return found;
  return 0;
}

// An unknown handle gives (0, 0), which is also a real screen point, so check the handle first if
// the difference matters.
POINT WindowCentre(HWND hwnd) {
  Window* w = WindowManager::Get().Find(hwnd);
  return w ? Centre(WindowRectOnScreen(*w)) : POINT{};
}

POINT ClientOrigin(HWND hwnd) {
  Window* w = WindowManager::Get().Find(hwnd);
  return w ? ClientOriginOnScreen(*w) : POINT{};
}

bool IsCaptionActive(HWND hwnd) {
  Window* w = WindowManager::Get().Find(hwnd);
  return w && w->caption_active;
}

// Also empty for a window that has no class record.
std::string ClassNameOf(HWND hwnd) {
  Window* w = WindowManager::Get().Find(hwnd);
  return w && w->cls ? w->cls->name : std::string();
}

std::string TitleOf(HWND hwnd) {
  Window* w = WindowManager::Get().Find(hwnd);
  return w ? w->title : std::string();
}

HCURSOR CurrentCursor() { return CurrentCursorHandle(); }

}  // namespace vyr::user::query
