/*
 * Runs the window procedures of two popup classes from tables that the popups' owners fill. A
 * message brings only a window handle, so a procedure compares it with the registered handle
 * globals and calls the matching paint, close or scroll entry; buttons are found by number. One
 * PopupRoutes object, built on first use, holds the tables of both classes. Its entries point into
 * the owners' variables and are read when a message arrives, so those variables must outlive the
 * tables. The rest sets up the setup windows and tells typing keys from accelerators.
 */
#include "core/popups/popupclass.h"

#include "cards/backend.h"
#include "core/popups/aboutbox.h"
#include "core/popups/messagepopup.h"
#include "core/popups/pathsetup.h"
#include "core/pending/pending.h"
#include "core/popups/progresspopup.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/program/windowprocs.h"

#include <algorithm>
#include <array>

namespace {

template <typename Entry, size_t N>
struct Table {
  std::array<Entry, N> entries{};
  size_t count = 0;

  // Replaces the entry with the same key, else appends; a full table keeps what it has.
  template <typename Key>
  void Put(const Entry& e, Key key) {
    for (size_t i = 0; i < count; ++i)
      if (key(entries[i]) == key(e)) {
        entries[i] = e;
        return;
      }
    if (count < N) entries[count++] = e;
  }
  template <typename Pred>
  const Entry* Find(Pred pred) const {
    for (size_t i = 0; i < count; ++i)
      if (pred(entries[i])) return &entries[i];
    return nullptr;
  }
};

void AboutOk() { AboutActiveFlag = 0; }

struct PopupRoutes {
  Table<POPUPROUTE, 40> routes;
  Table<POPUPCOMMAND, 80> commands;
  Table<POPUPVALUEBAR, 8> valueBars;
  Table<POPUPSPINBAR, 8> spinBars;
  std::array<void (*)(WPARAM), 4> keyHooks{};
  Table<POPUPROUTE, 8> setupRoutes;
  Table<POPUPCOMMAND, 24> setupCommands;

