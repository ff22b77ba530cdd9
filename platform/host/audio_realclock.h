// The real clock slaved to the host's sound devices. While a device streams and has its lead of
// frames, the machine clock follows the frames that device has really moved (played from its
// ring, or captured into it), never silence it was given or gave; otherwise it follows the wall
// clock. A playing device takes precedence over a recording one, so in full duplex the output
// paces and the input's ring absorbs the difference. Every change of source keeps the clock
// continuous and brings the source's ring back to its lead: the clock waits while an output
// ring holds more than its lead or an input ring less, and moves ahead by the difference the
// other way.
#pragma once

#include "machine/clock.h"

#include <cstdint>

namespace vyr::host {

machine::Nanos WallNanos();

// A device's side of the pacing, read on the machine's thread.
class PacedStream {
 public:
  struct Look {
    bool eligible;    // streaming, primed and not stalled
    double position;  // frames really moved, plus the part of the last call elapsed since
    uint32_t held;    // frames in its ring
  };
  virtual ~PacedStream() = default;
  virtual Look LookNow(machine::Nanos wall) const = 0;
  virtual bool Capture() const = 0;
  virtual uint32_t LeadFrames() const = 0;
  virtual uint32_t StreamRate() const = 0;
};

// Open devices register while they exist (real clock mode only).
void AddPacedStream(const PacedStream* stream);
void RemovePacedStream(const PacedStream* stream);

}  // namespace vyr::host
