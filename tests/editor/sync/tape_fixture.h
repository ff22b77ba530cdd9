// The MIDI/SMPTE card started with the wave devices chosen and a tape machine on its SMPTE
// input: what the tests of plays started by time code share.
#pragma once

#include "core/transport/transport.h"
#include "devices/tapemachine.h"
#include "editor/sync/midi_fixture.h"
#include "editor/wave_session.h"
#include "sync/midicard.h"
#include "sync/smptetime.h"

#include <gtest/gtest.h>

#include <memory>

namespace vyr::miditest {

class TapeFixture : public MidiCardFixture {
 protected:
  void SetUp() override {
    MidiCardFixture::SetUp();
    ASSERT_EQ(InitMidiSmpteCard(), 0);
    ASSERT_TRUE(ChooseWaveDevices());
    tape_ = std::make_unique<devices::TapeMachine>(card_);
  }
  void TearDown() override {
    StopTransport();
    SmpteStartOffset = 0;
    tape_.reset();
    MidiCardFixture::TearDown();
  }
  std::unique_ptr<devices::TapeMachine> tape_;
};

}  // namespace vyr::miditest
