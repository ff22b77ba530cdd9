// Scripts on any text: a script is steps in the order of its lines, or refused naming a line it
// has.
#include "harness/script_parse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<vyr::harness::Step> steps;
  vyr::harness::ScriptError error;
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (vyr::harness::ParseScript(text, steps, error)) {
    int last = 0;
    for (const vyr::harness::Step& s : steps) {
      if (s.line <= last || s.line > lines) std::abort();
      last = s.line;
    }
  } else {
    if (error.line < 1 || error.line > lines || error.reason.empty() || !steps.empty()) std::abort();
  }
  return 0;
}
