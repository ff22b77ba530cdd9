#include "harness/script.h"

#include "harness/idle.h"
#include "harness/script_target_wm.h"
#include "machine/config.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace vyr::harness {
namespace {

struct ScriptState {
  bool hook_added = false;
  bool configured_started = false;
  uint64_t next_id = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> clients;
  // the configured script, alive for the rest of the process
  std::unique_ptr<WindowManagerTarget> target;
  std::unique_ptr<ScriptRunner> configured;
};

ScriptState& S() {
  static ScriptState s;
  return s;
}

bool Attached(uint64_t id) {
  for (const auto& c : S().clients)
    if (c.first == id) return true;
  return false;
}

void RunAttached() {
  // A client may be attached or detached while another runs: walk a copy, skip the gone.
  auto now = S().clients;
  for (auto& [id, on_idle] : now)
    if (Attached(id)) on_idle();
}

[[noreturn]] void EndProgram(std::string_view source, const ScriptError& error) {
  int code = ReportScriptFailure(source, error, stderr);
  // Straight out, from wherever the failing step was (a modal loop, a window procedure):
  // nothing more of the program runs. Files written so far are flushed.
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

int ReportScriptFailure(std::string_view source, const ScriptError& error, std::FILE* out) {
  std::fprintf(out, "%s\n", FormatScriptError(source, error).c_str());
  std::fflush(out);
  return kScriptFailureExitCode;
}

uint64_t AttachScriptIdle(std::function<void()> on_idle) {
  ScriptState& s = S();
  if (!s.hook_added) {
    s.hook_added = true;
    AddIdleHook(RunAttached);
  }
  s.clients.emplace_back(s.next_id, std::move(on_idle));
  return s.next_id++;
}

void DetachScriptIdle(uint64_t id) {
  auto& c = S().clients;
  c.erase(std::remove_if(c.begin(), c.end(), [id](const auto& x) { return x.first == id; }), c.end());
}

void StartConfiguredScript() {
  ScriptState& s = S();
  if (s.configured_started) return;
  s.configured_started = true;
  const std::string path = machine::Config().script;
  if (path.empty()) return;
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  if (!std::filesystem::is_regular_file(path, ec) || !in.is_open())
    EndProgram(path, ScriptError{0, "", "cannot read the script file"});
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) EndProgram(path, ScriptError{0, "", "cannot read the script file"});
  std::vector<Step> steps;
  ScriptError error;
  if (!ParseScript(text.str(), steps, error)) EndProgram(path, error);
  s.target = std::make_unique<WindowManagerTarget>();
  s.configured = std::make_unique<ScriptRunner>(*s.target, std::move(steps),
                                                [path](const ScriptError& e) { EndProgram(path, e); });
  AttachScriptIdle([runner = s.configured.get()] { runner->OnIdle(); });
}

}  // namespace vyr::harness
