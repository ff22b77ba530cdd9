// Program start-up: what main() does before the program's WinMain runs.
#pragma once

#include "wintypes.h"

namespace vyr::kernel {

using WinMainProc = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// Loads the machine, makes the program's instance, learns whether a first instance runs
// (hPrevInstance) and calls winmain; returns what it returns.
int RunProgram(int argc, char** argv, WinMainProc winmain);

}  // namespace vyr::kernel
