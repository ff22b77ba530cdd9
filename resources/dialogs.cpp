// The dialog templates: the file dialog FILEDLG and the one-line text dialogs INPUTTEXTDLG and
// INPUTFILENAMEDLG. Positions are dialog units of 8-point Helv, relative to the screen.
#include "kernel/resources.h"
#include "user/controls/dialogtemplate.h"
#include "win.h"

namespace {

using vyr::user::DialogItemTemplate;
using vyr::user::DialogTemplate;

// Describes three dialogs as constant data: each has an item array, a template that adds the
// frame, caption and font, and a StaticResource object that ties the template to its resource
// name. Nothing here runs the dialogs; code that does finds the controls by the numbers given in
// the items.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN;

// Each item is class, text, id, style, then x, y, width and height. Labels and frames that need no
// addressing share id -1, while 101 to 106 must stay distinct. Item order is also Tab order, so OK
// and Cancel come before the lists. For a CBS_DROPDOWNLIST box the height includes the opened
// list. Texts 105 and 106 lie inside the black frames: 106 spans x 86 to 115 within 84 to 117.
constexpr DialogItemTemplate kFileDlgItems[] = {
    {"STATIC", "File:", -1, kChild | SS_LEFT, 4, 5, 20, 9},
    {"STATIC", "Directory:", -1, kChild | SS_LEFT, 118, 5, 34, 11},
    {"BUTTON", "OK", IDOK, kChild | WS_TABSTOP | BS_PUSHBUTTON, 181, 153, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 181, 174, 40, 14},
    {"STATIC", "Drive:", -1, kChild | SS_LEFT | WS_GROUP, 85, 65, 33, 9},
    {"COMBOBOX", "", 103, kChild | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 84, 75, 34, 49},
    {"COMBOBOX", "", 104, kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 84, 138, 92, 49},
    {"STATIC", "Qualifier:", -1, kChild | SS_LEFT | WS_GROUP, 85, 128, 33, 9},
    {"COMBOBOX", "", 101, kChild | CBS_SIMPLE | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 2, 16, 77, 179},
    {"LISTBOX", "", 102, kChild | LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL | WS_GROUP | WS_TABSTOP, 122, 28,
     100, 98},
    {"STATIC", "", 105, kChild | SS_LEFT | WS_GROUP, 123, 18, 99, 10},
    {"STATIC", "", -1, kChild | SS_BLACKFRAME, 117, 16, 106, 12},
    {"STATIC", "Filecount:", -1, kChild | SS_LEFT | WS_GROUP, 84, 32, 35, 11},
    {"STATIC", "", -1, kChild | SS_BLACKFRAME, 84, 42, 33, 13},
    {"STATIC", "", 106, kChild | SS_CENTER | WS_GROUP, 86, 44, 29, 10},
};
// The height of 195 just holds the CBS_SIMPLE box, which starts at 16 and is 179 high.
constexpr DialogTemplate kFileDlg = {kDialogStyle, 43, 74, 228, 195, "Open", "Helv", 8, kFileDlgItems};

constexpr DialogItemTemplate kInputTextItems[] = {
    {"STATIC", "", 210, kChild | SS_CENTER, 6, 7, 156, 17},
    {"EDIT", "", 220, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 30, 155, 12},
    {"BUTTON", "OK", IDOK, kChild | WS_TABSTOP | BS_PUSHBUTTON, 35, 56, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 91, 56, 40, 14},
};
constexpr DialogTemplate kInputTextDlg = {kDialogStyle, 70, 88, 167, 76, "Input Text", "Helv", 8, kInputTextItems};

// Same ids and layout as kInputTextItems; only ES_UPPERCASE on the edit field differs, so typed
// names become capitals.
constexpr DialogItemTemplate kInputFileNameItems[] = {
    {"STATIC", "", 210, kChild | SS_CENTER, 6, 7, 156, 17},
    {"EDIT", "", 220, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE, 6, 30, 155, 12},
    {"BUTTON", "OK", IDOK, kChild | WS_TABSTOP | BS_PUSHBUTTON, 35, 56, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 91, 56, 40, 14},
};
constexpr DialogTemplate kInputFileNameDlg = {kDialogStyle, 70, 88, 167, 76, "Input Path & FileName", "Helv", 8,
                                              kInputFileNameItems};

// The address of the template is passed, so the template and its item array need static storage.
const vyr::kernel::StaticResource kFileDlgReg(ResType::Dialog, "FILEDLG", &kFileDlg, sizeof kFileDlg);
const vyr::kernel::StaticResource kInputTextReg(ResType::Dialog, "INPUTTEXTDLG", &kInputTextDlg, sizeof kInputTextDlg);
const vyr::kernel::StaticResource kInputFileNameReg(ResType::Dialog, "INPUTFILENAMEDLG", &kInputFileNameDlg,
                                                    sizeof kInputFileNameDlg);

}  // namespace
