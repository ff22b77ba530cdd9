// The MIDI input poll against byte streams from the card: what it hands on to the note trigger
// and the SMPTE side, and what it drops.
#include "editor/sync/midi_fixture.h"
#include "editor/wave_session.h"

#include "core/pending/pending.h"
#include "sync/miditrigger.h"
#include "sync/smptetime.h"

#include <cstdio>
#include <string>

namespace vyr::miditest {
namespace {

std::vector<std::string> seen;

std::string Hex(uint8_t b) {
  char t[4];
  std::snprintf(t, sizeof t, "%02X", b);
  return t;
}

void WatchAll() {
  seen.clear();
  MidiParserWatch.noteOn = [](uint8_t n, uint8_t v) { seen.push_back("on " + Hex(n) + " " + Hex(v)); };
  MidiParserWatch.noteOff = [](uint8_t n, uint8_t v) { seen.push_back("off " + Hex(n) + " " + Hex(v)); };
  MidiParserWatch.fullFrame = [](uint8_t rate, uint16_t h, uint16_t m, uint16_t s, uint16_t f) {
    char t[40];
    std::snprintf(t, sizeof t, "frame %02X %02u:%02u:%02u:%02u", rate, h, m, s, f);
    seen.push_back(t);
  };
  MidiParserWatch.smpteStopped = [] { seen.push_back("stopped"); };
}

class MidiParser : public MidiCardFixture {
 protected:
  void SetUp() override {
    MidiCardFixture::SetUp();
    ASSERT_EQ(InitMidiSmpteCard(), 0);
    // A frame with no SMPTE mode on starts Sync play, which needs the sound card.
    ASSERT_TRUE(ChooseWaveDevices());
    MidiReceiveChannel = 0;
    WatchAll();
  }
  void TearDown() override {
    StopTransport();
    if (RcvMidiTriggerFlag) ToggleMidiTrigger();
    MidiCardFixture::TearDown();
  }
  // Bytes as the card puts them on its data port, then time for the poll to take them all.
  void FromCard(const std::vector<uint8_t>& bytes) {
    card_->SendRawToHost(bytes);
    RunFor(20 * machine::kMilli);
  }
};

struct StreamCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::vector<std::string> events;
};

TEST_F(MidiParser, NotesUnderRunningStatus) {
  ToggleMidiTrigger();
  const StreamCase cases[] = {
      {"running status", {0x90, 0x3C, 0x64, 0x3E, 0x64}, {"on 3C 64", "on 3E 64"}},
      {"active sensing and clock between", {0x90, 0x3C, 0xFE, 0x64, 0xF8, 0x3E, 0xFE, 0x64}, {"on 3C 64", "on 3E 64"}},
      {"0xB0 cancels", {0x90, 0x3C, 0x64, 0xB0, 0x3E, 0x64}, {"on 3C 64"}},
      {"velocity 0 is a note off", {0x90, 0x40, 0x00}, {"off 40 00"}},
      {"note off", {0x80, 0x40, 0x10, 0x41, 0x10}, {"off 40 10", "off 41 10"}},
      {"another channel", {0x91, 0x3C, 0x64, 0x81, 0x3C, 0x00}, {}},
      {"data without status", {0x3C, 0x64}, {}},
      {"system exclusive between ends the status", {0x90, 0x3C, 0x64, 0xF0, 0x3E, 0x64}, {"on 3C 64"}},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMidiParser();
    seen.clear();
    FromCard(c.bytes);
    EXPECT_EQ(seen, c.events);
  }
}

TEST_F(MidiParser, TheReceiveChannelDecides) {
  ToggleMidiTrigger();
  MidiReceiveChannel = 1;
  FromCard({0x91, 0x3C, 0x64, 0x90, 0x3D, 0x64});
  EXPECT_EQ(seen, (std::vector<std::string>{"on 3C 64"}));
}

TEST_F(MidiParser, NotesNeedReceiveMidiTriggerAndSwitchingItOnResetsTheParser) {
  FromCard({0x90, 0x3C, 0x64});
  EXPECT_TRUE(seen.empty()) << "trigger off";
  card_->SendRawToHost(std::vector<uint8_t>{0x90, 0x3C});  // half a note, left in the ring
  RunFor(machine::kMilli / 10);
  ToggleMidiTrigger();
  FromCard({0x64, 0x3E, 0x64});
  EXPECT_TRUE(seen.empty()) << "no status survives the switch";
}

// In Generate mode the preload of a Start note's playback already loaded the generator's start
// time: its note-off starts the held output and sends only the generator's start.
TEST_F(MidiParser, AStartNoteOffInGenerateModeSendsOnlyTheGeneratorStart) {
  ToggleMidiTrigger();
  SmpteGenerateFlag = 1;
  MidiNoteOffAction[0x3C] = 2;
  MidiTriggerArmed = 1;
  // A sequence armed by its note (a region leaves the generator alone).
  TransportState = TS_PLAYSEQUENCE;
  const size_t before = card_->Commands().size();
  FromCard({0x80, 0x3C, 0x40, 0x80, 0x3C, 0x40});
  const std::vector<uint8_t> sent(card_->Commands().begin() + static_cast<long>(before), card_->Commands().end());
  EXPECT_EQ(sent, std::vector<uint8_t>{MCC_GENSTART}) << "one start, and no start time loaded over the preload's";
  EXPECT_EQ(MidiTriggerArmed, 0);
  TransportState = TS_STOPPED;
  SmpteGenerateFlag = 0;
  MidiNoteOffAction[0x3C] = 0;
}

TEST_F(MidiParser, FullFramesAtEveryRate) {
  const StreamCase cases[] = {
      {"30 non-drop, the advance carries", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0x1C, 0xF7},
       {"frame 60 01:02:03:28"}},
      {"24", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x00, 0x00, 0x00, 0x17, 0xF7}, {"frame 00 00:00:00:23"}},
      {"25", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x2A, 0x3B, 0x3B, 0x18, 0xF7}, {"frame 20 10:59:59:24"}},
      {"30 drop", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x40, 0x09, 0x3B, 0x1D, 0xF7}, {"frame 40 00:09:59:29"}},
      {"device 00 is no full frame", {0xFF, 0xF0, 0x00, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0x1C, 0xF7}, {}},
      {"short: F7 early", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0xF7}, {}},
      {"long: a byte too many", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0x04, 0x05, 0xF7}, {}},
      {"frames beyond the rate", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 0x00, 0x00, 0x19, 0xF7}, {}},
      {"minutes out of range", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x60, 0x3C, 0x00, 0x00, 0xF7}, {}},
      {"hours out of range", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x78, 0x00, 0x00, 0x00, 0xF7}, {}},
      {"cut off", {0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02}, {}},
      {"SMPTE stopped", {0xFF, 0xFF, 0x01}, {"stopped"}},
      {"FF FF then another byte", {0xFF, 0xFF, 0x02}, {}},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    FromCard(c.bytes);
    EXPECT_EQ(seen, c.events);
  }
}

