// Registration of the system control classes (BUTTON, STATIC, EDIT, LISTBOX, COMBOBOX,
// SCROLLBAR) and of the dialog class, through the window manager's RegisterClass. The window
// manager calls this once it is up (before the first CreateWindow of a program); calling it
// again does nothing.
#pragma once

namespace vyr::user {

void RegisterSystemControlClasses();

}  // namespace vyr::user
