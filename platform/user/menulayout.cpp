// Where menu bars and popup menus put their items, and how they are drawn.
#include "user/menudata.h"

#include "gdi/dcinternal.h"
#include "gdi/sysfont.h"
#include "gdi/wingdi.h"

#include <algorithm>

namespace vyr::user {
namespace {

// Works out a screen rectangle for each menu item and paints from those rectangles, so what is
// drawn matches what the menu loop tests the mouse against. Bars run in one row; popups stack
// items in one or more columns inside a one-pixel border. A place holds only the item's index, and
// drawing looks the text and flags up in the live menu, so a layout must be made again when the
// items change. Popups are painted straight on the screen, bars into a window DC after conversion
// from screen pixels.
constexpr int kBarPad = 8;        // each side of a bar item's text
constexpr int kCheckColumn = 16;  // left of a popup item's text
// Also the box that holds the arrow of an item with a submenu.
constexpr int kRightMargin = 16;
constexpr int kKeyGap = 24;       // between an item's text and its key text
// The height of a separator item; its line is drawn across the middle.
constexpr int kSeparator = 8;

int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

int TextWidth(const std::string& s) { return s.empty() ? 0 : gdi::SystemTextExtent(s).cx; }

int ItemHeight() { return gdi::SystemFontMetrics().tmHeight + 4; }

int ScreenW() { return Metric(SM_CXSCREEN); }
int ScreenH() { return Metric(SM_CYSCREEN); }

void DrawCheck(HDC dc, const RECT& item, int colour) {
  // The tick covers x from item.left + 4 to item.left + 12, inside the 16 pixel check column.
  int x = item.left + 4;
  int y = item.top + (item.bottom - item.top) / 2;
  // a tick: short stroke down-right, long stroke up-right, two pixels thick
  for (int i = 0; i < 3; ++i) FillSys(dc, RECT{S16(x + i), S16(y + i - 1), S16(x + i + 1), S16(y + i + 1)}, colour);
  for (int i = 0; i < 6; ++i) FillSys(dc, RECT{S16(x + 3 + i), S16(y - i), S16(x + 4 + i), S16(y - i + 2)}, colour);
}

}  // namespace

BarPlace LayoutBar(const Window& w) {
  BarPlace bar;
  FrameLayout f = LayoutFrame(w);
  POINT o = WindowOriginOnScreen(w);
  // Filled in before the menu is looked at, so a window without a bar still reports its system
  // box.
  if (!Empty(f.sys_box))
    bar.system_box = RECT{S16(f.sys_box.left + o.x), S16(f.sys_box.top + o.y), S16(f.sys_box.right + o.x),
                          S16(f.sys_box.bottom + o.y)};
  // A child window has no menu bar here, whatever its menu field holds.
  bar.items.menu = IsChildStyle(w) ? 0 : w.menu;
  if (Empty(f.menu_bar)) return bar;
  // LayoutFrame works relative to the window; adding the window's origin gives screen pixels.
  RECT r{S16(f.menu_bar.left + o.x), S16(f.menu_bar.top + o.y), S16(f.menu_bar.right + o.x),
         S16(f.menu_bar.bottom + o.y)};
  bar.items.rect = r;
  Menu* m = FindMenu(w.menu);
  if (!m) return bar;
  int x = r.left;
  std::vector<size_t> help;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    // A text 30 pixels wide makes an item of 30 + 2 * 8 = 46.
    int width = TextWidth(ShownText(it.text)) + 2 * kBarPad;
    ItemPlace p;
    p.index = static_cast<int>(i);
    p.rect = RECT{S16(x), r.top, S16(x + width), r.bottom};
    x += width;
    bar.items.items.push_back(p);
    if (it.flags & MF_HELP) help.push_back(bar.items.items.size() - 1);
  }
  // a help item and those after it stand at the right end
  if (!help.empty()) {
    size_t first = help.front();
    // The free space right of the last item: with the bar ending at 600 and the last item at 250,
    // the help group moves by 350. When no space is left nothing moves.
    int shift = r.right - bar.items.items.back().rect.right;
    if (shift > 0)
      for (size_t i = first; i < bar.items.items.size(); ++i) {
        bar.items.items[i].rect.left = S16(bar.items.items[i].rect.left + shift);
        bar.items.items[i].rect.right = S16(bar.items.items[i].rect.right + shift);
      }
  }
  return bar;
}

