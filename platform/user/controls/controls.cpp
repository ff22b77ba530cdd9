/*
 * Registers the system control classes and the dialog class from one table, the first time it is
 * called. CreateFromTemplate and CreateDialogWindow call it again before making a window, so the
 * static flag turns those repeats into no-ops.
 */
#include "user/controls/controls.h"

#include "user/controls/ctlcommon.h"
#include "user/controls/winctl.h"

namespace vyr::user {

void RegisterSystemControlClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  struct Entry {
    const char* name;
    WNDPROC proc;
    UINT style;
    int wnd_extra;
  };
  const Entry entries[] = {
      {"BUTTON", &ButtonWndProc, CS_DBLCLKS, 0},
      {"STATIC", &StaticWndProc, 0, 0},
      {"EDIT", &EditWndProc, CS_DBLCLKS, 0},
      {"LISTBOX", &ListBoxWndProc, CS_DBLCLKS, 0},
      {"COMBOBOX", &ComboBoxWndProc, CS_DBLCLKS, 0},
      {"SCROLLBAR", &ScrollBarWndProc, CS_DBLCLKS, 0},
      {kDialogClass, &DialogWndProc, CS_SAVEBITS, DLGWINDOWEXTRA},
  };
  for (const Entry& e : entries) {
    WNDCLASS wc;
    // CS_GLOBALCLASS makes a class usable by programs that did not register it, which the shared
    // controls depend on.
    wc.style = e.style | CS_GLOBALCLASS;
    wc.lpfnWndProc = e.proc;
    wc.cbWndExtra = e.wnd_extra;
    wc.hCursor = LoadCursor(0, e.proc == &EditWndProc ? IDC_IBEAM : IDC_ARROW);
    // controls paint their own background; a dialog's is the window colour
    wc.hbrBackground = e.proc == &DialogWndProc ? static_cast<HBRUSH>(COLOR_WINDOW + 1) : 0;
    wc.lpszClassName = e.name;
    RegisterClass(&wc);
  }
}

}  // namespace vyr::user
