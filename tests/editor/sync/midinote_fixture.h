// The started editor with a session (a sound file of pattern frames, regions over it), the
// MultiMedia card playing into a captured WAV file, and the MIDI/SMPTE card model on `script`
// endpoints with Receive Midi Trigger on: notes pushed as a keyboard would send them.
#pragma once

#include "cards/backend.h"
#include "core/transport/transport.h"
#include "devices/midismptecard.h"
#include "editor/editing/session_fixture.h"
#include "editor/wave_session.h"
#include "harness/script_midi.h"
#include "host/audio.h"
#include "core/pending/pending_later.h"
#include "machine/config.h"
#include "sync/midicard.h"
#include "sync/miditrigger.h"
#include "sync/midinoteplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vyr::midinotetest {

// Base for tests that push notes at the card model and compare the captured output, byte for byte,
// with the source data. Note and its wrappers queue the MIDI bytes, the Run helpers turn the main
// loop so that the editor acts on them, and Heard is then matched against Audio.
class NoteTrigger : public sessiontest::SessionTest {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("VYR_TEST_TMP");
    // The hash from TestFolder, less its "C:\" prefix, keeps the captures of parallel test
    // processes apart.
    capture_ = std::string(tmp ? tmp : "/tmp") + "/midinote-" + soundtest::TestFolder().substr(3) + ".wav";
    std::filesystem::remove(capture_);
    machine::MachineConfig config = machine::Config();
    config.clock = machine::ClockMode::Virtual;
    config.audio_out = "file:" + capture_;
    // Has to precede SessionTest::SetUp, so that the editor starts up on the virtual clock with
    // its sound going to the capture file.
    machine::SetConfig(config);
    host::ResetAudioCaptures();
    SessionTest::SetUp();
    ASSERT_TRUE(ChooseWaveDevices());
    harness::ClearScriptMidi();
    card_ = devices::InstallMidiSmpteCard(0x330, 9, host::OpenMidiInput("script"), host::OpenMidiOutput("script"));
    Prefs.MidiCardPort = 0x330;
    Prefs.MidiCardIrq = 9;
    Prefs.MtcMidiOutFlag = 0;
    // Start-up reads the port and IRQ from Prefs and talks to the card, so both the model and the
    // preferences come first.
    ASSERT_EQ(InitMidiSmpteCard(), 0);
    ToggleMidiTrigger();
    ASSERT_EQ(RcvMidiTriggerFlag, 1);

    // The same pattern as the sound file's, so a region's byte range indexes data_ directly.
    data_ = soundtest::PatternFrames(kFrames);
    OpenSound(MakeSoundFile("NOTES.SND", kFrames));
    a_ = Create(kA0, kA1, "Alpha");
    b_ = Create(kB0, kB1, "Bravo");
  }
  void TearDown() override {
    // Playback stops before the card is shut down, and the card before the editor; the model
    // leaves the bus last, so that the shutdown commands still reach it.
    StopTransport();
    SmpteGenerateFlag = 0;
    ShutdownMidiSmpteCard();
    SessionTest::TearDown();
    devices::RemoveMidiSmpteCard();
  }

  uint16_t Create(uint32_t begin, uint32_t end, const std::string& name) {
    CreateRegionNamed(begin, end, name);
    return CurRegionSlot;
  }
  uint16_t CreateBreak() {
    Command(1230, "", "enter");
    return CurRegionSlot;
  }

  static void Note(uint8_t status, uint8_t note, uint8_t velocity) {
    const uint8_t bytes[] = {status, note, velocity};
    harness::PushScriptMidi(bytes);
  }
  static void NoteOn(uint8_t note) { Note(0x90, note, 100); }
  static void NoteOff(uint8_t note) { Note(0x80, note, 64); }

  // Reaching the limit raises no failure here, so a caller that depends on the condition checks it
  // again, as PlayOut does.
  static void Run(const std::function<bool()>& done, machine::Nanos limit = 60 * machine::kSecond) {
    RunMainLoopUntil(done, limit);
  }
  static void RunFor(machine::Nanos span) {
    const machine::Nanos end = machine::Now() + span;
    // The limit lies a second past the span, so the condition ends the wait and not the limit.
    Run([end] { return machine::Now() >= end; }, span + machine::kSecond);
  }
  static void PlayOut() {
    Run([] { return TransportState == TS_STOPPED; });
    ASSERT_EQ(TransportState, TS_STOPPED) << "the play did not end by itself";
  }

  std::vector<uint8_t> Captured() const {
    std::ifstream in(capture_, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Skips the 44-byte WAV header; a missing or shorter file counts as no sound.
    return file.size() < 44 ? std::vector<uint8_t>{} : std::vector<uint8_t>(file.begin() + 44, file.end());
  }
  std::vector<uint8_t> Audio(uint32_t from, uint32_t to) const {
    return std::vector<uint8_t>(data_.begin() + from, data_.begin() + to);
  }
  // The capture, with the silence around it taken off.
  std::vector<uint8_t> Heard() const {
    auto got = Captured();
    const auto first = std::find_if(got.begin(), got.end(), [](uint8_t b) { return b != 0; });
    // base() turns the reverse iterator into the position just after the last non-zero byte. In an
    // all-zero capture first is the end and last the beginning, so the result is empty.
    const auto last = std::find_if(got.rbegin(), got.rend(), [](uint8_t b) { return b != 0; }).base();
    return first < last ? std::vector<uint8_t>(first, last) : std::vector<uint8_t>{};
  }

  // The regions begin and end on non-zero bytes, so the silence around what was heard trims off.
  static constexpr uint32_t kFrames = 200000;
  // Byte offsets, 4 to a stereo frame. Alpha starts at frame 1000, whose left sample 1001 is
  // 0x03E9 with low byte 0xE9, and ends after frame 81012, whose right sample has the high byte
  // 0xC3. Other bounds need the same check, or Heard trims real data.
  static constexpr uint32_t kA0 = 4 * 1000, kA1 = 4 * 81013, kB0 = 4 * 100000, kB1 = 4 * 180777;
  std::string capture_;
  std::vector<uint8_t> data_;
  uint16_t a_ = 0, b_ = 0;
  devices::MidiSmpteCard* card_ = nullptr;
};

}  // namespace vyr::midinotetest
