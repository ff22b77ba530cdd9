// The non-client area: frames, captions and their boxes, hit testing, and the move and size
// loops that DefWindowProc runs for a press on the caption or the frame.
#include "user/wm.h"

#include "gdi/wingdi.h"
#include "machine/clock.h"

#include <algorithm>

namespace vyr::user {
namespace {

// Decides which part of a window's frame a point hits, paints that frame, and carries out the
// system commands that presses on it lead to. Hit testing, painting and tracking all take their
// rectangles from LayoutFrame, in coordinates relative to the window's corner, so what is drawn
// and what reacts agree. DefNcLButtonDown turns a hit into WM_SYSCOMMAND with a detail in the low
// four bits, and RunSysCommand splits it again. The tracking loops dispatch messages that may
// destroy the window, so code after them finds it again by handle. Coordinates are pinned to the
// 16-bit range instead of wrapping.
int16_t S16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Right and bottom are exclusive, so rectangles that touch share no point and an empty one
// contains none.
bool In(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Shifts a rectangle by an origin, used to turn window coordinates into screen coordinates for
// mouse tracking.
RECT Offset(const RECT& r, POINT o) {
  return RECT{S16(r.left + o.x), S16(r.top + o.y), S16(r.right + o.x), S16(r.bottom + o.y)};
}

void DrawSysBox(HDC dc, const RECT& box) {
  FillSys(dc, box, COLOR_BTNFACE);
  int w = box.right - box.left;
  int h = box.bottom - box.top;
  // A bar three pixels high across the middle: an 18 by 18 box at 0,0 gives 3, 8, 15, 11.
  RECT bar{S16(box.left + 3), S16(box.top + h / 2 - 1), S16(box.right - 3), S16(box.top + h / 2 + 2)};
  // The bar is six pixels narrower than the box, so below nine pixels too little would be left to
  // frame. The shadow goes first and the bar covers all but its right and bottom edge.
  if (w > 8) {
    RECT shadow{S16(bar.left + 1), S16(bar.top + 1), S16(bar.right + 1), S16(bar.bottom + 1)};
    FillSys(dc, shadow, COLOR_BTNSHADOW);
    FillSys(dc, bar, COLOR_BTNHIGHLIGHT);
    FrameSys(dc, bar, COLOR_WINDOWFRAME);
  }
  RECT edge{S16(box.right - 1), box.top, box.right, box.bottom};
  FillSys(dc, edge, COLOR_WINDOWFRAME);
}

void DrawCaptionBox(HDC dc, const RECT& box, bool maximize, bool restore) {
  // The leftmost column is kept out of the bevel for the dark line that divides the box from what
  // lies to its left.
  RECT face{S16(box.left + 1), box.top, box.right, box.bottom};
  DrawBevel(dc, face, false);
  RECT edge{box.left, box.top, S16(box.left + 1), box.bottom};
  FillSys(dc, edge, COLOR_WINDOWFRAME);
  // `restore` wins over `maximize` and draws both arrows. Their halves overlap by two pixels: a
  // face 18 high gives rows 0 to 10 and 8 to 18.
  if (restore) {
    int h = (face.bottom - face.top) / 2;
    RECT up{face.left, face.top, face.right, S16(face.top + h + 1)};
    RECT down{face.left, S16(face.top + h - 1), face.right, face.bottom};
    DrawArrow(dc, up, Arrow::Up, COLOR_BTNTEXT);
    DrawArrow(dc, down, Arrow::Down, COLOR_BTNTEXT);
  } else {
    DrawArrow(dc, face, maximize ? Arrow::Up : Arrow::Down, COLOR_BTNTEXT);
  }
}

void DrawIconic(Window& w, HDC dc) {
  RECT all{0, 0, S16(w.rect.right - w.rect.left), S16(w.rect.bottom - w.rect.top)};
  FillSys(dc, all, COLOR_BTNFACE);
  FrameSys(dc, all, COLOR_WINDOWFRAME);
  if (w.cls && w.cls->icon) DrawIcon(dc, (all.right - 32) / 2, (all.bottom - 32) / 2, w.cls->icon);
}

// Takes `p` relative to the window's corner. The border is tested first, then the parts inside it.
LRESULT FrameHit(const Window& w, const FrameLayout& f, POINT p) {
  int width = w.rect.right - w.rect.left;
  int height = w.rect.bottom - w.rect.top;
  if (f.border > 0 && (p.x < f.border || p.y < f.border || p.x >= width - f.border || p.y >= height - f.border)) {
    // A thin or maximized frame reports plain HTBORDER, which DefNcLButtonDown does not act on, so
    // no sizing starts from it.
    if (!f.thick || (w.style & WS_MAXIMIZE)) return HTBORDER;
    // Corners reach one caption height along each edge, which makes them easier to grab than the
    // bare border. With a border of 4 and a caption of 20, point 2,10 is top-left while 2,50 is
    // left in a tall window.
    int corner = Metric(SM_CYCAPTION);
    bool left = p.x < corner;
    bool right = p.x >= width - corner;
    bool top = p.y < corner;
    bool bottom = p.y >= height - corner;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (p.x < f.border) return HTLEFT;
    if (p.x >= width - f.border) return HTRIGHT;
    if (p.y < f.border) return HTTOP;
    return HTBOTTOM;
  }
  // The boxes are tested before the caption because they lie on top of it; the other way round
  // they would all report HTCAPTION.
  if (In(f.sys_box, p)) return HTSYSMENU;
  if (In(f.min_box, p)) return HTMINBUTTON;
  if (In(f.max_box, p)) return HTMAXBUTTON;
  if (In(f.caption, p)) return HTCAPTION;
  if (In(f.menu_bar, p)) return HTMENU;
  if (In(f.hscroll, p)) return HTHSCROLL;
  if (In(f.vscroll, p)) return HTVSCROLL;
  if (In(f.size_box, p)) return f.thick ? HTGROWBOX : HTNOWHERE;
  return HTNOWHERE;
}

// Waits for the release of a press on a caption box; true when released over it.
bool TrackBoxPress(Window& w, const RECT& box_screen) {
  HWND hwnd = w.hwnd;
  bool released = false;
  // Starts true because the press itself was on the box. Each mouse message updates it, the
  // release included, so sliding off before letting go calls the command off.
  bool inside = true;
  SetCapture(hwnd);
  ModalLoop(
      [&](const MSG& m) {
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
          inside = In(box_screen, m.pt);
          if (m.message == WM_LBUTTONUP) released = true;
          return true;
        }
        return false;
      },
      [&] { return released || !WindowManager::Get().Find(hwnd); });
  ReleaseCapture();
  return released && inside;
}

// Moves (edge 0) or sizes (edges 1..8 as SC_SIZE + n) a window following the mouse, with an
// inverted outline meanwhile; the new place is taken at the release. Escape cancels.
void MoveSizeLoop(Window& w, int edge, POINT start) {
  WindowManager& wm = WindowManager::Get();
  HWND hwnd = w.hwnd;
  RECT original = WindowRectOnScreen(w);
  RECT now = original;
  bool done = false;
  bool cancelled = false;
  int min_w = Metric(SM_CXMINTRACK);
  int min_h = Metric(SM_CYMINTRACK);
  if (IsChildStyle(w)) {
    // Child windows may shrink further than top-level ones, down to two caption boxes wide and one
    // caption high.
    min_w = std::min(min_w, 2 * Metric(SM_CXSIZE));
    min_h = std::min(min_h, Metric(SM_CYCAPTION));
  }
  constexpr int kOutline = 3;
  // Inverting the same frame twice restores the screen, so each outline drawn must be inverted
  // once more at the same place before it moves or the loop ends.
  InvertFrame(now, kOutline);
  SetCapture(hwnd);
  auto follow = [&](POINT p) {
    int dx = p.x - start.x;
    int dy = p.y - start.y;
    // Each step starts from the original rectangle and the whole distance since the press, so
    // clamping at the minimum size leaves no lasting offset when the mouse comes back.
    RECT r = original;
    if (edge == 0) {
      r = RECT{S16(r.left + dx), S16(r.top + dy), S16(r.right + dx), S16(r.bottom + dy)};
    } else {
      // SC_SIZE codes: 1 left, 2 right, 3 top, 4 top-left, 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right
      bool left = edge == 1 || edge == 4 || edge == 7;
      bool right = edge == 2 || edge == 5 || edge == 8;
      bool top = edge == 3 || edge == 4 || edge == 5;
      bool bottom = edge == 6 || edge == 7 || edge == 8;
      // The opposite edge stays put and the dragged one stops at the minimum. With left 100, right
      // 300 and a minimum of 100, dragging by 150 stops left at 200.
      if (left) r.left = S16(std::min<int>(r.left + dx, r.right - min_w));
      if (right) r.right = S16(std::max<int>(r.right + dx, r.left + min_w));
      if (top) r.top = S16(std::min<int>(r.top + dy, r.bottom - min_h));
      if (bottom) r.bottom = S16(std::max<int>(r.bottom + dy, r.top + min_h));
    }
    // Without a change the outline is left alone, which avoids flicker.
    if (r.left == now.left && r.top == now.top && r.right == now.right && r.bottom == now.bottom) return;
    InvertFrame(now, kOutline);
    now = r;
    InvertFrame(now, kOutline);
  };
  ModalLoop(
      [&](const MSG& m) {
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
          // Runs for the release too, so the final position counts even if no move message came
          // before it.
          follow(m.pt);
          if (m.message == WM_LBUTTONUP) done = true;
          return true;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_CHAR ||
            m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_SYSCHAR) {
          // Both flags are needed: `done` ends the loop and `cancelled` keeps the result from
          // being applied. Return ends it as well, but accepts the outline as it stands.
          if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) cancelled = done = true;
          if (m.message == WM_KEYDOWN && m.wParam == VK_RETURN) done = true;
          return true;
        }
        return false;
      },
      [&] { return done || !wm.Find(hwnd); });
  // The outline is removed before the window moves, while the pixels beneath it are still those
  // that were inverted.
  InvertFrame(now, kOutline);
  ReleaseCapture();
  // `w` may refer to a destroyed window by now, so only the pointer found here is used from this
  // point on.
  Window* self = wm.Find(hwnd);
  if (!self || cancelled) return;
  if (now.left == original.left && now.top == original.top && now.right == original.right &&
      now.bottom == original.bottom)
    return;
  // back into the parent's client coordinates
  POINT o{0, 0};
  // The loop works in screen coordinates, but a child is placed relative to its parent. With the
  // parent's client origin at 50,80, an outline at 70,100 becomes 20,20. Under the desktop the
  // offset stays zero.
  if (Window* p = wm.Find(self->parent); p && p->hwnd != wm.desktop()) o = ClientOriginOnScreen(*p);
  ApplyWindowPos(*self, 0, now.left - o.x, now.top - o.y, now.right - now.left, now.bottom - now.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT HitTest(Window& w, POINT screen) {
  RECT r = WindowRectOnScreen(w);
  if (!In(r, screen)) return HTNOWHERE;
  // A minimized window counts as caption all over, so a press anywhere on the icon can start a
  // move.
  if (w.style & WS_MINIMIZE) return HTCAPTION;
  POINT p{S16(screen.x - r.left), S16(screen.y - r.top)};
  FrameLayout f = LayoutFrame(w);
  if (In(f.client, p)) return HTCLIENT;
  return FrameHit(w, f, p);
}

void DrawFrame(Window& w) {
  if (!IsShown(w)) return;
  HDC dc = WindowDCFor(w);
  if (!dc) return;
  // An iconic window has no frame parts to lay out; the DC is released here because this path
  // returns early.
  if (w.style & WS_MINIMIZE) {
    DrawIconic(w, dc);
    ReleaseDC(w.hwnd, dc);
    return;
  }
  FrameLayout f = LayoutFrame(w);
  RECT all{0, 0, S16(w.rect.right - w.rect.left), S16(w.rect.bottom - w.rect.top)};
  bool active = w.caption_active;
  int b = f.border;
  if (b > 0) {
    FrameSys(dc, all, COLOR_WINDOWFRAME);
    // A wide border is an outer line, a coloured ring and an inner line. At width 4 the ring takes
    // pixels 1 and 2 and the inner line pixel 3; at width 2 no ring is left.
    if (b > 1) {
      // A wide border without a thick frame takes the caption colour when active, not the border
      // colour.
      bool dialog = !f.thick;
      int ring = dialog ? (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVEBORDER)
                        : (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
      for (int i = 1; i < b - 1; ++i) {
        RECT r{S16(i), S16(i), S16(all.right - i), S16(all.bottom - i)};
        FrameSys(dc, r, ring);
      }
      RECT inner{S16(b - 1), S16(b - 1), S16(all.right - b + 1), S16(all.bottom - b + 1)};
      FrameSys(dc, inner, COLOR_WINDOWFRAME);
    }
  }
  if (!Empty(f.caption)) {
    FillSys(dc, f.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The dividing line lies one pixel below the caption rectangle, not in it.
    RECT line{f.caption.left, f.caption.bottom, f.caption.right, S16(f.caption.bottom + 1)};
    FillSys(dc, line, COLOR_WINDOWFRAME);
    if (!Empty(f.sys_box)) DrawSysBox(dc, f.sys_box);
    if (!Empty(f.min_box)) DrawCaptionBox(dc, f.min_box, false, false);
    if (!Empty(f.max_box)) DrawCaptionBox(dc, f.max_box, true, (w.style & WS_MAXIMIZE) != 0);
    RECT text = f.caption;
    if (!Empty(f.sys_box)) text.left = f.sys_box.right;
    // The title ends at the leftmost box on the right, which is the minimize box when there is
    // one.
    if (!Empty(f.min_box)) text.right = f.min_box.left;
    else if (!Empty(f.max_box)) text.right = f.max_box.left;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, SysColour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX shows an "&" in a title as it is instead of underlining the next letter.
    DrawText(dc, w.title.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (!Empty(f.menu_bar)) {
    DrawMenuBarInto(w, dc, f.menu_bar);
    RECT line{f.menu_bar.left, f.menu_bar.bottom, f.menu_bar.right, S16(f.menu_bar.bottom + 1)};
    FillSys(dc, line, COLOR_WINDOWFRAME);
  }
  if (!Empty(f.hscroll)) DrawScrollBar(dc, f.hscroll, false, w.hscroll);
  if (!Empty(f.vscroll)) DrawScrollBar(dc, f.vscroll, true, w.vscroll);
  if (!Empty(f.size_box)) FillSys(dc, f.size_box, COLOR_BTNFACE);
  ReleaseDC(w.hwnd, dc);
}

LRESULT DefNcLButtonDown(Window& w, WPARAM hit, LPARAM lParam) {
  HWND hwnd = w.hwnd;
  auto h = static_cast<LRESULT>(hit);
  if (h == HTCAPTION) {
    // The added hit code makes the low four bits nonzero, which RunSysCommand requires before it
    // starts a mouse move.
    Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_MOVE + HTCAPTION), lParam);
  } else if (h >= HTLEFT && h <= HTBOTTOMRIGHT) {
    // The hit codes from HTLEFT to HTBOTTOMRIGHT run in the same order as the edge numbers 1 to 8,
    // so HTTOPLEFT, 13, becomes 13 - 10 + 1 = 4.
    Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE + (h - HTLEFT + 1)), lParam);
  } else if (h == HTGROWBOX) {
    // The grow box acts as the bottom-right corner, edge 8.
    Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE + 8), lParam);
  } else if (h == HTSYSMENU || h == HTMENU) {
    Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_MOUSEMENU + h), lParam);
  } else if (h == HTHSCROLL) {
    Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_HSCROLL + HTHSCROLL), lParam);
  } else if (h == HTVSCROLL) {
    Send(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_VSCROLL + HTVSCROLL), lParam);
  } else if (h == HTMINBUTTON || h == HTMAXBUTTON) {
    FrameLayout f = LayoutFrame(w);
    // Moved to screen coordinates because the tracking loop compares it with message positions,
    // which are on the screen.
    RECT box = Offset(h == HTMINBUTTON ? f.min_box : f.max_box, WindowOriginOnScreen(w));
    if (!TrackBoxPress(w, box)) return 0;
    Window* self = WindowManager::Get().Find(hwnd);
    if (!self) return 0;
    // The style is read after the loop, from the window found again, so the choice between restore
    // and maximize fits its present state.
    WPARAM cmd = h == HTMINBUTTON ? SC_MINIMIZE : ((self->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
    Send(hwnd, WM_SYSCOMMAND, cmd, lParam);
  }
  return 0;
}

void RunSysCommand(Window& w, WPARAM cmd, LPARAM lParam) {
  HWND hwnd = w.hwnd;
  // Each half is read as signed, since a point left of or above the screen's origin is negative.
  POINT pt{static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
           static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
  // The low four bits carry the edge or hit code and the rest names the command, so 0xF004 is
  // SC_SIZE with edge 4.
  int extra = cmd & 0x000F;
  switch (cmd & 0xFFF0) {
    case SC_MOVE:
      if ((w.style & WS_MAXIMIZE) || extra == 0) return;  // no keyboard moving
      MoveSizeLoop(w, 0, pt);
      return;
    case SC_SIZE:
      // A minimized window can be moved but not sized, so only this case refuses WS_MINIMIZE.
      if ((w.style & (WS_MAXIMIZE | WS_MINIMIZE)) || extra == 0) return;
      MoveSizeLoop(w, extra, pt);
      return;
    case SC_MINIMIZE:
      DoShowWindow(w, SW_MINIMIZE);
      return;
    case SC_MAXIMIZE:
      DoShowWindow(w, SW_SHOWMAXIMIZED);
      return;
    case SC_RESTORE:
      DoShowWindow(w, SW_RESTORE);
      return;
    case SC_CLOSE:
      // UpdateSystemMenu greys Close for the same class style; the check here also stops the
      // command when it did not come from the menu.
      if (w.cls && (w.cls->style & CS_NOCLOSE)) return;
      Send(hwnd, WM_CLOSE, 0, 0);
      return;
    case SC_MOUSEMENU:
      TrackMenuBar(w, pt, true, -1, extra == HTSYSMENU);
      return;
    case SC_KEYMENU:
      KeyboardMenu(w, static_cast<int>(lParam & 0xFF));
      return;
    case SC_HSCROLL:
    case SC_VSCROLL: {
      // The command alone picks the bar; the hit code in the low bits is not needed here.
      bool vertical = (cmd & 0xFFF0) == SC_VSCROLL;
      FrameLayout f = LayoutFrame(w);
      RECT bar = Offset(vertical ? f.vscroll : f.hscroll, WindowOriginOnScreen(w));
      TrackScrollBar(hwnd, vertical ? SB_VERT : SB_HORZ, vertical, bar, pt);
      return;
    }
    default:
      // the task list, window switching and the screen saver belong to a shell we do not have
      return;
  }
}

}  // namespace vyr::user
