// The message queue of the one task: posted messages (bounded), WM_QUIT, input, WM_PAINT and
// WM_TIMER made when the queue is polled, in that order; timers on the machine clock.
#include "user/wm.h"

#include "harness/faults.h"
#include "harness/idle.h"
#include "machine/clock.h"
#include "machine/config.h"

#include <algorithm>
#include <deque>

namespace vyr::user {
namespace {

// Posted messages that may wait before Post refuses more, until SetMessageQueue sets another
// limit.
constexpr size_t kDefaultQueueSize = 8;
constexpr size_t kMaxTimers = 32;
// Timers without a window get ids counted up from here.
constexpr UINT kFirstAnonymousTimer = 0x7F00;

// The pair of hwnd and id names a timer. The ready flag stays set until WM_TIMER is taken, so
// ticks that pass meanwhile merge into one message.
struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT ms = 0;
  TIMERPROC proc = nullptr;
  bool ready = false;
  // The pending tick, renewed at each rescheduling, so that Cancel hits the right one.
  machine::EventId event = 0;
};

// WM_QUIT is a flag beside the posted messages: it takes no room in the queue and cannot be
// refused when that is full.
struct QueueState {
  std::deque<MSG> posted;
  size_t capacity = kDefaultQueueSize;
  bool quit = false;
  int quit_code = 0;
  std::deque<Timer> timers;
  UINT next_anonymous_timer = kFirstAnonymousTimer;
  MSG current;          // the message last taken, for GetMessagePos / GetMessageTime
};

QueueState& Q() {
  static QueueState q;
  return q;
}

// Milliseconds cut to 32 bits, so the value starts again from 0 after about 49.7 days.
DWORD NowMs() { return static_cast<DWORD>(machine::Now() / machine::kMilli); }

// Both bounds inclusive; 0 and 0 together mean no filter.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool ForWindow(HWND target, HWND filter) { return filter == 0 || target == filter; }

// Each tick schedules the next, whether or not the last WM_TIMER was taken. The callback keeps
// hwnd and id and looks the timer up again, because the entry may have moved or gone by then. A
// period of 0 counts as 1 ms, so a tick cannot fall due again at the same instant.
void ScheduleTimer(Timer& t) {
  HWND hwnd = t.hwnd;
  UINT id = t.id;
  t.event = machine::ScheduleAfter(std::max<UINT>(t.ms, 1) * machine::kMilli, [hwnd, id] {
    for (Timer& x : Q().timers)
      if (x.hwnd == hwnd && x.id == id) {
        x.ready = true;
        ScheduleTimer(x);
        return;
      }
  });
}

// The hooks may open a modal loop that idles again: they, not the queue, keep themselves
// from performing a step twice.
void RunIdleHooksNow(bool keysOnly = false) { harness::RunIdleHooks(keysOnly); }

// A look at key messages alone: the program would see no other input now.
bool KeysOnly(UINT first, UINT last) { return first >= WM_KEYFIRST && last <= WM_KEYLAST && last >= first && first != 0; }

// Takes the oldest match and steps over others, which keep their place. The erase ends the loop,
// as the iterator is no longer valid after it.
bool TakePosted(HWND hwnd, UINT first, UINT last, bool remove, MSG& out) {
  QueueState& q = Q();
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!ForWindow(it->hwnd, hwnd) || !InRange(it->message, first, last)) continue;
    out = *it;
    if (remove) q.posted.erase(it);
    return true;
  }
  return false;
}

// The first ready timer in list order wins. A look without removal leaves it ready, so the next
// look finds it again.
bool TakeTimer(HWND hwnd, UINT first, UINT last, bool remove, MSG& out) {
  if (!InRange(WM_TIMER, first, last)) return false;
  for (Timer& t : Q().timers) {
    if (!t.ready || !ForWindow(t.hwnd, hwnd)) continue;
    out = MSG{};
    out.hwnd = t.hwnd;
    out.message = WM_TIMER;
    out.wParam = static_cast<WPARAM>(t.id);
    // DispatchMessage calls this procedure instead of the window when it is not null.
    out.lParam = reinterpret_cast<LPARAM>(t.proc);
    out.time = NowMs();
    out.pt = CursorPos();
    if (remove) t.ready = false;
    return true;
  }
  return false;
}

// Has no remove flag: nothing is stored for WM_PAINT, and FindWindowToPaint is asked anew at each
// look.
bool TakePaint(HWND hwnd, UINT first, UINT last, MSG& out) {
  if (!InRange(WM_PAINT, first, last)) return false;
  Window* w = FindWindowToPaint(hwnd);
  if (!w) return false;
  out = MSG{};
  out.hwnd = w->hwnd;
  out.message = WM_PAINT;
  out.time = NowMs();
  out.pt = CursorPos();
  return true;
}

