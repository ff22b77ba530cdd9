/*
 * Keeps the process's time and runs scheduled functions against it. Time is either a counter that
 * moves only when Preempt or Idle moves it, or a reading of the host's steady clock or an audio
 * pacer. Preempt and Idle drive everything else: each settles the time, runs what is due, then
 * lets interrupts in. The functions share one ClockState without a lock, so they belong on one
 * thread.
 */
#include "machine/clock.h"

#include "machine/config.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <utility>

namespace vyr::machine {
namespace {

struct ClockState {
  bool initialised = false;
  bool virtual_mode = false;
  Nanos virtual_now = 0;
  std::chrono::steady_clock::time_point wall_base;
  Nanos last_real = 0;  // the real clock never runs backwards, even when its pacer changes
  uint64_t next_seq = 1;
  // keyed by (time, sequence) so that events due together run in scheduling order
  std::map<std::pair<Nanos, uint64_t>, std::function<void()>> events;
  // Leads from an id to the event's key, so Cancel needs no search; an entry here must come and go
  // together with its event.
  std::map<EventId, std::pair<Nanos, uint64_t>> by_id;
  bool running_events = false;
  std::function<void()> deliver;
  std::function<void(const char*)> observer;
  std::function<void()> pump;
  std::function<Nanos()> pacer;
  Nanos last_pump = 0;
};

// The mode is taken from the configuration on the first call only; a later SetConfig does not
// change it, ResetClock does.
ClockState& S() {
  static ClockState s;
  if (!s.initialised) {
    s.initialised = true;
    s.virtual_mode = Config().clock == ClockMode::Virtual;
    s.wall_base = std::chrono::steady_clock::now();
  }
  return s;
}

Nanos WallNow(ClockState& s) {
  return static_cast<Nanos>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - s.wall_base).count());
}

// An event may itself reach Preempt. The flag makes that nested run return at once, and the outer
// loop picks up whatever fell due meanwhile because it reads Now() again for each event.
void RunDueEvents(ClockState& s) {
  if (s.running_events) return;
  s.running_events = true;
  while (!s.events.empty()) {
    auto it = s.events.begin();
    if (it->first.first > Now()) break;
    // Both entries go before the call, so the function may schedule or cancel freely; cancelling
    // its own id finds nothing.
    auto fn = std::move(it->second);
    s.by_id.erase(it->first.second);
    s.events.erase(it);
    fn();
  }
  s.running_events = false;
}

// Interrupts are taken at the programs' preemption points, never inside a device's event (which
// may itself make platform calls).
void Deliver(ClockState& s) {
  if (s.deliver && !s.running_events) s.deliver();
}

void PumpHost(ClockState& s) {
  if (s.pump) s.pump();
  s.last_pump = Now();
}

}  // namespace

Nanos Now() {
  ClockState& s = S();
  if (s.virtual_mode) return s.virtual_now;
  Nanos t = s.pacer ? s.pacer() : WallNow(s);
  s.last_real = std::max(s.last_real, t);
  return s.last_real;
}

bool IsVirtual() { return S().virtual_mode; }

void Preempt(Nanos cost, const char* call) {
  ClockState& s = S();
  if (s.virtual_mode) s.virtual_now += cost;
  RunDueEvents(s);
  if (s.observer && !s.running_events) s.observer(call);
  Deliver(s);
  // A program that never goes idle must still see its window and hear its sound in real mode.
  if (!s.virtual_mode && s.pump && Now() - s.last_pump > 20 * kMilli) PumpHost(s);
}

void Idle(Nanos limit) {
  ClockState& s = S();
  Nanos now = Now();
  Nanos next = NextEventTime();
  Nanos target = now + limit;
  // With now at 50 ms and a limit of 10 ms, an event at 53 gives 53, an overdue one at 49 gives
  // 50, and no event gives 60.
  if (next < target) target = std::max(next, now);
  if (s.virtual_mode) {
    s.virtual_now = target;
    if (s.pump) PumpHost(s);
  } else {
    PumpHost(s);
    // Pumping takes real time, so the remaining wait is worked out from a fresh reading.
    Nanos after = Now();
    if (target > after) {
      // sleep in short steps so host input is answered promptly
      Nanos step = std::min<Nanos>(target - after, 2 * kMilli);
      std::this_thread::sleep_for(std::chrono::nanoseconds(step));
    }
  }
  RunDueEvents(s);
  Deliver(s);
}

void IdleUntilNextEvent(Nanos limit) {
  if (IsVirtual()) {
    const Nanos now = Now(), next = NextEventTime();
    if (next != UINT64_MAX) limit = next > now ? next - now : 0;
  }
  Idle(limit);
}

EventId Schedule(Nanos at, std::function<void()> fn) {
  ClockState& s = S();
  uint64_t seq = s.next_seq++;
  s.events.emplace(std::make_pair(at, seq), std::move(fn));
  s.by_id.emplace(seq, std::make_pair(at, seq));
  return seq;
}

EventId ScheduleAfter(Nanos delay, std::function<void()> fn) { return Schedule(Now() + delay, std::move(fn)); }

void Cancel(EventId id) {
  ClockState& s = S();
  auto it = s.by_id.find(id);
  if (it == s.by_id.end()) return;
  s.events.erase(it->second);
  s.by_id.erase(it);
}

Nanos NextEventTime() {
  ClockState& s = S();
  return s.events.empty() ? UINT64_MAX : s.events.begin()->first.first;
}

void SetInterruptDelivery(std::function<void()> deliver) { S().deliver = std::move(deliver); }
void SetPreemptObserver(std::function<void(const char*)> observer) { S().observer = std::move(observer); }
void SetHostPump(std::function<void()> pump) { S().pump = std::move(pump); }
void SetAudioPacer(std::function<Nanos()> played_time) { S().pacer = std::move(played_time); }

// The hooks stay installed, and next_seq keeps counting so that an id from before the reset cannot
// cancel a new event.
void ResetClock(bool virtual_mode) {
  ClockState& s = S();
  s.virtual_mode = virtual_mode;
  s.virtual_now = 0;
  s.wall_base = std::chrono::steady_clock::now();
  s.last_real = 0;
  s.events.clear();
  s.by_id.clear();
  s.running_events = false;
}

}  // namespace vyr::machine
