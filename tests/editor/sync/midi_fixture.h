// The started editor with a MIDI/SMPTE card model on the bus at 0x330, IRQ 9, its MIDI in and
// out on `script` endpoints, and the card set up as the preferences name it.
#pragma once

#include "devices/midismptecard.h"
#include "editor/sound_fixture.h"
#include "harness/script_midi.h"
#include "machine/clock.h"
#include "machine/vectors.h"
#include "sync/midicard.h"
#include "sync/midiparser.h"
#include "sync/smptetime.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace vyr::miditest {

// The packed SMPTE time of hours, minutes, seconds and frames.
inline SMPTETIME Packed(uint16_t h, uint16_t m, uint16_t s, uint16_t f) { return PackSmpte({h, m, s, f}); }

class MidiCardFixture : public soundtest::StartedEditor {
 protected:
  void SetUp() override {
    StartedEditor::SetUp();
    harness::ClearScriptMidi();
    card_ = devices::InstallMidiSmpteCard(0x330, 9, host::OpenMidiInput("script"), host::OpenMidiOutput("script"));
    Prefs.MidiCardPort = 0x330;
    Prefs.MidiCardIrq = 9;
    Prefs.MtcMidiOutFlag = 0;
  }
  void TearDown() override {
    StartedEditor::TearDown();
    devices::RemoveMidiSmpteCard();
    MidiParserWatch = {};
  }
  // Machine time passes with the editor polling its MIDI input as its idle step does.
  static void RunFor(machine::Nanos time) {
    const machine::Nanos end = machine::Now() + time;
    while (machine::Now() < end) {
      machine::Preempt(10 * machine::kMicro);
      PollMidiIn();
    }
  }
  devices::MidiSmpteCard* card_ = nullptr;
};

}  // namespace vyr::miditest
