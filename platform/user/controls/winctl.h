// The system controls, dialogs, message boxes, the directory-listing calls and DDE messages as
// the programs see them. Window messages shared with every window (WM_COMMAND, WM_INITDIALOG,
// WM_CTLCOLOR, WM_VKEYTOITEM, WM_GETDLGCODE, WM_SETFONT...) are in user/winuser.h.
#pragma once

#include "wintypes.h"
#include "user/winuser.h"

// ---- Dialog results and the standard button numbers ----
constexpr int IDOK = 1;
// A message box also receives this number for Escape and the close box, and turns it into a button
// it has or into nothing.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- Buttons ----
constexpr DWORD BS_PUSHBUTTON = 0x00;
// The kinds are numbers, not flags: BS_AUTOCHECKBOX (3) contains the bits of both BS_DEFPUSHBUTTON
// and BS_CHECKBOX. Compare the low four bits as a whole.
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_RADIOBUTTON = 0x04;
constexpr DWORD BS_3STATE = 0x05;
constexpr DWORD BS_AUTO3STATE = 0x06;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_USERBUTTON = 0x08;
constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
constexpr DWORD BS_OWNERDRAW = 0x0B;
// A flag above the kind number, to be combined with it.
constexpr DWORD BS_LEFTTEXT = 0x20;

// Control messages are numbered from WM_USER separately for each class. WM_USER + 0 is this one
// for a button, STM_SETICON for a static, EM_GETSEL for an edit field and DM_GETDEFID for a
// dialog, so the receiving window's class decides the meaning.
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;  // check state | 0x0004 pushed | 0x0008 focused
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_SETSTYLE = WM_USER + 4;

// Notification codes go to the parent with WM_COMMAND.
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_PAINT = 1;
constexpr WORD BN_HILITE = 2;
constexpr WORD BN_UNHILITE = 3;
constexpr WORD BN_DISABLE = 4;
constexpr WORD BN_DOUBLECLICKED = 5;

// ---- Statics ----
constexpr DWORD SS_LEFT = 0x00;
// The kinds up to SS_LEFTNOWORDWRAP are numbers in the low four bits, which the STATIC class masks
// out and switches on.
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
// Painted just like SS_LEFTNOWORDWRAP: one line from the left, without wrapping.
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
// Without this flag an ampersand in the text underlines the next character instead of showing.
constexpr DWORD SS_NOPREFIX = 0x80;

// wParam is the new icon; the result is the one it replaces, or 0.
constexpr UINT STM_SETICON = WM_USER + 0;
constexpr UINT STM_GETICON = WM_USER + 1;

// ---- Edit fields ----
constexpr DWORD ES_LEFT = 0x0000;
// ES_LEFT is 0 and cannot be tested with a mask; left-aligned means that neither this bit nor
// ES_RIGHT is set.
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
// From here on each value is a bit of its own and can be combined with the alignment.
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

constexpr UINT EM_GETSEL = WM_USER + 0;      // MAKELONG(start, end)
// The start is in the low word and the end in the high word: MAKELONG(2, 5) covers the characters
// at 2, 3 and 4.
constexpr UINT EM_SETSEL = WM_USER + 1;      // lParam = MAKELONG(start, end)
constexpr UINT EM_GETRECT = WM_USER + 2;
constexpr UINT EM_SETRECT = WM_USER + 3;
constexpr UINT EM_SETRECTNP = WM_USER + 4;
// The offsets are those of 16-bit Windows, gaps included, so they must not be renumbered to close
// up.
constexpr UINT EM_LINESCROLL = WM_USER + 6;
constexpr UINT EM_GETMODIFY = WM_USER + 8;
constexpr UINT EM_SETMODIFY = WM_USER + 9;
constexpr UINT EM_GETLINECOUNT = WM_USER + 10;
// Goes from a line to the index of its first character; EM_LINEFROMCHAR goes the other way.
constexpr UINT EM_LINEINDEX = WM_USER + 11;
constexpr UINT EM_LINELENGTH = WM_USER + 17;
constexpr UINT EM_REPLACESEL = WM_USER + 18;
constexpr UINT EM_GETLINE = WM_USER + 20;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT EM_CANUNDO = WM_USER + 22;
constexpr UINT EM_UNDO = WM_USER + 23;
constexpr UINT EM_LINEFROMCHAR = WM_USER + 25;
constexpr UINT EM_SETPASSWORDCHAR = WM_USER + 28;
constexpr UINT EM_EMPTYUNDOBUFFER = WM_USER + 29;
constexpr UINT EM_GETFIRSTVISIBLELINE = WM_USER + 30;
constexpr UINT EM_SETREADONLY = WM_USER + 31;

