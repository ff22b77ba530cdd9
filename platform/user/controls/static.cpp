// The STATIC class: text (left, centred, right, word-wrapped or not), filled and framed
// rectangles, and icons.
#include "user/controls/ctlcommon.h"
#include "user/controls/winctl.h"

namespace vyr::user {
namespace {

// Per-window state beside what the window manager keeps. The font stays 0 until WM_SETFONT, the
// icon until WM_CREATE or STM_SETICON provides one.
struct StaticState {
  HFONT font = 0;
  HICON icon = 0;
};

// One table serves every static window; entries are made at WM_NCCREATE and dropped at
// WM_NCDESTROY.
ControlStates<StaticState>& States() {
  static ControlStates<StaticState> states;
  return states;
}

// The low four bits hold one kind as a number, so flags above them such as SS_NOPREFIX must be
// masked off before comparing: 0x83 is SS_ICON with that flag.
DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }

// The system colour of the rectangle and frame kinds.
int KindColour(DWORD kind) {
  switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_BACKGROUND;
    // Reached by the white rectangle and the white frame.
    default: return COLOR_WINDOW;
  }
}

// Rectangles, frames and icons return early; what remains is text, with the kind choosing
// alignment and wrapping.
void Paint(HWND hwnd, StaticState& s) {
  ControlPaint p(hwnd, s.font);
  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  const DWORD kind = style & 0x0F;
  RECT rc = p.client();
  switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
      SysBrush b(KindColour(kind));
      FillRect(p.dc(), &rc, b);
      return;
    }
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      SysBrush b(KindColour(kind));
      FrameRect(p.dc(), &rc, b);
      return;
    }
    case SS_ICON: {
      // The background is filled even when there is no icon, since WM_ERASEBKGND paints nothing.
      FillRect(p.dc(), &rc, ControlBrush(hwnd, p.dc(), CTLCOLOR_STATIC));
      if (s.icon) DrawIcon(p.dc(), 0, 0, s.icon);
      return;
    }
    default: break;
  }
  const HBRUSH background = ControlBrush(hwnd, p.dc(), CTLCOLOR_STATIC);
  FillRect(p.dc(), &rc, background);
  UINT format = DT_EXPANDTABS;
  switch (kind) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    // Kinds not listed above are drawn as wrapped left-aligned text.
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  SetBkMode(p.dc(), TRANSPARENT);
  // Set after the ControlBrush call, so grey replaces any text colour put on this device context
  // before.
  if (!IsWindowEnabled(hwnd)) SetTextColor(p.dc(), GetSysColor(COLOR_GRAYTEXT));
  const std::string text = WindowText(hwnd);
  DrawText(p.dc(), text.c_str(), -1, &rc, format);
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is made before the lookup, so WM_NCCREATE already finds it. Messages that come
  // earlier or after the drop take the default path.
  if (message == WM_NCCREATE) States().Make(hwnd);
  StaticState* s = States().Find(hwnd);
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      if (Kind(hwnd) == SS_ICON) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // For an icon static the window text given at creation is the name of the icon to load; an
        // empty name leaves it without one.
        if (cs && cs->lpszName && *cs->lpszName) s->icon = LoadIcon(cs->hInstance, cs->lpszName);
      }
      return 0;
    // The state behind `s` ends here, so nothing after the drop may use it.
    case WM_NCDESTROY: States().Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *s); return 0;
    // Claims the background as erased; Paint does the filling itself.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      // The low word of lParam is the sender's request to redraw at once.
      if (LOWORD(static_cast<uint32_t>(lParam))) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return s->font;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling goes first, so that the repaint finds the new text or enabled state.
      const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case STM_SETICON: {
      // The former icon goes back to the sender and is not destroyed here.
      const HICON old = s->icon;
      s->icon = static_cast<HICON>(wParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case STM_GETICON: return s->icon;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace vyr::user
