// A tape machine with an SMPTE track, wired to the MIDI/SMPTE card's audio side: while it rolls
// it plays the time code striped on its tape into the card's reader, one frame per frame period;
// while it records it stores the frames the card's generator writes, which it plays back later.
// The machine file's [tape] section stripes a tape at power-on: smpte = HH:MM:SS:FF (the first
// frame), rate = 24 | 25 | 30drop | 30, roll = yes | no (rolling from the start at power-on).
#pragma once

#include "devices/smptecode.h"
#include "machine/clock.h"

#include <cstdint>
#include <vector>

namespace vyr::devices {

class MidiSmpteCard;

class TapeMachine {
 public:
  explicit TapeMachine(MidiSmpteCard* card);
  ~TapeMachine();
  TapeMachine(const TapeMachine&) = delete;
  TapeMachine& operator=(const TapeMachine&) = delete;

  // A fresh tape striped with `frames` frames of code from `start` at `rate`.
  void Stripe(const SmpteLabel& start, uint8_t rate, uint32_t frames);
  void Play();
  void Record();  // rolls and takes the generator's frames over what the tape holds
  void Stop();
  void Rewind() { position_ = 0; }
  bool Rolling() const { return roll_event_ != 0; }
  uint32_t Position() const { return position_; }
  struct Frame {
    SmpteLabel label;
    uint8_t rate = 0;
    bool written = false;
  };
  const std::vector<Frame>& Tape() const { return tape_; }

 private:
  void Roll();
  MidiSmpteCard* card_;
  std::vector<Frame> tape_;
  uint32_t position_ = 0;
  bool recording_ = false;
  machine::EventId roll_event_ = 0;
  uint8_t rate_ = kSmpte30;
};

// The tape of the machine file's [tape] section on the installed card, rolling when it says so;
// none without a [tape] smpte key.
void InstallConfiguredTapeMachine();
TapeMachine* InstalledTapeMachine();
void RemoveTapeMachine();

}  // namespace vyr::devices