// Edit codes start at 0x0100, clear of the small numbers. The button, list box and combo box codes
// overlap: 1 is BN_PAINT, LBN_SELCHANGE and CBN_SELCHANGE, so a parent must know which control is
// speaking.
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
// Windows sends this before the altered text is displayed and EN_CHANGE afterwards, although the
// numbers run the other way.
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_HSCROLL = 0x0601;
constexpr WORD EN_VSCROLL = 0x0602;

// ---- List boxes ----
constexpr DWORD LBS_NOTIFY = 0x0001;
// The counterpart in the model is the `sorted` argument of ListBoxModel::Add; ListBoxModel::Insert
// has no such choice.
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
// Two of the four parts are general window styles from the high word, so the value needs a full
// DWORD.
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr UINT LB_ADDSTRING = WM_USER + 1;
constexpr UINT LB_INSERTSTRING = WM_USER + 2;
// ListBoxModel::Delete gives the count of lines left, or -1, which equals LB_ERR.
constexpr UINT LB_DELETESTRING = WM_USER + 3;
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
constexpr UINT LB_SETSEL = WM_USER + 6;
// In the model -1 is a valid choice meaning no selection, not a bad index.
constexpr UINT LB_SETCURSEL = WM_USER + 7;
constexpr UINT LB_GETSEL = WM_USER + 8;
constexpr UINT LB_GETCURSEL = WM_USER + 9;
constexpr UINT LB_GETTEXT = WM_USER + 10;
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
constexpr UINT LB_SELECTSTRING = WM_USER + 13;
constexpr UINT LB_DIR = WM_USER + 14;
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
// Matches the beginning of a line, where LB_FINDSTRINGEXACT matches all of it; ListBoxModel::Find
// covers both through its `exact` argument.
constexpr UINT LB_FINDSTRING = WM_USER + 16;
constexpr UINT LB_GETSELCOUNT = WM_USER + 17;
constexpr UINT LB_GETSELITEMS = WM_USER + 18;
constexpr UINT LB_SETTABSTOPS = WM_USER + 19;
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
constexpr UINT LB_GETITEMRECT = WM_USER + 25;
constexpr UINT LB_GETITEMDATA = WM_USER + 26;
constexpr UINT LB_SETITEMDATA = WM_USER + 27;
constexpr UINT LB_SETCARETINDEX = WM_USER + 31;
constexpr UINT LB_GETCARETINDEX = WM_USER + 32;
constexpr UINT LB_SETITEMHEIGHT = WM_USER + 33;
constexpr UINT LB_GETITEMHEIGHT = WM_USER + 34;
constexpr UINT LB_FINDSTRINGEXACT = WM_USER + 35;

constexpr LRESULT LB_OKAY = 0;
// The same value as ListBoxModel::kNone. Line numbers and failure share one signed result, so test
// for it before using the result as an index.
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

// Codes are unsigned words, so this is 0xFFFE.
constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// ---- Combo boxes ----
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
// Equal to CBS_SIMPLE and CBS_DROPDOWN together, so testing for either bit also matches this kind.
// Compare the low two bits as a number.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_OEMCONVERT = 0x0080;
// The combo styles do not line up with the list box ones: sorting is 0x0100 here and 0x0002 in
// LBS_SORT, so a style word cannot be passed from one class to the other unchanged.
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;

constexpr UINT CB_GETEDITSEL = WM_USER + 0;
constexpr UINT CB_LIMITTEXT = WM_USER + 1;
constexpr UINT CB_SETEDITSEL = WM_USER + 2;
// Not interchangeable with the LB_ messages: WM_USER + 3 sent to a list box is LB_DELETESTRING.
constexpr UINT CB_ADDSTRING = WM_USER + 3;
constexpr UINT CB_DELETESTRING = WM_USER + 4;
constexpr UINT CB_DIR = WM_USER + 5;
constexpr UINT CB_GETCOUNT = WM_USER + 6;
constexpr UINT CB_GETCURSEL = WM_USER + 7;
constexpr UINT CB_GETLBTEXT = WM_USER + 8;
constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;
constexpr UINT CB_INSERTSTRING = WM_USER + 10;
constexpr UINT CB_RESETCONTENT = WM_USER + 11;
constexpr UINT CB_FINDSTRING = WM_USER + 12;
constexpr UINT CB_SELECTSTRING = WM_USER + 13;
constexpr UINT CB_SETCURSEL = WM_USER + 14;
constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15;
constexpr UINT CB_GETITEMDATA = WM_USER + 16;
constexpr UINT CB_SETITEMDATA = WM_USER + 17;
constexpr UINT CB_GETDROPPEDCONTROLRECT = WM_USER + 18;
constexpr UINT CB_GETDROPPEDSTATE = WM_USER + 23;
constexpr UINT CB_FINDSTRINGEXACT = WM_USER + 24;

