/*
 * Holds a single start routine, so a later registration replaces an earlier one, until start-up
 * runs it.
 */
#include "kernel/shell.h"

#include "kernel/task.h"
#include "machine/config.h"

#include <string>

namespace vyr::kernel {
namespace {

struct ShellEntry {
  std::string module;
  ShellStart start = nullptr;
};

// Built on first use, so the order of static initialisers does not matter.
ShellEntry& Registered() {
  static ShellEntry entry;
  return entry;
}

}  // namespace

ShellRegistration::ShellRegistration(const char* module, ShellStart start) { Registered() = {module, start}; }

void StartShell() {
  const ShellEntry& e = Registered();
  if (e.start == nullptr || !machine::Config().progman) return;
  e.start(AddPeerModule(e.module));
}

}  // namespace vyr::kernel
