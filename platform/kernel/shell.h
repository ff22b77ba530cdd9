// The desktop shell beside a program: a peer linked into the program (the Program Manager the
// installer talks to) registers its start routine; start-up runs it before WinMain when the
// machine file says the shell is there, under its own module name, which GetModuleHandle
// then finds. Without the setting, or without a peer linked in, there is no shell.
#pragma once

#include "wintypes.h"

namespace vyr::kernel {

using ShellStart = void (*)(HINSTANCE module);

// For the peer's static registration: static const ShellRegistration reg("PROGMAN", Start);
struct ShellRegistration {
  ShellRegistration(const char* module, ShellStart start);
};

// Start-up: starts the registered shell when the machine file enables it.
void StartShell();

}  // namespace vyr::kernel