constexpr LRESULT CB_OKAY = 0;
// Equal to LB_ERR, and again the same as the model's kNone.
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

// This is 0xFFFF, unlike LBN_ERRSPACE, and does not follow CB_ERRSPACE, which is -2.
constexpr WORD CBN_ERRSPACE = static_cast<WORD>(-1);
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

// ---- Scroll bar controls (position and range through SetScrollPos/SetScrollRange with SB_CTL) ----
constexpr DWORD SBS_HORZ = 0x0000;
// SBS_HORZ is 0, so a bar is horizontal when this bit is missing; the SCROLLBAR class tests this
// bit alone.
constexpr DWORD SBS_VERT = 0x0001;
constexpr DWORD SBS_TOPALIGN = 0x0002;
// Shares its bit with SBS_TOPALIGN, as SBS_RIGHTALIGN does with SBS_BOTTOMALIGN; the direction of
// the bar tells which one is meant.
constexpr DWORD SBS_LEFTALIGN = 0x0002;
constexpr DWORD SBS_BOTTOMALIGN = 0x0004;
constexpr DWORD SBS_RIGHTALIGN = 0x0004;
constexpr DWORD SBS_SIZEBOX = 0x0008;

// ---- Dialogs ----
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

constexpr UINT DM_GETDEFID = WM_USER + 0;
// wParam is the id of the new default button, as a message box sends it after making its row.
constexpr UINT DM_SETDEFID = WM_USER + 1;
// The id itself is in the low word. Check the high word first, since a low word of 0 alone does
// not tell whether there is a default.
constexpr WORD DC_HASDEFID = 0x534B;  // HIWORD of DM_GETDEFID's result when a default exists

// WM_GETDLGCODE results
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS, so the two answers cannot be told apart.
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
// With DLGC_UNDEFPUSHBUTTON this lets a dialog manager see which push button now has the default
// look and which could take it.
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
// The answer of the STATIC class to WM_GETDLGCODE.
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// The bytes a dialog class must reserve (cbWndExtra) for DefDlgProc's own state.
constexpr int DLGWINDOWEXTRA = 30;

// A dialog template is a vyr::user::DialogTemplate (user/controls/dialogtemplate.h) registered
// as a dialog resource under `template_name`.
int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
// `param` reaches the dialog procedure as the lParam of WM_INITDIALOG.
int DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);
// Modeless: it returns the window while the dialog stays open, and the program's own message loop
// has to pass messages through IsDialogMessage for the dialog keys to work.
HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);
// `result` becomes the return value of the modal call; a message box passes the id of the pressed
// button.
void EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE means that the message has been dealt with and must not be translated or dispatched again.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// A group runs from one control with WS_GROUP up to the next, and the search wraps within it.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LONG GetDialogBaseUnits();  // MAKELONG(x, y) of the system font
// Converts dialog units to pixels in place: four horizontal units are one base width and eight
// vertical units one base height.
void MapDialogRect(HWND dialog, RECT* rect);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max_count);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
// A result of 0 can be a real zero or a failed conversion; `translated` tells which.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks one button and clears the others from first_id to last_id, so a group's ids should be a
// run with no unrelated button among them.
void CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id);

// ---- The directory-listing family ----
constexpr UINT DDL_READWRITE = 0x0000;
// The values up to DDL_ARCHIVE are the DOS file attribute bits; those from 0x2000 up are options
// of the listing itself.
constexpr UINT DDL_READONLY = 0x0001;
constexpr UINT DDL_HIDDEN = 0x0002;
constexpr UINT DDL_SYSTEM = 0x0004;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_ARCHIVE = 0x0020;
constexpr UINT DDL_POSTMSGS = 0x2000;
constexpr UINT DDL_DRIVES = 0x4000;
// Limits the listing to the kinds asked for; without it ordinary files are listed as well.
constexpr UINT DDL_EXCLUSIVE = 0x8000;

