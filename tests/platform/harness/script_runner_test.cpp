/*
 * Drives ScriptRunner by hand against a fake target that writes down each action as text instead
 * of performing it. The fixture parses a script, then alternates OnIdle with 10 ms steps of the
 * virtual clock, so order, times and event log lines can be compared exactly. An action may call
 * NestedLoop, which enters OnIdle again while the outer call is still on the stack; the shared
 * depth count then shows as leading '>' signs in the recorded text. Behaviours are keyed by that
 * text and are set before the script runs.
 */
#include "harness/eventlog.h"
#include "harness/script_runner.h"
#include "machine/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vyr::harness {
namespace {

// Records every action with the loop depth it ran at; an action may be given a behaviour
// (open a nested loop, answer NotYet, fail).
class FakeTarget : public ScriptTarget {
 public:
  std::vector<std::string> calls;
  // Runs parallel to calls: times[i] is the machine clock when calls[i] was made.
  std::vector<machine::Nanos> times;
  // Looked up by the recorded text with its depth marks, so ">button Close" acts only one loop
  // deep; text without an entry is answered Done.
  std::map<std::string, std::function<StepOutcome()>> behaviour;
  int depth = 0;

  StepOutcome Keys(std::span<const KeyStroke> keys) override {
    std::string s = "keys";
    for (const KeyStroke& k : keys) {
      s += ' ';
      s += std::to_string(k.vk);
    }
    return Record(s);
  }
  StepOutcome Click(int x, int y, ClickKind kind) override {
    return Record("click " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(static_cast<int>(kind)));
  }
  StepOutcome Drag(int x1, int y1, int x2, int y2) override {
    return Record("drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                  std::to_string(y2));
  }
  StepOutcome ClickIn(const std::string& title, int x, int y, ClickKind) override {
    return Record("clickin " + title + " " + std::to_string(x) + " " + std::to_string(y));
  }
  // One menu line arrives as one call per stage, with stage as the index into texts; it must be
  // below texts.size().
  StepOutcome Menu(const std::vector<std::string>& texts, size_t stage) override {
    return Record("menu " + std::to_string(stage) + " " + texts[stage]);
  }
  StepOutcome Button(const std::string& text, const std::string& window) override {
    return Record("button " + text + (window.empty() ? "" : " in " + window));
  }
  StepOutcome Answer(const std::string& button) override { return Record("answer " + button); }
  StepOutcome Switch(int number, bool down) override {
    return Record("switch " + std::to_string(number) + (down ? " down" : " up"));
  }
  StepOutcome Midi(std::span<const uint8_t> bytes) override { return Record("midi " + std::to_string(bytes.size())); }
  StepOutcome Screenshot(const std::string& file) override { return Record("screenshot " + file); }
  StepOutcome Quit() override { return Record("quit"); }

 private:
  // The call is stored before its behaviour runs, as the behaviour may open a nested loop whose
  // own calls must come later in the list.
  StepOutcome Record(const std::string& call) {
    std::string at_depth = std::string(static_cast<size_t>(depth), '>') + call;
    calls.push_back(at_depth);
    times.push_back(machine::Now());
    auto it = behaviour.find(at_depth);
    return it == behaviour.end() ? StepOutcome::Done() : it->second();
  }
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // Clock and event log are shared by the whole process, so both start afresh here; true selects
  // the virtual clock.
  void SetUp() override {
    machine::ResetClock(true);
    ClearEventLines();
  }

  void Load(const std::string& text) {
    std::vector<Step> steps;
    ScriptError error;
    ASSERT_TRUE(ParseScript(text, steps, error)) << error.reason;
    runner = std::make_unique<ScriptRunner>(target, std::move(steps),
                                            [this](const ScriptError& e) { failures.push_back(e); });
  }

  // The program's idle loop as the window manager runs it: the hook, then the clock idles.
  void RunIdleLoop(int max_idles = 1000) {
    // The limit keeps a script that never finishes from hanging the test.
    for (int i = 0; i < max_idles && !runner->Finished(); ++i) {
      runner->OnIdle();
      machine::Idle(10 * machine::kMilli);
    }
  }

  // A modal loop opened by an action: idles (running the script) until `done`.
  void NestedLoop(const std::function<bool()>& done) {
    // Runs inside an action, with the runner's outer OnIdle waiting for it to return. A failed
    // script also ends the loop, since no later step could make `done` true.
    ++target.depth;
    for (int i = 0; i < 1000 && !done() && !runner->Failed(); ++i) {
      runner->OnIdle();
      machine::Idle(10 * machine::kMilli);
    }
    --target.depth;
  }

  // Matches any part of the text, so depth marks do not matter and "keys" finds every key action.
  bool Called(const std::string& call) const {
    for (const std::string& c : target.calls)
      if (c.find(call) != std::string::npos) return true;
    return false;
  }

  // Declared before runner, so it outlives the runner that calls it.
  FakeTarget target;
  std::unique_ptr<ScriptRunner> runner;
  std::vector<ScriptError> failures;
};

TEST_F(ScriptRunnerTest, OneStepPerIdleInOrderEachLogged) {
  Load(
      "key a\n# note\nclick 1 2 right\nmenu \"File\" \"Open...\"\nbutton \"OK\" in \"Main\"\nanswer \"No\"\n"
      "switch 2 down\nmidi 90 3C 7F\nscreenshot s.png\ndrag 1 2 3 4\nclickin \"Main\" 5 6\nquit\n");
  // The third idle reaches only the first stage of the menu line; the second stage needs an idle
  // of its own.
  for (size_t i = 0; i < 3; ++i) runner->OnIdle();
  EXPECT_EQ(target.calls, std::vector<std::string>({"keys 65", "click 1 2 1", "menu 0 File"}));
  RunIdleLoop();
  EXPECT_TRUE(runner->Finished());
  EXPECT_FALSE(runner->Failed());
  EXPECT_EQ(target.calls, std::vector<std::string>({"keys 65", "click 1 2 1", "menu 0 File", "menu 1 Open...",
                                                    "button OK in Main", "answer No", "switch 2 down", "midi 3",
                                                    "screenshot s.png", "drag 1 2 3 4", "clickin Main 5 6", "quit"}));
  const std::vector<std::string> logged = {"script 1 key a",
                                           "script 3 click 1 2 right",
                                           "script 4 menu \"File\" \"Open...\"",
                                           "script 5 button \"OK\" in \"Main\"",
                                           "script 6 answer \"No\"",
                                           "script 7 switch 2 down",
                                           "script 8 midi 90 3C 7F",
                                           "script 9 screenshot s.png",
                                           "script 10 drag 1 2 3 4",
                                           "script 11 clickin \"Main\" 5 6",
                                           "script 12 quit"};
  EXPECT_EQ(EventLines(), logged);
  runner->OnIdle();
  EXPECT_EQ(target.calls.size(), 12u);
}

TEST_F(ScriptRunnerTest, WaitHoldsTheScriptForExactlyThatLongOnTheVirtualClock) {
  Load("click 1 1\nwait 255\nclick 2 2\nwait 0\nclick 3 3\nwait 1\nclick 4 4");
  machine::Idle(3 * machine::kMilli);  // start at an odd time
  RunIdleLoop();
  ASSERT_EQ(target.calls.size(), 4u);
  // the wait starts at the idle after the first click; each idle here is 10 ms
  const machine::Nanos wait_started = target.times[0] + 10 * machine::kMilli;
  // The first click is at 3 ms, the wait is taken at 13 and ends at 268. The 10 ms turns fall at
  // 263 and 273, so the wait has to end at its own time, not at the next turn.
  EXPECT_EQ(target.times[1], wait_started + 255 * machine::kMilli);
  EXPECT_EQ(target.times[2], target.times[1] + 20 * machine::kMilli);  // wait 0 still takes its idle
  EXPECT_EQ(target.times[3], target.times[2] + 10 * machine::kMilli + 1 * machine::kMilli);
}

TEST_F(ScriptRunnerTest, NothingRunsWhileWaiting) {
  Load("wait 100\nkey a");
  runner->OnIdle();
  EXPECT_TRUE(runner->Waiting());
  for (int i = 0; i < 5; ++i) runner->OnIdle();  // idles without the clock moving
  EXPECT_TRUE(target.calls.empty());
  machine::Idle(100 * machine::kMilli);
  // Moving the clock is enough to end the wait; no OnIdle is needed before Waiting turns false.
  EXPECT_FALSE(runner->Waiting());
  runner->OnIdle();
  EXPECT_EQ(target.calls, std::vector<std::string>({"keys 65"}));
}

TEST_F(ScriptRunnerTest, StepsAfterOneThatOpensALoopRunInsideItOnceEach) {
  // "Open" opens a dialog whose loop runs until "Close" is clicked; inside it "Nested" opens a
  // message box that "Yes" ends.
  bool dialog_closed = false;
  bool box_closed = false;
  target.behaviour["button Open"] = [&] {
    NestedLoop([&] { return dialog_closed; });
    return StepOutcome::Done();
  };
  target.behaviour[">button Nested"] = [&] {
    NestedLoop([&] { return box_closed; });
    return StepOutcome::Done();
  };
  // Ends only the inner loop, so the next step, Close, runs in the dialog's loop at depth one.
  target.behaviour[">>button Yes"] = [&] {
    box_closed = true;
    return StepOutcome::Done();
  };
  target.behaviour[">button Close"] = [&] {
    dialog_closed = true;
    return StepOutcome::Done();
  };
  Load("button \"Open\"\nkey a\nbutton \"Nested\"\nkey b\nbutton \"Yes\"\nbutton \"Close\"\nkey c");
  RunIdleLoop();
  // Open must count as taken before its action returns, or the first idle inside would press it
  // again. Its late Done must not move the script on either, or a step would be skipped.
  EXPECT_EQ(target.calls, std::vector<std::string>({"button Open", ">keys 65", ">button Nested", ">>keys 66",
                                                    ">>button Yes", ">button Close", "keys 67"}));
  EXPECT_EQ(EventLines().size(), 7u);
  EXPECT_FALSE(runner->Failed());
}

TEST_F(ScriptRunnerTest, AMenuOpenedInsideItsOwnLoopGoesOnWithTheNextItem) {
  // The bar click opens the menu's tracking loop at once; the popup item is chosen inside it.
  bool chosen = false;
  // The stage has to advance before this call returns, otherwise the nested idle would ask for
  // stage 0 again.
  target.behaviour["menu 0 File"] = [&] {
    NestedLoop([&] { return chosen; });
    return StepOutcome::Done();
  };
  target.behaviour[">menu 1 Open"] = [&] {
    chosen = true;
    return StepOutcome::Done();
  };
  Load("menu \"File\" \"Open\"\nkey a");
  RunIdleLoop();
  EXPECT_EQ(target.calls, std::vector<std::string>({"menu 0 File", ">menu 1 Open", "keys 65"}));
}

TEST_F(ScriptRunnerTest, NotYetAsksAgainWithoutLoggingAgain) {
  int asks = 0;
  target.behaviour["menu 1 Open"] = [&] {
    // Two answers of NotYet and then Done make three recorded calls for one logged line.
    return ++asks < 3 ? StepOutcome::NotYet("menu not open") : StepOutcome::Done();
  };
  Load("menu \"File\" \"Open\"\nkey a");
  RunIdleLoop();
  EXPECT_EQ(target.calls,
            std::vector<std::string>({"menu 0 File", "menu 1 Open", "menu 1 Open", "menu 1 Open", "keys 65"}));
  EXPECT_EQ(EventLines(), std::vector<std::string>({"script 1 menu \"File\" \"Open\"", "script 2 key a"}));
  EXPECT_FALSE(runner->Failed());
}

TEST_F(ScriptRunnerTest, NotYetForeverFailsTheStep) {
  target.behaviour["button OK"] = [] { return StepOutcome::NotYet("no window is active"); };
  Load("button \"OK\"\nkey a");
  RunIdleLoop();
  EXPECT_TRUE(runner->Failed());
  // The runner puts up with kMaxNotYet such answers and fails on the next; the reason given with
  // NotYet becomes the reason of the error.
  EXPECT_EQ(target.calls.size(), static_cast<size_t>(ScriptRunner::kMaxNotYet + 1));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].reason, "no window is active");
  EXPECT_FALSE(Called("keys"));
}

