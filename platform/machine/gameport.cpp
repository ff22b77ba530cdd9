/*
 * Combines switch states set by script or tests with the host's joystick buttons into the
 * active-low bits a program reads. SetGamePortSwitch applies a change at once through Put and, if
 * a bounce is armed, schedules further Put calls on the machine clock.
 */
#include "machine/gameport.h"

#include "host/joystick.h"
#include "machine/isaapi.h"

#include <array>
#include <vector>

namespace vyr::machine {
namespace {

constexpr uint8_t kSwitchBits = 0xF0;
constexpr int kFirstSwitchBit = 4;

struct GamePortState {
  uint8_t pressed = 0;  // bit n - 1 for switch n
  int bounces = 0;
  Nanos bounce_over = 0;
  bool supported = true;
  // Kept per switch, so a new change cancels only that switch's pending edges.
  std::array<std::vector<EventId>, kGamePortSwitches> bounce_events;
};

GamePortState& G() {
  static GamePortState s;
  return s;
}

void Put(int index, bool down) {
  GamePortState& s = G();
  const uint8_t bit = static_cast<uint8_t>(1u << index);
  s.pressed = down ? (s.pressed | bit) : (s.pressed & ~bit);
}

void CancelBounce(int index) {
  for (EventId id : G().bounce_events[index]) Cancel(id);
  G().bounce_events[index].clear();
}

}  // namespace

bool SetGamePortSwitch(int n, bool down) {
  if (n < 1 || n > kGamePortSwitches) return false;
  GamePortState& s = G();
  const int index = n - 1;
  // Edges left from an earlier bounce would otherwise overwrite the new state later.
  CancelBounce(index);
  const bool was_down = (s.pressed >> index) & 1;
  Put(index, down);
  // Setting a switch to the state it already has leaves an armed bounce waiting.
  if (was_down == down || s.bounces <= 0) return true;
  // Each bounce is one opening and one closing again: 2k edges after the first.
  const int edges = 2 * s.bounces;
  // Two bounces over 8 ms make four edges 2 ms apart; a press then reads up, down, up, down.
  const Nanos step = s.bounce_over / static_cast<Nanos>(edges);
  for (int i = 1; i <= edges; ++i) {
    const bool state = (i % 2 == 0) ? down : !down;
    s.bounce_events[index].push_back(ScheduleAfter(step * static_cast<Nanos>(i), [index, state] { Put(index, state); }));
  }
  s.bounces = 0;
  return true;
}

void BounceNextSwitchChange(int bounces, Nanos over) {
  G().bounces = bounces;
  G().bounce_over = over;
}

void SetGamePortSupported(bool supported) { G().supported = supported; }

uint8_t GamePortSwitchBits() {
  const uint8_t pressed = static_cast<uint8_t>(G().pressed | host::JoystickSwitches());
  // Switch 1 alone pressed gives 0x01, shifted to 0x10, and reads as 0xE0.
  return static_cast<uint8_t>(~(pressed << kFirstSwitchBit) & kSwitchBits);
}

void ResetGamePort() {
  for (int i = 0; i < kGamePortSwitches; ++i) CancelBounce(i);
  G() = GamePortState{};
}

}  // namespace vyr::machine

WORD BiosGamePort(WORD wDX, BYTE* lpAL) {
  VYR_PREEMPT();
  using namespace vyr::machine;
  if (!G().supported || wDX != 0 || !lpAL) return 1;
  *lpAL = GamePortSwitchBits();
  return 0;
}
