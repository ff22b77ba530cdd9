// Options / Audio Hardware Setup in every build, as a new user meets it: the first start's
// warning, the window with its buttons and values, the steps, OK restarting the card (which
// refuses with its message until its own code is built), Cancel,
// and the choice kept by Save Preferences across a restart.
#include "record_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

constexpr size_t kCascadeOffset = 32, kPortOffset = 34, kMemOffset = 36, kDmaOffset = 38, kIrqOffset = 40,
                 kWaveOutOffset = 42, kWaveInOffset = 44;
const std::string kOpenSetup = "menu \"Options\" \"Audio Hardware Setup\"\n";
const std::string kSaveAndExit = "answer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n";

bool Has(const RunResult& r, const std::string& line) {
  return std::find(r.events.begin(), r.events.end(), line) != r.events.end();
}

std::string Presses(const std::string& button, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += "button \"" + button + "\"\n";
  return s;
}

struct CardBuildCase {
  const char* program;
  const char* invalidAddress;  // the start-up warning while the board address is 0
  const char* refusal;         // the card's start-up refusal with no card on the bus
  std::vector<std::string> rows;
  std::string steps;  // presses from the defaults
  uint16_t irq, dma, port, mem, cascade;  // what the preferences hold afterwards
  // The CardD boards' calibration polls the message queue, so the script runs on meanwhile: it
  // waits for the calibration's two seconds to end before it answers the refusal.
  std::string settle = "";
};

std::vector<CardBuildCase> CardBuilds() {
  return {
      {"multisound/VYRMS", "Invalid Turtle Beach Board Address!\\nCheck Setup Options",
       "MultiMedia Device Driver Must Be Installed To Run VYR!",
       {"Interrupt", "Memory Base", "Board Address"},
       // 4 -> 5 -> 6 -> 7 -> 1; 0xD000 around the list and on to 0xE800; 0 -> 0x290 -> 0x3E0 -> 0x210
       Presses("Interrupt", 4) + Presses("Memory Base", 8) + Presses("Board Address", 3), 1, 0, 0x210, 0xE800, 0},
      {"proaudio/VYRMV", "Invalid Pro Audio Board Address!\\nCheck Setup Options",
       "Pro Audio Board Inititialization Failure!\\nCheck Setup Options",
       {"Interrupt", "DMA Channels", "Board Address", "DMA Cascade"},
       // 5 -> ... -> 15 -> 2; 0 -> 1 -> 2 -> 0 -> 1; 0 -> 0x388 -> 0x38C -> 0x280
       Presses("Interrupt", 6) + Presses("DMA Channels", 4) + Presses("Board Address", 3) +
           Presses("DMA Cascade", 1),
       2, 1, 0x280, 0, 1},
      {"sb16/VYRSB", "Invalid SoundBlaster Address!\\nCheck Setup Options",
       "SoundBlaster Board Inititialization Failure!\\nCheck Setup Options",
       {"Interrupt", "DMA Channel", "Board Address", "DMA Cascade"},
       // 5 -> 7 -> 10 -> 2; 0 -> 1 -> 2; five steps go round to 0x220; cascade on and off
       Presses("Interrupt", 3) + Presses("DMA Channel", 2) + Presses("Board Address", 5) +
           Presses("DMA Cascade", 2),
       2, 2, 0x220, 0, 0},
      {"carddplus/VYRCP", "Invalid CardD Board Address!\\nCheck Setup Options",
       "CardD Calibration Error!\\n Check Setup Options",
       {"Interrupt", "DMA Channels", "Board Address", "DMA Cascade"},
       // code 16 (IRQ 15) -> 24 (IRQ 3); pair 5 & 6 -> 6 & 7; 0 -> 0x1C8 -> 0x1D8 -> 0x1C8
       Presses("Interrupt", 1) + Presses("DMA Channels", 1) + Presses("Board Address", 3) +
           Presses("DMA Cascade", 1),
       24, 2, 0x1C8, 0, 1, "wait 2500\n"},
      {"cardd/VYRCD", "Invalid CardD Board Address!\\nCheck Setup Options",
       "CardD Calibration Error!\\n Check Setup Options",
       {"Interrupt", "DMA Channels", "Board Address", "DMA Cascade"},
       // 16 -> 24 -> 0 -> 8; the pair there and back; 0 -> 0x1C8 -> 0x1D8
       Presses("Interrupt", 3) + Presses("DMA Channels", 2) + Presses("Board Address", 2), 8, 0, 0x1D8, 0, 0,
       "wait 2500\n"},
  };
}

