// The BUTTON class: push buttons (default or not), check boxes, radio buttons and group boxes.
#include "user/controls/ctlcommon.h"
#include "user/controls/dialogmgr.h"
#include "user/controls/winctl.h"

#include <algorithm>
#include <vector>

namespace vyr::user {
namespace {

// These bits are joined with the check value in BM_GETSTATE. The check value is at most 2 and so
// stays below them: indeterminate, pushed and focused together give 2 + 4 + 8 = 14.
constexpr UINT kStatePushed = 0x0004;
constexpr UINT kStateFocus = 0x0008;
constexpr int kCheckBoxSize = 12;

// One record per button, made at WM_NCCREATE and dropped at WM_NCDESTROY. Input handlers change it
// and call Redraw, and the next WM_PAINT draws from it. While the mouse is held, tracking stays
// true and pushed follows whether the pointer is inside, so a release outside does not click.
struct ButtonState {
  UINT check = 0;  // 0, 1, or 2 for the indeterminate state of three-state boxes
  bool pushed = false;
  bool focus = false;
  bool tracking = false;  // the left button went down on us and is still held
  HFONT font = 0;
};

ControlStates<ButtonState>& States() {
  static ControlStates<ButtonState> states;
  return states;
}

// The kind is the low four style bits, read afresh at each use, so a change made by BM_SETSTYLE
// counts from the next message on.
DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }

bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON || kind == BS_OWNERDRAW; }
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

// The radio buttons of the group round `hwnd`: from the nearest control with WS_GROUP at or
// before it, in tab order, up to the next one.
void UncheckOtherRadios(HWND hwnd) {
  const std::vector<HWND> items = ChildrenInTabOrder(GetParent(hwnd));
  const auto self = std::find(items.begin(), items.end(), hwnd);
  if (self == items.end()) return;
  auto first = self;
  while (first != items.begin() && !(GetWindowLong(*first, GWL_STYLE) & WS_GROUP)) --first;
  // With tab order A (WS_GROUP), B, C, D (WS_GROUP) and a click on C, the search backs up to A,
  // clears A and B, and stops at D. The starting control is exempt from the stop test because it
  // normally carries WS_GROUP itself.
  for (auto it = first; it != items.end(); ++it) {
    if (it != first && (GetWindowLong(*it, GWL_STYLE) & WS_GROUP)) break;
    if (*it != hwnd && Kind(*it) == BS_AUTORADIOBUTTON) SendMessage(*it, BM_SETCHECK, 0, 0);
  }
}

// The automatic kinds change their own check; the others just report the click and leave the check
// to the parent.
void Click(HWND hwnd, ButtonState& s) {
  switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX: s.check = s.check ? 0 : 1; Redraw(hwnd); break;
    // Steps 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: s.check = (s.check + 1) % 3; Redraw(hwnd); break;
    case BS_AUTORADIOBUTTON:
      s.check = 1;
      Redraw(hwnd);
      UncheckOtherRadios(hwnd);
      break;
    default: break;
  }
  // Sent last, so that the parent reads the new check from its handler. The parent may also
  // destroy the button in reply, so s must not be used after this.
  NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
  // Mouse moves and key repeats call this over and over; stopping here when nothing changed avoids
  // a repaint for each.
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  Redraw(hwnd);
}

