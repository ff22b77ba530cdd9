/*
 * Supplies an empty anchor routine, a zero SMPTE offset and default message processing.
 */
#include "core/pending_timeview.h"
#include "core/windowprocs.h"

void SetTimeViewAnchors() {}
uint32_t SmpteStartOffset = 0;

LRESULT WNDTIMEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
