// Reproducing races: an interrupt forced at an exact preemption point. Counting starts at the
// preemption point of the named platform call (its VYR_PREEMPT, so the name is the function's
// own); the IRQ is requested at the Nth point after it (N = 0: at the call's own point, before
// its body runs) and taken there when the interrupt flag and the masks allow, else as soon as
// they do. Each hook fires once, for the first call of that name after it was set.
#pragma once

#include <cstdint>
#include <string>

namespace vyr::machine {

void ForceIrqAfterCall(const std::string& call, uint32_t nth, uint8_t irq);
// Hooks set and not fired yet.
size_t PendingForcedIrqs();
void ClearForcedIrqs();

}  // namespace vyr::machine
