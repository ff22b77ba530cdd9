// Dialogs: made from a template (dialog units from the template's font), modal or modeless,
// WM_INITDIALOG and its focus rule, EndDialog and the default dialog procedure.
#include "kernel/resources.h"
#include "machine/clock.h"
#include "user/controls/controls.h"
#include "user/controls/ctlcommon.h"
#include "user/controls/dialogmgr.h"
#include "user/controls/winctl.h"

#include <map>
#include <memory>

namespace vyr::user {
namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

// Hands a dialog's state over to its window. The creating code fills `pending` before
// CreateWindowEx; DefDlgProc moves it into `states` at WM_NCCREATE, where it stays until
// WM_NCDESTROY erases it.
struct Dialogs {
  std::map<HWND, std::unique_ptr<DialogState>> states;
  std::unique_ptr<DialogState> pending;  // attached to the window at WM_NCCREATE
};

Dialogs& State() {
  static Dialogs d;
  return d;
}

// The messages whose answer is the dialog procedure's own value; for every other message the
// procedure's TRUE only means "handled".
bool ReturnsProcValue(UINT message) {
  return message == WM_CTLCOLOR || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
         message == WM_CHARTOITEM || message == WM_QUERYDRAGICON || message == WM_INITDIALOG;
}

// A resource whose size is not exactly that of DialogTemplate counts as not found. The result
// points into the resource data, so a caller that wants changes makes a copy, as DialogBoxParam
// does.
const DialogTemplate* FindTemplate(HINSTANCE instance, LPCSTR name) {
  size_t size = 0;
  const void* data = FindResourceData(instance, ResType::Dialog, name, &size);
  if (!data || size != sizeof(DialogTemplate)) return nullptr;
  return static_cast<const DialogTemplate*>(data);
}

// Dialog units to pixels, rounded to the nearest as Windows' MulDiv rounds.
int Scale(int units, int base, int per) {
  // Integer division truncates towards zero, so the half divisor takes the sign of the number: 50
  // over 4 becomes 52 / 4 = 13, and -50 over 4 becomes -52 / 4 = -13.
  const int num = units * base;
  return (num >= 0 ? num + per / 2 : num - per / 2) / per;
}

// The order matters: the font fixes the base units, these size the frame and the controls, and
// WM_INITDIALOG goes out when all controls exist. Showing comes last, so the dialog procedure can
// fill the controls before they are seen.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  RegisterSystemControlClasses();
  auto state = std::make_unique<DialogState>();
  state->proc = proc;
  if (t.font_face) {
    // A negative height asks CreateFont for a character height without internal leading. Adding 36
    // rounds to nearest: 8 points give (768 + 36) / 72 = 11, passed as -11.
    const int height = -(t.font_points * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch;
    state->font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, t.font_face);
    // Marks the font for deletion at WM_NCDESTROY. If CreateFont failed, the handle is zero and
    // drawing falls back to the system font.
    state->own_font = state->font != 0;
  }
  const POINT base = DialogBaseUnits(state->font);
  state->base_x = base.x;
  state->base_y = base.y;

