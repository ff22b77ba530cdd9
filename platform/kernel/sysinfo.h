// Test hooks of the system information calls.
#pragma once

#include "wintypes.h"

namespace vyr::kernel {

// GetTickCount reports the clock's milliseconds plus this, so a test can start the counter
// just before it wraps.
void SetTickCountOffset(DWORD ms);

}  // namespace vyr::kernel
