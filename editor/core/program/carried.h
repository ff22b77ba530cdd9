// What the routines the editor shares with the disk speed test and the installer (the progress
// popup, the drawing routines, the file dialogs and GetCurPath) take from the program that
// carries them. Each of the three programs defines these.
#pragma once

#include "win.h"

extern HINSTANCE hInstMain;
extern HWND hWndMain;
extern HFONT hFontBold;  // the progress popup's font; 0 for the system font
extern char szStartupPath[128];

// The current drive and directory as "C:\DIR\", always with the trailing backslash.
void GetCurPath(char* buffer);
