// The program's script: the file the machine config names ([harness] script), performed on
// the window manager a line at a time whenever the program is idle. A bad or failing line
// ends the program with kScriptFailureExitCode and one line on stderr naming it.
#pragma once

#include "harness/script_runner.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

namespace vyr::harness {

// Reads and starts the configured script, once per process; nothing when none is configured.
// The first idle of the program calls it (idle.h), so the first line runs there.
void StartConfiguredScript();

// Writes the failure line to `out` and returns the exit status the program ends with.
int ReportScriptFailure(std::string_view source, const ScriptError& error, std::FILE* out);

// What the idle hook drives, in the order attached: the configured script's runner and the
// test API's. Each stays attached until detached by the number Attach returned.
uint64_t AttachScriptIdle(std::function<void()> on_idle);
void DetachScriptIdle(uint64_t id);

}  // namespace vyr::harness
