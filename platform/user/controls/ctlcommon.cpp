/*
 * Small helpers the control procedures and the dialog code build on. Messages go up to a control's
 * parent for notifications and colours, font questions fall back to the system font when the
 * handle is zero, and ControlPaint brackets a paint by its own lifetime.
 */
#include "user/controls/ctlcommon.h"

#include "gdi/sysfont.h"
#include "user/controls/winctl.h"

#include <algorithm>
#include <vector>

namespace vyr::user {

void NotifyCommand(HWND target, HWND control, WORD code) {
  if (!target) return;
  SendMessage(target, WM_COMMAND, static_cast<WPARAM>(GetWindowWord(control, GWW_ID)), MAKELPARAM(control, code));
}

HBRUSH ControlBrush(HWND control, HDC dc, WORD kind) {
  const HWND parent = GetParent(control);
  if (parent) {
    const auto brush = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, kind)));
    if (brush) return brush;
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

HFONT FontOrSystem(HFONT font) { return font ? font : gdi::SystemFont(); }

int FontHeight(HFONT font) { return gdi::FontMetrics(FontOrSystem(font)).tmHeight; }

POINT DialogBaseUnits(HFONT font) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int width = TextWidth(font, kLetters);
  // Dividing 52 letters by 26 gives twice the average width, so adding 1 and halving rounds to
  // nearest: 390 pixels give 15, then 8. The minimum of 1 keeps a layout from collapsing to
  // nothing.
  return POINT{static_cast<int16_t>(std::max(1, (width / 26 + 1) / 2)), static_cast<int16_t>(std::max(1, FontHeight(font)))};
}

int TextWidth(HFONT font, std::string_view text) { return gdi::FontTextExtent(FontOrSystem(font), text).cx; }

std::string WindowText(HWND hwnd) {
  const int len = GetWindowTextLength(hwnd);
  std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
  GetWindowText(hwnd, buf.data(), len + 1);
  return std::string(buf.data());
}

ControlPaint::ControlPaint(HWND hwnd, HFONT font) : hwnd_(hwnd) {
  BeginPaint(hwnd, &ps_);
  GetClientRect(hwnd, &client_);
  old_font_ = SelectObject(ps_.hdc, FontOrSystem(font));
}

ControlPaint::~ControlPaint() {
  // The old font goes back before EndPaint gives up the DC, so the control's font is not left
  // selected there.
  if (old_font_) SelectObject(ps_.hdc, old_font_);
  EndPaint(hwnd_, &ps_);
}

}  // namespace vyr::user
