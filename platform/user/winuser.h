// USER as the programs see it: window classes, windows, messages and the queue, input, timers,
// painting, menus, accelerators, scroll bars, system metrics and colours, rectangles.
// Controls, dialogs, message boxes and DDE are declared in user/controls/winctl.h.
#pragma once

#include "wintypes.h"

// ---- Resource-style names: an LPCSTR whose value is below 0x10000 is a number ----
#define VYR_INTNAME(n) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(n)))

// ---- Class styles ----
constexpr UINT CS_VREDRAW = 0x0001;
// CS_VREDRAW and this bit make a size change in their direction invalidate the whole client area.
// A class that centres or scales its content needs both, 0x0001 | 0x0002 = 0x0003, or old pixels
// stay beside the newly exposed strip.
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_KEYCVTWINDOW = 0x0004;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOKEYCVT = 0x0100;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
// FindClass in wm.cpp does not test this bit: a class registered without it is still found from
// another module when no closer match exists.
constexpr UINT CS_GLOBALCLASS = 0x4000;

// ---- Window styles ----
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is zero and cannot be tested with a mask; a window is overlapped when neither this
// bit nor WS_CHILD is set.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
// Keeps a parent's painting out of its children's areas; the desktop window in wm.cpp is created
// with it.
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
// WS_CAPTION contains this bit, so a plain non-zero test for a caption also matches a window with
// just a border. Compare the whole mask: (style & WS_CAPTION) == WS_CAPTION.
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;  // same bit as WS_GROUP: a box only with a caption
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;  // same bit as WS_TABSTOP
constexpr DWORD WS_TILED = WS_OVERLAPPED;
constexpr DWORD WS_ICONIC = WS_MINIMIZE;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
// Works out to 0x00CF0000: caption 0x00C00000, system menu 0x00080000, sizing frame 0x00040000 and
// the two boxes 0x00030000.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_TILEDWINDOW = WS_OVERLAPPEDWINDOW;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended styles are a separate set of bits, passed as the first argument of CreateWindowEx and
// read back through GWL_EXSTYLE. They must not be mixed into the ordinary style.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;

// The cast makes this -32768, the value a 16-bit int holds for 0x8000. Comparing an int coordinate
// with a plain 0x8000, which is 32768, would miss it.
constexpr int CW_USEDEFAULT = static_cast<int16_t>(0x8000);

// ---- Special window handles ----
constexpr HWND HWND_DESKTOP = 0;
constexpr HWND HWND_BROADCAST = 0xFFFF;
// Shares the value 0 with HWND_DESKTOP; the meaning depends on the call, a place in the Z order
// for SetWindowPos or the screen for MapWindowPoints.
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
// Equal to HWND_BROADCAST, which belongs to the message calls, while this one is an insert_after
// value for SetWindowPos.
constexpr HWND HWND_TOPMOST = 0xFFFF;    // (HWND)-1
constexpr HWND HWND_NOTOPMOST = 0xFFFE;  // (HWND)-2

// ---- Messages ----
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Produced from the update region when nothing else waits, not queued once per invalidation. A
// handler that leaves the region invalid, for instance by skipping BeginPaint, gets the message
// again and again.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_FONTCHANGE = 0x001D;
constexpr UINT WM_TIMECHANGE = 0x001E;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_PAINTICON = 0x0026;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
// Creation sends this before WM_CREATE, and destruction sends WM_NCDESTROY after WM_DESTROY, so
// per-window data is best freed in WM_NCDESTROY, when later messages no longer need it.
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
// The non-client mouse messages run in the same order as the client ones, 0x160 lower:
// WM_LBUTTONDOWN 0x0201 - 0x0160 = 0x00A1, WM_NCLBUTTONDOWN. Keep both runs aligned if either
// changes.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
// WM_KEYFIRST and WM_KEYLAST bound the keyboard range for the first and last arguments of
// PeekMessage and GetMessage; they are not messages of their own.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
// The system variants sit 4 above the plain ones: 0x0100 + 4 = 0x0104 for key down, and so on up
// to WM_SYSDEADCHAR.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
// Takes the place of the second button-down, and just for classes with CS_DBLCLKS: the window sees
// down, up, double-click, up. Without the style it sees two ordinary down and up pairs.
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSELAST = 0x0209;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
// Numbers from here up are for a window class's own messages, so the same value can mean different
// things to different classes and is unfit for broadcasting.
constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE wParam; LOWORD(lParam) = the other window, HIWORD(lParam) = minimised
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SIZE wParam
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
// SIZE_MAXSHOW and SIZE_MAXHIDE tell a popup that some other window was restored or maximised; its
// own size has not changed.
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;
constexpr WPARAM SIZENORMAL = SIZE_RESTORED;
constexpr WPARAM SIZEICONIC = SIZE_MINIMIZED;
constexpr WPARAM SIZEFULLSCREEN = SIZE_MAXIMIZED;

