#include "harness/eventlog.h"

#include "machine/clock.h"
#include "machine/config.h"

#include <cstdio>
#include <memory>

namespace vyr::harness {
namespace {

struct LogState {
  bool opened = false;
  std::unique_ptr<FILE, int (*)(FILE*)> file{nullptr, &std::fclose};
  std::vector<std::string> lines;
};

LogState& L() {
  static LogState s;
  if (!s.opened) {
    s.opened = true;
    const std::string& path = machine::Config().log;
    if (!path.empty()) s.file.reset(std::fopen(path.c_str(), "w"));
    for (const std::string& key : machine::Config().unknown_keys) {
      std::string line = "machine unknown key " + key + " ignored";
      s.lines.push_back(line);
      if (s.file) std::fprintf(s.file.get(), "0 %s\n", line.c_str());
    }
  }
  return s;
}

}  // namespace

void LogEvent(const std::string& kind, const std::string& detail) {
  LogState& s = L();
  std::string line = detail.empty() ? kind : kind + " " + detail;
  s.lines.push_back(line);
  if (s.file) {
    std::fprintf(s.file.get(), "%llu %s\n", static_cast<unsigned long long>(machine::Now() / machine::kMilli),
                 line.c_str());
    std::fflush(s.file.get());
  }
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

const std::vector<std::string>& EventLines() { return L().lines; }
void ClearEventLines() { L().lines.clear(); }

}  // namespace vyr::harness