// The received time is the frame plus two of its own rate, whatever rate was in force before.
TEST_F(MidiParser, TheAdvanceCountsInTheFramesOwnRate) {
  struct Case {
    uint8_t hr, mn, sc, fr;
    SMPTEFIELDS expected;
    uint16_t format;
  };
  const Case cases[] = {
      {0x61, 2, 3, 0x1C, {1, 2, 4, 0}, SMPTE_30},
      {0x00, 0, 59, 23, {0, 1, 0, 1}, SMPTE_24},
      {0x20, 59, 59, 23, {1, 0, 0, 0}, SMPTE_25},
      {0x57, 59, 59, 29, {24, 0, 0, 1}, SMPTE_30DROP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hr);
    SmpteFormat = SMPTE_24;
    SmpteFramesPerSec = 24;  // another rate in force
    FromCard({0xFF, 0xF0, 0x7F, 0x7F, 0x01, 0x01, c.hr, c.mn, c.sc, c.fr, 0xF7});
    EXPECT_EQ(PackSmpte(SmpteRcvTime), PackSmpte(c.expected));
    EXPECT_EQ(SmpteRcvPacked, PackSmpte(c.expected));
    EXPECT_EQ(SmpteFormat, c.format);
  }
}

// The quarter frames a MIDI program sends reach the editor as the card's full frames.
TEST_F(MidiParser, MidiTimeCodeFromAProgramArrivesAsFullFrames) {
  const uint8_t t[8] = {0x04, 0x01, 0x03, 0x00, 0x02, 0x00, 0x01, 0x06};  // 01:02:03:20 at 30
  std::vector<uint8_t> mtc;
  for (uint8_t piece = 0; piece < 8; ++piece) mtc.insert(mtc.end(), {0xF1, static_cast<uint8_t>(piece << 4 | t[piece])});
  harness::PushScriptMidi(mtc);
  RunFor(20 * machine::kMilli);
  EXPECT_EQ(seen, (std::vector<std::string>{"frame 60 01:02:03:22"}));
  RunFor(200 * machine::kMilli);
  EXPECT_EQ(seen.back(), "stopped") << "the code stopped";
}

}  // namespace
}  // namespace vyr::miditest
