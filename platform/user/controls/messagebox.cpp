// Message boxes: the wrapped text beside one of four icons over a row of buttons, modal over
// the owner or the whole program, answered at once when the script has an answer waiting.
// Every box is logged with the button that answered it; MessageBeep is logged too.
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "machine/clock.h"
#include "user/controls/controls.h"
#include "user/controls/ctlcommon.h"
#include "user/controls/dialogmgr.h"
#include "user/controls/msgboxbuttons.h"
#include "user/controls/winctl.h"

#include <algorithm>
#include <cstdio>

namespace vyr::user {
namespace {

// Used round the edge and between the parts: beside an icon the text starts at 16 + 32 + 16 = 64.
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonGap = 12;
constexpr int kMinButtonWidth = 64;
constexpr int kTextId = 0xFFFF;  // the text's static has no number anyone asks for

// What the dialog procedure needs to paint and answer one box, found by the box's window handle.
struct BoxState {
  UINT type = 0;
  RECT icon;
};

std::map<HWND, BoxState>& Boxes() {
  static std::map<HWND, BoxState> boxes;
  return boxes;
}

// Indexing adds an entry for an unknown handle, so a message that comes before MakeBox has stored
// the type sees type 0: an OK box without an icon.
BoxState& Current(HWND dialog) { return Boxes()[dialog]; }

void DrawGlyph(HDC dc, const RECT& r, const char* glyph, COLORREF colour) {
  // DrawText takes a writable rectangle, so it gets a copy.
  RECT t = r;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawText(dc, glyph, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The four icons, drawn simply: a red stop disc with a cross, a question balloon, a yellow
// warning triangle, a blue information disc.
void DrawIconKind(HDC dc, const RECT& r, UINT icon) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  // Stays 0 for a box without an icon, which then draws nothing and has no brush to delete.
  HBRUSH fill = 0;
  switch (icon) {
    case MB_ICONHAND: {
      fill = CreateSolidBrush(RGB(255, 0, 0));
      HGDIOBJ old = SelectObject(dc, fill);
      Ellipse(dc, r.left, r.top, r.right, r.bottom);
      // The brush must be out of the device context before the common exit deletes it; the other
      // icons do the same.
      SelectObject(dc, old);
      HPEN white = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
      SelectObject(dc, white);
      MoveTo(dc, r.left + 10, r.top + 10);
      LineTo(dc, r.right - 10, r.bottom - 10);
      // LineTo stops short of its end point, so in an icon from 16 to 48 the first stroke runs
      // from x 26 to 37 and this one from 37 to 26.
      MoveTo(dc, r.right - 11, r.top + 10);
      LineTo(dc, r.left + 9, r.bottom - 10);
      // Selecting the black pen again releases the white one for deletion and leaves the common
      // exit to restore the original pen.
      SelectObject(dc, pen);
      DeleteObject(white);
      break;
    }
    case MB_ICONQUESTION: {
      fill = CreateSolidBrush(RGB(255, 255, 255));
      HGDIOBJ old = SelectObject(dc, fill);
      Ellipse(dc, r.left, r.top, r.right, r.bottom - 6);
      SelectObject(dc, old);
      // The glyph's rectangle is shortened by the same 6 pixels as the ellipse, so the mark is
      // centred in the balloon.
      DrawGlyph(dc, RECT{r.left, r.top, r.right, static_cast<int16_t>(r.bottom - 6)}, "?", RGB(0, 0, 255));
      break;
    }
    case MB_ICONEXCLAMATION: {
      fill = CreateSolidBrush(RGB(255, 255, 0));
      HGDIOBJ old = SelectObject(dc, fill);
      const POINT tri[3] = {{static_cast<int16_t>((r.left + r.right) / 2), r.top},
                            {static_cast<int16_t>(r.right - 1), static_cast<int16_t>(r.bottom - 1)},
                            {r.left, static_cast<int16_t>(r.bottom - 1)}};
      Polygon(dc, tri, 3);
      SelectObject(dc, old);
      // Starting 6 pixels lower moves the mark towards the wide part of the triangle.
      DrawGlyph(dc, RECT{r.left, static_cast<int16_t>(r.top + 6), r.right, r.bottom}, "!", RGB(0, 0, 0));
      break;
    }
    case MB_ICONASTERISK: {
      fill = CreateSolidBrush(RGB(0, 0, 255));
      HGDIOBJ old = SelectObject(dc, fill);
      Ellipse(dc, r.left, r.top, r.right, r.bottom);
      SelectObject(dc, old);
      DrawGlyph(dc, r, "i", RGB(255, 255, 255));
      break;
    }
    default: break;
  }
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  if (fill) DeleteObject(fill);
}

// TRUE tells the dialog manager that the message was handled here, FALSE leaves it to the default
// dialog handling.
BOOL CALLBACK MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(dialog, &ps);
      const BoxState& box = Current(dialog);
      DrawIconKind(ps.hdc, box.icon, box.type & MB_ICONMASK);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_COMMAND: {
      const UINT type = Current(dialog).type;
      int id = static_cast<int>(wParam);
      if (id == IDCANCEL) id = MessageBoxEscapeId(type);  // Escape, or the close box
      // Only an id that the box has a button for closes it. Escape in a Yes/No box has become 0 by
      // now, matches nothing and leaves the box open.
      for (const auto& b : MessageBoxButtons(type)) {
        if (b.id == id) {
          EndDialog(dialog, id);
          return TRUE;
        }
      }
      return TRUE;
    }
    // Dropping the entry with the window keeps a later box that gets the same handle from finding
    // old state.
    case WM_DESTROY: Boxes().erase(dialog); return FALSE;
    default: return FALSE;
  }
}

void Log(const std::string& caption, const std::string& text, int id) {
  harness::LogEvent("messagebox", harness::Quote(caption) + " " + harness::Quote(text) + " -> " +
                                      MessageBoxButtonName(id));
}

// Climbs from a child control to the first window without WS_CHILD; a null handle comes back null.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

// Builds the box: measures the text wrapped to at most five-eighths of the screen, lays the
// icon, text and buttons out, and makes the window and its controls. Returns 0 on failure.
HWND MakeBox(HWND owner, const std::string& caption, const std::string& text, UINT type) {
  const auto buttons = MessageBoxButtons(type);
  const bool has_icon = (type & MB_ICONMASK) != 0;
  const int screen_w = GetSystemMetrics(SM_CXSCREEN);
  const int screen_h = GetSystemMetrics(SM_CYSCREEN);

  const HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, FontOrSystem(0));
  // as wide as the longest line, wrapped only past five-eighths of the screen
  const int max_w = screen_w * 5 / 8;
  int widest = 0;
  // The <= lets empty text and the empty piece after a last newline go through once; when no
  // newline is left, min turns npos into the end of the text.
  for (size_t b = 0; b <= text.size();) {
    const size_t e = std::min(text.find('\n', b), text.size());
    widest = std::max(widest, TextWidth(0, std::string_view(text).substr(b, e - b)));
    b = e + 1;
  }
  // DT_CALCRECT wraps at this width and fills in the height without drawing. On a screen 640 wide
  // the limit is 400, so a line of 300 stays whole and one of 500 wraps.
  RECT measure{0, 0, static_cast<int16_t>(std::min(widest, max_w)), 0};
  DrawText(dc, text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  int button_w = kMinButtonWidth;
  for (const auto& b : buttons) {
    RECT br{0, 0, 0, 0};
    DrawText(dc, b.text, -1, &br, DT_CALCRECT | DT_SINGLELINE);
    // Every button gets the width of the widest: a label of 60 pixels makes them all 76, while one
    // of 40 leaves them at 64.
    button_w = std::max(button_w, br.right - br.left + 16);
  }
  SelectObject(dc, old);
  ReleaseDC(0, dc);

  const int text_w = measure.right - measure.left;
  // Empty text still takes the height of one line.
  const int text_h = std::max<int>(measure.bottom - measure.top, FontHeight(0));
  const int button_h = FontHeight(0) * 7 / 4;
  const int n = static_cast<int>(buttons.size());
  // Three buttons of 64 pixels take 3 * 64 + 2 * 12 = 216.
  const int row_w = n * button_w + (n - 1) * kButtonGap;
  const int text_left = kMargin + (has_icon ? kIconSize + kMargin : 0);
  const int body_h = std::max(text_h, has_icon ? kIconSize : 0);
  // The widest of three needs decides: icon with text, the button row, or the caption.
  const int client_w = std::max({text_left + text_w + kMargin, row_w + 2 * kMargin, TextWidth(0, caption) + 3 * kMargin});
  const int client_h = kMargin + body_h + kMargin + button_h + kMargin * 3 / 4;

  DialogShell shell;
  shell.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  shell.ex_style = WS_EX_DLGMODALFRAME | ((type & MB_SYSTEMMODAL) ? WS_EX_TOPMOST : 0);
  RECT rc{0, 0, static_cast<int16_t>(client_w), static_cast<int16_t>(client_h)};
  // Grows the client rectangle by frame and caption, which can make its left and top negative;
  // hence the size is taken from differences.
  AdjustWindowRectEx(&rc, shell.style, FALSE, shell.ex_style);
  const int w = rc.right - rc.left;
  const int h = rc.bottom - rc.top;
  shell.window = RECT{static_cast<int16_t>((screen_w - w) / 2), static_cast<int16_t>((screen_h - h) / 2),
                      static_cast<int16_t>((screen_w - w) / 2 + w), static_cast<int16_t>((screen_h - h) / 2 + h)};
  shell.caption = caption;
  const HWND dlg = CreateDialogWindow(0, owner, shell, &MessageBoxProc);
  if (!dlg) return 0;

  // The handle is the key, so the state can be filled in only once the window exists.
  BoxState& box = Current(dlg);
  box.type = type;
  box.icon = RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
  // The shorter of icon and text sets no height: text 16 high beside the icon starts at 16 + (32 -
  // 16) / 2 = 24.
  const int text_top = kMargin + (body_h - text_h) / 2;
  // SS_NOPREFIX matches the DT_NOPREFIX used in measuring, so an ampersand takes the same room in
  // both; the extra pixel gives the static's own wrapping some slack.
  const HWND label = CreateWindow("STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, text_left,
                                  text_top, text_w + 1, text_h, dlg, static_cast<HMENU>(kTextId), 0, nullptr);
  AddDialogItem(dlg, label);
  const size_t def = MessageBoxDefaultIndex(type);
  int x = (client_w - row_w) / 2;
  const int y = kMargin + body_h + kMargin;
  HWND def_button = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // WS_GROUP on the first button alone makes the whole row one group for the arrow keys.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                        (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    const HWND b = CreateWindow("BUTTON", buttons[i].text, style, x, y, button_w, button_h, dlg,
                                static_cast<HMENU>(buttons[i].id), 0, nullptr);
    AddDialogItem(dlg, b);
    if (i == def) def_button = b;
    x += button_w + kButtonGap;
  }
  SendMessage(dlg, DM_SETDEFID, static_cast<WPARAM>(buttons[def].id), 0);
  if (def_button) {
    SetFocus(def_button);
    // The dialog's own record of the focus is set along with the real focus, so the two agree.
    FindDialog(dlg)->saved_focus = def_button;
  }
  return dlg;
}

}  // namespace

}  // namespace vyr::user

