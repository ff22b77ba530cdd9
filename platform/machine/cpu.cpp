#include "machine/cpu.h"

#include "machine/clock.h"
#include "machine/isaapi.h"
#include "machine/pic.h"
#include "machine/vectors.h"

namespace vyr::machine {
namespace {

// Deeper than any real handler chain; stops a handler that enables interrupts from recursing
// without end under an interrupt storm.
constexpr int kMaxNesting = 16;

struct CpuState {
  bool interrupt_flag = true;  // DOS and Windows run the programs with interrupts enabled
  int depth = 0;
  bool delivery_installed = false;
};

CpuState& C() {
  static CpuState s;
  return s;
}

}  // namespace

bool InterruptsEnabled() { return C().interrupt_flag; }
void SetInterruptFlag(bool enabled) { C().interrupt_flag = enabled; }
int InterruptDepth() { return C().depth; }

void RunInterrupt(unsigned char vector) {
  CpuState& c = C();
  const bool saved = c.interrupt_flag;
  c.interrupt_flag = false;
  ++c.depth;
  GetVector(vector)();
  --c.depth;
  c.interrupt_flag = saved;
}

void DeliverPendingInterrupts() {
  CpuState& c = C();
  while (c.interrupt_flag && c.depth < kMaxNesting) {
    std::optional<uint8_t> vector = AcknowledgeInterrupt();
    if (!vector) return;
    RunInterrupt(*vector);
  }
}

void EnsureInterruptDelivery() {
  CpuState& c = C();
  if (c.delivery_installed) return;
  c.delivery_installed = true;
  SetInterruptDelivery(DeliverPendingInterrupts);
}

void ResetCpu() {
  CpuState& c = C();
  c.interrupt_flag = true;
  c.depth = 0;
}

}  // namespace vyr::machine

void _disable() { vyr::machine::SetInterruptFlag(false); }

// sti takes effect after the next instruction; inside a handler that is its return, so what is
// pending waits for the handler's next preemption point or its end.
void _enable() {
  vyr::machine::SetInterruptFlag(true);
  if (vyr::machine::InterruptDepth() == 0) vyr::machine::DeliverPendingInterrupts();
}

InterruptFlagGuard::InterruptFlagGuard() : was_enabled_(vyr::machine::InterruptsEnabled()) { _disable(); }

InterruptFlagGuard::~InterruptFlagGuard() {
  if (was_enabled_) _enable();
}
