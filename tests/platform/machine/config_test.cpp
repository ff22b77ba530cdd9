/*
 * Feeds short machine files to the parser and checks the values, the error text and the list of
 * unknown keys it hands back. The tests use literal text rather than files on disk, and the name
 * "m.ini" serves to prefix the messages. A bad value fails the parse with file, line and key,
 * while an unknown key outside [faults] is merely reported.
 */
#include "machine/config.h"

#include <gtest/gtest.h>

namespace vyr::machine {
namespace {

TEST(MachineFile, DefaultsParse) {
  MachineConfig c;
  std::string error;
  // The built-in text goes through the same parser as a user's file, so a default that breaks a
  // rule of the parser fails here.
  ASSERT_TRUE(ParseMachineFile(DefaultMachineFileText(), "m.ini", c, error)) << error;
  EXPECT_EQ(c.cpu, Cpu::i386);
  EXPECT_EQ(c.clock, ClockMode::Real);
  EXPECT_EQ(c.width, 1024);
  EXPECT_EQ(c.midi_port, 0x330);
  ASSERT_TRUE(c.drives.count('C'));
}

TEST(MachineFile, ValuesAndUnknownKeys) {
  MachineConfig c;
  std::string error;
  std::vector<std::string> unknown;
  // [machine] is opened a second time at the end: a section may come back, and its keys still
  // belong to it. The unknown key turbo does not fail the parse; it is listed as section and key,
  // "machine.turbo".
  ASSERT_TRUE(ParseMachineFile("[machine]\ncpu = 286\nmode = enhanced\npaging = yes\n"
                               "[clock]\nmode = virtual\n[drives]\nD = /tmp/d\ncapacity_D = 1000\n"
                               "[card]\ntype = sb16\nport = 0x220\nirq = 5\n[audio]\nout = file:/tmp/o.wav\n"
                               "[midi]\nin = rtmidi:jack:vyrtest\nout = rtmidi:alsa:Synth\n"
                               "[tape]\nsmpte = 10:20:30:14\nrate = 30drop\nroll = yes\n"
                               "[machine]\nturbo = yes\n",
                               "m.ini", c, error, &unknown))
      << error;
  EXPECT_EQ(c.cpu, Cpu::i286);
  EXPECT_EQ(c.mode, WinMode::Enhanced);
  EXPECT_TRUE(c.paging);
  EXPECT_EQ(c.clock, ClockMode::Virtual);
  EXPECT_EQ(c.drives['D'].host_folder, "/tmp/d");
  // The fallback 0 differs from the expected 1000, so a capacity that was never set fails the
  // check instead of throwing.
  EXPECT_EQ(c.drives['D'].capacity.value_or(0), 1000u);
  EXPECT_EQ(c.card, CardType::Sb16);
  EXPECT_EQ(c.card_port, 0x220);
  EXPECT_EQ(c.audio_out, "file:/tmp/o.wav");
  EXPECT_EQ(c.midi_in, "rtmidi:jack:vyrtest");
  EXPECT_EQ(c.midi_out, "rtmidi:alsa:Synth");
  // The time is packed one byte per field, hours highest: 10, 20, 30 and 14 are 0x0A, 0x14, 0x1E
  // and 0x0E.
  EXPECT_EQ(c.tape_smpte.value_or(0), 0x0A141E0Eu);
  EXPECT_EQ(c.tape_rate, 0x40);
  EXPECT_TRUE(c.tape_roll);
  EXPECT_EQ(unknown, std::vector<std::string>{"machine.turbo"});
}

TEST(MachineFile, WaveDevicesMayNameTheirOwnEndpoints) {
  MachineConfig c;
  std::string error;
  // The fourth field is optional. The first output carries its own endpoint, while the second
  // stops after the product and keeps an empty one.
  ASSERT_TRUE(ParseMachineFile("[wave]\nout0 = Desk A,2,3,file:/tmp/a.wav\nout1 = Desk B,1,1\nin0 = Mic,1,1,null\n", "m.ini",
                               c, error))
      << error;
  ASSERT_EQ(c.wave_out.size(), 2u);
  EXPECT_EQ(c.wave_out[0].name, "Desk A");
  EXPECT_EQ(c.wave_out[0].product_id, 3);
  EXPECT_EQ(c.wave_out[0].endpoint, "file:/tmp/a.wav");
  EXPECT_EQ(c.wave_out[1].endpoint, "") << "the [audio] endpoint";
  ASSERT_EQ(c.wave_in.size(), 1u);
  EXPECT_EQ(c.wave_in[0].endpoint, "null");
  EXPECT_FALSE(ParseMachineFile("[wave]\nout0 = Desk,1,1,speaker\n", "m.ini", c, error));
  EXPECT_EQ(error, "m.ini:2: out0: expected NAME,MANUFACTURER,PRODUCT[,ENDPOINT], got \"Desk,1,1,speaker\"");
}

TEST(MachineFile, BadValueNamesFileLineAndKey) {
  // One refused file and the complete message it must give; the texts are compared whole, so any
  // change of wording in the parser has to be made here too.
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[machine]\ncpu = 486\n", "m.ini:2: cpu: expected 286 | 386, got \"486\""},
      {"[clock]\n\nmode = fast\n", "m.ini:3: mode: expected real | virtual, got \"fast\""},
      {"[card]\nirq = 16\n", "m.ini:2: irq: expected a number from 0 to 15, got \"16\""},
      {"[audio]\nout = speaker\n", "m.ini:2: out: expected sdl | null | file:PATH, got \"speaker\""},
      {"[faults]\ndisk.ful = 5\n",
       "m.ini:2: disk.ful: no fault of this name; expected alloc.global | alloc.dos | alloc.selector | file.read | "
       "file.write | file.rename | disk.full | card.silent | queue.size | file.readfail | file.writefail"},
      {"[faults]\n\ndisk.full = 0\n", "m.ini:3: disk.full: expected always | never | N | N+, got \"0\""},
      {"[faults]\nfile.write = sometimes\n", "m.ini:2: file.write: expected always | never | N | N+, got \"sometimes\""},
      {"[harness]\nlog = /no-such-folder/events.log\n",
       "m.ini:2: log: the folder of \"/no-such-folder/events.log\" does not exist"},
      {"[audio]\nin = file:/no-such-folder/in.wav\n",
       "m.ini:2: in: the input file \"/no-such-folder/in.wav\" cannot be read"},
      {"[midi]\nin = rtmidi:keyboard\n",
       "m.ini:2: in: expected none | script | rtmidi:jack:NAME | rtmidi:alsa:NAME, got \"rtmidi:keyboard\""},
      {"[tape]\nsmpte = 24:00:00:00\n", "m.ini:2: smpte: expected HH:MM:SS:FF, got \"24:00:00:00\""},
      {"[midi]\nout = rtmidi:core:x\n",
       "m.ini:2: out: expected none | script | rtmidi:jack:NAME | rtmidi:alsa:NAME, got \"rtmidi:core:x\""},
  };
  for (const Case& k : cases) {
    MachineConfig c;
    std::string error;
    EXPECT_FALSE(ParseMachineFile(k.text, "m.ini", c, error)) << k.text;
    EXPECT_EQ(error, k.error);
  }
}

