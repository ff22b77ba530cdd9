/*
 * Checks the simulated clock: events run by due time and then by scheduling order, Preempt charges
 * a cost, and Idle moves time on to the next event. Clock, event queue and interrupt state are
 * shared by the tests, so each begins with a reset. The last test also resets at its end, because
 * it changes a vector and the interrupt mask.
 */
#include "machine/clock.h"
#include "machine/isaapi.h"
#include "machine/machine.h"
#include "machine/pic.h"
#include "machine/vectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyr::machine {
namespace {

TEST(VirtualClock, EventsRunInTimeThenSchedulingOrder) {
  ResetClock(true);
  std::vector<std::string> order;
  Schedule(3 * kMilli, [&] { order.push_back("c"); });
  Schedule(1 * kMilli, [&] { order.push_back("a1"); });
  Schedule(1 * kMilli, [&] { order.push_back("a2"); });
  EventId dropped = Schedule(2 * kMilli, [&] { order.push_back("never"); });
  Cancel(dropped);
  Preempt(10);
  EXPECT_TRUE(order.empty()) << "nothing is due after 10 ns";
  while (NextEventTime() != UINT64_MAX) Idle();
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "c"}));
  EXPECT_EQ(Now(), 3 * kMilli) << "idle jumps exactly to the next event";
}

TEST(VirtualClock, PreemptAdvancesByCostOnly) {
  ResetClock(true);
  Preempt(kPortCost);
  Preempt(kPortCost);
  EXPECT_EQ(Now(), 2 * kPortCost);
  Idle(5 * kMilli);
  EXPECT_EQ(Now(), 2 * kPortCost + 5 * kMilli) << "with no event idle advances by its limit";
}

TEST(VirtualClock, EventScheduledFromAnEventRunsWhenDue) {
  ResetClock(true);
  int runs = 0;
  Schedule(kMilli, [&] {
    ++runs;
    // The delay counts from the running event's own time, so the second run falls at 1 + 1 = 2 ms
    // and needs another Idle.
    ScheduleAfter(kMilli, [&] { ++runs; });
  });
  Idle();
  EXPECT_EQ(runs, 1);
  Idle();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Now(), 2 * kMilli);
}

int g_handled = 0;

TEST(VirtualClock, InterruptsAreTakenAtTheProgramsPointsNotInsideDeviceEvents) {
  ResetMachine();
  g_handled = 0;
  SetVector(0x0B, [] {
    ++g_handled;
    outp(0x20, 0x20);
  });
  // Clearing bit 3 (0x08) unmasks IRQ 3, which arrives at vector 0x08 + 3 = 0x0B.
  outp(0x21, inp(0x21) & ~0x08);
  // Starts at -1 so that an event that never ran cannot pass for one that saw no handler run.
  int seen_in_event = -1;
  Schedule(kMilli, [&] {
    PulseIrq(3);
    Preempt();  // a device event that makes a platform call
    seen_in_event = g_handled;
  });
  Idle();
  EXPECT_EQ(seen_in_event, 0);
  EXPECT_EQ(g_handled, 1) << "taken once the event was over";
  ResetMachine();
}

}  // namespace
}  // namespace vyr::machine
