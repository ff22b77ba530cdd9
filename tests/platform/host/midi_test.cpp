// MIDI endpoints as the card model uses them: the script endpoints and the message assembly
// that endpoints sending whole messages need.
#include "host/midi.h"

#include "harness/eventlog.h"
#include "harness/script_midi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyr::host {
namespace {

// Add takes one byte at a time and returns true when that byte completes a message. The message is
// copied at once, before the next byte goes in, and a message still unfinished when the stream
// ends gives nothing.
std::vector<std::vector<uint8_t>> Assemble(const std::vector<uint8_t>& stream) {
  MidiMessageAssembler a;
  std::vector<std::vector<uint8_t>> messages;
  for (uint8_t b : stream)
    if (a.Add(b)) messages.emplace_back(a.Message().begin(), a.Message().end());
  return messages;
}

TEST(MidiAssembler, SplitsAStreamIntoWholeMessages) {
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> messages;
  };
  // In the first row 0x90 3C 64 completes a note, and 3E 64 reuses the 0x90. In the second, 0xF8
  // comes out ahead of the note it interrupts, which then completes with 0x64.
  const Case cases[] = {
      {"running status", {0x90, 0x3C, 0x64, 0x3E, 0x64}, {{0x90, 0x3C, 0x64}, {0x90, 0x3E, 0x64}}},
      {"real-time inside a message", {0x90, 0x3C, 0xF8, 0x64}, {{0xF8}, {0x90, 0x3C, 0x64}}},
      {"two-byte messages", {0xC0, 0x05, 0x06}, {{0xC0, 0x05}, {0xC0, 0x06}}},
      {"quarter frames", {0xF1, 0x01, 0xF1, 0x12}, {{0xF1, 0x01}, {0xF1, 0x12}}},
      {"system exclusive", {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0x04, 0xF7},
       {{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0x04, 0xF7}}},
      {"a status ends an unfinished system exclusive", {0xF0, 0x01, 0x90, 0x3C, 0x64}, {{0x90, 0x3C, 0x64}}},
      {"data without a status", {0x3C, 0x64}, {}},
      {"a system message ends running status", {0x90, 0x3C, 0x64, 0xF6, 0x3E, 0x64}, {{0x90, 0x3C, 0x64}, {0xF6}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Assemble(c.stream), c.messages) << c.name;
}

TEST(MidiEndpoints, ScriptInGivesTheScriptsBytesAndScriptOutLogsMessages) {
  harness::ClearScriptMidi();
  harness::ClearEventLines();
  auto in = OpenMidiInput("script");
  harness::PushScriptMidi(std::vector<uint8_t>{0x90, 0x3C});
  uint8_t b = 0;
  ASSERT_TRUE(in->Take(b));
  EXPECT_EQ(b, 0x90);
  ASSERT_TRUE(in->Take(b));
  // The script held two bytes, so a third Take finds nothing and returns without waiting.
  EXPECT_FALSE(in->Take(b));
  auto out = OpenMidiOutput("script");
  // The final 0x3E starts a second message under running status but lacks its last data byte, so
  // just the first three bytes are logged.
  const uint8_t bytes[] = {0x90, 0x3C, 0x7F, 0x3E};
  out->Send(bytes);
  EXPECT_EQ(harness::EventLines(), (std::vector<std::string>{"midi out 90 3C 7F"}));
}

TEST(MidiEndpoints, NoneAndUnknownEndpointsAreQuiet) {
  harness::ClearEventLines();
  for (const char* name : {"none", "rtmidi:core:x"}) {
    auto in = OpenMidiInput(name);
    uint8_t b;
    EXPECT_FALSE(in->Take(b)) << name;
    EXPECT_FALSE(in->Live()) << name;
  }
  EXPECT_TRUE(IsMidiEndpointName("rtmidi:jack:vyr"));
  EXPECT_TRUE(IsMidiEndpointName("rtmidi:alsa:vyr"));
  // A name needs both an interface part and a port part: this one has a single part, and the next
  // has an empty port.
  EXPECT_FALSE(IsMidiEndpointName("rtmidi:vyr"));
  EXPECT_FALSE(IsMidiEndpointName("rtmidi:jack:"));
}

}  // namespace
}  // namespace vyr::host
