// What every benchmark shares: the headless machine of bench-machine.ini on the virtual clock,
// and the wall time since a start.
#pragma once

#include "core/program/startup.h"
#include "harness/idle.h"
#include "kernel/task.h"
#include "machine/clock.h"
#include "machine/config.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// Loads the benchmarks' machine file, whatever was loaded before.
inline bool UseBenchMachine() {
  std::ifstream in(VYR_BENCH_MACHINE);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  vyr::machine::MachineConfig config;
  std::string error;
  if (text.empty() || !vyr::machine::ParseMachineFile(text, VYR_BENCH_MACHINE, config, error)) {
    std::fprintf(stderr, "%s: %s\n", VYR_BENCH_MACHINE, error.c_str());
    return false;
  }
  vyr::machine::SetConfig(config);
  vyr::machine::ResetClock(true);
  return true;
}

inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The editor started on that machine: 0, or the exit status to end with.
inline int StartBenchEditor() {
  if (!UseBenchMachine()) return 2;
  hInstMain = vyr::kernel::ProgramInstance();
  vyr::harness::PushAnswer("OK");  // a card without a chosen device says so at start-up
  if (InitializeProc() != InitOk) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  return 0;
}
