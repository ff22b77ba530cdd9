// The window manager's own state: classes and the window tree, and the helpers the other units
// of platform/user share (geometry, visibility, message calls). Not part of the programs' API.
#pragma once

#include "user/scrollbar_core.h"
#include "user/winuser.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vyr::user {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menu_name;     // when the menu is named by a string
  uintptr_t menu_number = 0;  // when it is named by a number
  std::vector<uint8_t> extra;
  int wnd_extra = 0;
  int window_count = 0;
  HDC class_dc = 0;
  bool system = false;  // the desktop's and the controls' classes
};

struct Window {
  HWND hwnd = 0;
  WindowClass* cls = nullptr;
  std::string title;
  DWORD style = 0;
  DWORD ex_style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = 0;
  HWND parent = 0;  // 0 for the desktop itself; top-level windows have the desktop as parent
  HWND owner = 0;
  UINT id = 0;
  HMENU menu = 0;
  HMENU system_menu = 0;
  RECT rect;         // the window rectangle in the parent's client coordinates
  RECT normal_rect;  // where it goes back to when restored from minimised or maximised
  std::vector<HWND> children;  // front to back
  std::vector<uint8_t> extra;
  RECT update;                 // invalid part of the client area (client coordinates)
  bool update_erase = false;
  bool frame_dirty = false;
  bool internal_paint = false;
  bool caption_active = false;  // drawn highlighted
  bool created = false;         // WM_CREATE has been answered
  bool destroying = false;
  HDC own_dc = 0;
  WPARAM last_size_type = SIZE_RESTORED;
  bool restore_maximized = false;  // minimised from the maximised state
  bool hidden_with_owner = false;  // an owned popup hidden while its owner is minimised
  ScrollBarState hscroll, vscroll, control_bar;
  HWND last_active_popup = 0;
};

using RectList = std::vector<RECT>;

struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The non-client layout of a window, in window coordinates (0, 0 = the window's top-left).
struct FrameLayout {
  int border = 0;       // width of the outer frame on each side (1 for a plain border)
  bool thick = false;   // a sizing frame
  RECT caption;         // empty when there is no caption
  RECT sys_box;         // system-menu box in the caption
  RECT min_box;
  RECT max_box;
  RECT menu_bar;        // empty when there is no menu bar
  RECT hscroll;         // empty when the bar is not shown
  RECT vscroll;
  RECT size_box;        // the corner between two scroll bars
  RECT client;          // the client area
};

// A class name as the class table keys it: the text, or "#n" for a number.
std::string ClassKey(LPCSTR name);

class WindowManager {
 public:
  static WindowManager& Get();

  Window* Find(HWND hwnd);
  Window* Desktop() { return Find(desktop_); }
  HWND desktop() const { return desktop_; }
  HWND NewHandle();
  Window& Add(std::unique_ptr<Window> w);
  void Remove(HWND hwnd);
  const std::map<HWND, std::unique_ptr<Window>>& All() const { return windows_; }

  WindowClass* FindClass(std::string_view name, HINSTANCE instance);
  WindowClass* AddClass(std::unique_ptr<WindowClass> cls);
  bool RemoveClass(WindowClass* cls);
  void RemoveProgramClasses();

  HWND active = 0;
  HWND focus = 0;
  HWND capture = 0;
  HWND sys_modal = 0;
  int next_default_slot = 0;  // cascades CW_USEDEFAULT windows
  RectList overlays;          // open popup menus, drawn over every window
  bool registering_system = false;

 private:
  WindowManager();
  std::map<HWND, std::unique_ptr<Window>> windows_;
  // Every poll for paints looks windows up by handle many times: a handle is an index here.
  std::array<Window*, 0x10000> by_handle_{};
  std::vector<std::unique_ptr<WindowClass>> classes_;
  HWND desktop_ = 0;
  HWND next_handle_ = 0x0100;
  ATOM next_atom_ = 0xC100;
};

// ---- metrics and colours without a preemption point (sysmetrics.cpp) ----
int Metric(int index);
COLORREF SysColour(int index);
UINT DoubleClickMs();

// ---- geometry (geometry.cpp) ----
bool IsChildStyle(const Window& w);
bool IsTopLevel(const Window& w);
Window* TopLevelOf(Window* w);
FrameLayout LayoutFrame(const Window& w);
Insets FrameInsets(DWORD style, DWORD ex_style, bool menu, bool iconic);
POINT ClientOriginOnScreen(const Window& w);  // the client (0, 0) in screen pixels
POINT WindowOriginOnScreen(const Window& w);
RECT WindowRectOnScreen(const Window& w);
RECT ClientRectOnScreen(const Window& w);
RECT ClientRectLocal(const Window& w);  // (0, 0, width, height)
// Visible: this window and every ancestor has WS_VISIBLE, and no ancestor is minimised.
bool IsShown(const Window& w);
bool IsEnabledTree(const Window& w);

// ---- rectangle-list arithmetic (rects.cpp) ----
RECT Intersect(const RECT& a, const RECT& b);
bool Empty(const RECT& r);
RECT Union(const RECT& a, const RECT& b);
void CutRect(RectList& list, const RECT& cut);
void IntersectList(RectList& list, const RECT& keep);

// The screen pixels a window may draw on: its client area (or whole window when `whole`), clipped
// by its ancestors, by windows in front of it and, as styled, by its children and siblings.
RectList VisibleRects(const Window& w, bool whole);

// ---- the tree (window.cpp) ----
Window* CreateWindowObject(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                           int height, HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param);
// A class of the system controls (BUTTON, EDIT...), registered on first use.
WindowClass* FindSystemClass(const std::string& name);

// ---- messages (dispatch.cpp) ----
// GWL_WNDPROC as a 32-bit value: a token standing for the procedure.
LONG ProcToken(WNDPROC proc);
WNDPROC ProcFromToken(LONG token);
LRESULT Call(Window& w, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- painting (paint.cpp) ----
void InvalidateClient(Window& w, const RECT* rect_client, bool erase, bool children);
void InvalidateFrame(Window& w);
// Everything of the screen area `screen` (now uncovered) is drawn again: windows behind get
// invalid regions, the desktop is repainted at once.
void ExposeScreenArea(const RECT& screen);
bool NeedsPaint(const Window& w);
// The first window that needs painting, front to back, parents before children.
Window* FindWindowToPaint(HWND filter);
void PaintFrameNow(Window& w);
// Moves kept DCs (CS_OWNDC / CS_CLASSDC, and those of GetDC) to their windows' current place
// and clip.
void RefreshKeptDCs();
void ForgetWindowDCs(Window& w);
// A DC on the whole window (the frame included), released with ReleaseDC.
HDC WindowDCFor(Window& w);
// Fills with a brush handle or a (COLOR_x + 1) class background.
void FillWithBrush(HDC dc, const RECT& r, HBRUSH brush);

// ---- activation and focus (activation.cpp) ----
void Activate(Window* w, WPARAM how);
void ActivateNextAfter(Window& closing);
void FocusLostWith(Window& w);  // w is going away or hiding: drop focus and capture inside it

// ---- positions (windowpos.cpp) ----
// SetWindowPos's work; `new_style` replaces the style at the same time (minimise, maximise).
void ApplyWindowPos(Window& w, HWND insert_after, int x, int y, int cx, int cy, UINT flags,
                    std::optional<DWORD> new_style = std::nullopt);
void BringToFront(Window& w);
// The deepest shown window under a screen point (disabled children skipped when asked).
Window* WindowAt(POINT screen, bool skip_disabled);
void DoShowWindow(Window& w, int cmd);
// Takes the minimised or maximised placement (SW_MINIMIZE / SW_MAXIMIZE) or the normal one
// (SW_RESTORE) without showing or hiding; sends WM_GETMINMAXINFO, WM_SIZE and WM_MOVE as needed.
void PlaceMinMax(Window& w, int cmd);

// ---- drawing helpers (drawkit.cpp) ----
// A solid brush of a system colour, kept (and remade when the colour changes); never deleted.
HBRUSH SysBrush(int index);
void FillSys(HDC dc, const RECT& r, int colour_index);
void FrameSys(HDC dc, const RECT& r, int colour_index);
// A raised (or pressed) button face with its light and shadow edges.
void DrawBevel(HDC dc, const RECT& r, bool pressed);
enum class Arrow { Up, Down, Left, Right };
void DrawArrow(HDC dc, const RECT& box, Arrow dir, int colour_index);
// The inverted outline a move or size loop shows, drawn twice to remove it.
void InvertFrame(const RECT& screen, int thickness);

// ---- non-client (nonclient.cpp) ----
LRESULT HitTest(Window& w, POINT screen);
void DrawFrame(Window& w);
LRESULT DefNcLButtonDown(Window& w, WPARAM hit, LPARAM lParam);
void RunSysCommand(Window& w, WPARAM cmd, LPARAM lParam);

// ---- menus (menus.cpp, menuloop.cpp) ----
void DrawMenuBarInto(Window& w, HDC window_dc, const RECT& bar);
void TrackMenuBar(Window& w, POINT screen, bool by_mouse, int start_item, bool system_menu);
// SC_KEYMENU: 0 = Alt or F10 alone (the bar, or the system menu without one), ' ' = the system
// menu, '-' = a child's system menu, else the bar item with that mnemonic.
void KeyboardMenu(Window& w, int ch);
void DestroyMenuTree(HMENU menu);

// ---- input (input.cpp) ----
void ResetInputState();
// The next input message (mouse or keyboard) that passes the filters, made from the raw input
// in order; when `remove`, the key state, activation by click and WM_PARENTNOTIFY follow it.
bool PopRawInput(HWND filter, UINT first, UINT last, bool remove, MSG& out);
bool HasRawInput();
POINT CursorPos();
// Alt was pressed and released with no other key between (the menu key), as of the last
// WM_SYSKEYUP of VK_MENU made.
bool AltPressedAlone();
bool KeyDownNow(int vk);  // as of the message being handled

// ---- cursor shapes (cursor.cpp) ----
enum class CursorShape { Arrow, Wait, IBeam, Cross, UpArrow, SizeAll, SizeNWSE, SizeNESW, SizeWE, SizeNS, Icon,
                         Custom, Hidden };
CursorShape ShapeShown();
HCURSOR CurrentCursorHandle();

// ---- queue helpers (queue.cpp) ----
// Posts past the size limit when `front` (the WM_CHAR of TranslateMessage comes next).
bool PostInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool front);
void ResetQueue();
void DropMessagesFor(HWND hwnd);
void DropTimersFor(HWND hwnd);
// A modal loop (menus, moving, sizing, scroll bars): takes messages until `done` says stop.
// `filter` sees each message first and returns true when it consumed it.
template <typename Filter, typename Done>
void ModalLoop(Filter filter, Done done);
bool ModalStep(MSG& msg);  // one message for a modal loop, idling when there is none

// ---- caret (caret.cpp) ----
void CaretWindowGone(HWND hwnd);
void HideCaretForPaint(HWND hwnd);
void ShowCaretAfterPaint(HWND hwnd);

template <typename Filter, typename Done>
void ModalLoop(Filter filter, Done done) {
  MSG msg;
  while (!done()) {
    if (!ModalStep(msg)) continue;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (filter(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace vyr::user
