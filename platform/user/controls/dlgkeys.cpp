// The dialog keyboard: Tab and Shift+Tab, the arrows in a group, Enter for the default push
// button (else IDOK), Escape for IDCANCEL, and Alt+letter or a letter for a mnemonic.
#include "machine/clock.h"
#include "user/controls/ctlcommon.h"
#include "user/controls/dialogmgr.h"
#include "user/controls/dialognav.h"
#include "user/controls/winctl.h"

#include <algorithm>
#include <cctype>

namespace vyr::user {
namespace {

std::vector<DialogItemState> StatesOf(const std::vector<HWND>& items) {
  std::vector<DialogItemState> out;
  // the controls' own style bits: a dialog not shown yet still has a first control to focus
  for (HWND h : items) {
    const auto style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    out.push_back({style, (style & WS_VISIBLE) != 0, (style & WS_DISABLED) == 0});
  }
  return out;
}

// Turns window handles into indexes for the navigation functions and back. A focus inside a combo
// box is first mapped to the dialog's own child; a handle found nowhere becomes -1, so the search
// starts from an end.
HWND Step(HWND dialog, HWND control, bool previous, bool group) {
  const std::vector<HWND> items = ChildrenInTabOrder(dialog);
  const auto states = StatesOf(items);
  const auto it = std::find(items.begin(), items.end(), DialogChildOf(dialog, control));
  const int current = it == items.end() ? -1 : static_cast<int>(it - items.begin());
  const int next = group ? NextGroupIndex(states, current, previous) : NextTabIndex(states, current, previous);
  return next < 0 ? 0 : items[static_cast<size_t>(next)];
}

UINT CodeOf(HWND control, MSG* msg) {
  return control ? static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg))) : 0;
}

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The command a button sends, as if it had been clicked: nothing (a beep) for a disabled one.
void PressButton(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  // Only an existing, disabled button blocks the command. With no such control the command still
  // goes out with a zero handle, so Escape reaches a dialog that has no IDCANCEL button.
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

void Enter(HWND dialog, HWND focus) {
  const UINT code = CodeOf(focus, nullptr);
  if (focus && IsPushButton(code)) {
    PressButton(dialog, GetDlgCtrlID(focus));
    return;
  }
  const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  // The high word tells whether the low word holds a valid id; without that mark IDOK is sent.
  PressButton(dialog, HIWORD(static_cast<uint32_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<uint32_t>(def)) : IDOK);
}

char MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&') {
      // A doubled ampersand is a literal one and is skipped whole: "Save && &Quit" passes over
      // indexes 5 and 6 and returns 'q' from index 9.
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
  }
  return 0;
}

// A mnemonic chooses its button (clicked) or, for a static, the control after it.
bool Mnemonic(HWND dialog, char ch) {
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::vector<HWND> items = ChildrenInTabOrder(dialog);
  for (size_t i = 0; i < items.size(); ++i) {
    const HWND h = items[i];
    const auto style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    if (!(style & WS_VISIBLE) || (style & WS_DISABLED) || MnemonicOf(WindowText(h)) != wanted) continue;
    // The control's own answer decides what a match means; one that is neither static nor button,
    // such as an edit field whose text contains an ampersand, is passed over.
    const UINT code = CodeOf(h, nullptr);
    if (code & DLGC_STATIC) {
      // A static label takes no input, so the focus goes to the next tab stop after it, wrapping
      // round the dialog when none follows.
      const HWND next = Step(dialog, h, false, false);
      if (next) FocusDialogItem(dialog, next);
      return true;
    }
    if (code & DLGC_BUTTON) {
      FocusDialogItem(dialog, h);
      if (IsPushButton(code)) {
        PressButton(dialog, GetDlgCtrlID(h));
      } else {
        // A check box or radio button gets a space key press, so its own key handling changes its
        // state.
        SendMessage(h, WM_KEYDOWN, VK_SPACE, 0);
        SendMessage(h, WM_KEYUP, VK_SPACE, 0);
      }
      return true;
    }
  }
  return false;
}

