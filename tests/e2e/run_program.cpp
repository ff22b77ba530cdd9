/*
 * Starts a program under a script in a per-test folder and turns what it leaves behind into a
 * RunResult. The constructor empties and rebuilds the folder, and each Run then writes the script
 * and machine file, spawns the program with an adjusted environment, polls until it ends or its
 * time is up, and reads back the event log and stderr. Files on drive C: therefore survive from
 * one Run to the next on the same object. The child helpers at the end poll in the same way for
 * processes that a test started itself.
 */
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vyr::e2e {

namespace fs = std::filesystem;

ProgramRun::ProgramRun(const std::string& name) {
  const char* tmp = std::getenv("VYR_TEST_TMP");
  folder_ = std::string(tmp ? tmp : "/tmp") + "/e2e/" + name;
  fs::remove_all(folder_);
  fs::create_directories(folder_ + "/C");
  runtime_ = folder_ + "/run";
  fs::create_directories(runtime_);
}

RunResult ProgramRun::Run(const std::string& program, const std::string& script, int seconds) {
  const std::string machine = folder_ + "/machine.ini";
  const std::string log = folder_ + "/events.log";
  const std::string script_path = folder_ + "/script.txt";
  std::ofstream(script_path) << script;
  std::ofstream(machine) << "[clock]\nmode = virtual\n[display]\nbackend = headless\n[drives]\nC = " << folder_
                         << "/C\n[audio]\nout = null\nin = null\n[joystick]\nbackend = none\n[harness]\nscript = "
                         << script_path << "\nlog = " << log << "\n"
                         << machine_extra_;
  // Otherwise a program that ends before writing a log would be credited with the events of the
  // previous Run.
  fs::remove(log);

  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    if (kv.rfind("VYR_MACHINE=", 0) == 0 || kv.rfind("XDG_RUNTIME_DIR=", 0) == 0) continue;
    // The key keeps its '=', so an extra "PATH=x" replaces PATH but leaves PATHEXT alone.
    const std::string key = kv.substr(0, kv.find('=') + 1);
    if (std::any_of(env_extra_.begin(), env_extra_.end(), [&](const std::string& x) { return x.rfind(key, 0) == 0; }))
      continue;
    env_text.push_back(kv);
  }
  env_text.push_back("VYR_MACHINE=" + machine);
  // The single-instance lock lives here, so runs of parallel tests never see each other.
  env_text.push_back("XDG_RUNTIME_DIR=" + runtime_);
  env_text.insert(env_text.end(), env_extra_.begin(), env_extra_.end());
  std::vector<char*> envp;
  // These pointers go into the strings of env_text, which must not grow or change from here until
  // the spawn.
  for (auto& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);

  const std::string exe = program.rfind('/', 0) == 0 ? program : std::string(VYR_BIN_DIR) + "/" + program;
  const std::string err_path = folder_ + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // File actions run in the order added, so the stderr path is opened before the directory
  // changes.
  if (!cwd_.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd_.c_str());
  std::string exe_copy = exe;
  char* argv[] = {exe_copy.data(), nullptr};
  pid_t pid = 0;
  RunResult result;
  int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << exe;
    return result;
  }
  int status = 0;
  // Counts only the sleeps, 10 ms a turn, so the real wait can run slightly over the limit.
  for (int waited = 0;; waited += 10) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (waited >= seconds * 1000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << program << " did not end within " << seconds << " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A program killed at the limit reports 128 + 9 = 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(ReadFile(log));
  for (std::string line; std::getline(lines, line);) {
    // Drops the text up to the first space: "120 create x" becomes "create x".
    auto space = line.find(' ');
    result.events.push_back(space == std::string::npos ? line : line.substr(space + 1));
  }
  result.stderr_text = ReadFile(err_path);
  return result;
}

std::vector<std::string> EventsStartingWith(const RunResult& r, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : r.events)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int WaitForChild(pid_t pid, std::chrono::milliseconds limit) {
  if (pid <= 0) return -1;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void StopChild(pid_t pid, std::chrono::milliseconds grace) {
  // To kill, 0 means the caller's own process group and -1 every process it may signal, so a
  // failed start must not get that far.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  WaitForChild(pid, grace);
}

}  // namespace vyr::e2e
