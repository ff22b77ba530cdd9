// Receive Midi Trigger: whether note messages of the receive channel reach the note trigger.
#pragma once

#include <cstdint>

extern uint16_t RcvMidiTriggerFlag;

// Menu command 1610: the card's note input on or off, the menu check and the EditList View's
// title follow.
void ToggleMidiTrigger();
