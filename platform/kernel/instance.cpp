#include "kernel/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace vyr::kernel {
namespace {

// Locks held by this process, by program name; the descriptors stay open for its life.
std::map<std::string, int>& HeldLocks() {
  static std::map<std::string, int> held;
  return held;
}

}  // namespace

std::string InstanceLockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return runtime;
  const std::string folder = "/tmp/vyr-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

HINSTANCE AcquireInstanceLock(const std::string& program, HINSTANCE instance) {
  const std::string path = InstanceLockFolder() + "/" + program + ".lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Without a lock file nothing can tell; the program then runs as the first instance.
  if (fd < 0) return 0;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    const std::string text = std::to_string(instance) + "\n";
    // The handle only informs a second instance; the lock itself is what counts.
    if (::ftruncate(fd, 0) == 0) {
      [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
    }
    HeldLocks()[program] = fd;
    return 0;
  }
  char buf[16] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  ::close(fd);
  const long prev = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
  return prev > 0 && prev <= 0xFFFF ? static_cast<HINSTANCE>(prev) : instance != 0 ? instance : 1;
}

void ReleaseInstanceLock(const std::string& program) {
  auto& held = HeldLocks();
  auto it = held.find(program);
  if (it == held.end()) return;
  ::close(it->second);
  held.erase(it);
}

}  // namespace vyr::kernel
