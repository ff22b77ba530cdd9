#include "harness/script_runner.h"

#include "harness/eventlog.h"
#include "harness/idle.h"

namespace vyr::harness {

std::string FormatScriptError(std::string_view source, const ScriptError& error) {
  std::string out(source);
  if (error.line > 0) out += " line " + std::to_string(error.line) + " (" + error.text + ")";
  return out + ": " + error.reason;
}

ScriptRunner::ScriptRunner(ScriptTarget& target, std::vector<Step> steps, FailureHandler on_failure)
    : target_(target), steps_(std::move(steps)), on_failure_(std::move(on_failure)) {}

bool ScriptRunner::Waiting() const { return waiting_ && machine::Now() < wait_until_; }

void ScriptRunner::OnIdle() {
  if (Finished()) return;
  if (waiting_) {
    if (machine::Now() < wait_until_) return;
    waiting_ = false;
  }
  const size_t index = next_;
  const size_t stage = stage_;
  const Step& step = steps_[index];
  // A program that looks only at keys (a long job a key aborts) would not see anything else a
  // user did: the line waits, however long the job takes, until the program looks at all input.
  if (IdleReadsOnlyKeys() && step.verb != Verb::Key && step.verb != Verb::Wait) return;
  if (index >= logged_) {
    logged_ = index + 1;
    LogEvent("script", std::to_string(step.line) + " " + step.text);
  }

  // Move past the action before performing it: an idle inside a loop it opens goes on from here.
  const size_t stages = step.verb == Verb::Menu ? step.texts.size() : 1;
  const int not_yet = not_yet_;
  if (stage + 1 < stages) {
    stage_ = stage + 1;
  } else {
    next_ = index + 1;
    stage_ = 0;
  }
  not_yet_ = 0;
  const uint64_t ticket = ++moves_;

  StepOutcome out;
  switch (step.verb) {
    case Verb::Wait:
      if (step.ms > 0) {
        waiting_ = true;
        wait_until_ = machine::Now() + step.ms * machine::kMilli;
        // an event at the deadline makes an idle virtual clock stop exactly there
        machine::Schedule(wait_until_, [] {});
      }
      return;
    case Verb::Key:
    case Verb::Type: out = target_.Keys(step.keys); break;
    case Verb::Click: out = target_.Click(step.x1, step.y1, step.click); break;
    case Verb::Drag: out = target_.Drag(step.x1, step.y1, step.x2, step.y2); break;
    case Verb::DragIn:
      out = target_.DragIn(step.window, step.x1, step.y1, step.x2, step.y2, step.shift, step.ctrl);
      break;
    case Verb::ClickIn: out = target_.ClickIn(step.window, step.x1, step.y1, step.click); break;
    case Verb::Menu: out = target_.Menu(step.texts, stage); break;
    case Verb::Button: out = target_.Button(step.texts[0], step.window); break;
    case Verb::Answer: out = target_.Answer(step.texts[0]); break;
    case Verb::Switch: out = target_.Switch(step.switch_number, step.down); break;
    case Verb::Midi: out = target_.Midi(step.bytes); break;
    case Verb::Screenshot: out = target_.Screenshot(step.texts[0]); break;
    case Verb::Quit: out = target_.Quit(); break;
  }
  if (failed_) return;  // a step performed inside the loop this one opened has failed
  if (out.kind == StepOutcome::Kind::Failed) {
    Fail(step, out.reason);
  } else if (out.kind == StepOutcome::Kind::NotYet && moves_ == ticket) {
    next_ = index;
    stage_ = stage;
    not_yet_ = not_yet + 1;
    if (not_yet_ > kMaxNotYet) Fail(step, out.reason);
  }
}

void ScriptRunner::Fail(const Step& step, const std::string& reason) {
  failed_ = true;
  LogEvent("script", std::to_string(step.line) + " failed: " + reason);
  target_.AfterFailure(step);
  if (on_failure_) on_failure_(ScriptError{step.line, step.text, reason});
}

}  // namespace vyr::harness