// WM_MOUSEACTIVATE results
constexpr LRESULT MA_ACTIVATE = 1;
// The "eat" result activates the window but discards the mouse message, so the click that brings
// it forward does not also act on its content.
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;

// WM_CTLCOLOR: wParam = DC, LOWORD(lParam) = control, HIWORD(lParam) = kind
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;

// WM_NCHITTEST results
constexpr LRESULT HTERROR = -2;
// Negative, so a hit-test result must stay signed. It passes the test on to the window underneath.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTGROWBOX = 4;
// Same value as HTGROWBOX, so one switch cannot hold a case for both; the pairs at 8 and 9 have
// the same restriction.
constexpr LRESULT HTSIZE = 4;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTREDUCE = 8;
constexpr LRESULT HTMAXBUTTON = 9;
constexpr LRESULT HTZOOM = 9;
// The eight sizing borders and corners are contiguous, 10 to 17, so one range test from HTLEFT to
// HTBOTTOMRIGHT covers them.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;

// Mouse message wParam
constexpr WPARAM MK_LBUTTON = 0x0001;
// These bits combine: a left button held with Shift gives 0x0001 | 0x0004 = 0x0005. Test single
// bits instead of comparing the whole wParam.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_SYSCOMMAND (compare wParam & 0xFFF0)
constexpr WPARAM SC_SIZE = 0xF000;
// The low four bits may carry extra detail, hence the mask: 0xF012 & 0xFFF0 = 0xF010, still a
// move.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_VSCROLL = 0xF070;
constexpr WPARAM SC_HSCROLL = 0xF080;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_ARRANGE = 0xF110;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_HOTKEY = 0xF150;
constexpr WPARAM SC_ICON = SC_MINIMIZE;
constexpr WPARAM SC_ZOOM = SC_MAXIMIZE;

// ---- ShowWindow ----
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
// Shows the window in its normal size and place without activating it. SW_SHOWNA also leaves
// activation alone but keeps the current minimised or maximised state.
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// WM_SHOWWINDOW lParam
constexpr LPARAM SW_PARENTCLOSING = 1;
// The lParam is 0 when the message comes from a direct ShowWindow call; these values mark a change
// caused by the parent.
constexpr LPARAM SW_PARENTOPENING = 3;

// ---- SetWindowPos ----
constexpr UINT SWP_NOSIZE = 0x0001;
// The NO flags switch steps off, so flags of 0 moves, sizes, restacks and activates. To change
// just the Z order without activation, pass 0x0001 | 0x0002 | 0x0010 = 0x0013.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
// Forces the frame to be recalculated even when the size stays the same; needed after
// SetWindowLong changes a style that affects the border or caption.
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;

// ---- GetWindow ----
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
// An owner is not a parent: this finds the window that owns a popup, while GW_CHILD goes down to
// the topmost child.
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// ---- Window and class words and longs ----
constexpr int GWL_WNDPROC = -4;
// Negative indices name built-in fields; indices from 0 up are byte offsets into the cbWndExtra
// bytes. With 4 extra bytes, a word fits at 0 or 2 and a long at 0.
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// Class indices are a separate set from the window ones, and the numbers collide: -12 is GWW_ID
// for a window but GCW_HCURSOR for a class. Use each with its own family of calls.
constexpr int GCL_MENUNAME = -8;
constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_HMODULE = -16;
constexpr int GCW_CBWNDEXTRA = -18;
constexpr int GCW_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCW_STYLE = -26;
constexpr int GCW_ATOM = -32;

