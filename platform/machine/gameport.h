// The game port's four switches as the BIOS game-port service (INT 15h, AH = 84h, isaapi.h)
// reads them: pressed by the host's joystick buttons (host/joystick.h) or by the script's
// `switch N down|up` lines and the tests, through SetGamePortSwitch.
#pragma once

#include "machine/clock.h"

#include <cstdint>

namespace vyr::machine {

constexpr int kGamePortSwitches = 4;

// Switch n (1-4; 1 is joystick A's first button, bit 0x10) pressed or released. Returns false
// for a number that is no switch.
bool SetGamePortSwitch(int n, bool down);

// The next change of a switch bounces: after it the contact opens and closes again `bounces`
// times, spread evenly over `over`, before it settles in its new state.
void BounceNextSwitchChange(int bounces, Nanos over);

// Tests: a BIOS without the service (the call returns with the carry set).
void SetGamePortSupported(bool supported);

// AL as the service returns it: bits 4-7, a clear bit pressed; the low bits 0.
uint8_t GamePortSwitchBits();

// Tests: every switch released, no bounce armed, the service supported.
void ResetGamePort();

}  // namespace vyr::machine
