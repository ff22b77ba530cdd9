// The LISTBOX class, single selection: sorted or not, tab stops, the LBN_* notifications, the
// WM_VKEYTOITEM exchange with the parent, WM_SETREDRAW, and its vertical scroll bar.
#include "user/controls/ctlcommon.h"
#include "user/controls/dlgdir.h"
#include "user/controls/listboxmodel.h"
#include "user/controls/winctl.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vyr::user {
namespace {

constexpr LRESULT kVkeyDone = -2;     // WM_VKEYTOITEM: the parent did all
constexpr LRESULT kVkeyDefault = -1;  // WM_VKEYTOITEM: the list does what it always does

struct ListState {
  ListBoxModel model;
  HFONT font = 0;
  bool redraw = true;
  bool focus = false;
  bool tracking = false;   // the left button went down on the list and is held
  // Saved at button down and compared at button up, to decide whether the press as a whole changed
  // the selection.
  int selection_at_press = ListBoxModel::kNone;
  HWND notify = 0;         // who hears LBN_*: the parent, or the combo box the list belongs to
  // Kept apart from notify so that an explicit target of 0 still counts as set and doesn't fall
  // back to the parent.
  bool notify_set = false;
  // Made with a vertical scroll bar: the bar comes and goes with the need for it, while the
  // window's style shows only whether it is there now.
  bool scrolls = false;
};

ControlStates<ListState>& States() {
  static ControlStates<ListState> states;
  return states;
}

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// Until a target is set, the parent is looked up on each call, so a list that gets a new parent
// reports to the right one.
HWND Target(HWND hwnd, const ListState& s) { return s.notify_set ? s.notify : GetParent(hwnd); }

// Focus changes and lack of space are reported whatever the style says. The other codes need
// LBS_NOTIFY, unless a target was set, which then hears all of them.
void Notify(HWND hwnd, const ListState& s, WORD code) {
  const bool always = code == LBN_SETFOCUS || code == LBN_KILLFOCUS || code == LBN_ERRSPACE;
  if (always || (Style(hwnd) & LBS_NOTIFY) || s.notify_set) NotifyCommand(Target(hwnd, s), hwnd, code);
}

// At least 1, because Rows and LineAt divide by it.
int ItemHeight(const ListState& s) { return std::max(1, FontHeight(s.font)); }

// Counts whole lines: 100 pixels at a height of 16 give 6. It is 1 even for a list too low for one
// line, so paging and scrolling still move.
int Rows(HWND hwnd, const ListState& s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(1, (rc.bottom - rc.top) / ItemHeight(s));
}

void UpdateScrollBar(HWND hwnd, ListState& s) {
  // no empty space below the last line while lines are hidden above
  const int max_top = std::max(0, s.model.Count() - Rows(hwnd, s));
  if (s.model.Top() > max_top) s.model.SetTop(max_top);
  // The top line has been corrected by now, so that rule holds for lists without a bar and while
  // redrawing is off.
  if (!s.scrolls || !s.redraw) return;
  // The range is set without a redraw and the position with one, so the bar is painted once. A
  // range of 0 to 0 hides a standard scroll bar.
  SetScrollRange(hwnd, SB_VERT, 0, max_top, FALSE);
  SetScrollPos(hwnd, SB_VERT, s.model.Top(), TRUE);
}

// With redraw off the model changes but nothing is shown. WM_SETREDRAW calls this again when it
// turns redraw on, which catches up on the bar and the picture in one go.
void Changed(HWND hwnd, ListState& s) {
  if (!s.redraw) return;
  UpdateScrollBar(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd, ListState& s) {
  ControlPaint p(hwnd, s.font);
  RECT rc = p.client();
  const HBRUSH background = ControlBrush(hwnd, p.dc(), CTLCOLOR_LISTBOX);
  FillRect(p.dc(), &rc, background);
  const COLORREF text_colour = IsWindowEnabled(hwnd) ? GetTextColor(p.dc()) : GetSysColor(COLOR_GRAYTEXT);
  const int h = ItemHeight(s);
  const bool tabs = (Style(hwnd) & LBS_USETABSTOPS) != 0;
  // The stops are converted at each paint from the base units of the current font, so a new font
  // needs no update of the stored values.
  const std::vector<int16_t> stops = s.model.TabStopPixels(DialogBaseUnits(s.font).x);
  SetBkMode(p.dc(), TRANSPARENT);
  // Runs until y passes the bottom edge, so a last line that is partly visible is drawn too,
  // although Rows doesn't count it.
  for (int i = s.model.Top(), y = 0; i < s.model.Count() && y < rc.bottom; ++i, y += h) {
    RECT line{rc.left, static_cast<int16_t>(y), rc.right, static_cast<int16_t>(y + h)};
    const bool selected = i == s.model.Selection();
    if (selected) {
      SysBrush highlight(COLOR_HIGHLIGHT);
      FillRect(p.dc(), &line, highlight);
      SetTextColor(p.dc(), GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(p.dc(), text_colour);
    }
    const std::string& t = s.model.Text(i);
    if (tabs) {
      TabbedTextOut(p.dc(), 2, y, t.c_str(), static_cast<int>(t.size()), static_cast<int>(stops.size()),
                    stops.data(), 2);
    } else {
      TextOut(p.dc(), 2, y, t.c_str(), static_cast<int>(t.size()));
    }
    // Drawn last, since the highlight fill and the text would otherwise cover it.
    if (selected && s.focus) DrawFocusRect(p.dc(), &line);
  }
}

// Moves the selection to `line` by the user's hand: shows it and tells the parent.
void UserSelect(HWND hwnd, ListState& s, int line, bool notify) {
  // An empty list yields -1 from LineAt and from the clamp in KeyDown, and both end here. Choosing
  // the line that is already selected sends no LBN_SELCHANGE, so moving the mouse within a line
  // stays quiet.
  if (line < 0 || line == s.model.Selection()) return;
  s.model.Select(line);
  s.model.ShowLine(line, Rows(hwnd, s));
  Changed(hwnd, s);
  if (notify) Notify(hwnd, s, LBN_SELCHANGE);
}

int LineAt(HWND hwnd, const ListState& s, LPARAM lParam) {
  const int y = static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)));
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int clamped = std::clamp(y, 0, std::max(0, rc.bottom - 1));
  const int line = s.model.Top() + clamped / ItemHeight(s);
  return std::min(line, s.model.Count() - 1);
}