// One look through the queue in priority order.
bool Find(MSG& out, HWND hwnd, UINT first, UINT last, bool remove) {
  QueueState& q = Q();
  if (TakePosted(hwnd, first, last, remove, out)) return true;
  // WM_QUIT belongs to no window, so a look for one window passes it by, as does a range without
  // it; the flag then stays set for a later look.
  if (q.quit && hwnd == 0 && InRange(WM_QUIT, first, last)) {
    out = MSG{};
    out.message = WM_QUIT;
    out.wParam = static_cast<WPARAM>(q.quit_code);
    out.time = NowMs();
    out.pt = CursorPos();
    if (remove) q.quit = false;
    return true;
  }
  if (PopRawInput(hwnd, first, last, remove, out)) return true;
  if (TakePaint(hwnd, first, last, out)) return true;
  return TakeTimer(hwnd, first, last, remove, out);
}

// Notes the message even when it is only peeked at, so GetMessagePos and GetMessageTime then speak
// of that one.
bool FindAndNote(MSG& out, HWND hwnd, UINT first, UINT last, bool remove) {
  if (!Find(out, hwnd, first, last, remove)) return false;
  Q().current = out;
  return true;
}

// Goes to Find directly, so the noted message stays as it was.
bool AnyWaiting() {
  MSG m;
  return Find(m, 0, 0, 0, false);
}

// Only posts to the back are bounded: with 8 waiting and a capacity of 8, a back post returns
// false while a front post makes it nine. Time and cursor position are those of posting, not of
// taking.
bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool front) {
  QueueState& q = Q();
  if (!front && q.posted.size() >= q.capacity) return false;
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = NowMs();
  m.pt = CursorPos();
  if (front)
    q.posted.push_front(m);
  else
    q.posted.push_back(m);
  return true;
}

}  // namespace

bool PostInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool front) {
  return Post(hwnd, message, wParam, lParam, front);
}

void DropMessagesFor(HWND hwnd) {
  auto& p = Q().posted;
  p.erase(std::remove_if(p.begin(), p.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), p.end());
}

// Cancel comes before the erase; a tick left pending could fire into a later timer with the same
// window and id.
void DropTimersFor(HWND hwnd) {
  auto& timers = Q().timers;
  for (Timer& t : timers)
    if (t.hwnd == hwnd) machine::Cancel(t.event);
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

// Looks again after the idle hooks, since they may have brought a message. If there is still none,
// it idles once and returns false, so the calling loop can test its own end condition.
bool ModalStep(MSG& msg) {
  if (FindAndNote(msg, 0, 0, 0, true)) return true;
  RunIdleHooksNow();
  if (FindAndNote(msg, 0, 0, 0, true)) return true;
  machine::IdleUntilNextEvent(machine::kMilli);
  return false;
}

// Waiting paints and ready timers do not count.
bool QueueEmptyOfPostedAndInput() { return Q().posted.empty() && !Q().quit && !HasRawInput(); }

void ResetQueue() {
  QueueState& q = Q();
  for (Timer& t : q.timers) machine::Cancel(t.event);
  q.timers.clear();
  q.posted.clear();
  q.quit = false;
  q.quit_code = 0;
  q.capacity = kDefaultQueueSize;
}

}  // namespace vyr::user

using namespace vyr::user;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  VYR_PREEMPT();
  WindowManager& wm = WindowManager::Get();
  if (hwnd == HWND_BROADCAST) {
    bool all = true;
    // Post stands left of the &&, so each top-level window gets its try even after one has failed.
    for (HWND h : wm.Desktop()->children) all = Post(h, message, wParam, lParam, false) && all;
    return all ? TRUE : FALSE;
  }
  // A zero hwnd is accepted: the message is queued for no window.
  if (hwnd != 0 && !wm.Find(hwnd)) return FALSE;
  return Post(hwnd, message, wParam, lParam, false) ? TRUE : FALSE;
}

// Posted messages still come out before the quit; a second call replaces the exit code.
void PostQuitMessage(int exit_code) {
  VYR_PREEMPT();
  Q().quit = true;
  Q().quit_code = exit_code;
}

BOOL SetMessageQueue(int size) {
  VYR_PREEMPT();
  // A refused size leaves the old queue and its messages in place.
  if (size <= 0 || static_cast<uint32_t>(size) > vyr::machine::Config().message_queue_max) return FALSE;
  if (vyr::harness::FaultFires("queue.size")) return FALSE;
  // a new queue: what waited in the old one is gone, as with Windows
  Q().posted.clear();
  Q().capacity = static_cast<size_t>(size);
  return TRUE;
}

