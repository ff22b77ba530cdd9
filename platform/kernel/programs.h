// Programs that run inside this process: WinExec starts a program registered here by name
// (its file name without directory or extension, any case) instead of a host process. The
// start routine creates the program's windows, which the one message loop then serves, and
// returns at least 32 when the program started.
#pragma once

#include "wintypes.h"

#include <string>

namespace vyr::kernel {

using InProcessStart = UINT (*)(LPCSTR lpszArgs, UINT fuCmdShow);

void RegisterProgram(const std::string& name, InProcessStart start);
void UnregisterProgram(const std::string& name);

// For a program's static registration: static const ProgramRegistration reg("MIXER", Start);
struct ProgramRegistration {
  ProgramRegistration(const char* name, InProcessStart start) { RegisterProgram(name, start); }
};

// Tests: host processes WinExec started and that have not been waited for yet.
int RunningHostPrograms();
// Tests: waits for every host process WinExec started.
void WaitForHostPrograms();

}  // namespace vyr::kernel