  PopupRoutes() {
    AddRoute(routes, {&hWndAbout, PaintAboutBox, nullptr, false});
    AddRoute(routes, {&hWndUpdateBar, PaintBarDisplay, nullptr, false});
    AddRoute(routes, {&hWndMessage, PaintMessageWindow, nullptr, false});
    AddCommand(commands, {IDC_ABOUT_OK, AboutOk, true});
    AddCommand(commands, {5802, CardNextConvertRateIn, false});
    AddCommand(commands, {5804, CardNextConvertRateOut, false});

    AddRoute(setupRoutes, {&hWndPathSetup, PaintPathSetupWindow, nullptr, false});
    AddCommand(setupCommands, {IDC_PATHSETUP_OK, StorePathSetup, false});
    AddCommand(setupCommands, {IDC_PATHSETUP_CANCEL, DestroyPathSetupWindow, false});
    AddCommand(setupCommands, {5900, CardDestroySetupWindow, false});
    AddCommand(setupCommands, {5904, CardNextInterrupt, false});
    AddCommand(setupCommands, {5906, CardNextDmaChannel, false});
    AddCommand(setupCommands, {5908, CardNextBoardAddress, false});
    AddCommand(setupCommands, {5910, CardNextMemoryBase, false});
    AddCommand(setupCommands, {5912, CardToggleDmaCascade, false});
  }
  template <size_t N>
  static void AddRoute(Table<POPUPROUTE, N>& t, const POPUPROUTE& r) {
    // The key is the address of the handle global, not the handle in it, so a popup can be added
    // while closed and keeps its entry through every opening.
    t.Put(r, [](const POPUPROUTE& e) { return e.handle; });
  }
  template <size_t N>
  static void AddCommand(Table<POPUPCOMMAND, N>& t, const POPUPCOMMAND& c) {
    t.Put(c, [](const POPUPCOMMAND& e) { return e.id; });
  }
};

// Built on the first call, so a static registrar in another file can add entries whatever the
// order in which the files' globals are initialised.
PopupRoutes& Routes() {
  static PopupRoutes r;
  return r;
}

template <size_t N>
const POPUPROUTE* RouteOf(const Table<POPUPROUTE, N>& t, HWND hwnd) {
  // Closed popups hold 0 and are passed over. A popup whose owner has not yet stored the result of
  // CreateWindow has no route either.
  return t.Find([hwnd](const POPUPROUTE& r) { return r.handle && *r.handle && *r.handle == hwnd; });
}

template <size_t N>
LRESULT Paint(const Table<POPUPROUTE, N>& t, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const POPUPROUTE* route = RouteOf(t, hwnd);
  if (!route) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // BeginPaint and EndPaint run even without a painter: they validate the area, and otherwise
  // Windows would keep sending WM_PAINT.
  if (route->paint) route->paint(dc);
  EndPaint(hwnd, &ps);
  return 0;
}

template <size_t N>
void Command(const Table<POPUPCOMMAND, N>& t, WPARAM id) {
  const POPUPCOMMAND* c = t.Find([id](const POPUPCOMMAND& e) { return e.id == id; });
  if (!c || !c->action || (c->idleOnly && PcmActiveFlag)) return;
  c->action();
}

// In 16-bit Windows the high word of lParam is the control's handle, the low word the thumb
// position, and wParam the scroll code.
HWND ScrollBarOf(LPARAM lParam) { return static_cast<HWND>(HIWORD(lParam)); }

void DrawBarValue(HWND popup, const POPUPVALUEBAR& bar) {
  HDC dc = GetDC(popup);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  SelectObject(dc, hFontBold);
  char text[16];
  const int length = wsprintf(text, " %-u ", static_cast<unsigned>(*bar.value));
  TextOut(dc, *bar.textX, *bar.textY, text, length);
  ReleaseDC(popup, dc);
}

// With minimum 1, maximum 50 and value 50, a line right leaves 50, and a thumb dropped at 0 gives
// 1. The page targets come from the owner and pass through the same limits. Codes not listed
// change and redraw nothing.
void ValueBarScroll(HWND popup, const POPUPVALUEBAR& bar, WPARAM code, uint16_t pos) {
  const uint16_t maximum = *bar.maximum;
  uint16_t v = *bar.value;
  bool moveThumb = true;
  switch (code) {
    case SB_LINEUP: if (v > bar.minimum) --v; break;
    case SB_LINEDOWN: if (v < maximum) ++v; break;
    case SB_PAGEUP: v = *bar.pageLeft; break;
    case SB_PAGEDOWN: v = *bar.pageRight; break;
    // The user holds the thumb during a drag, so only the value and its text follow;
    // SB_THUMBPOSITION sets the thumb at the end.
    case SB_THUMBTRACK: v = pos; moveThumb = false; break;
    case SB_THUMBPOSITION: v = pos; break;
    default: return;
  }
  // std::clamp needs a lower bound not above its upper one. If the maximum falls below the
  // minimum, say 4 against 10, the upper bound becomes 10 and so does the value.
  v = std::clamp(v, bar.minimum, std::max(bar.minimum, maximum));
  *bar.value = v;
  if (moveThumb) SetScrollPos(*bar.scroll, SB_CTL, v, TRUE);
  DrawBarValue(popup, bar);
  // Runs after every handled code, even when a limit kept the value as it was.
  if (bar.changed) bar.changed();
}

}  // namespace

void AddPopupRoute(const POPUPROUTE& route) { PopupRoutes::AddRoute(Routes().routes, route); }
void AddPopupCommand(const POPUPCOMMAND& command) { PopupRoutes::AddCommand(Routes().commands, command); }
void AddSetupRoute(const POPUPROUTE& route) { PopupRoutes::AddRoute(Routes().setupRoutes, route); }
void AddSetupCommand(const POPUPCOMMAND& command) { PopupRoutes::AddCommand(Routes().setupCommands, command); }

void RegisterSetupClass() {
  WNDCLASS wc{};
  wc.style = CS_BYTEALIGNCLIENT;
  wc.lpfnWndProc = WNDSETUPPROC;
  wc.hInstance = hInstMain;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // On success the class takes over the brush, and Windows deletes it with the class; a refused
  // registration leaves it to be deleted here.
  wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
  wc.lpszClassName = kSetupClassName;
  if (!RegisterClass(&wc)) DeleteObject(wc.hbrBackground);  // registered already: its brush stays
}

void UnregisterSetupClass() { UnregisterClass(kSetupClassName, hInstMain); }

// Locks do not nest: one call with false undoes however many came before with true. The flag makes
// WNDMAINPROC beep at system commands and at menu commands other than 1550.
void LockViewsForSetup(bool lock) {
  for (HWND view : {hWndFull, hWndSoundFile, hWndEditList, hWndTime, hWndMultiTrk})
    if (view) EnableWindow(view, lock ? FALSE : TRUE);
  nCommandLockFlag = lock ? 1 : 0;
}