MenuPlace LayoutPopup(HMENU menu, POINT at, int avoid_x) {
  MenuPlace place;
  place.menu = menu;
  Menu* m = FindMenu(menu);
  // An unknown menu gives a place with an empty rectangle and no items, which DrawPopup skips.
  if (!m) return place;
  int h = ItemHeight();
  // columns start at MF_MENUBREAK / MF_MENUBARBREAK items
  struct Column {
    // Items first up to but not including last belong to the column.
    size_t first = 0;
    size_t last = 0;
    int text = 0;
    int key = 0;
    int height = 0;
  };
  std::vector<Column> cols(1);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    // A break on the very first item is ignored, as it already starts a column; otherwise an empty
    // one would come before it.
    if (i > 0 && (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
      cols.back().last = i;
      cols.push_back(Column{i, i, 0, 0, 0});
    }
    Column& c = cols.back();
    c.text = std::max(c.text, TextWidth(ShownText(it.text)));
    c.key = std::max(c.key, TextWidth(KeyText(it.text)));
    c.height += (it.flags & MF_SEPARATOR) ? kSeparator : h;
  }
  cols.back().last = m->items.size();
  // One pixel of border on each side; the 2 added to the height below is the same.
  int total_w = 2;
  int total_h = 0;
  std::vector<int> col_w;
  for (const Column& c : cols) {
    // Text 50 and key text 30 give 16 + 50 + 24 + 30 + 16 = 136. Without key text in the column
    // the gap goes too, leaving 82.
    int cw = kCheckColumn + c.text + (c.key ? kKeyGap + c.key : 0) + kRightMargin;
    col_w.push_back(cw);
    total_w += cw;
    total_h = std::max(total_h, c.height);
  }
  total_h += 2;
  int x = at.x;
  int y = at.y;
  // On a 640 pixel screen a popup 100 wide at x = 600 moves to 540, or with avoid_x = 450 to 350,
  // so that it ends where the parent item begins.
  if (x + total_w > ScreenW()) x = avoid_x >= 0 ? avoid_x - total_w : ScreenW() - total_w;
  if (y + total_h > ScreenH()) y = std::max(0, ScreenH() - total_h);
  // Comes last because either shift above can give a negative x for a wide popup; the left edge
  // then wins.
  x = std::max(0, x);
  place.rect = RECT{S16(x), S16(y), S16(x + total_w), S16(y + total_h)};
  int cx = x + 1;
  for (size_t c = 0; c < cols.size(); ++c) {
    int cy = y + 1;
    for (size_t i = cols[c].first; i < cols[c].last; ++i) {
      int ih = (m->items[i].flags & MF_SEPARATOR) ? kSeparator : h;
      ItemPlace p;
      p.index = static_cast<int>(i);
      // Items take the full width of their column, so the highlight and the mouse cover the
      // margins too.
      p.rect = RECT{S16(cx), S16(cy), S16(cx + col_w[c]), S16(cy + ih)};
      place.items.push_back(p);
      cy += ih;
    }
    cx += col_w[c];
  }
  return place;
}

POINT PopupAnchorBelow(const RECT& bar_item) { return POINT{bar_item.left, bar_item.bottom}; }

// Two pixels inside the item's right edge, so the submenu overlaps its parent a little.
POINT PopupAnchorRight(const RECT& popup_item) { return POINT{S16(popup_item.right - 2), popup_item.top}; }