// A line longer than the reader takes is refused, never cut to a shorter value.
TEST(MachineFile, OverlongLinesAreRefused) {
  MachineConfig c;
  std::string error;
  // "C = /tmp/" is 9 characters, so 189 more make exactly 198, the longest line accepted. Without
  // the 4 characters of "C = " the folder is 194 long.
  const std::string longest = "C = /tmp/" + std::string(198 - 9, 'a');
  ASSERT_TRUE(ParseMachineFile("[drives]\n" + longest + "\n", "m.ini", c, error)) << error;
  EXPECT_EQ(c.drives['C'].host_folder.size(), 198u - 4);
  // One more character makes 199. The bad irq further down must not replace this error, nor may
  // the parser skip the long line and go on.
  EXPECT_FALSE(ParseMachineFile("[drives]\n" + longest + "a\n[card]\nirq = 99\n", "m.ini", c, error));
  EXPECT_EQ(error, "m.ini:2: the line is longer than 198 characters");
  EXPECT_FALSE(ParseMachineFile("[card]\nirq = 99\n" + longest + "a\n", "m.ini", c, error));
  EXPECT_EQ(error, "m.ini:2: irq: expected a number from 0 to 15, got \"99\"") << "the first error is told";
}

TEST(MachineFile, FaultSpecsThatArmAFault) {
  MachineConfig c;
  std::string error;
  // The specs are kept as text for later use. "5+" stays as written, while the word ALWAYS is
  // accepted in capitals and stored in lower case.
  ASSERT_TRUE(ParseMachineFile("[faults]\ndisk.full = 5+\nfile.write = 3\nalloc.dos = ALWAYS\nqueue.size = never\n",
                               "m.ini", c, error))
      << error;
  EXPECT_EQ(c.faults["disk.full"], "5+");
  EXPECT_EQ(c.faults["alloc.dos"], "always");
}

}  // namespace
}  // namespace vyr::machine
