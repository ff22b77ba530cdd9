// What the disk speed test and the installer share as small stand-alone programs built with
// the editor's carried units: the start-up and the never-waiting message loop of their
// WinMain, and the popups and panels that cannot be moved.
#pragma once

#include "win.h"

#include <cstdint>

// Refuses a second copy with string `alreadyActive`, runs `init` (a failure's string is shown
// with a stop icon and `shutdown` runs), then takes messages without ever waiting until the
// quit message; a character that `filter` takes is not dispatched. Returns the quit value.
int RunStandaloneProgram(HINSTANCE hPrevInstance, uint16_t alreadyActive, uint16_t (*init)(),
                         uint16_t (*shutdown)(), bool (*filter)(const MSG& msg));

// True for a press on a caption or frame, which a window that cannot be moved swallows.
bool IsMoveOrSizeHit(WPARAM hitTest);