  const DWORD style = t.style & ~WS_VISIBLE;
  const DWORD ex_style = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  RECT rc{static_cast<int16_t>(Scale(t.x, state->base_x, 4)), static_cast<int16_t>(Scale(t.y, state->base_y, 8)), 0, 0};
  rc.right = static_cast<int16_t>(rc.left + Scale(t.cx, state->base_x, 4));
  rc.bottom = static_cast<int16_t>(rc.top + Scale(t.cy, state->base_y, 8));
  // A popup's template position counts from the owner's client area, so it is moved to screen
  // coordinates. A child's position is already relative to its parent, and DS_ABSALIGN means
  // screen coordinates from the start.
  if (!(t.style & DS_ABSALIGN) && owner && !(t.style & WS_CHILD)) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    OffsetRect(&rc, origin.x, origin.y);
  }
  // The template measures the client area; this grows the rectangle outwards by the frame, caption
  // and menu bar.
  AdjustWindowRectEx(&rc, style, t.menu != nullptr, ex_style);
  HMENU menu = t.menu ? LoadMenu(instance, t.menu) : 0;

  // The handle is copied out because `state` is empty after the move below.
  HFONT font = state->font;
  State().pending = std::move(state);
  const HWND dlg = CreateWindowEx(ex_style, t.class_name ? t.class_name : kDialogClass, t.caption, style, rc.left,
                                  rc.top, rc.right - rc.left, rc.bottom - rc.top, owner, menu, instance, nullptr);
  // State still pending here never reached `states`, so no WM_NCDESTROY will delete its font and
  // that has to happen now.
  if (State().pending) {  // the window was never made
    if (State().pending->own_font) DeleteObject(State().pending->font);
    State().pending.reset();
  }
  if (!dlg) return 0;
  DialogState* st = FindDialog(dlg);
  if (font) SendMessage(dlg, WM_SETFONT, font, FALSE);
  for (const DialogItemTemplate& item : t.items) {
    const HWND ctl = CreateWindowEx(0, item.class_name, item.text, item.style | WS_CHILD,
                                    Scale(item.x, st->base_x, 4), Scale(item.y, st->base_y, 8),
                                    Scale(item.cx, st->base_x, 4), Scale(item.cy, st->base_y, 8), dlg,
                                    static_cast<HMENU>(static_cast<uint16_t>(item.id)), instance, nullptr);
    // A control that cannot be made is left out and the rest of the dialog is still built.
    if (!ctl) continue;
    if (font) SendMessage(ctl, WM_SETFONT, font, FALSE);
    AddDialogItem(dlg, ctl);
    // The low four bits of a button's style hold its type. The first default push button in
    // template order wins, because def_id is then no longer zero.
    if (st->def_id == 0 && std::string_view(item.class_name) == "BUTTON" && (item.style & 0x0F) == BS_DEFPUSHBUTTON) {
      st->def_id = static_cast<WORD>(item.id);
    }
  }
  StartDialog(dlg, param);
  // WM_INITDIALOG may have destroyed the dialog, so the handle is tested before it is shown.
  if (IsWindow(dlg) && (t.style & WS_VISIBLE)) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  return dlg;
}

// Activation gives the focus back to the control that had it, unless a control of the
// dialog has it already (WM_INITDIALOG may have chosen one).
void RestoreFocus(HWND dialog, DialogState& st) {
  const HWND now = GetFocus();
  if (now && IsChild(dialog, now)) return;
  HWND target = st.saved_focus;
  // The remembered control may have been destroyed or moved out of the dialog since; the first tab
  // stop then stands in for it.
  if (!target || !IsWindow(target) || !IsChild(dialog, target)) target = GetNextDlgTabItem(dialog, 0, FALSE);
  if (target) SetFocus(target);
}

}  // namespace

DialogState* FindDialog(HWND dialog) {
  auto it = State().states.find(dialog);
  return it == State().states.end() ? nullptr : it->second.get();
}

// Makes just the frame, from a rectangle already in pixels that includes the borders. Unlike
// CreateFromTemplate it adds no controls and sends no WM_INITDIALOG; AddDialogItem and StartDialog
// do those steps. The shell's font is not marked as the dialog's own.
HWND CreateDialogWindow(HINSTANCE instance, HWND owner, const DialogShell& shell, DLGPROC proc) {
  RegisterSystemControlClasses();
  auto state = std::make_unique<DialogState>();
  state->proc = proc;
  state->font = shell.font;
  const POINT base = DialogBaseUnits(shell.font);
  state->base_x = base.x;
  state->base_y = base.y;
  State().pending = std::move(state);
  const RECT& r = shell.window;
  const HWND dlg = CreateWindowEx(shell.ex_style, kDialogClass, shell.caption.c_str(), shell.style & ~WS_VISIBLE,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, owner, 0, instance, nullptr);
  // Does nothing when WM_NCCREATE took the state; otherwise it discards what a failed creation
  // left, so that the next dialog cannot pick it up.
  State().pending.reset();
  return dlg;
}

void AddDialogItem(HWND dialog, HWND control) {
  if (DialogState* st = FindDialog(dialog)) st->items.push_back(control);
}

