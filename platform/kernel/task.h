// The running program as the kernel knows it: its instance handle (which is also its module
// handle), its file and folder, and the module whose static tables are being registered.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>

namespace vyr::kernel {

// The program's instance handle; made on first use when start-up has not set one (tests).
HINSTANCE ProgramInstance();
// Start-up records the program's host path and its previous instance.
void SetProgramInfo(const std::string& host_exe_path, HINSTANCE prev_instance);
HINSTANCE PreviousInstance();
// The folder of the program's executable (host path, no trailing slash).
std::string ProgramFolder();
std::string ProgramHostPath();
// The program's module name: its file name without extension, in upper case.
std::string ProgramName();
// A program or library file as WinExec finds it (".EXE" added to a name without extension);
// on failure `error` is 2 (file not found) or 3 (path not found).
std::optional<std::string> FindProgram(const std::string& name, HINSTANCE& error);
// The DOS path of a host file on a mapped drive, else the host path itself.
std::string DosNameOfHostPath(const std::string& host);

// A module that is neither the program nor a loaded library: a peer running in the program's
// process under its own name (the desktop shell), found by GetModuleHandle.
HINSTANCE AddPeerModule(const std::string& name);

// The module that registrations with module 0 belong to right now: a library while
// LoadLibrary runs its static constructors, else the program.
HINSTANCE ModuleBeingLoaded();
class LoadingModuleScope {
 public:
  explicit LoadingModuleScope(HINSTANCE module);
  ~LoadingModuleScope();
  LoadingModuleScope(const LoadingModuleScope&) = delete;
  LoadingModuleScope& operator=(const LoadingModuleScope&) = delete;

 private:
  HINSTANCE saved_;
};

}  // namespace vyr::kernel
