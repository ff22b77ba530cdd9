// The CPU's interrupt flag and the taking of hardware interrupts.
//
// Interrupts are taken at preemption points (clock.h) while the flag is set: the CPU asks the
// interrupt controllers for the vector of the highest request and runs its handler at once, on
// the current stack, with the flag clear; when the handler returns the flag is what it was
// before, as after IRET. A handler that sets the flag itself can be interrupted at its own
// preemption points by a request the controllers rank above the one in service.
#pragma once

namespace vyr::machine {

bool InterruptsEnabled();
// Sets the flag without taking anything that is pending (the state the CPU is left in, not an
// instruction the program runs; _enable and _disable are those).
void SetInterruptFlag(bool enabled);

// How many interrupt handlers are running, one inside the other; 0 outside any.
int InterruptDepth();

// Takes every interrupt the controllers have ready while the flag allows it. Installed as the
// clock's interrupt delivery the first time anything can raise an interrupt.
void DeliverPendingInterrupts();
void EnsureInterruptDelivery();

// Runs the handler of `vector` as the CPU does for an interrupt: flag saved and cleared, the
// handler, flag restored.
void RunInterrupt(unsigned char vector);

// Tests: flag set, no handler running.
void ResetCpu();

}  // namespace vyr::machine
