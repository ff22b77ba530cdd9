// What a window does with the messages its procedure leaves to DefWindowProc.
#include "user/wm.h"

#include "gdi/wingdi.h"
#include "machine/clock.h"

#include <algorithm>
#include <cstring>

namespace vyr::user {
namespace {

// Gives the default answer to messages a window procedure passes on, from frame painting and hit
// testing to title text, cursor choice and system keys. Many cases only translate: Alt+F4 or a
// double click on the caption becomes WM_SYSCOMMAND, and a changed position becomes WM_MOVE and
// WM_SIZE, so the program's own procedure sees those first. Such a send may run code that destroys
// the window, so a Window reference must be looked up again by handle before it is used
// afterwards.
int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

HCURSOR CursorForHit(LRESULT hit) {
  switch (hit) {
    case HTLEFT: case HTRIGHT: return LoadCursor(0, IDC_SIZEWE);
    case HTTOP: case HTBOTTOM: return LoadCursor(0, IDC_SIZENS);
    case HTTOPLEFT: case HTBOTTOMRIGHT: case HTGROWBOX: return LoadCursor(0, IDC_SIZENWSE);
    case HTTOPRIGHT: case HTBOTTOMLEFT: return LoadCursor(0, IDC_SIZENESW);
    default: return LoadCursor(0, IDC_ARROW);
  }
}

LRESULT SetCursorDefault(Window& w, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = WindowManager::Get();
  // The hit code is signed: HTERROR is -2 and arrives as 0xFFFE, which would not match without the
  // 16-bit cast.
  auto hit = static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam)));
  if (IsChildStyle(w)) {
    // The parent is asked first, and a nonzero answer means it has set the cursor. If the parent
    // also leaves this to DefWindowProc, the question climbs on through the child windows'
    // parents.
    if (Send(w.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The parent's procedure may have destroyed this window, and then w must not be read any more.
    if (!wm.Find(w.hwnd)) return TRUE;
  }
  if (hit == HTCLIENT) {
    if (w.cls && w.cls->cursor) {
      SetCursor(w.cls->cursor);
      return TRUE;
    }
    // With no class cursor the current shape stays, and FALSE lets a child that asked go on to its
    // own choice.
    return FALSE;
  }
  if (hit == HTERROR) {
    // a press on a window a modal popup disables brings that popup forward
    UINT mouse = HIWORD(static_cast<uint32_t>(lParam));
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN) {
      Window* top = TopLevelOf(&w);
      if (top) {
        HWND popup = GetLastActivePopup(top->hwnd);
        // When the last active popup is the top-level window itself, there is nothing to bring
        // forward.
        if (popup != top->hwnd)
          if (Window* p = wm.Find(popup)) Activate(p, WA_ACTIVE);
      }
    }
    return TRUE;
  }
  SetCursor(CursorForHit(hit));
  return TRUE;
}

void SendSizeAndMove(Window& w, const WINDOWPOS& wp) {
  WindowManager& wm = WindowManager::Get();
  HWND hwnd = w.hwnd;
  if (!(wp.flags & SWP_NOMOVE)) {
    // WM_MOVE carries the client origin, not the window's corner. Inside another window it is
    // relative to that parent's client area: a client at 110,140 in a parent client at 100,100 is
    // reported as 10,40.
    POINT o = ClientOriginOnScreen(w);
    if (Window* p = wm.Find(w.parent); p && p->hwnd != wm.desktop()) {
      POINT po = ClientOriginOnScreen(*p);
      o = POINT{S16(o.x - po.x), S16(o.y - po.y)};
    }
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(o.x), static_cast<WORD>(o.y)));
  }
  // The WM_MOVE handler may have destroyed or resized the window, so it is found again and its
  // size is read only now.
  Window* self = wm.Find(hwnd);
  if (!self || (wp.flags & SWP_NOSIZE)) return;
  RECT c = ClientRectLocal(*self);
  WPARAM type = (self->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (self->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  Send(hwnd, WM_SIZE, type, MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
}

HWND TopLevelHandle(Window& w) {
  Window* top = TopLevelOf(&w);
  return top ? top->hwnd : w.hwnd;
}

}  // namespace

}  // namespace vyr::user

