// Runs one of the built programs in a folder of its own: a machine file with the virtual clock,
// the headless display, no sound, drive C: in the folder, a script and an event log.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vyr::e2e {

struct RunResult {
  int exit_code = -1;
  std::vector<std::string> events;  // the event log, time stamps removed
  std::string stderr_text;
};

class ProgramRun {
 public:
  // `name` names the run's folder under the test folder; a fresh one each time.
  explicit ProgramRun(const std::string& name);
  // Extra machine-file lines, e.g. "[machine]\ncpu = 286\n".
  void SetMachineExtra(const std::string& text) { machine_extra_ = text; }
  // Where the single-instance lock lives; by default a folder of this run's own.
  void ShareRuntimeWith(const ProgramRun& other) { runtime_ = other.runtime_; }
  // The host folder the program starts in (so its DOS start-up directory), and extra
  // environment lines "NAME=value".
  void SetWorkingDirectory(const std::string& host) { cwd_ = host; }
  void AddEnvironment(const std::string& line) { env_extra_.push_back(line); }
  // Runs `program` (e.g. "mmwave/VYRMM", or an absolute host path) with `script`; waits at most
  // `seconds` of real time.
  RunResult Run(const std::string& program, const std::string& script, int seconds = 30);
  // The host path of a file on drive C:.
  std::string DriveC(const std::string& relative) const { return folder_ + "/C/" + relative; }
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::string machine_extra_;
  std::string runtime_;
  std::string cwd_;
  std::vector<std::string> env_extra_;
};

// Lines of the event log that start with `prefix`.
std::vector<std::string> EventsStartingWith(const RunResult& r, const std::string& prefix);
std::string ReadFile(const std::string& path);

// A helper process of a test (a server, a recorder) waited for at most `limit`, then killed, so
// that one hanging on a loaded machine never hangs the test. Its exit status, or -1 when a
// signal ended it or it had to be killed.
int WaitForChild(pid_t pid, std::chrono::milliseconds limit);
// Ends a helper process: asked with SIGTERM, then killed when it has not ended within `grace`.
void StopChild(pid_t pid, std::chrono::milliseconds grace);

}  // namespace vyr::e2e
