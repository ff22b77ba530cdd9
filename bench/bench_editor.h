// The editor started on the bench machine, as the program starts it.
#pragma once

#include "core/program/startup.h"
#include "harness/idle.h"
#include "kernel/task.h"
#include "win.h"

#include <cstdio>

namespace vyr::bench {

// InitializeProc with the card's notice of no chosen wave device answered; false, with a
// message, when start-up fails.
inline bool StartBenchEditor() {
  hInstMain = kernel::ProgramInstance();
  harness::PushAnswer("OK");
  if (InitializeProc() == InitOk) return true;
  std::fprintf(stderr, "start-up failed\n");
  return false;
}

}  // namespace vyr::bench