// ---- Peek, redraw ----
constexpr UINT PM_NOREMOVE = 0x0000;
// Without this bit a peeked message stays in the queue, so a loop that peeks and dispatches
// without removing would handle the same message repeatedly.
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Most flags come in opposing pairs, such as invalidate and validate, or erase and no-erase.
// RDW_UPDATENOW adds immediate painting to whatever region the other bits leave.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// ---- System metrics ----
constexpr int SM_CXSCREEN = 0;
// The constructor in wm.cpp takes the desktop window's right and bottom edges from SM_CXSCREEN and
// this index.
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
// The client area of a maximised window, not the full screen; the screen size is under SM_CXSCREEN
// and SM_CYSCREEN.
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
// The numbering jumps from 23 to 28, so a table indexed by metric must allow for the gap.
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_PENWINDOWS = 41;
constexpr int SM_DBCSENABLED = 42;
// A count, one past the last index: valid metrics lie below 43.
constexpr int SM_CMETRICS = 43;

// ---- System colours (a class background may be COLOR_x + 1) ----
constexpr int COLOR_SCROLLBAR = 0;
// The desktop class in wm.cpp uses this as its background in the plus-one form, 1 + 1 = 2.
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
// Unlike SM_CMETRICS this is the last valid index, 20, not a count. A loop over the colours needs
// <=, and a table needs COLOR_ENDCOLORS + 1 = 21 entries.
constexpr int COLOR_ENDCOLORS = COLOR_BTNHIGHLIGHT;

// ---- Virtual keys ----
constexpr int VK_LBUTTON = 0x01;
// Mouse buttons share the number space of the keys, so the key state calls can query them too.
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
// The Alt key, despite the name.
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SELECT = 0x29;
constexpr int VK_PRINT = 0x2A;
constexpr int VK_EXECUTE = 0x2B;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their ASCII codes
constexpr int VK_NUMPAD0 = 0x60;
// Digits run in order, so VK_NUMPAD0 + n is the key for digit n: 0x60 + 7 = 0x67. The digit row
// has other codes, the ASCII ones.
constexpr int VK_NUMPAD1 = 0x61;
constexpr int VK_NUMPAD2 = 0x62;
constexpr int VK_NUMPAD3 = 0x63;
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD7 = 0x67;
constexpr int VK_NUMPAD8 = 0x68;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
// Function keys are consecutive, so Fn is VK_F1 + n - 1: F10 is 0x70 + 9 = 0x79.
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// US keyboard punctuation
constexpr int VK_OEM_1 = 0xBA;       // ; :
constexpr int VK_OEM_PLUS = 0xBB;    // = +
constexpr int VK_OEM_COMMA = 0xBC;   // , <
constexpr int VK_OEM_MINUS = 0xBD;   // - _
constexpr int VK_OEM_PERIOD = 0xBE;  // . >
constexpr int VK_OEM_2 = 0xBF;       // / ?
constexpr int VK_OEM_3 = 0xC0;       // ` ~
constexpr int VK_OEM_4 = 0xDB;       // [ {
constexpr int VK_OEM_5 = 0xDC;       // \ |
constexpr int VK_OEM_6 = 0xDD;       // ] }
constexpr int VK_OEM_7 = 0xDE;       // ' "

// ---- Cursors and icons ----
#define IDC_ARROW VYR_INTNAME(32512)
// These are numbers in pointer form for LoadCursor with a zero instance. They must not be
// dereferenced or treated as text.
#define IDC_IBEAM VYR_INTNAME(32513)
#define IDC_WAIT VYR_INTNAME(32514)
#define IDC_CROSS VYR_INTNAME(32515)
#define IDC_UPARROW VYR_INTNAME(32516)
#define IDC_SIZE VYR_INTNAME(32640)
#define IDC_ICON VYR_INTNAME(32641)
#define IDC_SIZENWSE VYR_INTNAME(32642)
#define IDC_SIZENESW VYR_INTNAME(32643)
#define IDC_SIZEWE VYR_INTNAME(32644)
#define IDC_SIZENS VYR_INTNAME(32645)

