// What the harness (scripted input, C++ test API) and tests ask the window manager about the
// screen, so that they can act "as a user would": where to click, what a window shows.
// Coordinates are screen pixels. Nothing here sends a message or changes any state.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::user::query {

// True when `item_text` names `wanted`: ampersands removed, the text from a tab on ignored,
// surrounding spaces ignored, letter case significant.
bool MenuTextMatches(std::string_view item_text, std::string_view wanted);

struct MenuItemInfo {
  HMENU menu = 0;     // the menu holding the item
  int position = -1;  // its position in that menu
  UINT id = 0;        // the command number (0xFFFF for a popup)
  UINT state = 0;     // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP...
};

// Menus of window 0 are those of the bar a user sees: the active window's, else its owner's (a
// tool popup in front of the main window), else the front-most visible window with a bar.

// The item reached by following `texts` from the menu bar of `hwnd` (0: see above).
// On failure, `error` (when given) says which text was not found.
std::optional<MenuItemInfo> FindMenuItem(HWND hwnd, const std::vector<std::string>& texts,
                                         std::string* error = nullptr);

// The centre of the menu bar item whose text matches, on `hwnd`'s menu bar (0: see above).
std::optional<POINT> MenuBarItemPoint(HWND hwnd, std::string_view text);
// While a menu is being tracked: the centre of the item whose text matches in the innermost
// open popup (or in the bar when no popup is open). Empty when no menu is open or no match.
std::optional<POINT> OpenMenuItemPoint(std::string_view text);
bool IsMenuOpen();

// The points to click, in order, to choose the item: the bar item, then each popup item, with
// the popups laid out as they will open (unless a WM_INITMENUPOPUP handler changes their items).
std::optional<std::vector<POINT>> MenuItemClickPoints(HWND hwnd, const std::vector<std::string>& texts,
                                                      std::string* error = nullptr);

// The visible, enabled-or-not window with exactly this title: top-level windows first, front to
// back, then child windows; when none has it, the first whose title is this one followed by " ["
// (a title the program grows, "Full View [C:\TAKE1.WAV - 0:00:04]"), in the same order. 0 when
// none.
HWND FindWindowByTitle(std::string_view title);
// A visible descendant of `hwnd` (0: the active window; when no window is active, every
// visible top-level window front to back) of class BUTTON whose text matches (ampersands removed).
HWND FindButton(HWND hwnd, std::string_view text);
// The centre of a window in screen pixels.
POINT WindowCentre(HWND hwnd);
// The screen point of a window's client (0, 0).
POINT ClientOrigin(HWND hwnd);

// State the tests read.
bool IsCaptionActive(HWND hwnd);     // the caption is drawn highlighted (activation or FlashWindow)
std::string ClassNameOf(HWND hwnd);  // "" for no window
std::string TitleOf(HWND hwnd);
HCURSOR CurrentCursor();             // the shape shown now (after SetCursor / hourglass)
bool IsQueueEmpty();                 // no posted message and no input waiting

}  // namespace vyr::user::query