using namespace vyr::user;

// A scripted answer that names one of the box's buttons is logged and returned before any window
// is made; in the other cases the box is built and run until a button ends it.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  VYR_PREEMPT();
  RegisterSystemControlClasses();
  const std::string cap = MessageBoxCaption(caption);
  const std::string body = text ? text : "";
  std::string answer;
  if (vyr::harness::TakeAnswer(answer)) {
    if (const auto id = MessageBoxAnswerId(type, answer)) {
      Log(cap, body, *id);
      return *id;
    }
    // an answer this box has no button for: the box waits for the user like any other
    std::fprintf(stderr, "vyr: the answer \"%s\" names no button of the box \"%s\"\n", answer.c_str(), cap.c_str());
  }
  // A handle that no longer names a window counts as no owner.
  if (owner && !IsWindow(owner)) owner = 0;
  const HWND dlg = MakeBox(owner, cap, body, type);
  if (!dlg) return 0;
  const bool whole_task = (type & (MB_SYSTEMMODAL | MB_TASKMODAL)) != 0;
  // SetSysModalWindow returns the window that was system-modal before, kept so that it can be put
  // back once this box is gone.
  const HWND outer = (type & MB_SYSTEMMODAL) ? SetSysModalWindow(dlg) : 0;
  const int id = RunModalDialog(dlg, TopLevelOf(owner), whole_task);
  if (outer && IsWindow(outer)) SetSysModalWindow(outer);  // a system-modal window under this box
  // A result of 0 or less names no button, so it is not logged and the caller gets 0.
  if (id > 0) Log(cap, body, id);
  return id > 0 ? id : 0;
}

void MessageBeep(UINT type) {
  VYR_PREEMPT();
  // The signed 16-bit cast logs 0xFFFF as -1.
  vyr::harness::LogEvent("beep", std::to_string(static_cast<int16_t>(type)));
}