using namespace vyr::user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  Window* w = wm.Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_NCHITTEST:
      // The casts keep the sign, so a point left of or above the screen stays negative: 0xFFF6 is
      // -10.
      return HitTest(*w, POINT{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
                               static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))});
    case WM_NCPAINT:
      DrawFrame(*w);
      return 0;
    case WM_NCACTIVATE:
      w->caption_active = wParam != 0;
      DrawFrame(*w);
      return TRUE;
    case WM_NCLBUTTONDOWN:
      return DefNcLButtonDown(*w, wParam, lParam);
    case WM_NCLBUTTONDBLCLK: {
      auto hit = static_cast<LRESULT>(wParam);
      if (hit == HTSYSMENU) {
        Send(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      } else if ((hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX) && (w->style & WS_CAPTION) == WS_CAPTION) ||
                 (w->style & WS_MINIMIZE)) {
        Send(hwnd, WM_SYSCOMMAND, (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      RunSysCommand(*w, wParam, lParam);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty pair marks the update region as painted; without it WM_PAINT would keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      if (!w->cls || !w->cls->background) return 0;
      RECT r = ClientRectLocal(*w);
      FillWithBrush(static_cast<HDC>(wParam), r, w->cls->background);
      return 1;
    }
    case WM_SETTEXT:
      w->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if ((w->style & WS_CAPTION) == WS_CAPTION) DrawFrame(*w);
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam counts the closing zero as well. A buffer of 5 and the title "Letter" give "Lett"
      // plus the zero, and the result is 4.
      size_t n = std::min(w->title.size(), static_cast<size_t>(wParam - 1));
      std::memcpy(buffer, w->title.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->title.size());
    case WM_SETCURSOR:
      return SetCursorDefault(*w, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if (IsChildStyle(*w)) {
        LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A nonzero answer from the parent decides; only 0 falls through to MA_ACTIVATE.
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(static_cast<uint32_t>(lParam))) SetFocus(hwnd);
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam is set while Alt is held, so F4 without Alt does not close the window.
      if (wParam == VK_F4 && (static_cast<uint32_t>(lParam) & (1u << 29)))
        Send(TopLevelHandle(*w), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP:
      if ((wParam == VK_MENU && AltPressedAlone()) || wParam == VK_F10)
        Send(TopLevelHandle(*w), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      // Alt+minus goes to this window's own system menu, while Alt+space and the menu letters go
      // to the top-level window.
      if (wParam == ' ' || wParam == '-') {
        Send(wParam == '-' ? hwnd : TopLevelHandle(*w), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      } else if (static_cast<uint32_t>(lParam) & (1u << 29)) {
        Send(TopLevelHandle(*w), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      }
      return 0;
    case WM_CTLCOLOR: {
      auto dc = static_cast<HDC>(wParam);
      WORD kind = HIWORD(static_cast<uint32_t>(lParam));
      int back = kind == CTLCOLOR_SCROLLBAR ? COLOR_SCROLLBAR : COLOR_WINDOW;
      SetBkColor(dc, SysColour(back));
      SetTextColor(dc, SysColour(COLOR_WINDOWTEXT));
      // The brush belongs to the cache in SysBrush, so the receiver must not delete it.
      return static_cast<LRESULT>(SysBrush(back));
    }
    case WM_WINDOWPOSCHANGED:
      // WM_MOVE and WM_SIZE are sent from here, so a procedure that handles this message without
      // passing it on does not get them from this path.
      if (lParam) SendSizeAndMove(*w, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_CANCELMODE:
      if (wm.capture == hwnd) wm.capture = 0;
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return -1;  // the list box does its own handling of the key
    default:
      return 0;
  }
}
