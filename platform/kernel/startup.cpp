/*
 * Brings a program up in a fixed order: machine configuration and devices, program identity,
 * library routines, shell, then WinMain. Libraries queue their routines in a shared list during
 * static initialisation, and that list is drained once the machine is ready.
 */
#include "kernel/startup.h"

#include "devices/midismptecard.h"
#include "devices/soundcards.h"
#include "devices/tapemachine.h"
#include "kernel/instance.h"
#include "kernel/shell.h"
#include "kernel/task.h"
#include "machine/config.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vyr::kernel {
namespace {

struct LibraryStart {
  void (*start)();
  bool done;
};

std::vector<LibraryStart>& LibraryStarts() {
  static std::vector<LibraryStart> starts;
  return starts;
}

}  // namespace

void RegisterLibraryStart(void (*start)()) { LibraryStarts().push_back({start, false}); }

void RunLibraryStarts() {
  for (LibraryStart& s : LibraryStarts())
    if (!s.done) {
      // Marked before the call, so a routine that calls RunLibraryStarts again does not start
      // itself a second time.
      s.done = true;
      s.start();
    }
}

int RunProgram(int argc, char** argv, WinMainProc winmain) {
  machine::Config();
  devices::InstallConfiguredMidiCard();
  devices::InstallConfiguredTapeMachine();
  devices::InstallConfiguredSoundCard();
  std::error_code ec;
  std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  // Falls back to the name the program was called by when the link cannot be read.
  if (ec && argc > 0) exe = argv[0];
  const HINSTANCE instance = ProgramInstance();
  // Recorded twice: the lock needs the program's name, and only the lock yields the previous
  // instance.
  SetProgramInfo(exe, 0);
  const HINSTANCE prev = AcquireInstanceLock(ProgramName(), instance);
  SetProgramInfo(exe, prev);
  RunLibraryStarts();
  // The programs read no command line of their own; what the host gave is passed on as is.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  StartShell();
  constexpr int kShowNormal = 1;
  return winmain(instance, prev, line.data(), kShowNormal);
}

}  // namespace vyr::kernel
