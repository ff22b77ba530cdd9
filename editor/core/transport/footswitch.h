// The foot switch on the game port (joystick A, button 1): a hands-free start and stop of what
// the window in front plays or records, read on every idle pass while the option is on.
#pragma once

#include <cstdint>

// A contact bounces for a few milliseconds after it moves: once a change is taken, the switch
// is not read again for this long, so one press is one action.
constexpr uint32_t kFootSwitchSettleMs = 40;

// Polls the switches; acts on a change of the first.
void PollGamePortSwitch();
// The action on a change of the switch: `pressed` true for a press, false for a release.
void GamePortSwitchTrigger(bool pressed);
// Every switch taken as released and the settle time over (also what a port without the BIOS
// service leaves).
void ReleaseGamePortSwitchStates();
