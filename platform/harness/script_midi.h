// The MIDI bytes a script's `midi` lines send, for a MIDI input whose endpoint is `script`:
// the MIDI card model takes them one at a time, in the order the lines gave them.
#pragma once

#include <cstdint>
#include <span>

namespace vyr::harness {

void PushScriptMidi(std::span<const uint8_t> bytes);
// False when no byte waits.
bool TakeScriptMidiByte(uint8_t& byte);
void ClearScriptMidi();

}  // namespace vyr::harness
