/*
 * Leaves each message of WNDMESSAGEPROC to DefWindowProc and returns its result.
 */
#include "core/pending_popups.h"
#include "core/windowprocs.h"

LRESULT WNDMESSAGEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
