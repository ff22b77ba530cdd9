// Program start-up: what main() does before the program's WinMain runs.
#pragma once

#include "wintypes.h"

namespace vyr::kernel {

using WinMainProc = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// Loads the machine, makes the program's instance, learns whether a first instance runs
// (hPrevInstance) and calls winmain; returns what it returns.
int RunProgram(int argc, char** argv, WinMainProc winmain);

// The load-time routines of the libraries a program links, as Windows runs a library's start-up
// when it loads it. A library registers its routine from a static initialiser that does nothing
// else; RunProgram runs them once the machine is loaded, before WinMain, so that none of them
// sees a machine other than the program's. A program with a main() of its own (a benchmark)
// configures its machine and then calls RunLibraryStarts. Each routine runs once per process.
void RegisterLibraryStart(void (*start)());
void RunLibraryStarts();

}  // namespace vyr::kernel