TEST_F(ScriptRunnerTest, AFailingStepStopsTheScriptAndReportsItsLine) {
  target.behaviour["menu 1 Nope"] = [] { return StepOutcome::Failed("no item \"Nope\" under \"File\""); };
  Load("key a\n\nmenu \"File\" \"Nope\"\nkey b");
  RunIdleLoop();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].line, 3);
  EXPECT_EQ(failures[0].text, "menu \"File\" \"Nope\"");
  EXPECT_TRUE(runner->Finished());
  EXPECT_FALSE(Called("keys 66"));
  EXPECT_EQ(EventLines().back(), "script 3 failed: no item \"Nope\" under \"File\"");
  EXPECT_EQ(FormatScriptError("demo.vsc", failures[0]),
            "demo.vsc line 3 (menu \"File\" \"Nope\"): no item \"Nope\" under \"File\"");
  runner->OnIdle();
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(ScriptRunnerTest, AFailureInsideANestedLoopEndsTheScriptThere) {
  target.behaviour["button Open"] = [&] {
    // This loop never ends by itself; only the runner's failure gets it out. Open then answers
    // Done, which must not set the script going again.
    NestedLoop([] { return false; });
    return StepOutcome::Done();
  };
  target.behaviour[">button Missing"] = [] { return StepOutcome::Failed("no button \"Missing\""); };
  Load("button \"Open\"\nbutton \"Missing\"\nkey a");
  RunIdleLoop();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].line, 2);
  EXPECT_FALSE(Called("keys"));
}

}  // namespace
}  // namespace vyr::harness
