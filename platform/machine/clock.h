// The one clock of the process, the event scheduler, and the preemption points.
//
// Every platform call is a preemption point: it calls Preempt(cost). In the virtual mode the
// clock advances only there (by the call's cost) and jumps to the next scheduled event when
// the program is idle; in the real mode it follows the wall clock (or the host audio device
// that paces it). At each point due events run, then, while the CPU interrupt flag is set,
// pending interrupts are delivered synchronously on the current stack.
#pragma once

#include <cstdint>
#include <functional>

namespace vyr::machine {

using Nanos = uint64_t;
using EventId = uint64_t;

constexpr Nanos kMicro = 1000;
constexpr Nanos kMilli = 1000 * 1000;
constexpr Nanos kSecond = 1000 * 1000 * 1000;

// What an ordinary platform call costs in virtual time; a port access costs about 1 us.
constexpr Nanos kCallCost = 200;
constexpr Nanos kPortCost = kMicro;

Nanos Now();
bool IsVirtual();

// The preemption point every platform call passes through. `call` names the platform call
// (for hooks that force an interrupt at the Nth point after a given call); nullptr for none.
void Preempt(Nanos cost = kCallCost, const char* call = nullptr);

// Every API function the programs call starts with this.
#define VYR_PREEMPT() ::vyr::machine::Preempt(::vyr::machine::kCallCost, __func__)

// Called by the window manager when the program has nothing to do (no message waiting):
// the virtual clock jumps to the next event (at most `limit` ahead); the real clock sleeps
// until the next event or `limit`, whichever is first, pumping the host meanwhile.
void Idle(Nanos limit = 10 * kMilli);
// The same for a program that polls: nothing can change on the virtual clock before its next
// event, so it jumps straight there however far that is (`limit` ahead when none is pending).
// The real clock idles as Idle(limit).
void IdleUntilNextEvent(Nanos limit);

// Runs fn at a preemption point once Now() >= at. Events due at the same time run in the
// order they were scheduled.
EventId Schedule(Nanos at, std::function<void()> fn);
EventId ScheduleAfter(Nanos delay, std::function<void()> fn);
void Cancel(EventId id);
// The time of the earliest pending event, or UINT64_MAX.
Nanos NextEventTime();

// The interrupt side plugs in here: called at each preemption point (and after Idle) outside
// device events; it delivers what the controllers have pending if the CPU flag allows.
void SetInterruptDelivery(std::function<void()> deliver);

// Watches every preemption point, with the name of its call (nullptr for none): called after
// due events and before interrupts are delivered, so an interrupt it requests is taken there.
void SetPreemptObserver(std::function<void(const char* call)> observer);

// The host side plugs in here: called from Idle() in the real mode (and now and then from
// Preempt) to pump the display's events and keep audio fed.
void SetHostPump(std::function<void()> pump);

// The host audio device slaves the real clock while it streams: it reports how far the
// device has played; the clock then never runs ahead of it by more than a period.
void SetAudioPacer(std::function<Nanos()> played_time);

// Tests: restart the clock at zero in the given mode with no events.
void ResetClock(bool virtual_mode);

}  // namespace vyr::machine