// The first tab stop travels in wParam as the proposed focus. A nonzero answer accepts it; zero
// means the procedure has placed the focus itself and it is left alone.
void StartDialog(HWND dialog, LPARAM param) {
  const HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  if (SendMessage(dialog, WM_INITDIALOG, first, param) && IsWindow(dialog)) {
    if (first) FocusDialogItem(dialog, first);
  }
}

// Disables the owner, or the other top-level windows when `whole_task` is set, and pumps messages
// until EndDialog marks the state, the dialog is destroyed or WM_QUIT arrives. It destroys the
// dialog itself. Returns -1 when there is no state or the dialog vanished during the loop.
int RunModalDialog(HWND dialog, HWND owner, bool whole_task) {
  DialogState* st = FindDialog(dialog);
  if (!st) return -1;
  st->modal = true;
  std::vector<HWND> disabled;
  auto disable = [&](HWND h) {
    // Windows that were disabled beforehand are not recorded, so they stay disabled when the
    // others are enabled again.
    if (h && h != dialog && IsWindowEnabled(h)) {
      EnableWindow(h, FALSE);
      disabled.push_back(h);
    }
  };
  if (whole_task) {
    EnumWindows([](HWND h, LPARAM list) -> BOOL {
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&disabled));
    // `disabled` has served as the collecting list until here. The swap empties it, so that it
    // ends up holding just the windows this call disabled, and nothing is disabled while the
    // enumeration is still running.
    std::vector<HWND> tops;
    tops.swap(disabled);
    for (HWND h : tops) disable(h);
  } else {
    disable(owner);
  }
  // EndDialog may have been called during WM_INITDIALOG; the dialog is then never shown and the
  // loop below does not run.
  if (!st->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  MSG msg;
  // The state is looked up afresh on every pass, because a dispatched message can destroy the
  // dialog and leave `st` dangling.
  while (IsWindow(dialog) && !FindDialog(dialog)->ended) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the program's own loop must see it too
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  const int result = IsWindow(dialog) && FindDialog(dialog) ? FindDialog(dialog)->result : -1;
  // the owner comes back before the dialog goes, so that it is activated in its place
  for (HWND h : disabled) {
    if (IsWindow(h)) EnableWindow(h, TRUE);
  }
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, message, wParam, lParam);
}

}  // namespace vyr::user

using namespace vyr::user;

