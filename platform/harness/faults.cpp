#include "harness/faults.h"

#include "machine/config.h"

#include <cstdlib>
#include <map>

namespace vyr::harness {
namespace {

struct Armed {
  long first = 0;  // fires on this check (1-based); 0 = never
  bool repeat = false;
  long seen = 0;
};

struct FaultState {
  bool loaded = false;
  std::map<std::string, Armed> faults;
};

Armed Parse(const std::string& spec) {
  Armed a;
  if (spec == "always") {
    a.first = 1;
    a.repeat = true;
  } else if (spec != "never" && !spec.empty()) {
    char* end = nullptr;
    a.first = std::strtol(spec.c_str(), &end, 10);
    a.repeat = end && *end == '+';
    if (a.first < 0) a.first = 0;
  }
  return a;
}

FaultState& F() {
  static FaultState s;
  if (!s.loaded) {
    s.loaded = true;
    for (const auto& [name, spec] : machine::Config().faults) s.faults[name] = Parse(spec);
  }
  return s;
}

}  // namespace

bool IsFaultName(std::string_view name) {
  for (std::string_view known : kFaultNames)
    if (name == known) return true;
  return false;
}

bool IsFaultSpec(std::string_view spec) {
  if (spec == "always" || spec == "never") return true;
  if (!spec.empty() && spec.back() == '+') spec.remove_suffix(1);
  if (spec.empty() || spec.size() > 9 || spec[0] == '0') return false;
  for (char c : spec)
    if (c < '0' || c > '9') return false;
  return true;
}

void ArmFault(const std::string& name, const std::string& spec) { F().faults[name] = Parse(spec); }

void ClearFaults() { F().faults.clear(); }

bool FaultFires(const std::string& name) {
  auto& faults = F().faults;
  auto it = faults.find(name);
  if (it == faults.end() || it->second.first == 0) return false;
  Armed& a = it->second;
  ++a.seen;
  return a.repeat ? a.seen >= a.first : a.seen == a.first;
}

}  // namespace vyr::harness