void DrawPopup(const MenuPlace& place, int selected) {
  Menu* m = FindMenu(place.menu);
  if (!m || Empty(place.rect)) return;
  // Keeps the drawing inside the popup's own rectangle, since the DC covers the screen.
  gdi::ClipRegion clip{{place.rect}};
  HDC dc = gdi::CreateDeviceDC(&gdi::Screen(), POINT{}, clip, 0);
  if (!dc) return;
  FillSys(dc, place.rect, COLOR_MENU);
  FrameSys(dc, place.rect, COLOR_WINDOWFRAME);
  SetBkMode(dc, TRANSPARENT);
  for (const ItemPlace& p : place.items) {
    const MenuItem& it = m->items[static_cast<size_t>(p.index)];
    // The dividing line uses the last pixel column of the neighbour on the left. MF_MENUBREAK
    // starts a column without a line.
    if (p.index > 0 && (it.flags & MF_MENUBARBREAK)) {
      RECT line{S16(p.rect.left - 1), S16(place.rect.top + 1), p.rect.left, S16(place.rect.bottom - 1)};
      FillSys(dc, line, COLOR_WINDOWFRAME);
    }
    if (it.flags & MF_SEPARATOR) {
      int mid = (p.rect.top + p.rect.bottom) / 2;
      FillSys(dc, RECT{p.rect.left, S16(mid), p.rect.right, S16(mid + 1)}, COLOR_WINDOWFRAME);
      continue;
    }
    bool sel = p.index == selected;
    if (sel) FillSys(dc, p.rect, COLOR_HIGHLIGHT);
    // Selection goes before graying: a grayed item under the highlight gets the highlight text
    // colour.
    int text_colour = sel ? COLOR_HIGHLIGHTTEXT : ((it.flags & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, SysColour(text_colour));
    if (it.flags & MF_CHECKED) DrawCheck(dc, p.rect, text_colour);
    RECT text{S16(p.rect.left + kCheckColumn), p.rect.top, S16(p.rect.right - kRightMargin), p.rect.bottom};
    // Without a tab, find returns npos and substr takes the whole text. The '&' stays in, for
    // DrawText to underline the mnemonic.
    std::string label = it.text.substr(0, it.text.find('\t'));
    DrawText(dc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    std::string key = KeyText(it.text);
    // DT_NOPREFIX, so that an '&' in the key text is drawn as it is.
    if (!key.empty()) DrawText(dc, key.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (it.flags & MF_POPUP) {
      RECT arrow{S16(p.rect.right - kRightMargin), p.rect.top, p.rect.right, p.rect.bottom};
      DrawArrow(dc, arrow, Arrow::Right, text_colour);
    }
  }
  gdi::DestroyDeviceDC(dc);
}

void DrawMenuBarInto(Window& w, HDC window_dc, const RECT& bar_rect) {
  FillSys(window_dc, bar_rect, COLOR_MENU);
  Menu* m = FindMenu(w.menu);
  if (!m) return;
  BarPlace bar = LayoutBar(w);
  POINT o = WindowOriginOnScreen(w);
  int selected = MenuBarSelected(w.hwnd);
  SetBkMode(window_dc, TRANSPARENT);
  for (const ItemPlace& p : bar.items.items) {
    const MenuItem& it = m->items[static_cast<size_t>(p.index)];
    // The layout is in screen pixels and the DC counts from the window's corner, so the origin is
    // taken off again.
    RECT r{S16(p.rect.left - o.x), S16(p.rect.top - o.y), S16(p.rect.right - o.x), S16(p.rect.bottom - o.y)};
    // An item is highlighted by its own MF_HILITE flag or by the running menu loop.
    bool hilite = (it.flags & MF_HILITE) != 0 || selected == p.index;
    if (hilite) FillSys(window_dc, r, COLOR_HIGHLIGHT);
    int colour = hilite ? COLOR_HIGHLIGHTTEXT : ((it.flags & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
    SetTextColor(window_dc, SysColour(colour));
    std::string label = it.text.substr(0, it.text.find('\t'));
    DrawText(window_dc, label.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

}  // namespace vyr::user
