// The machine file on any text: it is taken, or refused with one line naming the file and a line
// of it; nothing else happens.
#include "machine/config.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vyr::machine::MachineConfig config;
  std::string error;
  std::vector<std::string> unknown;
  if (vyr::machine::ParseMachineFile(text, "m.ini", config, error, &unknown)) {
    if (!error.empty() || config.drives.count('C') == 0) std::abort();
    for (const auto& [letter, drive] : config.drives)
      if (drive.host_folder.empty()) std::abort();
  } else {
    if (error.rfind("m.ini:", 0) != 0 || error.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