// `path_pattern` ("C:\VYR\*.SND", "sub\*.*", "d:*.wav", "") makes its directory current and is
// left holding its file pattern. Lines read "name.ext", "[dir]", "[..]" and "[-c-]".
int DlgDirList(HWND dialog, LPSTR path_pattern, int list_id, int static_path_id, UINT file_type);
// The pattern is rewritten by the call, so it has to be a writable buffer and not a string
// literal.
int DlgDirListComboBox(HWND dialog, LPSTR path_pattern, int combo_id, int static_path_id, UINT file_type);
// The selected line as a path piece: "name.ext", "dir\", "..\" or "c:"; TRUE for a
// directory or drive.
BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int list_id);
BOOL DlgDirSelectEx(HWND dialog, LPSTR buffer, int buffer_size, int list_id);
BOOL DlgDirSelectComboBox(HWND dialog, LPSTR buffer, int combo_id);
BOOL DlgDirSelectComboBoxEx(HWND dialog, LPSTR buffer, int buffer_size, int combo_id);

// ---- Message boxes ----
constexpr UINT MB_OK = 0x0000;
// The button sets are numbers in the lowest hex digit: MB_YESNOCANCEL (3) is not a mix of 1 and 2.
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
// The icons are numbers too: MB_ICONEXCLAMATION (0x30) contains the bits of this one and of
// MB_ICONQUESTION, so compare after masking with MB_ICONMASK.
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
// Makes the box topmost and system-modal; like MB_TASKMODAL it also makes MessageBox ask for the
// whole task to be held.
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_NOFOCUS = 0x8000;
// The masks cut a type into independent fields: 0x2134 is task-modal, second button as default,
// exclamation icon, Yes and No.
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_MODEMASK = 0x3000;
constexpr UINT MB_MISCMASK = 0xC000;

// A NULL caption shows "Error". Returns IDOK, IDCANCEL, IDYES... or 0 when no box could be made.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// 0xFFFF (-1) is the standard beep; MB_ICON* values pick the matching sound.
void MessageBeep(UINT type);

// ---- DDE messages. wParam is always the sending window. lParam:
//   WM_DDE_INITIATE  MAKELPARAM(application atom, topic atom) (0 = any)
//   WM_DDE_ACK       to an initiate: MAKELPARAM(application atom, topic atom)
//                    to an execute:  MAKELPARAM(status, command memory handle)
//   WM_DDE_EXECUTE   MAKELPARAM(0, global memory handle holding the command text)
//   WM_DDE_TERMINATE 0
// user/controls/dde.h has the packing helpers. ----
constexpr UINT WM_DDE_FIRST = 0x03E0;
// In the DDE protocol the initiate and the acknowledgement it gets are sent, while the later
// messages are posted.
constexpr UINT WM_DDE_INITIATE = WM_DDE_FIRST;
constexpr UINT WM_DDE_TERMINATE = WM_DDE_FIRST + 1;
constexpr UINT WM_DDE_ADVISE = WM_DDE_FIRST + 2;
constexpr UINT WM_DDE_UNADVISE = WM_DDE_FIRST + 3;
constexpr UINT WM_DDE_ACK = WM_DDE_FIRST + 4;
constexpr UINT WM_DDE_DATA = WM_DDE_FIRST + 5;
constexpr UINT WM_DDE_REQUEST = WM_DDE_FIRST + 6;
constexpr UINT WM_DDE_POKE = WM_DDE_FIRST + 7;
constexpr UINT WM_DDE_EXECUTE = WM_DDE_FIRST + 8;
// With WM_DDE_FIRST this bounds the family, so a message from 0x03E0 to 0x03E8 is a DDE message.
constexpr UINT WM_DDE_LAST = WM_DDE_EXECUTE;

// The status word of WM_DDE_ACK
constexpr WORD DDE_FACK = 0x8000;
// Tells the sender that the request was refused because the other side is busy, as distinct from a
// plain refusal with neither bit set.
constexpr WORD DDE_FBUSY = 0x4000;
// The low byte is free for a return code of the application's own.
constexpr WORD DDE_APPSTATUS = 0x00FF;
