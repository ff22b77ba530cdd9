/*
 * Lets a test build a script by chained calls and run it inside its own process. Add parses each
 * line at once and collects the steps, and RunUntilIdle moves them into a runner, hooks that to
 * idle and pumps messages. The pump stops when the script is finished and the queue is empty, or
 * when the program quits or time runs out. Parsing, the runner's failure handler and the pump all
 * report through error_, which decides the result.
 */
#include "harness/testapi.h"

#include "harness/eventlog.h"
#include "harness/script.h"
#include "harness/script_target_wm.h"
#include "user/winuser.h"

#include <cstdio>
#include <cstdlib>

namespace vyr::harness {
namespace {

// Left adds nothing, because it is the default and the parser knows no word for it.
std::string ClickSuffix(ClickKind kind) {
  return kind == ClickKind::Right ? " right" : kind == ClickKind::Double ? " double" : "";
}

// Attached to the idle hook for the life of one RunUntilIdle.
class Attached {
 public:
  explicit Attached(std::function<void()> on_idle) : id_(AttachScriptIdle(std::move(on_idle))) {}
  ~Attached() { DetachScriptIdle(id_); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;

 private:
  uint64_t id_;
};

// A modal loop the script left open never returns to RunUntilIdle: end the test program
// with a message rather than hang.
[[noreturn]] void StuckInModalLoop() {
  std::fprintf(stderr, "script: the program did not come back to idle in time (a modal loop is still open)\n");
  // _Exit runs no atexit handlers and need not flush streams, so pending output is written out
  // first.
  std::fflush(nullptr);
  std::_Exit(kScriptFailureExitCode);
}

}  // namespace

// Every call is written as its script line and parsed, so a test's steps are checked, logged
// and performed exactly as a file's would be.
Script& Script::Add(const std::string& line) {
  // Counted before the error test, so numbers follow the lines given, blank ones included.
  ++lines_;
  // After a bad line nothing more is parsed, so the first error is the one reported.
  if (!error_.empty()) return *this;
  std::optional<Step> step;
  ScriptError error;
  if (!ParseScriptLine(line, lines_, step, error))
    error_ = FormatScriptError("script", error);
  else if (step)
    steps_.push_back(std::move(*step));
  return *this;
}

Script& Script::Wait(uint32_t ms) { return Add("wait " + std::to_string(ms)); }
Script& Script::Key(std::string_view keys) { return Add("key " + std::string(keys)); }
Script& Script::Type(std::string_view text) { return Add("type " + Quote(std::string(text))); }
Script& Script::Click(int x, int y, ClickKind kind) {
  return Add("click " + std::to_string(x) + " " + std::to_string(y) + ClickSuffix(kind));
}
Script& Script::Drag(int x1, int y1, int x2, int y2) {
  return Add("drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
             std::to_string(y2));
}
Script& Script::DragIn(std::string_view title, int x1, int y1, int x2, int y2, std::string_view keys) {
  return Add("dragin " + Quote(std::string(title)) + " " + std::to_string(x1) + " " + std::to_string(y1) + " " +
             std::to_string(x2) + " " + std::to_string(y2) + (keys.empty() ? "" : " " + std::string(keys)));
}
Script& Script::ClickIn(std::string_view title, int x, int y, ClickKind kind) {
  return Add("clickin " + Quote(std::string(title)) + " " + std::to_string(x) + " " + std::to_string(y) +
             ClickSuffix(kind));
}
Script& Script::Menu(std::initializer_list<std::string_view> texts) {
  std::string line = "menu";
  // An empty list leaves the verb alone on its line, which the parser refuses.
  for (std::string_view t : texts) {
    line += ' ';
    line += Quote(std::string(t));
  }
  return Add(line);
}
Script& Script::Button(std::string_view text, std::string_view window) {
  return Add("button " + Quote(std::string(text)) + (window.empty() ? "" : " in " + Quote(std::string(window))));
}
Script& Script::Answer(std::string_view button) { return Add("answer " + Quote(std::string(button))); }
Script& Script::Switch(int number, bool down) {
  return Add("switch " + std::to_string(number) + (down ? " down" : " up"));
}
Script& Script::Midi(std::initializer_list<uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line = "midi";
  // Writes two digits for each byte, high half first: 0x0A becomes 0A.
  for (uint8_t b : bytes) line += std::string(" ") + kHex[b >> 4] + kHex[b & 15];
  return Add(line);
}
Script& Script::Screenshot(std::string_view file) { return Add("screenshot " + Quote(std::string(file))); }
Script& Script::Quit() { return Add("quit"); }

Script& Script::Lines(std::string_view text) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    Add(std::string(text.substr(0, end)));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return *this;
}

void Script::UseAccelerators(HWND hwnd, HACCEL accel) {
  accel_hwnd_ = hwnd;
  accel_ = accel;
}

bool Script::RunUntilIdle(machine::Nanos limit) {
  // Taken out before the error test, so these steps are not run by a later call even when this one
  // returns early.
  std::vector<Step> steps = std::move(steps_);
  steps_.clear();
  if (!error_.empty()) return false;
  WindowManagerTarget target;
  ScriptRunner runner(target, std::move(steps),
                      [this](const ScriptError& e) { error_ = FormatScriptError("script", e); });
  const machine::Nanos deadline = machine::Now() + limit;
  bool dispatching = false;
  // Declared after runner, deadline and dispatching, so it is destroyed before them and the hook
  // is detached while what it refers to still exists.
  Attached attached([&] {
    // A modal loop inside DispatchMessage keeps control from reaching the deadline test below, so
    // the hook has to make its own.
    if (dispatching && machine::Now() > deadline) StuckInModalLoop();
    runner.OnIdle();
  });
  MSG msg;
  for (;;) {
    // Finished before this poll: an empty queue now means nothing is left to do. (An empty
    // poll runs the idle hooks, which may perform a step and so make more to do.)
    const bool finished = runner.Finished();
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit_seen_ = true;
        quit_code_ = static_cast<int>(msg.wParam);
        // Asks the runner again instead of using finished, because the poll may have performed the
        // last step.
        if (error_.empty() && !runner.Finished()) error_ = "the program quit before the script ended";
        break;
      }
      // A key taken as an accelerator is already handled; dispatching it as well would deliver it
      // twice.
      if (accel_ && TranslateAccelerator(accel_hwnd_, accel_, &msg)) continue;
      TranslateMessage(&msg);
      dispatching = true;
      DispatchMessage(&msg);
      dispatching = false;
    } else if (finished) {
      break;
    }
    // A finished script is still held to the deadline, since the program may go on filling its
    // queue and never give an empty poll.
    if (machine::Now() > deadline) {
      if (error_.empty()) error_ = "the script did not finish in time";
      break;
    }
  }
  return error_.empty();
}

}  // namespace vyr::harness
