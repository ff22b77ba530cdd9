// The C++ table formats of menu and accelerator resources. A program registers a table with
// the kernel's resource registry (kernel/resources.h) as ResType::Menu or ResType::Accelerator,
// data = the array, size = sizeof the array; LoadMenu and LoadAccelerators read it back.
//
// A menu is a flat list in display order. `level` 0 items form the menu bar (or the top popup);
// items of level n + 1 that follow an MF_POPUP item of level n are that popup's items:
//
//   constexpr vyr::user::MenuTemplateItem kMainMenu[] = {
//       {0, MF_POPUP, 0, "&File"},
//       {1, MF_SEPARATOR, 0, nullptr},
//       {1, MF_STRING, 1010, "&Open SoundFile \t{Ctrl-Alt-O}"},
//       {1, MF_GRAYED, 1012, "Open And Refresh SoundFile"},
//       {0, MF_POPUP, 0, "&Info"},
//       {1, MF_CHECKED, 1820, "&About"},
//   };
//
// flags may combine MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_MENUBREAK,
// MF_MENUBARBREAK and MF_HELP (winuser.h). `id` is the WM_COMMAND number (unused for popups
// and separators). A tab in `text` separates the key text shown right-aligned.
//
// An accelerator table is an array of AccelTemplateEntry. With FVIRTKEY, `key` is a virtual-key
// code matched on WM_KEYDOWN / WM_SYSKEYDOWN with exactly the FSHIFT / FCONTROL / FALT
// modifiers; without it, `key` is a character matched on WM_CHAR (FALT: WM_SYSCHAR).
#pragma once

#include "wintypes.h"

namespace vyr::user {

struct MenuTemplateItem {
  uint8_t level = 0;
  UINT flags = 0;
  UINT id = 0;
  const char* text = nullptr;
};

struct AccelTemplateEntry {
  BYTE fVirt = 0;  // FVIRTKEY | FSHIFT | FCONTROL | FALT | FNOINVERT
  UINT key = 0;
  UINT cmd = 0;
};

}  // namespace vyr::user
