// Dialog templates as C++ tables. A program's resources/ declare one DialogTemplate per
// dialog and register it under its name with the kernel's resource registry
// (RegisterResource(module, ResType::Dialog, "FILEDLG", &tmpl, sizeof tmpl)); DialogBox and
// CreateDialog look it up there. Positions and sizes are dialog units of the template's font:
// x units are a quarter of the font's average character width, y units an eighth of its height.
//
//   constexpr DialogItemTemplate kInputItems[] = {
//     {"STATIC", "", 210, WS_CHILD | WS_VISIBLE | SS_CENTER, 6, 7, 156, 17},
//     {"EDIT", "", 220, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 30, 155, 12},
//     {"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 35, 56, 40, 14},
//   };
//   constexpr DialogTemplate kInputDlg = {WS_POPUP | WS_CAPTION | DS_MODALFRAME, 70, 88, 167, 76,
//                                         "Input Text", "Helv", 8, kInputItems};
//   static const vyr::kernel::StaticResource kInputReg(ResType::Dialog, "INPUTTEXTDLG", &kInputDlg,
//                                                      sizeof kInputDlg);
//
// The registered size must be sizeof(DialogTemplate); anything else is not taken for a template.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <span>

namespace vyr::user {

struct DialogItemTemplate {
  const char* class_name = "STATIC";  // a system control class or any registered class
  const char* text = "";              // window text; for SS_ICON the icon's resource name
  int16_t id = -1;                    // -1 for controls nobody addresses
  uint32_t style = 0;                 // WS_* | the control's own style bits
  int16_t x = 0;                      // dialog units, relative to the dialog's client area
  int16_t y = 0;
  int16_t cx = 0;
  int16_t cy = 0;
};

struct DialogTemplate {
  uint32_t style = 0;                 // WS_* | DS_* of the dialog window
  int16_t x = 0;                      // dialog units; relative to the owner's client area
  int16_t y = 0;                      //   unless DS_ABSALIGN makes them screen positions
  int16_t cx = 0;
  int16_t cy = 0;
  const char* caption = "";
  const char* font_face = nullptr;    // nullptr: the system font
  uint16_t font_points = 0;
  std::span<const DialogItemTemplate> items;
  const char* menu = nullptr;         // a menu resource name, or nullptr
  const char* class_name = nullptr;   // a private dialog class, or nullptr for the dialog class
};

}  // namespace vyr::user
