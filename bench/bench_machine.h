// The machine every benchmark runs on: bench-machine.ini in the build folder (virtual clock, no
// window, no sound device, drive C: in the build folder), whatever machine file the user has.
#pragma once

#include "kernel/startup.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "win.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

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

inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Processor seconds used so far by this process (RUSAGE_SELF) or by the commands it ran
// (RUSAGE_CHILDREN).
inline double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One timed run: wall-clock and processor seconds, -1 when it failed.
struct TIMES {
  double wall = -1;
  double cpu = -1;
};

// Writes `bytes` of noise (a fixed pseudo-random sequence) to `f` in 61,440-byte blocks, as the
// samples of a bench file; false when a write comes back short.
inline bool WriteNoiseSamples(HFILE f, uint32_t bytes) {
  std::vector<uint8_t> block(61440);
  uint32_t x = 12345;
  for (uint32_t done = 0; done < bytes; done += static_cast<uint32_t>(block.size())) {
    for (auto& b : block) b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    if (_lwrite(f, reinterpret_cast<LPCSTR>(block.data()), static_cast<UINT>(block.size())) != block.size()) return false;
  }
  return true;
}

}  // namespace vyr::bench
