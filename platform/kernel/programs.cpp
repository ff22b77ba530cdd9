// WinExec: a program registered in this process, else a host process started without a shell.
#include "kernel/programs.h"
#include "kernel/dosfs.h"

#include "kernel/task.h"
#include "kernel/winkernel.h"
#include "machine/clock.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace vyr::kernel {
namespace {

constexpr UINT kStarted = 33;
constexpr UINT kOutOfMemory = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kBadFormat = 11;


std::map<std::string, InProcessStart>& Registry() {
  static std::map<std::string, InProcessStart> registry;
  return registry;
}

std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void ReapFinished() {
  auto& kids = Children();
  std::erase_if(kids, [](pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
  });
}

// The command line's words; double quotes group a word with spaces.
std::vector<std::string> Words(const char* line) {
  std::vector<std::string> words;
  std::string cur;
  bool quoted = false;
  bool any = false;
  for (const char* p = line; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && std::isspace(static_cast<unsigned char>(*p))) {
      if (any) words.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += *p;
      any = true;
    }
  }
  if (any) words.push_back(cur);
  return words;
}

}  // namespace

void RegisterProgram(const std::string& name, InProcessStart start) { Registry()[ModuleNameOf(name)] = start; }
void UnregisterProgram(const std::string& name) { Registry().erase(ModuleNameOf(name)); }

int RunningHostPrograms() {
  ReapFinished();
  return static_cast<int>(Children().size());
}

void WaitForHostPrograms() {
  for (pid_t pid : Children()) {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  Children().clear();
}

}  // namespace vyr::kernel

using namespace vyr::kernel;

UINT WinExec(LPCSTR lpszCmdLine, UINT fuCmdShow) {
  VYR_PREEMPT();
  if (lpszCmdLine == nullptr) return kFileNotFound;
  ReapFinished();
  const std::vector<std::string> words = Words(lpszCmdLine);
  if (words.empty()) return kFileNotFound;
  const std::string& program = words[0];

  auto it = Registry().find(ModuleNameOf(program));
  if (it != Registry().end()) {
    // The words after the program's name, as a Windows program receives its command line.
    std::string args;
    for (size_t i = 1; i < words.size(); ++i) args += (i > 1 ? " " : "") + words[i];
    return it->second(args.c_str(), fuCmdShow);
  }

  HINSTANCE error = 0;
  auto found = FindProgram(program, error);
  const bool named_path = program.find_first_of("\\/:") != std::string::npos;
  if (!found && named_path) return error;
  std::vector<std::string> argv_text = words;
  argv_text[0] = found.value_or(program);
  std::vector<char*> argv;
  for (std::string& w : argv_text) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Without a file of its own the name is looked up in the host's PATH.
  const int rc = found ? ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ)
                       : ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc == ENOENT) return kFileNotFound;
  if (rc == ENOMEM) return kOutOfMemory;
  if (rc != 0) return kBadFormat;
  Children().push_back(pid);
  return kStarted;
}
