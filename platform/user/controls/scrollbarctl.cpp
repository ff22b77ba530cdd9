// The SCROLLBAR class: a bar of its own, horizontal or vertical, whose value lives in the
// window manager's scroll bar state for SB_CTL and whose drawing and mouse tracking are the
// window scroll bars' own.
#include "user/controls/ctlcommon.h"
#include "user/controls/winctl.h"
#include "user/scrollbar_core.h"

namespace vyr::user {
namespace {

bool Vertical(HWND hwnd) { return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & SBS_VERT) != 0; }

// The parent hears a key the way it hears the mouse: the code, then SB_ENDSCROLL.
void Scroll(HWND hwnd, WPARAM code) {
  const UINT message = Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
  const HWND parent = GetParent(hwnd);
  const WORD pos = static_cast<WORD>(GetScrollPos(hwnd, SB_CTL));
  SendMessage(parent, message, code, MAKELPARAM(pos, hwnd));
  SendMessage(parent, message, SB_ENDSCROLL, MAKELPARAM(0, hwnd));
}

WPARAM CodeForKey(WPARAM vk, bool vertical) {
  switch (vk) {
    case VK_UP: return vertical ? SB_LINEUP : SB_ENDSCROLL;
    case VK_DOWN: return vertical ? SB_LINEDOWN : SB_ENDSCROLL;
    case VK_LEFT: return vertical ? SB_ENDSCROLL : SB_LINELEFT;
    case VK_RIGHT: return vertical ? SB_ENDSCROLL : SB_LINERIGHT;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return SB_ENDSCROLL;
  }
}

}  // namespace

LRESULT CALLBACK ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      if (const ScrollBarState* state = ScrollBarOf(hwnd, SB_CTL)) DrawScrollBar(ps.hdc, rc, Vertical(hwnd), *state);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      POINT origin{0, 0};
      ClientToScreen(hwnd, &origin);
      OffsetRect(&rc, origin.x, origin.y);
      POINT pt{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
      ClientToScreen(hwnd, &pt);
      if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      TrackScrollBar(hwnd, SB_CTL, Vertical(hwnd), rc, pt);
      return 0;
    }
    case WM_KEYDOWN: {
      const WPARAM code = CodeForKey(wParam, Vertical(hwnd));
      if (code != SB_ENDSCROLL) Scroll(hwnd, code);
      return 0;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace vyr::user
