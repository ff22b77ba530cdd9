#include "machine/clock.h"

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
    ScheduleAfter(kMilli, [&] { ++runs; });
  });
  Idle();
  EXPECT_EQ(runs, 1);
  Idle();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Now(), 2 * kMilli);
}

}  // namespace
}  // namespace vyr::machine
