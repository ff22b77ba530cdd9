#include "machine/irqforce.h"

#include "machine/clock.h"
#include "machine/pic.h"

#include <vector>

namespace vyr::machine {
namespace {

struct Hook {
  std::string call;
  uint32_t nth;
  uint8_t irq;
  bool counting = false;
  uint32_t remaining = 0;
};

struct ForceState {
  std::vector<Hook> hooks;
  bool observing = false;
};

ForceState& F() {
  static ForceState s;
  return s;
}

// At every preemption point: counts down the hooks whose call has been seen and starts the
// ones whose call this is.
void Observe(const char* call) {
  auto& hooks = F().hooks;
  for (auto it = hooks.begin(); it != hooks.end();) {
    bool fire = false;
    if (it->counting) {
      fire = --it->remaining == 0;
    } else if (call && it->call == call) {
      it->counting = true;
      it->remaining = it->nth;
      fire = it->nth == 0;
    }
    if (fire) {
      LatchIrq(it->irq);
      it = hooks.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void ForceIrqAfterCall(const std::string& call, uint32_t nth, uint8_t irq) {
  ForceState& s = F();
  if (!s.observing) {
    s.observing = true;
    SetPreemptObserver(Observe);
  }
  s.hooks.push_back({call, nth, irq});
}

size_t PendingForcedIrqs() { return F().hooks.size(); }
void ClearForcedIrqs() { F().hooks.clear(); }

}  // namespace vyr::machine
