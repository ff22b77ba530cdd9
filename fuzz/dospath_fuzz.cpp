// Typed DOS paths on any text, on a drive whose folder holds links into itself and out of it: a
// path is refused, or it names something inside its drive's folder.
#include "kernel/dosfs.h"
#include "machine/config.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Drive() {
  static const fs::path root = [] {
    const fs::path r = fs::temp_directory_path() / ("vyr-fuzz-dos-" + std::to_string(getpid()));
    fs::remove_all(r);
    fs::create_directories(r / "SUB" / "DEEP");
    fs::create_directory_symlink("/", r / "OUT");
    fs::create_directory_symlink("SUB", r / "IN");
    fs::create_directory_symlink("..", r / "SUB" / "UP");
    fs::create_symlink("/etc/hostname", r / "SUB" / "HOST.TXT");
    vyr::machine::MachineConfig config;
    config.drives['C'].host_folder = r.string();
    vyr::machine::SetConfig(config);
    return fs::canonical(r);
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path root = Drive();
  const std::string typed(reinterpret_cast<const char*>(data), size);
  UINT error = 0;
  const auto full = vyr::kernel::FullDosPath(typed, error);
  if (!full) return 0;
  const vyr::kernel::HostPath host = vyr::kernel::ResolveHost(*full);
  if (!host.exists) return 0;
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(host.path, ec);
  const fs::path rel = real.lexically_relative(root);
  if (ec || rel.empty() || *rel.begin() == "..") std::abort();
  return 0;
}
