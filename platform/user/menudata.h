// Menus as the window manager keeps them: items with text, command and state, and where the
// bar and popups lay them out on the screen.
#pragma once

#include "user/wm.h"

#include <optional>
#include <string>
#include <vector>

namespace vyr::user {

struct MenuItem {
  UINT flags = 0;   // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, breaks
  UINT id = 0;      // command number; 0xFFFF for a popup
  HMENU popup = 0;
  std::string text;
};

struct Menu {
  HMENU handle = 0;
  bool is_popup = false;
  bool is_system = false;
  std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU menu);
// The item a command number names, searched through the popups; the menu holding it too.
MenuItem* FindItemByCommand(HMENU menu, UINT id, HMENU* holder = nullptr, int* position = nullptr);

// Item text as shown: '&' marks the next letter (the mnemonic, "&&" is one '&'); a tab
// separates the key text shown at the right.
std::string ShownText(const std::string& text);
std::string KeyText(const std::string& text);
char Mnemonic(const std::string& text);

HMENU MakeSystemMenu(const Window& w);
void UpdateSystemMenu(const Window& w, HMENU menu);

// Layout, in screen pixels.
struct ItemPlace {
  RECT rect;
  int index = 0;
};
struct MenuPlace {
  HMENU menu = 0;
  RECT rect;  // the popup's outer rectangle (or the bar's)
  std::vector<ItemPlace> items;
};
// The bar of a window: its menu's items; `system_box` (when the window has one) is the
// caption's system-menu box, which opens the system menu like a bar item.
struct BarPlace {
  MenuPlace items;
  RECT system_box;
};
BarPlace LayoutBar(const Window& w);
// A popup opened with its top-left at `at` (kept on the screen); `avoid_x` is the left edge
// of the item it comes from when it must open to the left instead.
MenuPlace LayoutPopup(HMENU menu, POINT at, int avoid_x);
POINT PopupAnchorBelow(const RECT& bar_item);
POINT PopupAnchorRight(const RECT& popup_item);

void DrawPopup(const MenuPlace& place, int selected);

// The menu loop running now, for the harness's questions; nullptr when none.
struct MenuLoopView {
  std::vector<MenuPlace> open;  // innermost last
  BarPlace bar;
  HWND owner = 0;
};
const MenuLoopView* CurrentMenuLoop();
// The bar item the running menu loop highlights on `hwnd`'s bar (position in its menu), or -1.
int MenuBarSelected(HWND hwnd);

}  // namespace vyr::user
