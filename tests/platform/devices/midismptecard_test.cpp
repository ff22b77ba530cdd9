// The MIDI/SMPTE card model on the bus: its ports and acknowledges, MIDI in to the host, time
// code from a tape or a MIDI program turned into full-frame reports, the generator and MTC out.
#include "devices/midismptecard.h"
#include "devices/tapemachine.h"

#include "harness/eventlog.h"
#include "harness/script_midi.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/ports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyr::devices {
namespace {

constexpr uint16_t kBase = 0x330;

class MidiSmpteCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMachine();
    harness::ClearScriptMidi();
    harness::ClearEventLines();
    card_ = InstallMidiSmpteCard(kBase, 9, host::OpenMidiInput("script"), host::OpenMidiOutput("script"));
  }
  void TearDown() override { RemoveMidiSmpteCard(); }
  static void Command(uint8_t c) { machine::PortWrite(kBase + 1, c); }
  // What the host reads from the data port while the status says a byte is there.
  static std::vector<uint8_t> Read() {
    std::vector<uint8_t> bytes;
    while ((machine::PortRead(kBase + 1) & 0x80) == 0) bytes.push_back(machine::PortRead(kBase));
    return bytes;
  }
  static void RunFor(machine::Nanos t) {
    const machine::Nanos end = machine::Now() + t;
    while (machine::Now() < end) machine::Preempt(100 * machine::kMicro);
  }
  static std::vector<std::string> MidiOut() {
    std::vector<std::string> out;
    for (const std::string& l : harness::EventLines())
      if (l.rfind("midi out ", 0) == 0) out.push_back(l.substr(9));
    return out;
  }
  static std::vector<uint8_t> Report(uint8_t hr, uint8_t mn, uint8_t sc, uint8_t fr) {
    return {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, hr, mn, sc, fr, 0xF7};
  }
  MidiSmpteCard* card_ = nullptr;
};

TEST_F(MidiSmpteCardTest, EveryCommandIsAcknowledgedAndIdentifyAnswersTheSmpteBit) {
  EXPECT_EQ(machine::PortRead(kBase + 1) & 0xC0, 0x80) << "ready, nothing to read";
  Command(0xFF);
  EXPECT_EQ(Read(), (std::vector<uint8_t>{0xFE}));
  Command(0xAD);
  EXPECT_EQ(Read(), (std::vector<uint8_t>{0xFE, 0x04}));
  EXPECT_EQ(card_->Commands(), (std::vector<uint8_t>{0xFF, 0xAD}));
}

TEST_F(MidiSmpteCardTest, NotesFromMidiInReachTheHostOnlyWithNoteInputOn) {
  harness::PushScriptMidi(std::vector<uint8_t>{0x90, 0x3C, 0x64});
  RunFor(5 * machine::kMilli);
  EXPECT_TRUE(Read().empty());
  Command(0x8B);
  Read();
  harness::PushScriptMidi(std::vector<uint8_t>{0x90, 0x3C, 0xFE, 0x64, 0xFF, 0xF2, 0x01, 0x02, 0x3E, 0x64});
  RunFor(5 * machine::kMilli);
  EXPECT_EQ(Read(), (std::vector<uint8_t>{0x90, 0x3C, 0xFE, 0x64})) << "no 0xFF, system common stays on the card";
}

// A tape rolling into the reader gives one report per frame while the reader is on, and the
// card says when the code stops.
TEST_F(MidiSmpteCardTest, TapeCodeIsReportedWhileTheReaderIsOnAndItsStopToo) {
  TapeMachine tape(card_);
  tape.Stripe({1, 0, 0, 0}, kSmpte25, 10);
  Command(0x3B);
  Read();
  tape.Play();
  RunFor(machine::kSecond / 25 * 3 - machine::kMilli);
  std::vector<uint8_t> expected = Report(0x21, 0, 0, 0);
  for (uint8_t f : {1, 2}) {
    const auto r = Report(0x21, 0, 0, f);
    expected.insert(expected.end(), r.begin(), r.end());
  }
  EXPECT_EQ(Read(), expected);
  RunFor(machine::kSecond);  // the reel ends after 10 frames
  std::vector<uint8_t> rest = Read();
  ASSERT_GE(rest.size(), 3u);
  EXPECT_EQ(std::vector<uint8_t>(rest.end() - 3, rest.end()), (std::vector<uint8_t>{0xFF, 0xFF, 0x01}));
  Command(0x3A);  // reader off: the tape plays, nothing is reported
  Read();
  tape.Rewind();
  tape.Play();
  RunFor(machine::kSecond / 2);
  EXPECT_TRUE(Read().empty());
}

// The generator runs from the loaded start time at the loaded rate, writes to the tape and, with
// MTC out on, sends a full frame and then quarter frames.
TEST_F(MidiSmpteCardTest, TheGeneratorStartsAtItsLoadedTimeAndSendsMidiTimeCode) {
  TapeMachine tape(card_);
  tape.Stripe({0, 0, 0, 0}, kSmpte30, 0);
  tape.Record();
  Command(0x39);
  Command(0xF4);
  for (uint8_t b : {0x00, 0x40 | 0x01, 0x09, 0x3B, 0x1C}) machine::PortWrite(kBase, b);  // 01:09:59:28 drop
  Command(0x2C);
  EXPECT_TRUE(card_->Generating());
  RunFor(machine::kSecond * 1001 / 30000 * 3 - machine::kMilli);
  Command(0x1C);
  EXPECT_FALSE(card_->Generating());
  ASSERT_GE(tape.Tape().size(), 3u);
  EXPECT_EQ(tape.Tape()[0].label, (SmpteLabel{1, 9, 59, 28}));
  EXPECT_EQ(tape.Tape()[2].label, (SmpteLabel{1, 10, 0, 0})) << "a tenth minute keeps frames 00 and 01";
  const std::vector<std::string> out = MidiOut();
  ASSERT_GE(out.size(), 9u);
  EXPECT_EQ(out[0], "F0 7F 7F 01 01 41 09 3B 1C F7");
  EXPECT_EQ(out[1], "F1 0C");  // frames low of 28
  EXPECT_EQ(out[4], "F1 33");  // seconds high of 59
  EXPECT_EQ(out[8], "F1 74") << "hours high 0 with rate code 2 (30 drop)";
}

// Quarter frames from a MIDI program become the card's own full frames with reports on, a
// reset leaving them on; 0x1D stops them.
TEST_F(MidiSmpteCardTest, QuarterFramesFromMidiInBecomeReports) {
  auto send = [](uint8_t frames) {
    const uint8_t v[8] = {static_cast<uint8_t>(frames & 0xF), static_cast<uint8_t>(frames >> 4), 5, 0, 0, 0, 2, 2};
    std::vector<uint8_t> m;
    for (uint8_t p = 0; p < 8; ++p) m.insert(m.end(), {0xF1, static_cast<uint8_t>(p << 4 | v[p])});
    harness::PushScriptMidi(m);
    RunFor(5 * machine::kMilli);
  };
  send(10);
  EXPECT_EQ(Read(), Report(0x22, 0, 5, 12)) << "the time plus the two frames the set took, at 25";
  Command(0x1D);
  Read();
  send(12);
  EXPECT_TRUE(Read().empty());
  EXPECT_TRUE(MidiOut().empty()) << "time code from MIDI in is not sent back out";
}

}  // namespace
}  // namespace vyr::devices
