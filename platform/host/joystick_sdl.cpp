#include "host/joystick.h"

#include "machine/config.h"

#include <SDL.h>

#include <array>

namespace vyr::host {
namespace {

struct JoystickState {
  bool tried = false;
  bool subsystem = false;
  std::array<SDL_Joystick*, 2> sticks{};
};

JoystickState& J() {
  static JoystickState s;
  return s;
}

bool Held(SDL_Joystick* stick, int button) {
  return stick && button < SDL_JoystickNumButtons(stick) && SDL_JoystickGetButton(stick, button);
}

bool IsOpen(const JoystickState& s, SDL_JoystickID id) {
  for (SDL_Joystick* stick : s.sticks)
    if (stick && SDL_JoystickInstanceID(stick) == id) return true;
  return false;
}

// Drops joysticks that were unplugged and fills the free places with ones plugged in.
void Rescan(JoystickState& s) {
  for (SDL_Joystick*& stick : s.sticks) {
    if (stick && !SDL_JoystickGetAttached(stick)) {
      SDL_JoystickClose(stick);
      stick = nullptr;
    }
  }
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (IsOpen(s, SDL_JoystickGetDeviceInstanceID(i))) continue;
    for (SDL_Joystick*& stick : s.sticks) {
      if (stick) continue;
      stick = SDL_JoystickOpen(i);
      break;
    }
  }
}

}  // namespace

uint8_t JoystickSwitches() {
  JoystickState& s = J();
  if (!s.tried) {
    s.tried = true;
    if (machine::Config().joystick != "sdl") return 0;
    // The switch is a foot pedal: it must work while another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    s.subsystem = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // Polled, so no joystick events pile up in a queue nobody reads.
    if (s.subsystem) SDL_JoystickEventState(SDL_IGNORE);
  }
  if (!s.subsystem) return 0;
  SDL_JoystickUpdate();
  Rescan(s);
  SDL_Joystick* a = s.sticks[0];
  SDL_Joystick* b = s.sticks[1];
  uint8_t bits = 0;
  if (Held(a, 0)) bits |= 0x1;
  if (Held(a, 1)) bits |= 0x2;
  if (b ? Held(b, 0) : Held(a, 2)) bits |= 0x4;
  if (b ? Held(b, 1) : Held(a, 3)) bits |= 0x8;
  return bits;
}

void CloseJoysticks() {
  JoystickState& s = J();
  for (SDL_Joystick*& stick : s.sticks) {
    if (stick) SDL_JoystickClose(stick);
    stick = nullptr;
  }
  if (s.subsystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  s = JoystickState{};
}

}  // namespace vyr::host