// The icon numbers repeat the cursor ones, 32512 standing for both the arrow and the application
// icon. LoadIcon or LoadCursor decides which is meant.
#define IDI_APPLICATION VYR_INTNAME(32512)
#define IDI_HAND VYR_INTNAME(32513)
#define IDI_QUESTION VYR_INTNAME(32514)
#define IDI_EXCLAMATION VYR_INTNAME(32515)
#define IDI_ASTERISK VYR_INTNAME(32516)

// ---- Menus ----
constexpr UINT MF_INSERT = 0x0000;
// This flag and the insert, append, delete and remove ones select an operation. Some bits reappear
// below with another meaning, such as 0x0080 for MF_HILITE and 0x0100 for MF_OWNERDRAW, so the
// call must be known before decoding them.
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
// MF_BYCOMMAND is 0, so leaving this bit out makes the item argument a command id. Forgetting it
// with a position of 2 looks for an item whose id is 2.
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
// MF_ENABLED is 0: an item is enabled when this bit and MF_DISABLED are both clear. Greying also
// changes the look, while MF_DISABLED alone blocks selection without dimming the text.
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_USECHECKBITMAPS = 0x0200;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
// With this flag id_or_popup holds a menu handle instead of a command id.
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_UNHILITE = 0x0000;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MF_MOUSESELECT = 0x8000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
// The left-button and left-align choices are 0, so they are defaults and cannot be found by
// masking.
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

// Accelerator entry flags (see user/menutemplate.h for the table format)
constexpr BYTE FVIRTKEY = 0x01;
// The flags combine in one byte: Ctrl plus a virtual key is 0x01 | 0x08 = 0x09. Without FVIRTKEY
// the entry's key is a character code.
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// ---- Scroll bars ----
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
// Meant for ShowScrollBar and EnableScrollBar; position and range calls act on a single bar.
constexpr int SB_BOTH = 3;

// Vertical and horizontal codes share numbers, so WM_VSCROLL or WM_HSCROLL tells which axis is
// meant.
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINELEFT = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_LINERIGHT = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGELEFT = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_PAGERIGHT = 3;
// Sent when the thumb is released, while SB_THUMBTRACK repeats during the drag. The thumb does not
// stay at the new place unless the program calls SetScrollPos.
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_THUMBTRACK = 5;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_LEFT = 6;
constexpr WPARAM SB_BOTTOM = 7;
constexpr WPARAM SB_RIGHT = 7;
constexpr WPARAM SB_ENDSCROLL = 8;

// Zero means both arrows enabled, so the bits count as disabled arrows: 0x0001 | 0x0002 = 0x0003
// turns both off.
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// ---- Records ----
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  // Extra bytes shared by the whole class, reached through the class word and long calls;
  // cbWndExtra below is set aside separately for each window.
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;  // a brush, or COLOR_x + 1
  LPCSTR lpszMenuName = nullptr;
  // May be text or a number in pointer form, so check for a value below 0x10000 before reading it
  // as a string, as ClassKey in wm.cpp does.
  LPCSTR lpszClassName = nullptr;
};
using LPWNDCLASS = WNDCLASS*;

// One queue entry as filled in by GetMessage and PeekMessage. A hwnd of 0 marks a message posted
// to the program and not to a window, which DispatchMessage has no procedure for.
struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  // The cursor position in screen coordinates when the message was posted, unlike the client
  // coordinates that mouse messages carry in lParam.
  POINT pt;
};
using LPMSG = MSG*;

