// The COMBOBOX class: the simple kind (an edit field over a list that is always open) and the
// drop-down list (a face showing the selection, with a list that drops below it).
#include "user/controls/ctlcommon.h"
#include "user/controls/winctl.h"

#include <algorithm>

namespace vyr::user {
namespace {

constexpr int kListId = 1000;
constexpr int kEditId = 1001;

// The lines and the current selection live in the list box; this record holds what the combo box
// adds. A nonzero edit marks the simple kind in most of the code. In the drop-down kind the combo
// box keeps the focus and the mouse while the list is open, so it turns keys and points into list
// lines itself.
struct ComboState {
  HWND edit = 0;  // simple kind only
  HWND list = 0;
  HFONT font = 0;
  int dropped_height = 0;  // drop-down kind: the list's height below the face
  bool dropped = false;
  // CloseWith returns to this line when the choice is abandoned, and compares against it to decide
  // whether the selection really changed.
  int sel_at_drop = -1;  // the selection the face shows while the list is open
  bool focus = false;
  DWORD list_scroll = 0;  // the scroll bar style given to the combo box belongs to its list
  bool showing = false;   // the edit field's text is being set from the list, not typed
};

ControlStates<ComboState>& States() {
  static ControlStates<ComboState> states;
  return states;
}

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool IsSimple(HWND hwnd) { return (Style(hwnd) & 0x03) == CBS_SIMPLE; }

// Room for one line of text plus 8 pixels: a font height of 16 gives a face of 24.
int FaceHeight(const ComboState& s) { return FontHeight(s.font) + 8; }

std::string ListText(HWND list, int index) {
  const LRESULT len = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (len < 0) return {};
  // LB_GETTEXT also writes a terminator, so the buffer has one extra byte, which the resize below
  // removes. A bad index gives a negative length and so an empty string.
  std::string t(static_cast<size_t>(len) + 1, '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(t.data()));
  t.resize(static_cast<size_t>(len));
  return t;
}

// Gives -1 when no line is selected, since LB_GETCURSEL then returns LB_ERR.
int Selection(const ComboState& s) { return static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0)); }

// The face (or the edit field) shows the selected line; the window text follows.
void ShowSelection(HWND hwnd, ComboState& s) {
  const int sel = Selection(s);
  const std::string text = sel >= 0 ? ListText(s.list, sel) : std::string();
  if (s.edit) {
    // Setting the text makes the edit field report a change. The flag makes ChildCommand ignore
    // it, or the parent would be told that the user had typed.
    s.showing = true;
    SetWindowText(s.edit, text.c_str());
    s.showing = false;
    SendMessage(s.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  } else {
    // Goes straight to the default handler, because this class's own WM_SETTEXT refuses text for a
    // drop-down list.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

void SelectByUser(HWND hwnd, ComboState& s, int line) {
  if (line < 0 || line == Selection(s)) return;
  SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
  // With the list open, a line chosen by key becomes the new starting point: Escape afterwards
  // keeps it, and Enter does not report the same change twice.
  s.sel_at_drop = line;
  ShowSelection(hwnd, s);
  NotifyParent(hwnd, CBN_SELCHANGE);
}

RECT ListRectOnScreen(HWND hwnd, const ComboState& s) {
  RECT rc;
  GetWindowRect(hwnd, &rc);
  // The list hangs from the bottom edge of the face and is at least one face high: a bottom of 124
  // and a dropped height of 80 give 124 to 204.
  return RECT{rc.left, rc.bottom, rc.right, static_cast<int16_t>(rc.bottom + std::max(s.dropped_height, FaceHeight(s)))};
}

void Drop(HWND hwnd, ComboState& s, bool drop) {
  // Asking for the state it is already in does nothing, so callers such as WM_KILLFOCUS need not
  // check first, and no notification is sent twice.
  if (IsSimple(hwnd) || s.dropped == drop) return;
  s.dropped = drop;
  if (drop) {
    s.sel_at_drop = Selection(s);
    NotifyParent(hwnd, CBN_DROPDOWN);
    const RECT rc = ListRectOnScreen(hwnd, s);
    // The list is shown without being activated, so the focus stays on the combo box and keys keep
    // reaching ListKey.
    SetWindowPos(s.list, HWND_TOPMOST, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // scrolled while the list was out of sight: show it from the top, with the selection in view
    SendMessage(s.list, LB_SETTOPINDEX, 0, 0);
    if (s.sel_at_drop >= 0) SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(s.sel_at_drop), 0);
    // With the capture, presses outside the combo box arrive here too, which lets MouseDown close
    // the list.
    SetCapture(hwnd);
  } else {
    ShowWindow(s.list, SW_HIDE);
    // Releases the capture only if it is still ours, so that another window's capture is left
    // alone.
    if (GetCapture() == hwnd) ReleaseCapture();
    NotifyParent(hwnd, CBN_CLOSEUP);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Closes the open list taking `line` (-1: the line the mouse left highlighted is dropped and
// the selection goes back to what it was).
void CloseWith(HWND hwnd, ComboState& s, int line) {
  Drop(hwnd, s, false);
  const int before = s.sel_at_drop;
  SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(line >= 0 ? line : before), 0);
  // Compared with the line at opening, not the list's current one, which dragging has already
  // moved. Opened at 2 and released on 5, it reports a change; opened at 2, dragged to 5 and
  // escaped, it goes back to 2 silently.
  if (line >= 0 && line != before) {
    s.sel_at_drop = line;
    ShowSelection(hwnd, s);
    NotifyParent(hwnd, CBN_SELCHANGE);
  }
}

// The line of the open list under a point of the combo box's client area, or -1.
int OpenListLineAt(HWND hwnd, const ComboState& s, LPARAM lParam) {
  POINT pt{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
           static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
  // The point is relative to the combo box, which holds the mouse, so it goes through screen
  // coordinates to reach the list's own.
  ClientToScreen(hwnd, &pt);
  ScreenToClient(s.list, &pt);
  RECT rc;
  GetClientRect(s.list, &rc);
  if (!PtInRect(&rc, pt)) return -1;
  const int line = static_cast<int>(SendMessage(s.list, LB_GETTOPINDEX, 0, 0)) + pt.y / std::max(1, FontHeight(s.font));
  return line < SendMessage(s.list, LB_GETCOUNT, 0, 0) ? line : -1;
}

// The keys that move through the list: directly in a closed drop-down list, in the open list,
// or from the edit field of the simple kind.
bool ListKey(HWND hwnd, ComboState& s, WPARAM vk) {
  const bool alt = GetKeyState(VK_MENU) < 0;
  if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    Drop(hwnd, s, !s.dropped);
    return true;
  }
  if (s.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    // Enter takes the line now highlighted; Escape passes -1 and so restores the earlier one.
    CloseWith(hwnd, s, vk == VK_RETURN ? Selection(s) : -1);
    return true;
  }
  const int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
  // An empty list has to leave here: the clamp below would otherwise get an upper bound of -1
  // under a lower bound of 0, which is undefined.
  if (count == 0) return false;
  const int sel = Selection(s);
  RECT rc;
  GetClientRect(s.list, &rc);
  // A page is one line less than what fits, so one line stays in view: 80 pixels at 16 per line
  // hold 5, and the step is 4. It is at least 1, so the key still moves in a tiny list.
  const int page = std::max(1, (rc.bottom - rc.top) / std::max(1, FontHeight(s.font)) - 1);
  int line;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: line = sel < 0 ? 0 : sel - 1; break;
    case VK_DOWN:
    case VK_RIGHT: line = sel < 0 ? 0 : sel + 1; break;
    case VK_PRIOR: line = sel - page; break;
    case VK_NEXT: line = sel + page; break;
    case VK_HOME: line = 0; break;
    case VK_END: line = count - 1; break;
    default: return false;
  }
  SelectByUser(hwnd, s, std::clamp(line, 0, count - 1));
  return true;
}

void PaintFace(HWND hwnd, ComboState& s) {
  ControlPaint p(hwnd, s.font);
  RECT rc = p.client();
  SysBrush frame(COLOR_WINDOWFRAME);
  const HBRUSH background = ControlBrush(hwnd, p.dc(), CTLCOLOR_EDIT);
  FillRect(p.dc(), &rc, background);
  FrameRect(p.dc(), &rc, frame);
  const int button = GetSystemMetrics(SM_CXVSCROLL);
  RECT arrow{static_cast<int16_t>(rc.right - button), rc.top, rc.right, rc.bottom};
  SysBrush face(COLOR_BTNFACE);
  FillRect(p.dc(), &arrow, face);
  FrameRect(p.dc(), &arrow, frame);
  // the drop arrow: a small triangle pointing down
  const int cx = (arrow.left + arrow.right) / 2;
  const int cy = (arrow.top + arrow.bottom) / 2 - 1;
  SysBrush black(COLOR_BTNTEXT);
  // The rows are 7, 5, 3 and 1 pixels wide, each one pixel lower than the last.
  for (int i = 0; i < 4; ++i) {
    RECT row{static_cast<int16_t>(cx - 3 + i), static_cast<int16_t>(cy + i), static_cast<int16_t>(cx + 4 - i),
             static_cast<int16_t>(cy + i + 1)};
    FillRect(p.dc(), &row, black);
  }
  RECT text{static_cast<int16_t>(rc.left + 2), static_cast<int16_t>(rc.top + 2), static_cast<int16_t>(arrow.left - 2),
            static_cast<int16_t>(rc.bottom - 2)};
  const std::string t = WindowText(hwnd);
  SetBkMode(p.dc(), TRANSPARENT);
  // The face is highlighted only while the list is closed; when it is open, the list itself shows
  // the highlight. A highlighted face keeps its highlight colour even if disabled, as the grey
  // text is the other branch.
  if (s.focus && !s.dropped) {
    SysBrush highlight(COLOR_HIGHLIGHT);
    FillRect(p.dc(), &text, highlight);
    SetTextColor(p.dc(), GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!IsWindowEnabled(hwnd)) {
    SetTextColor(p.dc(), GetSysColor(COLOR_GRAYTEXT));
  }
  RECT inner = text;
  inner.left = static_cast<int16_t>(inner.left + 2);
  DrawText(p.dc(), t.c_str(), -1, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (s.focus && !s.dropped) DrawFocusRect(p.dc(), &text);
}

void Layout(HWND hwnd, ComboState& s) {
  if (!IsSimple(hwnd)) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int face = FaceHeight(s);
  MoveWindow(s.edit, 0, 0, rc.right, face, TRUE);
  // The list gets what the edit field leaves: a client height of 100 with a face of 24 gives 76. A
  // window shorter than its face gives 0, not a negative height.
  MoveWindow(s.list, 0, face, rc.right, std::max(0, rc.bottom - face), TRUE);
}

void Create(HWND hwnd, ComboState& s, const CREATESTRUCT* cs) {
  const DWORD style = Style(hwnd);
  const HINSTANCE inst = cs ? cs->hInstance : 0;
  DWORD list_style = WS_BORDER | LBS_NOTIFY | s.list_scroll;
  if (style & CBS_SORT) list_style |= LBS_SORT;
  if (IsSimple(hwnd)) {
    DWORD edit_style = WS_CHILD | WS_VISIBLE | WS_BORDER | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    if (style & CBS_OEMCONVERT) edit_style |= ES_OEMCONVERT;
    // The size of 1 by 1 is a placeholder; the Layout call below sets the real one.
    s.edit = CreateWindow("EDIT", "", edit_style, 0, 0, 1, 1, hwnd, static_cast<HMENU>(kEditId), inst, nullptr);
    s.list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | list_style, 0, 0, 1, 1, hwnd,
                          static_cast<HMENU>(kListId), inst, nullptr);
    SetEditKeyForward(s.edit, hwnd);
    Layout(hwnd, s);
  } else {
    // the template's height includes the dropped list; the window keeps only the face
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // Measured before the window shrinks, as the full height is lost afterwards: 104 high with a
    // face of 24 leaves 80 for the list.
    s.dropped_height = std::max(0, rc.bottom - rc.top - FaceHeight(s));
    // A popup, not a child, so the list can extend below the combo box without being clipped to
    // it.
    s.list = CreateWindow("LISTBOX", "", WS_POPUP | list_style, 0, 0, 1, 1, hwnd, 0, inst, nullptr);
    SetWindowPos(hwnd, 0, 0, 0, rc.right - rc.left, FaceHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetListNotifyTarget(s.list, hwnd);
}

// The notifications of the list and the edit field, turned into the combo box's own.
void ChildCommand(HWND hwnd, ComboState& s, HWND child, WORD code) {
  if (child == s.list) {
    if (code == LBN_SELCHANGE) {
      ShowSelection(hwnd, s);
      NotifyParent(hwnd, CBN_SELCHANGE);
    } else if (code == LBN_DBLCLK && s.edit) {
      NotifyParent(hwnd, CBN_DBLCLK);
    } else if (code == LBN_SETFOCUS && !s.edit) {
      SetFocus(hwnd);
    }
    return;
  }
  if (child != s.edit || s.showing) return;
  switch (code) {
    case EN_CHANGE: {
      // the list follows what is typed, without changing the text
      const std::string typed = WindowText(s.edit);
      const LRESULT match = typed.empty() ? LB_ERR : SendMessage(s.list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed.c_str()));
      // Sets the selection directly, not through ShowSelection, which would overwrite what the
      // user is typing with the whole line.
      if (match >= 0) SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(match), 0);
      NotifyParent(hwnd, CBN_EDITCHANGE);
      break;
    }
    case EN_UPDATE: NotifyParent(hwnd, CBN_EDITUPDATE); break;
    case EN_SETFOCUS: NotifyParent(hwnd, CBN_SETFOCUS); break;
    case EN_KILLFOCUS: NotifyParent(hwnd, CBN_KILLFOCUS); break;
    default: break;
  }
}

void MouseDown(HWND hwnd, ComboState& s, LPARAM lParam) {
  if (!s.dropped) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    Drop(hwnd, s, true);
    return;
  }
  // while open the combo box holds the mouse: a press on a line takes it, elsewhere closes
  CloseWith(hwnd, s, OpenListLineAt(hwnd, s, lParam));
}

LRESULT Forward(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING: return SendMessage(s.list, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return SendMessage(s.list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return SendMessage(s.list, LB_DELETESTRING, wParam, lParam);
    case CB_DIR: return SendMessage(s.list, LB_DIR, wParam, lParam);
    case CB_GETCOUNT: return SendMessage(s.list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return SendMessage(s.list, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT: return SendMessage(s.list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(s.list, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return SendMessage(s.list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return SendMessage(s.list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return SendMessage(s.list, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return SendMessage(s.list, LB_SETITEMDATA, wParam, lParam);
    case CB_RESETCONTENT:
      SendMessage(s.list, LB_RESETCONTENT, 0, 0);
      // List messages sent by the program bring no selection notification, so the face or edit
      // field is refreshed by hand here and in the two cases below. The parent gets no
      // CBN_SELCHANGE for these.
      ShowSelection(hwnd, s);
      return CB_OKAY;
    case CB_SETCURSEL: {
      const LRESULT r = SendMessage(s.list, LB_SETCURSEL, wParam, 0);
      ShowSelection(hwnd, s);
      return r;
    }
    case CB_SELECTSTRING: {
      const LRESULT r = SendMessage(s.list, LB_SELECTSTRING, wParam, lParam);
      if (r >= 0) ShowSelection(hwnd, s);
      return r;
    }
    case CB_SHOWDROPDOWN: Drop(hwnd, s, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped;
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = ListRectOnScreen(hwnd, s);
      return CB_OKAY;
    // The comma expression sends the message and then yields TRUE. Without an edit field the
    // answer is CB_ERR, as in the next two cases.
    case CB_LIMITTEXT: return s.edit ? (SendMessage(s.edit, EM_LIMITTEXT, wParam, 0), TRUE) : CB_ERR;
    case CB_GETEDITSEL: return s.edit ? SendMessage(s.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL: return s.edit ? (SendMessage(s.edit, EM_SETSEL, 0, lParam), TRUE) : CB_ERR;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const DWORD style = Style(hwnd);
    // The scroll style is saved for the list and then taken off the combo box, which would
    // otherwise show a scroll bar of its own. Create reads the saved bit later, at WM_CREATE.
    States().Make(hwnd).list_scroll = style & WS_VSCROLL;
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
  }
  ComboState* s = States().Find(hwnd);
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: Create(hwnd, *s, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_DESTROY:
      // The popup list is not a child, so it is destroyed here; the simple kind's list goes with
      // its parent. The handle is then cleared, so the later tests on s->list skip it.
      if (s->list && !IsSimple(hwnd)) DestroyWindow(s->list);
      s->list = 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE: Layout(hwnd, *s); return 0;
    case WM_PAINT:
      if (IsSimple(hwnd)) return DefWindowProc(hwnd, message, wParam, lParam);
      PaintFace(hwnd, *s);
      return 0;
    case WM_ERASEBKGND: return IsSimple(hwnd) ? DefWindowProc(hwnd, message, wParam, lParam) : 1;
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      if (s->edit) SendMessage(s->edit, WM_SETFONT, wParam, lParam);
      if (s->list) SendMessage(s->list, WM_SETFONT, wParam, lParam);
      // The face height depends on the font, so the drop-down kind is resized here, keeping its
      // width and position. The simple kind keeps its size, and Layout divides it anew.
      if (!IsSimple(hwnd)) {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        SetWindowPos(hwnd, 0, 0, 0, rc.right - rc.left, FaceHeight(*s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      Layout(hwnd, *s);
      return 0;
    case WM_GETFONT: return s->font;
    // While the list is open, all keys are claimed, or a dialog would take Enter and Escape for
    // its own buttons.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTMESSAGE : 0);
    case WM_SETTEXT:
      if (s->edit) {
        SetWindowText(s->edit, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        return TRUE;
      }
      return CB_ERR;  // a drop-down list shows only its lines
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return s->edit ? SendMessage(s->edit, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
      // The simple kind passes the focus on to its edit field, whose EN_SETFOCUS then becomes
      // CBN_SETFOCUS in ChildCommand. The drop-down kind has to notify for itself.
      if (s->edit) {
        SetFocus(s->edit);
      } else {
        s->focus = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS:
      if (!s->edit) {
        // The list closes before the focus is reported lost, so CBN_CLOSEUP reaches the parent
        // ahead of CBN_KILLFOCUS.
        Drop(hwnd, *s, false);
        s->focus = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, CBN_KILLFOCUS);
      }
      return 0;
    case WM_ENABLE:
      if (s->edit) EnableWindow(s->edit, static_cast<BOOL>(wParam));
      if (s->list) EnableWindow(s->list, static_cast<BOOL>(wParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_COMMAND:
      ChildCommand(hwnd, *s, static_cast<HWND>(LOWORD(static_cast<uint32_t>(lParam))),
                   HIWORD(static_cast<uint32_t>(lParam)));
      return 0;
    // Tells the list box to carry out its default action for the key.
    case WM_VKEYTOITEM: return -1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Unused Alt combinations must reach the default handler, or menu keys would stop working;
      // unused plain keys are dropped.
      if (!ListKey(hwnd, *s, wParam) && message == WM_SYSKEYDOWN) return DefWindowProc(hwnd, message, wParam, lParam);
      return 0;
    case WM_CHAR:
      if (!s->edit && static_cast<unsigned char>(wParam) > 0x20) {
        const char prefix[2] = {static_cast<char>(wParam), '\0'};
        // The search begins after the selected line and wraps round, so pressing the same letter
        // again steps through the lines that start with it.
        const LRESULT line = SendMessage(s->list, LB_FINDSTRING, static_cast<WPARAM>(Selection(*s)),
                                         reinterpret_cast<LPARAM>(prefix));
        if (line >= 0) SelectByUser(hwnd, *s, static_cast<int>(line));
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!s->edit) MouseDown(hwnd, *s, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (s->dropped && (wParam & MK_LBUTTON)) {
        // dragging over the open list shows the line under the mouse
        const int line = OpenListLineAt(hwnd, *s, lParam);
        // Moves only the highlight: sel_at_drop and the face stay as they were and the parent is
        // not told, so CloseWith can still undo it.
        if (line >= 0) SendMessage(s->list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
      }
      return 0;
    case WM_LBUTTONUP:
      // a press on the face dragged into the open list takes the line it is released on
      if (s->dropped) {
        const int line = OpenListLineAt(hwnd, *s, lParam);
        // Releasing on the face gives -1 and leaves the list open, which is why a plain click on
        // the face opens it and keeps it open.
        if (line >= 0) CloseWith(hwnd, *s, line);
      }
      return 0;
    default: return Forward(hwnd, *s, message, wParam, lParam);
  }
}

}  // namespace vyr::user
