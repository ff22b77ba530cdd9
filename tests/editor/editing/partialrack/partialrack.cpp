// A library named like the effects rack that exports only two of its three entries: the
// editor must refuse it rather than call through a missing one.
#include "win.h"

#define RACKAPI extern "C" __attribute__((visibility("default")))

RACKAPI void DLLCreateRack1Window(HWND) {}
RACKAPI void DLLRack1ClearFlags(WORD) {}
