// The EDIT class, single-line: caret, selection by keys and mouse, automatic horizontal
// scrolling, forced upper or lower case and the text limit.
#include "user/controls/ctlcommon.h"
#include "user/controls/editmodel.h"
#include "user/controls/winctl.h"

#include <algorithm>
#include <cstring>

namespace vyr::user {
namespace {

// FieldWidth takes this off both sides, while painting, caret placement and mouse hits shift by it
// once on the left, so all of them must use the same value.
constexpr int kMargin = 2;  // pixels between the client edge and the text

// One per window, made at WM_NCCREATE and dropped at WM_NCDESTROY. Read-only is not kept here: it
// lives in the window style and is read again at each key.
struct EditState {
  EditModel model;
  HFONT font = 0;
  bool focus = false;
  bool selecting = false;  // the left button is held after a press in the field
  bool modified = false;
  HWND key_forward = 0;    // a combo box that takes the list keys
};

ControlStates<EditState>& States() {
  static ControlStates<EditState> states;
  return states;
}

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// The model has no notion of fonts, so calls that need pixels hand it this closure. The font
// handle is captured by value, so a closure kept across WM_SETFONT would go on measuring with the
// old font.
EditModel::Measure MeasureWith(HFONT font) {
  return [font](std::string_view t) { return TextWidth(font, t); };
}

// At least 1, even when the client area is narrower than the two margins, so the scrolling sums
// get a positive width. A client 100 pixels wide gives 96.
int FieldWidth(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(1, rc.right - rc.left - 2 * kMargin);
}

// Centres the line vertically: a 24 pixel client with a 16 pixel font gives 4. A font taller than
// the client gives 0, so the top of the letters stays in view.
int TextTop(HWND hwnd, HFONT font) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(0, (rc.bottom - rc.top - FontHeight(font)) / 2);
}

void PlaceCaret(HWND hwnd, EditState& s) {
  // A message queue has a single caret, so moving it without the focus could disturb the one
  // another window is showing.
  if (!s.focus) return;
  SetCaretPos(kMargin + s.model.CaretX(MeasureWith(s.font)), TextTop(hwnd, s.font));
}

// After every change of the text or the selection: scroll, redraw, move the caret.
void Refresh(HWND hwnd, EditState& s) {
  // Scrolling comes first because the caret's x in PlaceCaret is measured from the first visible
  // character.
  s.model.ScrollToCaret(FieldWidth(hwnd), MeasureWith(s.font));
  InvalidateRect(hwnd, nullptr, FALSE);
  PlaceCaret(hwnd, s);
}

// The window text mirrors the field, so GetWindowText and WM_GETTEXT agree however they are read.
void TextChanged(HWND hwnd, EditState& s) {
  // Goes straight to DefWindowProc: sending WM_SETTEXT to the window would arrive in EditWndProc,
  // which calls this function again, without end.
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.model.Text().c_str()));
  s.modified = true;
  // The parent hears EN_UPDATE before the new text is redrawn and EN_CHANGE after Refresh. The
  // window text is already up to date for both, so a handler can read it.
  NotifyParent(hwnd, EN_UPDATE);
  Refresh(hwnd, s);
  NotifyParent(hwnd, EN_CHANGE);
}

void Paint(HWND hwnd, EditState& s) {
  ControlPaint p(hwnd, s.font);
  RECT rc = p.client();
  const HBRUSH background = ControlBrush(hwnd, p.dc(), CTLCOLOR_EDIT);
  FillRect(p.dc(), &rc, background);
  const bool enabled = IsWindowEnabled(hwnd);
  const std::string& text = s.model.Text();
  const size_t first = s.model.FirstVisible();
  // Both ends are cut to the scrolled-in part. With first at 5, a selection of 3 to 8 is painted
  // as 5 to 8, and one of 1 to 3 becomes the empty run 5 to 5, which run skips.
  const size_t sel_b = std::max(s.model.SelStart(), first);
  const size_t sel_e = std::max(s.model.SelEnd(), first);
  const bool show_sel = s.model.HasSelection() && (s.focus || (Style(hwnd) & ES_NOHIDESEL));
  const int y = TextTop(hwnd, s.font);
  // Read before any run is drawn, because run changes the text colour in the device context and
  // must be able to put this one back.
  const COLORREF normal = enabled ? GetTextColor(p.dc()) : GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(p.dc(), TRANSPARENT);
  int x = kMargin;
  // Draws one piece at x and moves x past it, so the pieces have to be drawn from left to right.
  auto run = [&](size_t b, size_t e, bool selected) {
    if (e <= b) return;
    const std::string_view piece = std::string_view(text).substr(b, e - b);
    const int w = TextWidth(s.font, piece);
    if (selected) {
      RECT hl{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
              static_cast<int16_t>(y + FontHeight(s.font))};
      SysBrush highlight(COLOR_HIGHLIGHT);
      FillRect(p.dc(), &hl, highlight);
      SetTextColor(p.dc(), GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(p.dc(), normal);
    }
    TextOut(p.dc(), x, y, piece.data(), static_cast<int>(piece.size()));
    x += w;
  };
  if (show_sel) {
    run(first, sel_b, false);
    run(sel_b, sel_e, true);
    run(sel_e, text.size(), false);
  } else {
    run(first, text.size(), false);
  }
}

// Without ES_AUTOHSCROLL the field can't scroll while typing, so the model gets a test that the
// whole resulting text fits the width. With the style, fits stays empty and just the text limit
// counts. Either refusal leaves the text alone and sends EN_MAXTEXT.
void Type(HWND hwnd, EditState& s, char ch) {
  if (Style(hwnd) & ES_READONLY) return;
  std::function<bool(std::string_view)> fits;
  if (!(Style(hwnd) & ES_AUTOHSCROLL)) {
    const int width = FieldWidth(hwnd);
    const HFONT font = s.font;
    fits = [width, font](std::string_view t) { return TextWidth(font, t) <= width; };
  }
  if (s.model.TypeChar(ch, fits)) {
    TextChanged(hwnd, s);
  } else {
    NotifyParent(hwnd, EN_MAXTEXT);
  }
}

bool IsListKey(WPARAM vk) { return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_F4; }

void KeyDown(HWND hwnd, EditState& s, WPARAM vk) {
  // List keys go to the combo box before any editing, so they never move the caret while a target
  // is set.
  if (s.key_forward && IsListKey(vk)) {
    SendMessage(s.key_forward, WM_KEYDOWN, vk, 0);
    return;
  }
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  using Move = EditModel::Move;
  switch (vk) {
    case VK_LEFT: s.model.MoveCaret(ctrl ? Move::WordLeft : Move::Left, shift); break;
    case VK_RIGHT: s.model.MoveCaret(ctrl ? Move::WordRight : Move::Right, shift); break;
    case VK_HOME: s.model.MoveCaret(Move::Home, shift); break;
    case VK_END: s.model.MoveCaret(Move::End, shift); break;
    case VK_DELETE:
      if (!(Style(hwnd) & ES_READONLY) && s.model.DeleteForward()) TextChanged(hwnd, s);
      // TextChanged has already refreshed the field, and a refused delete changed nothing, so the
      // Refresh below is skipped.
      return;
    default: return;
  }
  Refresh(hwnd, s);
}

// The casts to int16_t keep the sign: while the mouse is captured, it can be left of or above the
// client area, giving negative coordinates.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
}

size_t CharUnder(EditState& s, LPARAM lParam) {
  return s.model.CharAt(PointOf(lParam).x - kMargin, MeasureWith(s.font));
}

// The case must be set before the text, since SetText forces the case as it stores. The window
// text is then written directly and not through TextChanged, so creation sends no notifications
// and leaves the field unmodified.
void Create(HWND hwnd, EditState& s, const CREATESTRUCT* cs) {
  const DWORD style = Style(hwnd);
  s.model.SetCase((style & ES_UPPERCASE) ? EditModel::Case::Upper
                  : (style & ES_LOWERCASE) ? EditModel::Case::Lower
                                           : EditModel::Case::AsTyped);
  s.model.SetText(cs && cs->lpszName ? cs->lpszName : "");
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.model.Text().c_str()));
}

}  // namespace

