// The host's joysticks as the game port's switches. With [joystick] backend = sdl the first call
// opens the first SDL2 joystick it finds (and keeps looking for one to be plugged in); without
// one, or with backend = none, no switch is ever pressed. Nothing here fails.
#pragma once

#include <cstdint>

namespace vyr::host {

// Bit n - 1 set while game-port switch n is held: the first joystick's buttons 1 and 2 are
// switches 1 and 2 (joystick A); a second joystick's buttons 1 and 2, or else the first one's
// buttons 3 and 4, are switches 3 and 4 (joystick B).
uint8_t JoystickSwitches();

// Lets go of the host's joysticks (at exit, or before tests change the machine file).
void CloseJoysticks();

}  // namespace vyr::host
