// The program and the libraries it loads: module handles over real shared objects.
#include "kernel/dosfs.h"
#include "kernel/ordinals.h"
#include "kernel/resources.h"
#include "kernel/task.h"
#include "kernel/winkernel.h"
#include "machine/clock.h"
#include "machine/config.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace vyr::kernel {
namespace {

constexpr HINSTANCE kFirstModule = 0x0100;
constexpr HINSTANCE kModuleStep = 0x0010;
constexpr HINSTANCE kErrFileNotFound = 2;
constexpr HINSTANCE kErrPathNotFound = 3;
constexpr HINSTANCE kErrBadFormat = 11;


struct Module {
  std::string name;
  std::string host_path;
  void* dl = nullptr;
  int refs = 1;
  bool library = false;
};

struct TaskState {
  std::map<HINSTANCE, Module> modules;
  HINSTANCE program = 0;
  HINSTANCE system = 0;  // KERNEL, USER and GDI: the platform itself
  HINSTANCE prev = 0;
  HINSTANCE loading = 0;
};

TaskState& Task() {
  static TaskState t;
  return t;
}

HINSTANCE NewHandle() {
  TaskState& t = Task();
  HINSTANCE h = kFirstModule;
  while (t.modules.count(h)) h = static_cast<HINSTANCE>(h + kModuleStep);
  return h;
}

std::string SelfPath() {
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

void EnsureProgram() {
  TaskState& t = Task();
  if (t.program != 0) return;
  t.program = NewHandle();
  const std::string path = SelfPath();
  t.modules[t.program] = Module{ModuleNameOf(path), path, dlopen(nullptr, RTLD_NOW), 1, false};
  t.system = NewHandle();
  t.modules[t.system] = Module{"KERNEL", path, dlopen(nullptr, RTLD_NOW), 1, false};
}

Module* FindModule(HINSTANCE h) {
  EnsureProgram();
  auto it = Task().modules.find(h);
  return it == Task().modules.end() ? nullptr : &it->second;
}

// The file in `dir` whose name equals `name` in any case.
std::optional<std::string> FindInFolder(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (Upper(entry) == Upper(name) && it->is_regular_file(ec)) return it->path().string();
  }
  return std::nullopt;
}

// Where a library or program named as the programs name it is on the host: the program's
// folder first, then the DOS path (the current directory for a bare name), then a host path.
// With `bare_in_program_folder`, a bare name is looked for in the program's folder only, so that
// no file on a data drive or in the current directory is taken for it.
std::optional<std::string> FindProgramFile(const std::string& name, const char* default_ext, HINSTANCE& error,
                                           bool bare_in_program_folder = false) {
  error = kErrFileNotFound;
  const bool bare = name.find_first_of("\\/:") == std::string::npos;
  std::vector<std::string> names{name};
  if (name.find('.') == std::string::npos) names.push_back(name + default_ext);
  for (const std::string& n : names) {
    if (bare) {
      if (auto found = FindInFolder(ProgramFolder(), n)) return found;
      if (bare_in_program_folder) continue;
    }
    UINT dos_error = 0;
    if (auto full = FullDosPath(n, dos_error)) {
      const HostPath host = ResolveHost(*full);
      std::error_code ec;
      if (host.exists && fs::is_regular_file(host.path, ec)) return host.path;
      if (!host.parent_exists) error = kErrPathNotFound;
    }
    std::error_code ec;
    if (n.find('/') != std::string::npos && fs::is_regular_file(n, ec)) return n;
  }
  return std::nullopt;
}

}  // namespace

HINSTANCE ProgramInstance() {
  EnsureProgram();
  return Task().program;
}

void SetProgramInfo(const std::string& host_exe_path, HINSTANCE prev_instance) {
  EnsureProgram();
  TaskState& t = Task();
  Module& m = t.modules[t.program];
  m.host_path = host_exe_path;
  m.name = ModuleNameOf(host_exe_path);
  t.prev = prev_instance;
}

HINSTANCE PreviousInstance() { return Task().prev; }

std::string ProgramHostPath() {
  EnsureProgram();
  return Task().modules[Task().program].host_path;
}

std::string ProgramFolder() { return fs::path(ProgramHostPath()).parent_path().string(); }

std::string ProgramName() {
  EnsureProgram();
  return Task().modules[Task().program].name;
}

HINSTANCE ModuleBeingLoaded() { return Task().loading; }

HINSTANCE AddPeerModule(const std::string& name) {
  EnsureProgram();
  const HINSTANCE h = NewHandle();
  Task().modules[h] = Module{Upper(name), ProgramHostPath(), nullptr, 1, false};
  return h;
}