// The dialog procedure sees a message first, and a nonzero answer ends the matter here. On zero
// the switch supplies the dialog defaults, and the rest goes to DefWindowProc. Windows without
// state, such as before WM_NCCREATE or after WM_NCDESTROY, go straight there.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  VYR_PREEMPT();
  // a dialog being made takes its state at its first message, whichever class it has
  if (message == WM_NCCREATE && State().pending) State().states[dialog] = std::move(State().pending);
  DialogState* st = FindDialog(dialog);
  if (!st) return DefWindowProc(dialog, message, wParam, lParam);
  if (st->proc) {
    const BOOL r = st->proc(dialog, message, wParam, lParam);
    st = FindDialog(dialog);  // the procedure may have destroyed the dialog
    // For the messages in ReturnsProcValue the procedure's value is passed back unchanged; for
    // others the answer is TRUE, also when the dialog was destroyed during the call.
    if (r || !st) return ReturnsProcValue(message) ? r : TRUE;
    if (message == WM_INITDIALOG) return FALSE;  // the procedure has set the focus itself
  }
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_VKEYTOITEM:
    // -1 tells the list box to carry out its own default action for the key.
    case WM_CHARTOITEM: return -1;
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(dialog, &rc);
      const HDC dc = static_cast<HDC>(wParam);
      // The dialog sends the colour question to itself, so its procedure can choose the background
      // just as it does for the controls.
      HBRUSH brush = static_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, dc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
      if (brush) {
        FillRect(dc, &rc, brush);
      } else {
        SysBrush window(COLOR_WINDOW);
        FillRect(dc, &rc, window);
      }
      return 1;
    }
    case WM_CLOSE: {
      const HWND cancel = GetDlgItem(dialog, IDCANCEL);
      // Closing acts as a click on Cancel, and a disabled Cancel button therefore blocks it. With
      // no such button IDCANCEL is still posted. The dialog is not destroyed here; that is up to
      // whoever handles the command.
      if (!cancel || IsWindowEnabled(cancel)) {
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        // Kept for RestoreFocus at the next activation; focus outside the dialog leaves the
        // earlier choice in place.
        if (focus && IsChild(dialog, focus)) st->saved_focus = focus;
      } else {
        RestoreFocus(dialog, *st);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(dialog, *st); return 0;
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word makes wParam the window to focus; otherwise wParam is a direction, zero
      // for the next tab stop and nonzero for the previous.
      if (LOWORD(static_cast<uint32_t>(lParam))) {
        target = static_cast<HWND>(wParam);
      } else {
        target = GetNextDlgTabItem(dialog, DialogChildOf(dialog, GetFocus()), wParam != 0);
      }
      if (target) FocusDialogItem(dialog, target);
      return 0;
    }
    case DM_GETDEFID: return st->def_id ? MAKELONG(st->def_id, DC_HASDEFID) : 0;
    case DM_SETDEFID: st->def_id = static_cast<WORD>(wParam); return TRUE;
    case WM_SETFONT: st->font = static_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return st->font;
    case WM_NCDESTROY: {
      if (st->own_font) DeleteObject(st->font);
      // This frees `st`, so nothing after it may touch the state.
      State().states.erase(dialog);
      return DefWindowProc(dialog, message, wParam, lParam);
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  VYR_PREEMPT();
  const DialogTemplate* t = FindTemplate(instance, template_name);
  const HWND dlg = t ? CreateFromTemplate(instance, *t, owner, proc, param) : 0;
  if (dlg && (t->style & DS_SYSMODAL)) SetSysModalWindow(dlg);
  return dlg;
}

HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, template_name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  VYR_PREEMPT();
  const DialogTemplate* t = FindTemplate(instance, template_name);
  if (!t) return -1;
  DialogTemplate modal = *t;
  modal.style &= ~WS_VISIBLE;  // the modal loop shows it once WM_INITDIALOG is done
  const HWND dlg = CreateFromTemplate(instance, modal, owner, proc, param);
  if (!dlg) return -1;
  const bool sys_modal = (t->style & DS_SYSMODAL) != 0;
  // SetSysModalWindow returns the window that was system-modal before, which is put back after the
  // loop if it still exists.
  const HWND outer = sys_modal ? SetSysModalWindow(dlg) : 0;
  const int result = RunModalDialog(dlg, owner, sys_modal);
  if (outer && IsWindow(outer)) SetSysModalWindow(outer);  // a system-modal dialog under this one
  return result;
}

int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, template_name, owner, proc, 0);
}

// Records the result without destroying anything: RunModalDialog sees `ended` and tears a modal
// dialog down, while a modeless one is merely hidden. Unknown windows are ignored.
void EndDialog(HWND dialog, int result) {
  VYR_PREEMPT();
  DialogState* st = FindDialog(dialog);
  if (!st) return;
  st->result = result;
  st->ended = true;
  // a modal dialog stays up until its owner is enabled again, so that the owner is the
  // window activated when it goes
  if (!st->modal) ShowWindow(dialog, SW_HIDE);
}

LONG GetDialogBaseUnits() {
  VYR_PREEMPT();
  // A zero font selects the system font, so these units can differ from those of a dialog with its
  // own font.
  const POINT base = DialogBaseUnits(0);
  return MAKELONG(static_cast<WORD>(base.x), static_cast<WORD>(base.y));
}

// Converts in place with the base units stored at creation. With base units of 8 by 16, the
// rectangle (10, 10, 50, 30) becomes (20, 20, 100, 60).
void MapDialogRect(HWND dialog, RECT* rect) {
  VYR_PREEMPT();
  const DialogState* st = FindDialog(dialog);
  if (!st || !rect) return;
  rect->left = static_cast<int16_t>(Scale(rect->left, st->base_x, 4));
  rect->right = static_cast<int16_t>(Scale(rect->right, st->base_x, 4));
  rect->top = static_cast<int16_t>(Scale(rect->top, st->base_y, 8));
  rect->bottom = static_cast<int16_t>(Scale(rect->bottom, st->base_y, 8));
}
