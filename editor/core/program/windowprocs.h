// The exported window procedures of the program's window classes. Each is defined by the unit
// of the window it serves.
#pragma once

#include "win.h"

// Lists the functions Windows calls with the messages of the program's windows, all with one
// signature so that each can be named in a window class. WNDRECORDSFPROC shows the pattern: it
// handles moves, paints, close requests, button commands and scroll bars itself, answers them with
// 0 and hands every other message to DefWindowProc. A procedure that neither handles a message nor
// passes it on leaves its default action undone.
LRESULT WNDMAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDFULLPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDSOUNDFILEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDBUTTONPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDEDITPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDMESSAGEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDRECORDSFPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDTIMEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDMIXREGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDVOLUMEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDFADEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDMULTITRKPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDMIXERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDREMOTEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDRECREMOTEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WNDSPECDEBUGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