// Left and Right act as Up and Down. Keys not listed here do nothing.
void DefaultKey(HWND hwnd, ListState& s, WPARAM vk) {
  using Move = ListBoxModel::Move;
  Move move;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: move = Move::Up; break;
    case VK_DOWN:
    case VK_RIGHT: move = Move::Down; break;
    case VK_PRIOR: move = Move::PageUp; break;
    case VK_NEXT: move = Move::PageDown; break;
    case VK_HOME: move = Move::Home; break;
    case VK_END: move = Move::End; break;
    default: return;
  }
  UserSelect(hwnd, s, s.model.LineForMove(move, Rows(hwnd, s)), true);
}

void KeyDown(HWND hwnd, ListState& s, WPARAM vk) {
  if (Style(hwnd) & LBS_WANTKEYBOARDINPUT) {
    const int caret = std::max(0, s.model.Selection());
    const LRESULT r = SendMessage(Target(hwnd, s), WM_VKEYTOITEM, vk, MAKELPARAM(hwnd, static_cast<WORD>(caret)));
    // The parent may destroy the list while it handles the message, and WM_NCDESTROY drops the
    // state, so s must not be used before this test.
    if (r == kVkeyDone || !IsWindow(hwnd)) return;
    if (r >= 0) {
      UserSelect(hwnd, s, static_cast<int>(std::min<LRESULT>(r, s.model.Count() - 1)), true);
      return;
    }
  }
  DefaultKey(hwnd, s, vk);
}

void VScroll(HWND hwnd, ListState& s, WPARAM code, LPARAM lParam) {
  const int rows = Rows(hwnd, s);
  const int max_top = std::max(0, s.model.Count() - rows);
  int top = s.model.Top();
  switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    // A page keeps one line of the old view for orientation: 6 rows move by 5. A list of one row
    // still moves by 1.
    case SB_PAGEUP: top -= std::max(1, rows - 1); break;
    case SB_PAGEDOWN: top += std::max(1, rows - 1); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = max_top; break;
    default: return;
  }
  // The steps above may overshoot, such as -1 after a line up at the top, and are corrected here
  // in one place. A request that leads nowhere then returns without a redraw.
  top = std::clamp(top, 0, max_top);
  if (top == s.model.Top()) return;
  s.model.SetTop(top);
  Changed(hwnd, s);
}

