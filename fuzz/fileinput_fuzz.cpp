// The file: input on any bytes: a file that is no usable WAV file is refused with a reason, and a
// usable one is read to its end and past it without reading outside what it holds.
#include "host/audio.h"
#include "host/audio_kinds.h"
#include "machine/config.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/dev/shm/vyr-fuzz-input-" + std::to_string(getpid()) + ".wav";
  static const bool configured = [] {
    vyr::machine::MachineConfig config;
    config.clock = vyr::machine::ClockMode::Virtual;
    vyr::machine::SetConfig(config);
    return true;
  }();
  (void)configured;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::string why;
  auto input = vyr::host::OpenFileInput(path, 44100, why);
  if (!input) {
    if (why.empty()) std::abort();
    return 0;
  }
  std::vector<int16_t> samples(4096);
  for (int k = 0; k < 4; ++k) input->Read(samples);
  return 0;
}
