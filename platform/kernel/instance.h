// The per-program lock that tells a program whether another copy of it already runs: a lock
// file named after the program in the user's runtime folder ($XDG_RUNTIME_DIR, else
// /tmp/vyr-<uid>), held by the first instance for its life.
#pragma once

#include "wintypes.h"

#include <string>

namespace vyr::kernel {

// Takes the lock of `program` for `instance`. Returns 0 when this is the first instance, else
// the instance handle the first one recorded (never 0).
HINSTANCE AcquireInstanceLock(const std::string& program, HINSTANCE instance);
// Gives the lock up (tests; the process exit does it otherwise).
void ReleaseInstanceLock(const std::string& program);
std::string InstanceLockFolder();

}  // namespace vyr::kernel