// The look of the default push button follows the focus: a focused push button looks like the
// default one; elsewhere the dialog's default button does.
void MoveDefaultLook(HWND dialog, HWND focus) {
  const UINT code = CodeOf(focus, nullptr);
  const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  const HWND def_button = HIWORD(static_cast<uint32_t>(def)) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(static_cast<uint32_t>(def))) : 0;
  const HWND looks_default = IsPushButton(code) ? focus : def_button;
  for (HWND h : ChildrenInTabOrder(dialog)) {
    const UINT c = CodeOf(h, nullptr);
    if (!IsPushButton(c)) continue;
    const bool want = h == looks_default;
    if (want != ((c & DLGC_DEFPUSHBUTTON) != 0)) SendMessage(h, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

}  // namespace

std::vector<HWND> ChildrenInTabOrder(HWND parent) {
  std::vector<HWND> items;
  if (const DialogState* st = FindDialog(parent)) {
    for (HWND h : st->items) {
      // Skips handles of controls that were destroyed or moved to another parent since they were
      // listed.
      if (IsWindow(h) && GetParent(h) == parent) items.push_back(h);
    }
  }
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (std::find(items.begin(), items.end(), h) == items.end()) items.push_back(h);
  }
  return items;
}

// Climbs until the parent is the dialog; a window outside it runs out of parents and yields 0.
HWND DialogChildOf(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  return hwnd;
}

void FocusDialogItem(HWND dialog, HWND control) {
  SetFocus(control);
  // Asked again because a control may pass the focus on to a child, as a combo box does to its
  // edit field; the selection must go to the window that really has it.
  const HWND focus = GetFocus();
  if (focus && (CodeOf(focus, nullptr) & DLGC_HASSETSEL)) SendMessage(focus, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  MoveDefaultLook(dialog, DialogChildOf(dialog, focus));
}

}  // namespace vyr::user

using namespace vyr::user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  VYR_PREEMPT();
  return Step(dialog, control, previous != 0, false);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  VYR_PREEMPT();
  return Step(dialog, control, previous != 0, true);
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  VYR_PREEMPT();
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  const HWND focus = GetFocus();
  const bool in_dialog = focus && (focus == dialog || IsChild(dialog, focus));
  // The message itself is passed so that a control can answer for this very key. With the focus
  // elsewhere the code is 0 and the dialog handles the key.
  const UINT code = in_dialog ? CodeOf(focus, msg) : 0;
  switch (msg->message) {
    case WM_KEYDOWN:
      // Leaving the switch hands the key to the control through the dispatch at the end.
      if (code & DLGC_WANTALLKEYS) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          // A negative GetKeyState means Shift is down. Tab is consumed even when there is nowhere
          // to go.
          if (const HWND next = Step(dialog, focus, GetKeyState(VK_SHIFT) < 0, false)) FocusDialogItem(dialog, next);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          if (const HWND next = Step(dialog, focus, back, true)) {
            FocusDialogItem(dialog, next);
            // Arrows select a radio button as they reach it; the simulated space does so through
            // the button's own handling.
            if (CodeOf(next, nullptr) & DLGC_RADIOBUTTON) {
              SendMessage(next, WM_KEYDOWN, VK_SPACE, 0);
              SendMessage(next, WM_KEYUP, VK_SPACE, 0);
            }
          }
          return TRUE;
        }
        case VK_RETURN:
          Enter(dialog, in_dialog ? focus : 0);
          return TRUE;
        case VK_ESCAPE:
          PressButton(dialog, IDCANCEL);
          return TRUE;
        default: break;
      }
      break;
    case WM_CHAR: {
      const char ch = static_cast<char>(msg->wParam);
      // the characters of Tab, Enter and Escape belong to the keys handled above
      if ((ch == '\t' || ch == '\r' || ch == 0x1B) && !(code & DLGC_WANTALLKEYS)) return TRUE;
      // Space is excluded because it works the focused button. A control that wants characters,
      // such as an edit field, keeps its letters.
      if (!(code & DLGC_WANTCHARS) && static_cast<unsigned char>(ch) > 0x20 && Mnemonic(dialog, ch)) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      // Alt with a letter works even from a control that wants characters, so DLGC_WANTCHARS is
      // not tested here.
      if (Mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
      break;
    default: break;
  }
  // TRUE tells the caller the message is finished; translating or dispatching it again would
  // handle it twice.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
