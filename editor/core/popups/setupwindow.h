// The setup windows of class VYRSETUP (card, MIDI/SMPTE card and path setup): the class
// registered while one is open, the popup centred on the screen at the Full View's top, and its
// kept device context.
#pragma once

#include "win.h"

// Registers VYRSETUP (WNDSETUPPROC, arrow cursor, solid RGB(0,128,0)) and creates the visible
// captioned popup owned by the main window. The kept device context has a light grey
// background, centred text and the bold font. 0 when the window cannot be made; the class is
// then unregistered again.
HWND CreateSetupWindow(const char* title, int width, int height, HDC* dc);
// Releases the device context, destroys the window, unregisters the class; both handles := 0.
void DestroySetupWindow(HWND* hwnd, HDC* dc);
