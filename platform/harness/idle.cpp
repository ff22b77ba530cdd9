#include "harness/idle.h"

#include "harness/script.h"

#include <deque>
#include <vector>

namespace vyr::harness {
namespace {

std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

std::deque<std::string>& Answers() {
  static std::deque<std::string> answers;
  return answers;
}

bool& KeysOnly() {
  static bool keysOnly = false;
  return keysOnly;
}

}  // namespace

void AddIdleHook(std::function<void()> hook) { Hooks().push_back(std::move(hook)); }

void RunIdleHooks(bool keysOnly) {
  // A hook may open a loop that idles again with another look: the outer one's comes back after.
  const bool outer = KeysOnly();
  KeysOnly() = keysOnly;
  // the machine's script starts at the program's first idle, so its first line runs there
  StartConfiguredScript();
  // a hook may add another (the script starting a modal loop): index, not iterators
  for (size_t i = 0; i < Hooks().size(); ++i) {
    KeysOnly() = keysOnly;
    Hooks()[i]();
  }
  KeysOnly() = outer;
}

bool IdleReadsOnlyKeys() { return KeysOnly(); }

void PushAnswer(const std::string& button) { Answers().push_back(button); }

bool TakeAnswer(std::string& button) {
  if (Answers().empty()) return false;
  button = Answers().front();
  Answers().pop_front();
  return true;
}

}  // namespace vyr::harness
