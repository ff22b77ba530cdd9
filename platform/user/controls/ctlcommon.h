// What the control classes share: per-window state kept beside the window manager's windows,
// notifications to the parent, the colours a parent picks through WM_CTLCOLOR, and fonts.
#pragma once

#include "gdi/wingdi.h"
#include "user/winuser.h"

#include <map>
#include <memory>
#include <string>

namespace vyr::user {

// The state of every window of one control class, dropped at WM_NCDESTROY.
template <typename T>
class ControlStates {
 public:
  T* Find(HWND hwnd) {
    auto it = states_.find(hwnd);
    return it == states_.end() ? nullptr : it->second.get();
  }
  T& Make(HWND hwnd) { return *(states_[hwnd] = std::make_unique<T>()); }
  void Drop(HWND hwnd) { states_.erase(hwnd); }

 private:
  std::map<HWND, std::unique_ptr<T>> states_;
};

// WM_COMMAND to `target` (normally the parent) as Windows 3.1 sends it: wParam the control's
// id, LOWORD(lParam) the control, HIWORD(lParam) the notification.
void NotifyCommand(HWND target, HWND control, WORD code);
inline void NotifyParent(HWND control, WORD code) { NotifyCommand(GetParent(control), control, code); }

// Asks the parent for the brush (and the DC's colours) to paint a control with; the parent's
// answer or, when it gives none, the system colours for `kind`.
HBRUSH ControlBrush(HWND control, HDC dc, WORD kind);

// The font a control draws with: the one WM_SETFONT gave, else the system font.
HFONT FontOrSystem(HFONT font);
int FontHeight(HFONT font);
// The pixels of four dialog x units and eight y units in a font: the average width of the
// letters (so that layouts made for narrower faces still fit their text) and the height.
POINT DialogBaseUnits(HFONT font);
int TextWidth(HFONT font, std::string_view text);

// The window's text as a string.
std::string WindowText(HWND hwnd);

// One solid brush of a system colour for the length of a paint.
class SysBrush {
 public:
  explicit SysBrush(int colour) : brush_(CreateSolidBrush(GetSysColor(colour))) {}
  ~SysBrush() { DeleteObject(brush_); }
  SysBrush(const SysBrush&) = delete;
  SysBrush& operator=(const SysBrush&) = delete;
  operator HBRUSH() const { return brush_; }

 private:
  HBRUSH brush_;
};

// Paints between BeginPaint and EndPaint, with the control's font selected.
class ControlPaint {
 public:
  ControlPaint(HWND hwnd, HFONT font);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;
  HDC dc() const { return ps_.hdc; }
  const RECT& client() const { return client_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_;
  RECT client_;
  HGDIOBJ old_font_ = 0;
};

// A control's window procedure for the class table.
LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Ties between the controls a combo box is made of.
void SetListNotifyTarget(HWND list, HWND target);  // the list reports to `target`, not its parent
void SetEditKeyForward(HWND edit, HWND target);    // the edit passes list keys on to `target`

// The dialog class's name.
inline constexpr const char* kDialogClass = "#32770";

}  // namespace vyr::user
