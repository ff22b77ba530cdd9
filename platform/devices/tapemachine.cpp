#include "devices/tapemachine.h"

#include "devices/midismptecard.h"
#include "machine/config.h"

#include <memory>

namespace vyr::devices {
namespace {

// One hour of tape at most from the machine file: it ends there like a real reel.
constexpr uint32_t kConfiguredFrames = 3600u * 30u;

std::unique_ptr<TapeMachine>& Installed() {
  static auto* tape = new std::unique_ptr<TapeMachine>;  // never destroyed: its events may outlive exit
  return *tape;
}

}  // namespace

TapeMachine::TapeMachine(MidiSmpteCard* card) : card_(card) {
  if (card_)
    card_->SetSmpteOut([this](const SmpteLabel& label, uint8_t rate) {
      if (!recording_ || !Rolling()) return;
      if (position_ >= tape_.size()) tape_.resize(position_ + 1);
      tape_[position_] = {label, rate, true};
      rate_ = rate;
    });
}

TapeMachine::~TapeMachine() {
  Stop();
  if (card_) card_->SetSmpteOut(nullptr);
}

void TapeMachine::Stripe(const SmpteLabel& start, uint8_t rate, uint32_t frames) {
  tape_.assign(frames, {});
  SmpteLabel t = start;
  for (Frame& f : tape_) {
    f = {t, rate, true};
    t = NextLabel(t, rate);
  }
  rate_ = rate;
  position_ = 0;
}

void TapeMachine::Play() {
  recording_ = false;
  if (!Rolling()) Roll();
}

void TapeMachine::Record() {
  recording_ = true;
  if (!Rolling()) Roll();
}

void TapeMachine::Stop() {
  machine::Cancel(roll_event_);
  roll_event_ = 0;
  recording_ = false;
}

// The frame under the head plays into the card (blank tape plays nothing, so the card sees the
// code stop) or takes what the generator writes; the head moves on one frame period later.
void TapeMachine::Roll() {
  if (!recording_ && position_ < tape_.size()) {
    rate_ = tape_[position_].rate;
    if (tape_[position_].written && card_) card_->SmpteIn(tape_[position_].label, tape_[position_].rate);
  }
  roll_event_ = machine::ScheduleAfter(FramePeriod(rate_), [this] {
    ++position_;
    if (!recording_ && position_ >= tape_.size()) {
      roll_event_ = 0;  // the end of the reel
      return;
    }
    Roll();
  });
}

void InstallConfiguredTapeMachine() {
  const machine::MachineConfig& c = machine::Config();
  RemoveTapeMachine();
  if (!c.tape_smpte || !InstalledMidiSmpteCard()) return;
  Installed() = std::make_unique<TapeMachine>(InstalledMidiSmpteCard());
  const uint32_t t = *c.tape_smpte;
  Installed()->Stripe({static_cast<uint8_t>(t >> 24), static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 8),
                       static_cast<uint8_t>(t)},
                      c.tape_rate, kConfiguredFrames);
  if (c.tape_roll) Installed()->Play();
}

TapeMachine* InstalledTapeMachine() { return Installed().get(); }

void RemoveTapeMachine() { Installed().reset(); }

}  // namespace vyr::devices
