// SMPTE time code as the MIDI/SMPTE card and the tape machine carry it: a label (hours,
// minutes, seconds, frames) and its rate code (bits 5 and 6 of an hours byte: 0x00 24, 0x20 25,
// 0x40 30 drop frame, 0x60 30 non-drop).
#pragma once

#include "machine/clock.h"

#include <cstdint>

namespace vyr::devices {

constexpr uint8_t kSmpte24 = 0x00, kSmpte25 = 0x20, kSmpte30Drop = 0x40, kSmpte30 = 0x60;

struct SmpteLabel {
  uint8_t hours = 0, minutes = 0, seconds = 0, frames = 0;
  bool operator==(const SmpteLabel&) const = default;
};

uint8_t FramesPerSecond(uint8_t rate);
// How long one frame lasts: 1/24, 1/25, 1/30 s, and 1001/30000 s in drop frame.
machine::Nanos FramePeriod(uint8_t rate);
// The next label: drop frame skips frames 00 and 01 at the start of each minute but every tenth;
// 23:59:59 ends wraps to 00:00:00:00.
SmpteLabel NextLabel(SmpteLabel label, uint8_t rate);
// Whether every field lies inside the rate (and is a label drop frame uses).
bool ValidLabel(const SmpteLabel& label, uint8_t rate);

}  // namespace vyr::devices