// Does nothing when the edit window has no state, that is before WM_NCCREATE or after
// WM_NCDESTROY. A target of 0 turns forwarding off.
void SetEditKeyForward(HWND edit, HWND target) {
  if (EditState* s = States().Find(edit)) s->key_forward = target;
}

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state has to exist before the lookup below. Messages that arrive earlier find none and get
  // the default handling.
  if (message == WM_NCCREATE) States().Make(hwnd);
  EditState* s = States().Find(hwnd);
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: Create(hwnd, *s, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    // The state is gone after Drop, so nothing past this point may touch s.
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *s); return 0;
    // Claims the erase as done, because Paint fills the whole client area itself and a separate
    // erase would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Refresh(hwnd, *s); return 0;
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      // The caret's height comes from the font, so it is made again. A new caret starts hidden and
      // needs ShowCaret.
      if (s->focus) {
        CreateCaret(hwnd, 0, 1, FontHeight(s->font));
        ShowCaret(hwnd);
      }
      if (LOWORD(static_cast<uint32_t>(lParam))) Refresh(hwnd, *s);
      return 0;
    case WM_GETFONT: return s->font;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
      s->model.SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      TextChanged(hwnd, *s);
      // TextChanged sets the flag, but text set by the program doesn't count as the user's edit,
      // so it is cleared afterwards.
      s->modified = false;
      return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      const std::string& t = s->model.Text();
      // wParam counts the terminator too, and the test for 0 above keeps the subtraction from
      // wrapping. For "hello" and a size of 5, four characters and the terminator are written and
      // 4 is returned.
      const size_t n = std::min<size_t>(t.size(), wParam - 1u);
      std::memcpy(reinterpret_cast<char*>(lParam), t.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->model.Text().size());
    case WM_SETFOCUS:
      s->focus = true;
      CreateCaret(hwnd, 0, 1, FontHeight(s->font));
      PlaceCaret(hwnd, *s);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      s->selecting = false;
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_CHAR: {
      const char ch = static_cast<char>(wParam);
      if (ch == '\b') {
        if (!(Style(hwnd) & ES_READONLY) && s->model.Backspace()) TextChanged(hwnd, *s);
      } else if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) {
        Type(hwnd, *s, ch);
      }
      return 0;
    }
    case WM_KEYDOWN: KeyDown(hwnd, *s, wParam); return 0;
    // The model doesn't expose its anchor, so it is worked out as the end of the selection where
    // the caret is not. With 3 to 7 selected and the caret at 3, the anchor is 7, and a Shift
    // click at 10 selects 7 to 10. Without Shift both ends go to the clicked place.
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const size_t at = CharUnder(*s, lParam);
      const bool extend = (wParam & MK_SHIFT) != 0;
      const size_t anchor = extend ? (s->model.Caret() == s->model.SelStart() ? s->model.SelEnd() : s->model.SelStart()) : at;
      s->model.SetSel(static_cast<int>(anchor), static_cast<int>(at));
      s->selecting = true;
      // With the capture, moves and the release still arrive when the mouse leaves the field, so a
      // drag can go on past its edge.
      SetCapture(hwnd);
      Refresh(hwnd, *s);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->selecting) {
        const size_t anchor = s->model.Caret() == s->model.SelStart() ? s->model.SelEnd() : s->model.SelStart();
        s->model.SetSel(static_cast<int>(anchor), static_cast<int>(CharUnder(*s, lParam)));
        Refresh(hwnd, *s);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->selecting) {
        s->selecting = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      s->model.SelectWord(CharUnder(*s, lParam));
      Refresh(hwnd, *s);
      return 0;
    case EM_GETSEL:
      return MAKELONG(static_cast<WORD>(s->model.SelStart()), static_cast<WORD>(s->model.SelEnd()));
    case EM_SETSEL:
      // Both positions travel in lParam, start in the low word. The signed casts let -1 reach
      // SetSel as a negative number: a start of 0 with an end of -1 selects everything.
      s->model.SetSel(static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
                      static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam))));
      Refresh(hwnd, *s);
      return 0;
    case EM_REPLACESEL:
      if (s->model.ReplaceSel(lParam ? reinterpret_cast<LPCSTR>(lParam) : "")) TextChanged(hwnd, *s);
      return 0;
    case EM_LIMITTEXT: s->model.SetLimit(wParam); return 0;
    case EM_GETMODIFY: return s->modified;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return 1;
    case EM_LINEINDEX: return 0;
    case EM_LINEFROMCHAR: return 0;
    case EM_LINELENGTH: return static_cast<LRESULT>(s->model.Text().size());
    case EM_GETLINE: {
      // the first word of the buffer holds its size, as the message defines
      if (!lParam) return 0;
      auto* buf = reinterpret_cast<char*>(lParam);
      const size_t room = static_cast<uint8_t>(buf[0]) | (static_cast<uint8_t>(buf[1]) << 8);
      // The size was read first because the copy overwrites it. No terminator is added, so the
      // caller must rely on the returned length.
      const size_t n = std::min(room, s->model.Text().size());
      std::memcpy(buf, s->model.Text().data(), n);
      return static_cast<LRESULT>(n);
    }
    case EM_SETREADONLY: {
      const DWORD style = Style(hwnd);
      // Changing the style is enough, as the typing, Backspace and Delete paths test it on each
      // use.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      return TRUE;
    }
    case EM_CANUNDO: return FALSE;
    case EM_GETFIRSTVISIBLELINE: return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace vyr::user