// Copies the terminator as well, without knowing the buffer's size, so the caller must provide one
// byte more than LB_GETTEXTLEN returns. With a null buffer it just returns the length.
LRESULT CopyText(const ListState& s, int index, LPARAM buffer) {
  if (!s.model.Valid(index)) return LB_ERR;
  const std::string& t = s.model.Text(index);
  if (buffer) {
    std::memcpy(reinterpret_cast<char*>(buffer), t.c_str(), t.size() + 1);
  }
  return static_cast<LRESULT>(t.size());
}

// Indexes are 16 bits wide and signed, so a wParam of 0xFFFF becomes -1, which callers use for no
// line.
int IndexArg(WPARAM wParam) { return static_cast<int16_t>(wParam); }

// Handles the program's own requests. These redraw through Changed but send no LBN_SELCHANGE,
// which is left to actions by the user.
LRESULT ListMessage(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // A function rather than a value, because lParam is a string for some messages only; reading it
  // as one for the others would follow a number or a different kind of pointer.
  const auto text = [lParam] { return lParam ? std::string_view(reinterpret_cast<LPCSTR>(lParam)) : std::string_view(); };
  switch (message) {
    case LB_ADDSTRING: {
      const int i = s.model.Add(text(), (Style(hwnd) & LBS_SORT) != 0);
      Changed(hwnd, s);
      return i;
    }
    case LB_INSERTSTRING: {
      const int i = s.model.Insert(IndexArg(wParam), text());
      if (i < 0) return LB_ERR;
      Changed(hwnd, s);
      return i;
    }
    case LB_DELETESTRING: {
      const int n = s.model.Delete(IndexArg(wParam));
      if (n < 0) return LB_ERR;
      Changed(hwnd, s);
      return n;
    }
    case LB_RESETCONTENT:
      s.model.Reset();
      Changed(hwnd, s);
      return 0;
    case LB_GETCOUNT: return s.model.Count();
    case LB_GETCURSEL: return s.model.Selection();
    case LB_SETCURSEL: {
      const int i = IndexArg(wParam);
      if (!s.model.Select(i)) return LB_ERR;
      if (i >= 0) s.model.ShowLine(i, Rows(hwnd, s));
      Changed(hwnd, s);
      // Clearing the selection with -1 returns LB_ERR even though it worked, so a caller can't
      // tell it from a failure by the result.
      return i < 0 ? LB_ERR : i;
    }
    case LB_GETSEL: return s.model.Valid(IndexArg(wParam)) ? (IndexArg(wParam) == s.model.Selection()) : LB_ERR;
    case LB_GETTEXT: return CopyText(s, IndexArg(wParam), lParam);
    case LB_GETTEXTLEN:
      return s.model.Valid(IndexArg(wParam)) ? static_cast<LRESULT>(s.model.Text(IndexArg(wParam)).size()) : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      const int i = s.model.Find(IndexArg(wParam), text(), message == LB_FINDSTRINGEXACT);
      return i < 0 ? LB_ERR : i;
    }
    case LB_SELECTSTRING: {
      const int i = s.model.Find(IndexArg(wParam), text());
      if (i < 0) return LB_ERR;
      s.model.Select(i);
      s.model.ShowLine(i, Rows(hwnd, s));
      Changed(hwnd, s);
      return i;
    }
    case LB_GETTOPINDEX: return s.model.Top();
    case LB_SETTOPINDEX:
      if (!s.model.SetTop(IndexArg(wParam))) return LB_ERR;
      Changed(hwnd, s);
      return 0;
    case LB_GETITEMDATA:
      return s.model.Valid(IndexArg(wParam)) ? static_cast<LRESULT>(s.model.Data(IndexArg(wParam))) : LB_ERR;
    case LB_SETITEMDATA:
      if (!s.model.Valid(IndexArg(wParam))) return LB_ERR;
      s.model.SetData(IndexArg(wParam), static_cast<DWORD>(lParam));
      return 0;
    case LB_SETTABSTOPS: {
      std::vector<int> stops;
      const auto* values = reinterpret_cast<const int16_t*>(lParam);
      // A count of 0 or a null pointer leaves the vector empty, which removes the earlier stops.
      for (int i = 0; values && i < static_cast<int>(wParam); ++i) stops.push_back(values[i]);
      s.model.SetTabStops(std::move(stops));
      Changed(hwnd, s);
      return TRUE;
    }
    case LB_GETITEMRECT: {
      const int i = IndexArg(wParam);
      if (!s.model.Valid(i) || !lParam) return LB_ERR;
      RECT rc;
      GetClientRect(hwnd, &rc);
      const int y = (i - s.model.Top()) * ItemHeight(s);
      *reinterpret_cast<RECT*>(lParam) = RECT{rc.left, static_cast<int16_t>(y), rc.right, static_cast<int16_t>(y + ItemHeight(s))};
      return 0;
    }
    case LB_GETITEMHEIGHT: return ItemHeight(s);
    case LB_GETCARETINDEX: return std::max(0, s.model.Selection());
    case LB_SETCARETINDEX: return s.model.Valid(IndexArg(wParam)) ? 0 : LB_ERR;
    case LB_DIR: {
      const auto last = AddDirLines(hwnd, LB_ADDSTRING, static_cast<UINT>(wParam), text());
      // An empty result and a negative index are both reported as LB_ERR.
      return last && *last >= 0 ? *last : LB_ERR;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// From here on Notify and WM_VKEYTOITEM go to the target and not to the parent, and LBS_NOTIFY is
// no longer needed. It has no effect on a window without list state.
void SetListNotifyTarget(HWND list, HWND target) {
  if (ListState* s = States().Find(list)) {
    s->notify = target;
    s->notify_set = true;
  }
}

LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WS_VSCROLL is read at this early point because UpdateScrollBar may later hide the bar, and the
  // style would then no longer tell that the list was made with one.
  if (message == WM_NCCREATE) States().Make(hwnd).scrolls = (Style(hwnd) & WS_VSCROLL) != 0;
  ListState* s = States().Find(hwnd);
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // Must come before UpdateScrollBar, which leaves the bar alone while redraw is off.
      s->redraw = !(Style(hwnd) & LBS_NOREDRAW);
      UpdateScrollBar(hwnd, *s);
      return 0;
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1;
    // A new height changes the number of rows, so the range and perhaps the top line have to
    // follow.
    case WM_SIZE: UpdateScrollBar(hwnd, *s); return 0;
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      if (LOWORD(static_cast<uint32_t>(lParam))) Changed(hwnd, *s);
      return 0;
    case WM_GETFONT: return s->font;
    case WM_SETREDRAW:
      s->redraw = wParam != 0;
      Changed(hwnd, *s);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      s->focus = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, *s, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      Notify(hwnd, *s, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_VSCROLL: VScroll(hwnd, *s, wParam, lParam); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, *s, wParam); return 0;
    case WM_CHAR: {
      const char ch = static_cast<char>(wParam);
      // The unsigned cast lets characters from 0x80 up through, which would be negative as signed
      // char. Space and control characters select nothing.
      if (static_cast<unsigned char>(ch) > 0x20) UserSelect(hwnd, *s, s->model.LineForChar(ch), true);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Taking the focus notifies the parent, which may destroy the list, so this is tested before
      // s is used again. An empty list starts no tracking.
      if (!IsWindow(hwnd) || s->model.Count() == 0) return 0;
      // Has to be saved before UserSelect changes the selection. That call and those during the
      // drag pass false, leaving the notification to the button release.
      s->selection_at_press = s->model.Selection();
      s->tracking = true;
      SetCapture(hwnd);
      UserSelect(hwnd, *s, LineAt(hwnd, *s, lParam), false);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking && s->model.Count() > 0) UserSelect(hwnd, *s, LineAt(hwnd, *s, lParam), false);
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        s->tracking = false;
        ReleaseCapture();
        // one notification for the whole press, when the button comes up on a new line
        if (s->model.Selection() != s->selection_at_press) Notify(hwnd, *s, LBN_SELCHANGE);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (s->model.Count() == 0) return 0;
      // If the line isn't selected yet, LBN_SELCHANGE goes out first, so the parent finds the
      // clicked line selected when LBN_DBLCLK arrives.
      UserSelect(hwnd, *s, LineAt(hwnd, *s, lParam), true);
      Notify(hwnd, *s, LBN_DBLCLK);
      return 0;
    default: return ListMessage(hwnd, *s, message, wParam, lParam);
  }
}

}  // namespace vyr::user