HDC GetSetupDC(HWND popup) {
  HDC dc = GetDC(popup);
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextAlign(dc, TA_CENTER);
  SelectObject(dc, hFontBold);
  return dc;
}

HWND CreateSetupChild(HWND popup, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, UINT id) {
  HWND child = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, popup, id, hInstMain, nullptr);
  if (child) SendMessage(child, WM_SETFONT, static_cast<WPARAM>(hFontBold), 0);
  return child;
}

// Matched by the address of the bar's handle global. That pointer is followed unchecked on every
// scroll, so it must not be null.
void AddPopupValueBar(const POPUPVALUEBAR& bar) {
  Routes().valueBars.Put(bar, [](const POPUPVALUEBAR& e) { return e.scroll; });
}

void AddPopupSpinBar(const POPUPSPINBAR& bar) {
  Routes().spinBars.Put(bar, [](const POPUPSPINBAR& e) { return e.scroll; });
}

// Adding a hook twice keeps one copy, so it runs once per key; when all four places are taken a
// new hook is ignored.
void AddPopupKeyHook(void (*hook)(WPARAM vk)) {
  auto& hooks = Routes().keyHooks;
  if (std::find(hooks.begin(), hooks.end(), hook) != hooks.end()) return;
  auto free = std::find(hooks.begin(), hooks.end(), nullptr);
  if (free != hooks.end()) *free = hook;
}

LRESULT WNDMESSAGEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PopupRoutes& r = Routes();
  switch (message) {
    case WM_PAINT:
      return Paint(r.routes, hwnd, message, wParam, lParam);
    case WM_CLOSE: {
      const POPUPROUTE* route = RouteOf(r.routes, hwnd);
      // A close routine that returns true has dealt with the request itself, and the default
      // processing does not destroy the window.
      if (route && route->close && route->close()) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_NCLBUTTONDOWN: {
      const POPUPROUTE* route = RouteOf(r.routes, hwnd);
      if (route && route->pinned && wParam != HTCLIENT) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_KEYDOWN:
      // Hooks get the keys of every VYRMESSAGE popup without its handle, so each must find out for
      // itself whether its own popup is open.
      for (auto hook : r.keyHooks)
        if (hook) hook(wParam);
      if (wParam == VK_SPACE && PcmActiveFlag) StopTransport();
      return 0;
    case WM_RBUTTONDOWN:
      if (PcmActiveFlag) StopTransport();
      return 0;
    case WM_HSCROLL: {
      if (PcmActiveFlag) return 0;
      // A bar of a closed popup holds 0 and must not match a message whose control handle is 0,
      // hence the first test in the search.
      const HWND scroll = ScrollBarOf(lParam);
      const POPUPVALUEBAR* bar =
          r.valueBars.Find([scroll](const POPUPVALUEBAR& b) { return *b.scroll && *b.scroll == scroll; });
      if (bar) ValueBarScroll(hwnd, *bar, wParam, LOWORD(lParam));
      return 0;
    }
    case WM_VSCROLL: {
      if (PcmActiveFlag) return 0;
      const HWND scroll = ScrollBarOf(lParam);
      const POPUPSPINBAR* bar =
          r.spinBars.Find([scroll](const POPUPSPINBAR& b) { return *b.scroll && *b.scroll == scroll; });
      if (bar && wParam == SB_LINEUP && bar->up) bar->up();
      if (bar && wParam == SB_LINEDOWN && bar->down) bar->down();
      return 0;
    }
    case WM_COMMAND:
      Command(r.commands, wParam);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT WNDSETUPPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PopupRoutes& r = Routes();
  switch (message) {
    case WM_PAINT:
      return Paint(r.setupRoutes, hwnd, message, wParam, lParam);
    case WM_COMMAND:
      Command(r.setupCommands, wParam);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool IsPopupTypingKey(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)) return false;
  if ((GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return false;
  // Sixteen bytes hold either popup class name in full; a longer name arrives cut to 15 characters
  // and still matches neither.
  char cls[16];
  if (GetClassName(msg->hwnd, cls, sizeof cls) == 0 || lstrcmpi(cls, "EDIT") != 0) return false;
  // Only the direct parent counts, so the edit field inside a combo box does not qualify.
  const HWND popup = GetParent(msg->hwnd);
  if (!popup || GetClassName(popup, cls, sizeof cls) == 0) return false;
  return lstrcmpi(cls, "VYRMESSAGE") == 0 || lstrcmpi(cls, "VYRSETUP") == 0;
}