void PaintPush(HDC dc, const RECT& rc, DWORD kind, const ButtonState& s, const std::string& text, bool enabled) {
  SysBrush face(COLOR_BTNFACE);
  SysBrush frame(COLOR_WINDOWFRAME);
  FillRect(dc, &rc, face);
  FrameRect(dc, &rc, frame);
  RECT inner = rc;
  InflateRect(&inner, -1, -1);
  // A default button has a second frame line, which moves the bevel, text area and focus rectangle
  // in by one more pixel.
  if (kind == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &inner, frame);
    InflateRect(&inner, -1, -1);
  }
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  // A pushed button gets a shadow on its top and left edges and no line at the lower right, which
  // makes it look sunken.
  HGDIOBJ old = SelectObject(dc, s.pushed ? shadow : light);
  Line(dc, inner.left, inner.bottom - 1, inner.left, inner.top);
  LineTo(dc, inner.right, inner.top);
  if (!s.pushed) {
    SelectObject(dc, shadow);
    Line(dc, inner.right - 1, inner.top, inner.right - 1, inner.bottom - 1);
    // LineTo leaves out its end point, so the line aims one pixel past the left edge to cover the
    // corner.
    LineTo(dc, inner.left - 1, inner.bottom - 1);
  }
  // The old pen goes back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(shadow);

  RECT textrc = inner;
  if (s.pushed) OffsetRect(&textrc, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), -1, &textrc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (s.focus) {
    RECT focus = inner;
    InflateRect(&focus, -2, -2);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheckOrRadio(HDC dc, const RECT& rc, DWORD kind, const ButtonState& s, const std::string& text,
                       bool enabled, HBRUSH background) {
  FillRect(dc, &rc, background);
  const int mid = (rc.top + rc.bottom) / 2;
  // The box is centred on the middle of the client area: for a height of 20, mid is 10 and the box
  // runs from 4 to 16.
  RECT box{static_cast<int16_t>(rc.left), static_cast<int16_t>(mid - kCheckBoxSize / 2),
           static_cast<int16_t>(rc.left + kCheckBoxSize), static_cast<int16_t>(mid + kCheckBoxSize / 2)};
  SysBrush window(COLOR_WINDOW);
  SysBrush frame(COLOR_WINDOWFRAME);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  if (IsRadio(kind)) {
    HGDIOBJ old_brush = SelectObject(dc, window);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (s.check) {
      SelectObject(dc, frame);
      Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
    }
    SelectObject(dc, old_brush);
  } else {
    FillRect(dc, &box, window);
    FrameRect(dc, &box, frame);
    if (s.check == 1) {
      Line(dc, box.left, box.top, box.right, box.bottom);
      // Starts at right - 1 and aims at left - 1 to mirror the first stroke, since LineTo omits
      // its end point. In a box from 0 to 12, both strokes cover columns 0 to 11.
      Line(dc, box.right - 1, box.top, box.left - 1, box.bottom);
    } else if (s.check == 2) {
      SysBrush grey(COLOR_BTNSHADOW);
      RECT fill = box;
      InflateRect(&fill, -2, -2);
      FillRect(dc, &fill, grey);
    }
  }
  SelectObject(dc, old_pen);
  RECT textrc = rc;
  textrc.left = static_cast<int16_t>(rc.left + kCheckBoxSize + 4);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  // A separate copy, because DT_CALCRECT rewrites the rectangle it is given.
  RECT measured = textrc;
  DrawText(dc, text.c_str(), -1, &textrc, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (s.focus) {
    DrawText(dc, text.c_str(), -1, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    const int h = measured.bottom - measured.top;
    // The measured rectangle starts at the top of the client area, while the text was drawn
    // centred, so it is moved to match: mid 10 and height 13 give 4 to 17.
    measured.top = static_cast<int16_t>(mid - h / 2);
    measured.bottom = static_cast<int16_t>(measured.top + h);
    InflateRect(&measured, 1, 0);
    DrawFocusRect(dc, &measured);
  }
}

void PaintGroupBox(HDC dc, const RECT& rc, const std::string& text, HBRUSH background, HFONT font) {
  const int h = FontHeight(font);
  RECT frame_rc = rc;
  // The top line runs through the middle of the caption: with a font height of 16 it lies 8 pixels
  // down.
  frame_rc.top = static_cast<int16_t>(rc.top + h / 2);
  SysBrush frame(COLOR_WINDOWFRAME);
  FrameRect(dc, &frame_rc, frame);
  if (!text.empty()) {
    RECT label{static_cast<int16_t>(rc.left + 8), rc.top,
               static_cast<int16_t>(rc.left + 8 + TextWidth(font, text) + 4), static_cast<int16_t>(rc.top + h)};
    // Filling behind the caption breaks the frame line, with 2 pixels spare on either side of the
    // text. The rest of the inside is not filled, so controls lying there are not painted over.
    FillRect(dc, &label, background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    TextOut(dc, label.left + 2, label.top, text.c_str(), static_cast<int>(text.size()));
  }
}

void Paint(HWND hwnd, ButtonState& s) {
  ControlPaint p(hwnd, s.font);
  const DWORD kind = Kind(hwnd);
  const std::string text = WindowText(hwnd);
  const bool enabled = IsWindowEnabled(hwnd);
  if (IsPush(kind)) {
    PaintPush(p.dc(), p.client(), kind, s, text, enabled);
    return;
  }
  const HBRUSH background = ControlBrush(hwnd, p.dc(), CTLCOLOR_BTN);
  if (kind == BS_GROUPBOX) {
    PaintGroupBox(p.dc(), p.client(), text, background, s.font);
  } else {
    PaintCheckOrRadio(p.dc(), p.client(), kind, s, text, enabled, background);
  }
}

UINT DialogCode(DWORD kind) {
  // This must come before the IsPush test, which also accepts the default kind.
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (IsPush(kind)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) States().Make(hwnd);
  ButtonState* s = States().Find(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no record and get default
  // handling.
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *s); return 0;
    // Reports the background as erased, so nothing is wiped before WM_PAINT and the button does
    // not flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      if (LOWORD(static_cast<uint32_t>(lParam))) Redraw(hwnd);
      return 0;
    case WM_GETFONT: return s->font;
    case WM_GETDLGCODE: return DialogCode(Kind(hwnd));
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling stores the new text or enabled state first; the repaint then picks it
      // up.
      const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      Redraw(hwnd);
      return r;
    }
    case WM_SETFOCUS:
      s->focus = true;
      Redraw(hwnd);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      // Losing the focus calls off a press in progress: with tracking and pushed both false, the
      // later button or key release does not click.
      if (s->tracking) {
        s->tracking = false;
        ReleaseCapture();
      }
      s->pushed = false;
      Redraw(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (Kind(hwnd) == BS_GROUPBOX) return 0;
      // Only radio and owner-drawn buttons report double clicks. For the rest the second press is
      // an ordinary one, so a fast double click on an automatic check box toggles it twice.
      if (message == WM_LBUTTONDBLCLK && (IsRadio(Kind(hwnd)) || Kind(hwnd) == BS_OWNERDRAW)) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      if (GetFocus() != hwnd) SetFocus(hwnd);
      s->tracking = true;
      SetCapture(hwnd);
      SetPushed(hwnd, *s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s->tracking) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // While captured, the mouse can be left of or above the button, so each half is read as
        // signed: 0xFFFB is -5, which is outside.
        const POINT pt{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
                       static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
        SetPushed(hwnd, *s, PtInRect(&rc, pt));
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->tracking) {
        s->tracking = false;
        ReleaseCapture();
        // Saved before SetPushed clears it, because it tells whether the release happened over the
        // button.
        const bool inside = s->pushed;
        SetPushed(hwnd, *s, false);
        if (inside) Click(hwnd, *s);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && Kind(hwnd) != BS_GROUPBOX) SetPushed(hwnd, *s, true);
      return 0;
    case WM_KEYUP:
      // The pushed test ensures that a space bar pressed in another window and released here does
      // not click.
      if (wParam == VK_SPACE && s->pushed) {
        SetPushed(hwnd, *s, false);
        Click(hwnd, *s);
      }
      return 0;
    case WM_CHAR:
      return 0;  // keys act on their key-down; characters must not reach the default beep
    case BM_GETCHECK: return IsCheck(Kind(hwnd)) || IsRadio(Kind(hwnd)) ? s->check : 0;
    // Sets the check without notifying the parent or touching other radio buttons, so the messages
    // from UncheckOtherRadios go no further.
    case BM_SETCHECK: {
      if (!IsCheck(Kind(hwnd)) && !IsRadio(Kind(hwnd))) return 0;
      const bool three = Kind(hwnd) == BS_3STATE || Kind(hwnd) == BS_AUTO3STATE;
      // Any nonzero value counts as 1, except that 2 is kept for the three-state kinds.
      const UINT check = wParam == 0 ? 0 : (three && wParam == 2) ? 2 : 1;
      if (s->check != check) {
        s->check = check;
        Redraw(hwnd);
      }
      return 0;
    }
    case BM_GETSTATE: return s->check | (s->pushed ? kStatePushed : 0) | (s->focus ? kStateFocus : 0);
    case BM_SETSTATE: SetPushed(hwnd, *s, wParam != 0); return 0;
    case BM_SETSTYLE: {
      const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      // Only the four kind bits are replaced; WS_GROUP, WS_VISIBLE and the other style bits are
      // kept.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~0x0FUL) | (wParam & 0x0F)));
      if (LOWORD(static_cast<uint32_t>(lParam))) Redraw(hwnd);
      return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace vyr::user