LoadingModuleScope::LoadingModuleScope(HINSTANCE module) : saved_(Task().loading) {
  Task().loading = module;
}
LoadingModuleScope::~LoadingModuleScope() { Task().loading = saved_; }

std::optional<std::string> FindProgram(const std::string& name, HINSTANCE& error) {
  return FindProgramFile(name, ".EXE", error);
}

// The DOS path of a host file on a mapped drive, else the host path itself.
std::string DosNameOfHostPath(const std::string& host) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(host, ec);
  for (const auto& [letter, drive] : machine::Config().drives) {
    const fs::path root = fs::weakly_canonical(drive.host_folder, ec);
    const fs::path rel = file.lexically_relative(root);
    if (ec || rel.empty() || *rel.begin() == "..") continue;
    DosPath dos{letter, {}};
    bool ok = true;
    for (const fs::path& part : rel) {
      ok = ok && IsValidDosName(part.string());
      dos.elements.push_back(Upper(part.string()));
    }
    if (ok && dos.Text().size() <= kMaxDosPath) return dos.Text();
  }
  return host;
}

}  // namespace vyr::kernel

using namespace vyr::kernel;

HINSTANCE LoadLibrary(LPCSTR lpszLibFileName) {
  VYR_PREEMPT();
  if (lpszLibFileName == nullptr || *lpszLibFileName == '\0') return kErrFileNotFound;
  HINSTANCE error = 0;
  // A library is loaded into the program: one asked for by bare name comes from the program's
  // own folder, never from a data drive.
  auto path = FindProgramFile(lpszLibFileName, ".DLL", error, true);
  if (!path) return error;
  std::error_code ec;
  const std::string real = fs::weakly_canonical(*path, ec).string();
  TaskState& t = Task();
  EnsureProgram();
  for (auto& [h, m] : t.modules) {
    if (m.library && m.host_path == real) {
      ++m.refs;
      return h;
    }
  }
  const HINSTANCE h = NewHandle();
  void* dl = nullptr;
  {
    // The library's static tables register their resources for it while it loads.
    LoadingModuleScope scope(h);
    dl = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (dl == nullptr) {
    ForgetResources(h);
    return kErrBadFormat;
  }
  t.modules[h] = Module{ModuleNameOf(real), real, dl, 1, true};
  return h;
}

void FreeLibrary(HINSTANCE hinst) {
  VYR_PREEMPT();
  Module* m = FindModule(hinst);
  if (m == nullptr || !m->library || --m->refs > 0) return;
  void* dl = m->dl;
  Task().modules.erase(hinst);
  ForgetResources(hinst);
  dlclose(dl);
}

FARPROC GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName) {
  VYR_PREEMPT();
  Module* m = FindModule(hinst);
  if (m == nullptr || m->dl == nullptr || lpszProcName == nullptr) return nullptr;
  const char* name = lpszProcName;
  if (IS_INTRESOURCE(lpszProcName)) {
    const auto ordinal = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(lpszProcName));
    const auto list = reinterpret_cast<VyrExportOrdinalsProc>(dlsym(m->dl, kExportOrdinalsSymbol));
    const VyrExportOrdinal* table = list ? list() : nullptr;
    name = nullptr;
    for (const VyrExportOrdinal* e = table; e && e->name; ++e) {
      if (e->ordinal == ordinal) name = e->name;
    }
    if (name == nullptr || ordinal == 0) return nullptr;
  }
  return reinterpret_cast<FARPROC>(dlsym(m->dl, name));
}

HMODULE GetModuleHandle(LPCSTR lpszModuleName) {
  VYR_PREEMPT();
  EnsureProgram();
  if (lpszModuleName == nullptr) return 0;
  if (IS_INTRESOURCE(lpszModuleName)) {
    const auto h = static_cast<HINSTANCE>(reinterpret_cast<uintptr_t>(lpszModuleName));
    return FindModule(h) ? h : 0;
  }
  const std::string name = ModuleNameOf(lpszModuleName);
  TaskState& t = Task();
  if (name == "KERNEL" || name == "USER" || name == "GDI" || name == "SYSTEM") return t.system;
  for (const auto& [h, m] : t.modules) {
    if (h != t.system && m.name == name) return h;
  }
  return 0;
}

int GetModuleFileName(HINSTANCE hinst, LPSTR lpszFileName, int cbFileName) {
  VYR_PREEMPT();
  Module* m = FindModule(hinst);
  if (m == nullptr || lpszFileName == nullptr || cbFileName <= 0) return 0;
  lstrcpyn(lpszFileName, DosNameOfHostPath(m->host_path).c_str(), cbFileName);
  return lstrlen(lpszFileName);
}

int GetModuleUsage(HINSTANCE hinst) {
  VYR_PREEMPT();
  Module* m = FindModule(hinst);
  return m ? m->refs : 0;
}
