// The machine every benchmark runs on: bench-machine.ini in the build folder (virtual clock, no
// window, no sound device, drive C: in the build folder), whatever machine file the user has.
#pragma once

#include "kernel/startup.h"
#include "machine/clock.h"
#include "machine/config.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace vyr::bench {

// Loads the machine, lets `adjust` change it, puts it in force and only then runs the libraries'
// load-time routines, so that nothing sees another machine. Returns the host folder of drive
// C:, or an empty string (with a message) when the file is unusable.
inline std::string UseBenchMachine(const std::function<void(machine::MachineConfig&)>& adjust = {}) {
  std::ifstream in(VYR_BENCH_MACHINE);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  machine::MachineConfig config;
  std::string error;
  if (text.empty() || !machine::ParseMachineFile(text, VYR_BENCH_MACHINE, config, error) ||
      !config.drives.contains('C')) {
    std::fprintf(stderr, "%s: %s\n", VYR_BENCH_MACHINE, error.empty() ? "no drive C:" : error.c_str());
    return {};
  }
  if (adjust) adjust(config);
  const std::string driveC = config.drives['C'].host_folder;
  machine::SetConfig(config);
  machine::ResetClock(true);
  kernel::RunLibraryStarts();
  return driveC;
}

}  // namespace vyr::bench
