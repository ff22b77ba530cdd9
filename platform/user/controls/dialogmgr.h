// The dialog manager's own state and the pieces the message boxes reuse: a dialog window made
// in pixels, the modal loop, and the dialog's controls in their tab order.
#pragma once

#include "user/controls/dialogtemplate.h"
#include "user/winuser.h"

#include <string>
#include <vector>

namespace vyr::user {

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = 0;         // 0: the system font
  bool own_font = false;  // created from the template: deleted with the dialog
  int base_x = 8;         // pixels per four dialog x units
  int base_y = 16;        // pixels per eight dialog y units
  int result = 0;
  bool ended = false;
  bool modal = false;     // run by RunModalDialog, which hides and destroys it
  WORD def_id = 0;        // DM_SETDEFID, or the template's first default push button
  HWND saved_focus = 0;   // the control that had the focus when the dialog was deactivated
  std::vector<HWND> items;  // the controls, in the order the template lists them
};

DialogState* FindDialog(HWND dialog);

// What a dialog window is made of when it does not come from a template (message boxes).
struct DialogShell {
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT window;            // screen pixels
  std::string caption;
  HFONT font = 0;
};
HWND CreateDialogWindow(HINSTANCE instance, HWND owner, const DialogShell& shell, DLGPROC proc);
// Adds a control made by hand to the dialog's tab order.
void AddDialogItem(HWND dialog, HWND control);
// WM_INITDIALOG, then the focus on the first control with a tab stop when the procedure asks.
void StartDialog(HWND dialog, LPARAM param);
// Runs the modal loop until EndDialog; the owner (or, when `whole_task`, every other top-level
// window) is disabled meanwhile. Destroys the dialog and returns its result.
int RunModalDialog(HWND dialog, HWND owner, bool whole_task);

// The children of `parent` in tab order: a dialog's template controls in template order, then
// every other child in z-order.
std::vector<HWND> ChildrenInTabOrder(HWND parent);

// The direct child of the dialog that holds `hwnd` (the focus may be inside a combo box).
HWND DialogChildOf(HWND dialog, HWND hwnd);
// Gives the focus to a control as the keyboard does: selects an edit field's text and moves
// the default push button's look.
void FocusDialogItem(HWND dialog, HWND control);

}  // namespace vyr::user