// Looks, runs the idle hooks, then looks once more before giving up. Either way the clock moves
// when nothing is found, so a polling loop lets time pass.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  VYR_PREEMPT();
  MSG m;
  bool take = (remove & PM_REMOVE) != 0;
  if (!FindAndNote(m, hwnd, first, last, take)) {
    RunIdleHooksNow(KeysOnly(first, last));
    if (!FindAndNote(m, hwnd, first, last, take)) {
      // Nothing to do: a program's main loop polls for any message, and its clock may run on to
      // the next timer or device event. A poll for some messages only (a key during a long
      // operation) comes from busy code, whose clock moves on by a millisecond.
      if (hwnd == 0 && first == 0 && last == 0)
        vyr::machine::IdleUntilNextEvent(vyr::machine::kMilli);
      else
        vyr::machine::Idle(vyr::machine::kMilli);
      return FALSE;
    }
  }
  if (msg) *msg = m;
  return TRUE;
}

// Waits until a message passes the filter. The result is FALSE for WM_QUIT alone, which ends the
// usual message loop.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  VYR_PREEMPT();
  MSG m;
  while (!FindAndNote(m, hwnd, first, last, true)) {
    RunIdleHooksNow();
    if (FindAndNote(m, hwnd, first, last, true)) break;
    vyr::machine::Idle();
  }
  if (msg) *msg = m;
  return m.message == WM_QUIT ? FALSE : TRUE;
}

// Leaves the message it finds in the queue.
void WaitMessage() {
  VYR_PREEMPT();
  while (!AnyWaiting()) {
    RunIdleHooksNow();
    if (AnyWaiting()) return;
    vyr::machine::Idle();
  }
}

BOOL GetInputState() {
  VYR_PREEMPT();
  return HasRawInput() ? TRUE : FALSE;
}

DWORD GetMessagePos() {
  VYR_PREEMPT();
  const MSG& m = Q().current;
  // x goes in the low word and y in the high word: (5, 2) gives 0x00020005.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
}

LONG GetMessageTime() {
  VYR_PREEMPT();
  return static_cast<LONG>(Q().current.time);
}

LONG DispatchMessage(const MSG* msg) {
  VYR_PREEMPT();
  if (!msg) return 0;
  // A timer procedure gets the time of dispatch, not the time in the message, and is called
  // without looking up the window.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, NowMs());
    return 0;
  }
  Window* w = WindowManager::Get().Find(msg->hwnd);
  if (!w) return 0;
  return static_cast<LONG>(Call(*w, msg->message, msg->wParam, msg->lParam));
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapse_ms, TIMERPROC proc) {
  VYR_PREEMPT();
  QueueState& q = Q();
  if (hwnd && !WindowManager::Get().Find(hwnd)) return 0;
  if (!hwnd) {
    if (!proc) return 0;
    // The caller's id is ignored without a window; the new one is the return value, which
    // KillTimer needs.
    id = q.next_anonymous_timer++;
    if (q.next_anonymous_timer == 0) q.next_anonymous_timer = kFirstAnonymousTimer;
  }
  for (Timer& t : q.timers)
    if (t.hwnd == hwnd && t.id == id) {
      // Setting an existing timer restarts it in place: the old tick is cancelled, or both would
      // run, and a tick not yet taken is dropped.
      vyr::machine::Cancel(t.event);
      t.ms = elapse_ms;
      t.proc = proc;
      t.ready = false;
      ScheduleTimer(t);
      return hwnd ? (id ? id : 1) : id;
    }
  if (q.timers.size() >= kMaxTimers) return 0;
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.ms = elapse_ms;
  t.proc = proc;
  q.timers.push_back(t);
  // Scheduled through the stored entry, because ScheduleTimer writes the event id into the timer
  // it is given.
  ScheduleTimer(q.timers.back());
  return hwnd ? (id ? id : 1) : id;
}

// A tick that was ready but not taken goes with the entry.
BOOL KillTimer(HWND hwnd, UINT id) {
  VYR_PREEMPT();
  auto& timers = Q().timers;
  for (auto it = timers.begin(); it != timers.end(); ++it)
    if (it->hwnd == hwnd && it->id == id) {
      vyr::machine::Cancel(it->event);
      timers.erase(it);
      return TRUE;
    }
  return FALSE;
}

namespace vyr::user::query {

bool IsQueueEmpty() { return QueueEmptyOfPostedAndInput(); }

}  // namespace vyr::user::query
