// For tests of the window manager and of what stands on it: back to a screen with no windows.
#pragma once

namespace vyr::user {

// Destroys every window (sending the usual messages), unregisters the programs' classes, and
// empties the queue, timers, input state, capture, caret and clip cursor.
void ResetUserForTests();

}  // namespace vyr::user