// Filled in by BeginPaint and handed back unchanged to EndPaint; rcPaint is the part that needs
// drawing.
struct PAINTSTRUCT {
  HDC hdc = 0;
  BOOL fErase = FALSE;  // TRUE when the application must erase the background itself
  RECT rcPaint;
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[16] = {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// The lParam of WM_NCCREATE and WM_CREATE points to this. Sizes and positions are stored as cy,
// cx, y, x, the reverse of the CreateWindowEx arguments, so a positional initialiser must follow
// the order here.
struct CREATESTRUCT {
  // Carries the last argument of CreateWindowEx, the usual way to hand a new window its own data.
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance = 0;
  HMENU hMenu = 0;
  HWND hwndParent = 0;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// WM_GETMINMAXINFO passes this with defaults filled in, and the window procedure edits the limits
// it wants to change. The sizes are for the whole window, frame included.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// During WM_WINDOWPOSCHANGING a procedure can edit these fields to alter the pending move; at
// WM_WINDOWPOSCHANGED they report what was done. SWP bits in flags tell which fields count.
struct WINDOWPOS {
  HWND hwnd = 0;
  HWND hwndInsertAfter = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// ---- Classes ----
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR class_name, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR class_name, WNDCLASS* out);
// Here and in the other text calls max_count is the buffer size and includes the terminating zero.
int GetClassName(HWND hwnd, LPSTR buffer, int max_count);
WORD GetClassWord(HWND hwnd, int index);
// Returns the previous value, as do the other word and long setters. A change here affects the
// class, not just the window passed in.
WORD SetClassWord(HWND hwnd, int index, WORD value);
LONG GetClassLong(HWND hwnd, int index);
LONG SetClassLong(HWND hwnd, int index, LONG value);

// ---- Windows ----
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param);
// Forwards with an extended style of 0. menu_or_id is a menu for an overlapped or popup window and
// a control id for a child, which is why an id travels in an HMENU.
inline HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, class_name, title, style, x, y, width, height, parent, menu_or_id, instance, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);  // returns whether it was visible before
// Sends WM_PAINT straight to the procedure when an update region exists, without waiting for the
// queue to empty; with nothing invalid it does nothing.
void UpdateWindow(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
void CloseWindow(HWND hwnd);  // minimises
BOOL OpenIcon(HWND hwnd);
// Relative to the client area itself, so left and top are 0 and right and bottom are the size.
// GetWindowRect uses screen coordinates.
void GetClientRect(HWND hwnd, RECT* rect);
void GetWindowRect(HWND hwnd, RECT* rect);
// Takes the wanted client rectangle and grows it to the window rectangle. Starting from {0, 0, w,
// h}, left and top go negative when there is a frame, so the size to create is right - left by
// bottom - top.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style);
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
// Handle 0 stands for the screen on either side. A RECT can be converted as two points, with a
// count of 2.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns whether it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL FlashWindow(HWND hwnd, BOOL invert);   // returns the caption state before the call
HWND SetSysModalWindow(HWND hwnd);
HWND GetSysModalWindow();
void SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int max_count);
// Does not count the terminating zero: a 5-character title needs a 6-byte buffer and a max_count
// of 6.
int GetWindowTextLength(HWND hwnd);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
// GWL_WNDPROC is served as a 32-bit token that SetWindowLong and CallWindowProc accept.
LONG GetWindowLong(HWND hwnd, int index);
// For GWL_WNDPROC, keep the returned token and pass unhandled messages on with CallWindowProc;
// dropping it cuts off the old procedure.
LONG SetWindowLong(HWND hwnd, int index, LONG value);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND new_parent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT relation);
HWND GetLastActivePopup(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// Either argument can be nullptr to match anything in that place.
HWND FindWindow(LPCSTR class_name, LPCSTR title);
// Stops as soon as the callback returns FALSE, so a callback must return TRUE to see the next
// window.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
HWND GetDesktopWindow();

// ---- Metrics and colours ----
int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
// indices and colours are parallel arrays, each with count entries.
void SetSysColors(int count, const int* indices, const COLORREF* colours);
UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT ms);