// Each card build starts with board address 0 and says so; the window shows its row buttons,
// OK and Cancel; the steps wrap as the lists do; OK restarts the card with the settings, which
// (with no card on the bus) refuses with its message and leaves the window open, and
// Save Preferences keeps the settings for the next start. Cancel changes nothing of them.
TEST(HardwareSetup, EachCardBuildSetsItsBoardAndKeepsIt) {
  for (const CardBuildCase& c : CardBuilds()) {
    SCOPED_TRACE(c.program);
    ProgramRun run(std::string("hwsetup_") + (std::strrchr(c.program, '/') + 1));
    const std::string warning = std::string("messagebox \"WARNING!\" \"") + c.invalidAddress + "\" -> OK";
    const std::string refusal = std::string("messagebox \"WARNING!\" \"") + c.refusal + "\" -> OK";
    RunResult first = run.Run(c.program, "button \"OK\"\n" + kOpenSetup + c.steps + "button \"OK\"\n" + c.settle +
                                             "button \"OK\"\nbutton \"Cancel\"\n" + kSaveAndExit);
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    EXPECT_TRUE(Has(first, warning));
    EXPECT_TRUE(Has(first, "create \"VYRSETUP\" \"Audio Card Hardware Setup\""));
    for (const std::string& row : c.rows) EXPECT_TRUE(Has(first, "create \"BUTTON\" \"" + row + "\"")) << row;
    EXPECT_TRUE(Has(first, refusal)) << "OK restarted the card with its board address";
    EXPECT_TRUE(Has(first, "destroy \"VYRSETUP\" \"Audio Card Hardware Setup\""));
    EXPECT_EQ(std::count(first.events.begin(), first.events.end(), warning), 1) << "no warning after OK";

    const auto prefs = ReadBytes(run.DriveC("VYR.PRF"));
    ASSERT_EQ(prefs.size(), 760u);
    EXPECT_EQ(Le16(prefs, kIrqOffset), c.irq);
    EXPECT_EQ(Le16(prefs, kDmaOffset), c.dma);
    EXPECT_EQ(Le16(prefs, kPortOffset), c.port);
    if (c.mem) {
      EXPECT_EQ(Le16(prefs, kMemOffset), c.mem);
    }
    EXPECT_EQ(Le16(prefs, kCascadeOffset), c.cascade);

    // The next start has the board address (and the refusal); steps then Cancel leave every
    // setting as it was.
    RunResult second = run.Run(c.program, c.settle + "button \"OK\"\n" + kOpenSetup + c.steps + "button \"Cancel\"\n" + kSaveAndExit);
    ASSERT_EQ(second.exit_code, 0) << second.stderr_text;
    EXPECT_FALSE(Has(second, warning));
    EXPECT_TRUE(Has(second, refusal));
    EXPECT_EQ(ReadBytes(run.DriveC("VYR.PRF")), prefs);
  }
}

// The values show at their places: one step changes the picture, and stepping the whole list
// round gives back exactly the first picture. All pictures follow the same button focus.
TEST(HardwareSetup, StepsShowTheNewValueAndWrapToTheFirst) {
  ProgramRun run("hwsetup_picture");
  const std::string a = run.Folder() + "/a.png", b = run.Folder() + "/b.png", c = run.Folder() + "/c.png";
  RunResult r = run.Run("proaudio/VYRMV", "button \"OK\"\n" + kOpenSetup + Presses("Interrupt", 7) +
                                              "screenshot \"" + a + "\"\n" + Presses("Interrupt", 1) +
                                              "screenshot \"" + b + "\"\n" + Presses("Interrupt", 6) +
                                              "screenshot \"" + c + "\"\n" + "button \"Cancel\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string first = ReadFile(a), stepped = ReadFile(b), round = ReadFile(c);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first != stepped) << "the new interrupt shows";
  EXPECT_TRUE(first == round) << "seven steps go round the seven interrupts";
}

// VYRMM lists the wave devices of the machine file; the one chosen there plays the file, and
// after Save Preferences it still does at the next start, without the first start's warning.
TEST(HardwareSetup, MultiMediaChoosesTheDeviceThatPlays) {
  ProgramRun run("hwsetup_mm");
  const std::string deskA = run.Folder() + "/a.wav", deskB = run.Folder() + "/b.wav";
  run.SetMachineExtra("[wave]\nout0 = Desk A,1,1,file:" + deskA + "\nout1 = Desk B,1,1,file:" + deskB +
                      "\nin0 = Mic,1,1\n");
  std::vector<uint8_t> file = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  SetLe16(file, 4, 22050);
  for (uint32_t i = 1; i <= 30000; ++i)
    for (int k = 0; k < 4; ++k) file.push_back(static_cast<uint8_t>(i >> (8 * k)));
  WriteBytes(run.DriveC("TAKE.SND"), file);
  const std::string play = "menu \"File\" \"Open SoundFile\"\ntype \"take\"\nkey enter\nbutton \"Play\"\nwait 3000\n";
  const std::string noDevice =
      "messagebox \"WARNING!\" \"No Hardware Device Selected!\\nCheck Setup Options\\nAnd Then Save Preferences.\" -> OK";

  // the second device: the list drops at a click, a key moves down, Enter takes it
  RunResult first = run.Run("mmwave/VYRMM", "button \"OK\"\n" + kOpenSetup +
                                                "clickin \"Audio Card Hardware Setup\" 300 22\nkey down\nkey enter\n"
                                                "button \"OK\"\n" + play + kSaveAndExit);
  ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
  EXPECT_TRUE(Has(first, noDevice));
  EXPECT_TRUE(Has(first, "create \"COMBOBOX\" \"Device Out\""));
  EXPECT_TRUE(Has(first, "create \"COMBOBOX\" \"Device In\""));
  EXPECT_TRUE(Has(first, "destroy \"VYRSETUP\" \"Audio Card Hardware Setup\""));
  auto played = ReadBytes(deskB);
  ASSERT_GE(played.size(), 44u + file.size() - 8) << "Desk B did not play the file";
  EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), played.begin() + 44));
  EXPECT_TRUE(ReadBytes(deskA).empty()) << "Desk A played";
  const auto prefs = ReadBytes(run.DriveC("VYR.PRF"));
  ASSERT_EQ(prefs.size(), 760u);
  EXPECT_EQ(Le16(prefs, kWaveOutOffset), 1);
  EXPECT_EQ(Le16(prefs, kWaveInOffset), 0);

  std::remove(deskB.c_str());
  RunResult second = run.Run("mmwave/VYRMM", play + "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(second.exit_code, 0) << second.stderr_text;
  EXPECT_FALSE(Has(second, noDevice));
  played = ReadBytes(deskB);
  ASSERT_GE(played.size(), 44u + file.size() - 8) << "the choice did not survive the restart";
  EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), played.begin() + 44));
}

}  // namespace
}  // namespace vyr::e2e
