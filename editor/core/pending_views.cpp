/*
 * Supplies view button routines without effect and three window procedures that pass each message,
 * and its result, through DefWindowProc.
 */
#include "core/pending_views.h"
#include "core/windowprocs.h"

void CreateFullViewButtons() {}
void RelabelPlayMrkButton(bool) {}
void CreateSoundFileButtons() {}

LRESULT WNDFULLPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDSOUNDFILEPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
LRESULT WNDBUTTONPROC(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }
