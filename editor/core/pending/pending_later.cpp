/*
 * Gives WNDSPECDEBUGPROC a body that leaves each message to DefWindowProc and passes its result
 * back.
 */
#include "core/pending/pending_later.h"
#include "core/transport/recordtransport.h"
#include "core/record/recordwindow.h"
#include "core/transport/transport.h"
#include "core/program/windowprocs.h"
#include "core/program/mainwnd.h"

LRESULT WNDSPECDEBUGPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