// ---- Painting ----
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
// A region counts as its bounding box (GetRgnBox).
void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
void ValidateRgn(HWND hwnd, HRGN region);
// Reads the update region without validating it. Call it before BeginPaint, which leaves the
// region empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Validates the update region and has the background erased if needed. Use it in WM_PAINT and
// match it with EndPaint.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
// Needed for each DC from GetDC or GetWindowDC; a DC from BeginPaint goes back through EndPaint
// instead.
int ReleaseDC(HWND hwnd, HDC dc);
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// ---- Messages and the queue ----
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Returns at once without the handler's result, whereas SendMessage waits for it. A pointer in
// lParam must therefore outlive the caller's frame.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Returns FALSE for WM_QUIT, which ends the usual loop. PeekMessage returns TRUE for it, so a
// peeking loop must check the message number itself. First and last both 0 mean no filter.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
// Posts WM_CHAR for key-downs that produce a character and leaves the original message as it was,
// so call it before DispatchMessage.
BOOL TranslateMessage(const MSG* msg);
LONG DispatchMessage(const MSG* msg);
void PostQuitMessage(int exit_code);
void WaitMessage();
BOOL InSendMessage();
DWORD GetMessagePos();   // MAKELONG(x, y) in screen pixels
LONG GetMessageTime();   // ms
BOOL SetMessageQueue(int size);
BOOL GetInputState();    // TRUE when mouse or keyboard input waits
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Timers (on the machine clock) ----
UINT SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc);
// Pass the same window and id as were given to SetTimer; with a window of 0, use the id SetTimer
// returned.
BOOL KillTimer(HWND hwnd, UINT id);

// ---- Input ----
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
int GetKeyState(int vk);       // as of the message being handled: bit 15 down, bit 0 toggled
int GetAsyncKeyState(int vk);  // now: bit 15 down, bit 0 pressed since the last call
void GetKeyboardState(BYTE* state);
void GetCursorPos(POINT* point);
void SetCursorPos(int x, int y);
void ClipCursor(const RECT* rect);  // nullptr frees the cursor
void GetClipCursor(RECT* rect);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
BOOL DestroyCursor(HCURSOR cursor);
// Moves a counter and returns it; the cursor shows while it is 0 or more, so two hides need two
// shows.
int ShowCursor(BOOL show);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
void DestroyCaret();
// Hides add up, so each needs its own ShowCaret before the caret reappears.
void HideCaret(HWND hwnd);
void ShowCaret(HWND hwnd);
void SetCaretPos(int x, int y);
void GetCaretPos(POINT* point);
void SetCaretBlinkTime(UINT ms);
UINT GetCaretBlinkTime();

// ---- Menus ----
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT id_or_popup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id_or_popup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id_or_popup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Detaches a popup but leaves it alive for the caller to reuse or destroy; DeleteMenu destroys it
// along with the item.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL CheckMenuItem(HMENU menu, UINT item, UINT check);    // previous MF_CHECKED state, or -1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);  // previous MF_GRAYED/DISABLED state, or -1
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);     // flags, item count in the high byte of popups, or 0xFFFF
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int max_count, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);             // 0xFFFF for a popup or a bad position
HMENU GetSubMenu(HMENU menu, int position);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
// Needed after changing a window's menu bar items, as the bar on screen is not redrawn by the
// change itself.
void DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// ---- Accelerators ----
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// Non-zero means the key was turned into a command. The loop must then skip TranslateMessage and
// DispatchMessage, or the key is handled twice.
int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg);

// ---- Window scroll bars (SB_HORZ, SB_VERT) and scroll bar controls (SB_CTL) ----
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // returns the previous position
int GetScrollPos(HWND hwnd, int bar);
// Equal min and max values hide a window's scroll bar.
void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* min, int* max);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);

// ---- Rectangles ----
void SetRect(RECT* rect, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* rect);
void CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
// Left and top edges are inside, right and bottom are outside: in {0, 0, 10, 10} the point (9, 9)
// hits and (10, 10) does not.
BOOL PtInRect(const RECT* rect, POINT point);
void OffsetRect(RECT* rect, int dx, int dy);
// Moves each side, so the width changes by twice dx: {10, 10, 30, 30} by 5 and 5 becomes {5, 5,
// 35, 35}. Negative values shrink it.
void InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
// The result must be one rectangle, so b is cut off just when it spans a fully in one direction.
// {0, 0, 100, 100} less {50, 0, 150, 100} leaves {0, 0, 50, 100}; less {50, 50, 150, 150} it stays
// whole.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
