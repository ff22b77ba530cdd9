// Performs script steps one at a time, each when the program is next idle, against a target
// that acts as a user would (the window manager's input, or a fake in tests).
//
// Steps that open a modal loop: the idle hooks run again inside that loop, so the runner is
// re-entered while the step that opened it has not returned. The runner moves its position
// past a step before performing it, so the nested call carries on with the next line and no
// step is ever performed twice; when the outer call returns, its result is taken only if the
// position has not moved on meanwhile.
#pragma once

#include "harness/script_parse.h"
#include "machine/clock.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vyr::harness {

// What a target says about one action. NotYet: nothing was done, ask again at the next idle
// (the screen is not yet in the state the action needs, e.g. a menu has not opened yet).
struct StepOutcome {
  enum class Kind { Done, NotYet, Failed };
  Kind kind = Kind::Done;
  std::string reason;  // for NotYet and Failed

  static StepOutcome Done() { return {}; }
  static StepOutcome NotYet(std::string why) { return {Kind::NotYet, std::move(why)}; }
  static StepOutcome Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
};

class ScriptTarget {
 public:
  virtual ~ScriptTarget() = default;
  // Each stroke: its modifiers down, the key down and up, the modifiers up.
  virtual StepOutcome Keys(std::span<const KeyStroke> keys) = 0;
  virtual StepOutcome Click(int x, int y, ClickKind kind) = 0;
  virtual StepOutcome Drag(int x1, int y1, int x2, int y2) = 0;
  virtual StepOutcome ClickIn(const std::string& title, int x, int y, ClickKind kind) = 0;
  // A drag between two client points of the window titled `title`, Shift and Ctrl held as asked.
  virtual StepOutcome DragIn(const std::string& title, int x1, int y1, int x2, int y2, bool shift, bool ctrl) {
    (void)title, (void)x1, (void)y1, (void)x2, (void)y2, (void)shift, (void)ctrl;
    return StepOutcome::Failed("this target cannot drag in a window");
  }
  // A menu choice over texts.size() idles: stage 0 clicks the bar item texts[0], stage k
  // clicks texts[k] in the popup then open.
  virtual StepOutcome Menu(const std::vector<std::string>& texts, size_t stage) = 0;
  virtual StepOutcome Button(const std::string& text, const std::string& window) = 0;
  virtual StepOutcome Answer(const std::string& button) = 0;
  virtual StepOutcome Switch(int number, bool down) = 0;
  virtual StepOutcome Midi(std::span<const uint8_t> bytes) = 0;
  virtual StepOutcome Screenshot(const std::string& file) = 0;
  virtual StepOutcome Quit() = 0;
  // The script failed at `step`: back out of what it left half done (an open menu), as a user
  // would, so that the program can come back to idle.
  virtual void AfterFailure(const Step& step) { (void)step; }
};

// The exit status of a program whose script failed.
constexpr int kScriptFailureExitCode = 3;

// "FILE line N (TEXT): REASON", the one line a failing script prints.
std::string FormatScriptError(std::string_view source, const ScriptError& error);

class ScriptRunner {
 public:
  // How often a target may answer NotYet for one action before the step fails.
  static constexpr int kMaxNotYet = 50;

  using FailureHandler = std::function<void(const ScriptError&)>;

  ScriptRunner(ScriptTarget& target, std::vector<Step> steps, FailureHandler on_failure);

  // Performs what is due: nothing while a wait runs, else the next action of the next step.
  // Logs each step as it starts: LogEvent("script", "<line> <text>").
  void OnIdle();

  bool Finished() const { return failed_ || next_ >= steps_.size(); }
  bool Failed() const { return failed_; }
  // True while a wait step holds the script.
  bool Waiting() const;

 private:
  void Fail(const Step& step, const std::string& reason);

  ScriptTarget& target_;
  std::vector<Step> steps_;
  FailureHandler on_failure_;
  size_t next_ = 0;     // the step to act on
  size_t stage_ = 0;    // its next action (menus take several)
  size_t logged_ = 0;   // steps before this one have been logged
  uint64_t moves_ = 0;  // counts position changes, so an outer call sees that a nested one moved on
  int not_yet_ = 0;
  bool waiting_ = false;
  machine::Nanos wait_until_ = 0;
  bool failed_ = false;
};

}  // namespace vyr::harness
