// The card builds play and record through their simulated cards as a user works them: the board
// address chosen in the preferences, a sound file played from the Full View into a captured WAV
// file, and a take recorded from a WAV file on the card's input.
#include "record_fixture.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

constexpr size_t kPortOffset = 34;
constexpr uint32_t kWavHeaderBytes = 44;

constexpr size_t kMemSegmentOffset = 36;

// A rate of a card and its code in the preferences.
struct CardRate {
  uint16_t rate;
  uint16_t code;
};

struct CardBuild {
  const char* program;
  const char* card;
  uint16_t port;
  const char* invalidAddress;
  std::vector<CardRate> rates;  // the first is the one a file plays at, the last the one a take records at
};
const CardBuild kSb16 = {"sb16/VYRSB", "sb16", 0x220, "Invalid SoundBlaster Address!\\nCheck Setup Options",
                         {{22050, 2}, {11025, 1}, {44100, 3}}};
const CardBuild kProAudio = {"proaudio/VYRMV", "proaudio", 0x388, "Invalid Pro Audio Board Address!\\nCheck Setup Options",
                             {{22050, 2}, {11025, 1}, {32000, 4}, {48000, 5}, {44100, 3}}};
const CardBuild kMultiSound = {"multisound/VYRMS", "multisound", 0x290,
                               "Invalid Turtle Beach Board Address!\\nCheck Setup Options",
                               {{22050, 2}, {11025, 1}, {44100, 3}}};
const CardBuild kCardD = {"cardd/VYRCD", "cardd", 0x1C8, "Invalid CardD Board Address!\\nCheck Setup Options",
                          {{32000, 192}, {48000, 64}, {44100, 128}}};
const CardBuild kCardDPlus = {"carddplus/VYRCP", "carddplus", 0x1C8, "Invalid CardD Board Address!\\nCheck Setup Options",
                              {{48000, 64}, {32000, 192}, {44100, 128}}};
const CardBuild* const kAllCards[] = {&kSb16, &kProAudio, &kMultiSound, &kCardD, &kCardDPlus};
const CardBuild* const kNewCards[] = {&kMultiSound, &kCardD, &kCardDPlus};
// Both builds' settings by default: IRQ 5, DMA channel 5.
const std::string kRightJumpers = "irq = 5\ndma = 5\n";

// A run of a card build whose preferences name the board at its address, with the card on the
// bus at the jumpers given.
class CardRun {
 public:
  CardRun(const std::string& name, const CardBuild& build, uint16_t rate_code, const std::string& jumpers,
          const std::function<void(std::vector<uint8_t>&)>& edit_prefs = nullptr)
      : run_(name), build_(build) {
    RunResult first =
        run_.Run(build.program, "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
    EXPECT_EQ(first.exit_code, 0) << first.stderr_text;
    auto prefs = ReadBytes(run_.DriveC("VYR.PRF"));
    EXPECT_GE(prefs.size(), kRateCodeOffset + 2) << "no preferences were saved";
    if (prefs.size() >= kRateCodeOffset + 2) {
      SetLe16(prefs, kPortOffset, build.port);
      SetLe16(prefs, kRateCodeOffset, rate_code);
      if (edit_prefs) edit_prefs(prefs);
      WriteBytes(run_.DriveC("VYR.PRF"), prefs);
    }
    run_.SetMachineExtra("[card]\ntype = " + std::string(build.card) + "\n" + jumpers + "[audio]\nout = file:" +
                         Capture() + "\nin = file:" + Input() + "\n");
    // The machine refuses an input it cannot read: a short one stands until a test records.
    WritePatternWav(Input(), 1);
  }
  // The CardD boards calibrate at start-up, polling the message queue meanwhile: the script's
  // first step waits until the main window is up to take it.
  // A message of start-up is answered by a step given before that wait.
  RunResult Run(const std::string& script, int seconds = 60, const std::string& before = "") {
    return run_.Run(build_.program, before + "wait 500\n" + script, seconds);
  }
  std::string DriveC(const std::string& relative) const { return run_.DriveC(relative); }
  std::string Capture() const { return run_.Folder() + "/played.wav"; }
  std::string Input() const { return run_.Folder() + "/input.wav"; }

 private:
  ProgramRun run_;
  CardBuild build_;
};

// The editor's 8-byte sound file at `rate` whose frame i holds i + 1.
std::vector<uint8_t> CountingSoundFile(uint32_t frames, uint16_t rate = 22050) {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  SetLe16(f, 4, rate);
  for (uint32_t i = 1; i <= frames; ++i)
    for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(i >> (8 * k)));
  return f;
}

void ExpectNoMessages(const RunResult& r) {
  const auto boxes = EventsStartingWith(r, "messagebox");
  EXPECT_TRUE(boxes.empty()) << boxes[0];
}

const std::string kOpenTake = "menu \"File\" \"Open SoundFile\"\ntype \"take\"\nkey enter\n";
const std::string kExit = "menu \"File\" \"Exit\"\n";
const std::string kOpenRecordWindow =
    "menu \"File\" \"Record SoundFile\"\nkey shift+tab down down enter tab\ntype \"take\"\nkey enter\n";

TEST(CardBuilds, PlayTheOpenedFileBitExactToItsEnd) {
  for (const CardBuild* build : kAllCards) {
    SCOPED_TRACE(build->program);
    const CardRate rate = build->rates.front();
    CardRun run(std::string("cb_play_") + build->card, *build, rate.code,
                "port = " + std::to_string(build->port) + "\n" + kRightJumpers);
    const auto file = CountingSoundFile(rate.rate * 27 / 10 + 13, rate.rate);
    WriteBytes(run.DriveC("TAKE.SND"), file);
    RunResult r = run.Run(kOpenTake + "button \"Play\"\nwait 5000\n" + kExit);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    ExpectNoMessages(r);

    const auto wav = ReadBytes(run.Capture());
    ASSERT_GE(wav.size(), 44u + file.size() - 8) << "the file was not played to its end";
    EXPECT_EQ(Le32(wav, 24), rate.rate);
    EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), wav.begin() + 44)) << "played audio differs";
    EXPECT_TRUE(std::all_of(wav.begin() + 44 + static_cast<long>(file.size() - 8), wav.end(),
                            [](uint8_t b) { return b == 0; }))
        << "the play went on past the end of the file";
  }
}

// The take kept opens in the editor; played, it comes out of the card as it went in.
TEST(CardBuilds, RecordATakeAsOneUnbrokenPassOfTheInputAndPlayItBack) {
  for (const CardBuild* build : kAllCards) {
    SCOPED_TRACE(build->program);
    CardRun run(std::string("cb_rec_") + build->card, *build, build->rates.back().code,
                "port = " + std::to_string(build->port) + "\n" + kRightJumpers);
    WritePatternWav(run.Input(), kRecordRate * 10);
    RunResult r = run.Run(kOpenRecordWindow + "button \"Record\"\nwait 2100\nbutton \"Stop\"\nwait 100\n"
                          "button \"Exit / Save\"\nwait 100\nbutton \"Play\"\nwait 3500\n" +
                          kExit);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    ExpectNoMessages(r);
    const std::string take_path = FindNamed(run.DriveC(""), "take.wav");
    ASSERT_FALSE(take_path.empty()) << "no take on drive C:";
    const auto take = ReadBytes(take_path);
    ASSERT_GT(take.size(), kWavHeaderBytes + kRecordRate * 4) << "less than a second was recorded";
    const auto runs = RunsOf(take, kWavHeaderBytes);
    ASSERT_EQ(runs.size(), 1u) << "the take is not one pass of the input";
    EXPECT_EQ(runs[0].first, 1u) << "the pass does not begin at the input's first frame";
    const auto wav = ReadBytes(run.Capture());
    ASSERT_GE(wav.size(), take.size()) << "the take was not played to its end";
    EXPECT_EQ(Le32(wav, 24), kRecordRate);
    EXPECT_TRUE(std::equal(take.begin() + kWavHeaderBytes, take.end(), wav.begin() + 44)) << "played take differs";
  }
}

bool HasEvent(const RunResult& r, const std::string& line) {
  return std::find(r.events.begin(), r.events.end(), line) != r.events.end();
}

std::vector<std::string> MessageBoxes(const RunResult& r) { return EventsStartingWith(r, "messagebox"); }

// The card converts at the file's own rate whatever the preferences' rate was: each of the
// card's rates plays bit-exact at that rate.
TEST(CardBuilds, AFileAtEachRateOfTheCardPlaysAtThatRate) {
  for (const CardBuild* build : kNewCards) {
    for (const CardRate& rate : build->rates) {
      SCOPED_TRACE(std::string(build->program) + " " + std::to_string(rate.rate));
      const uint16_t other = rate.code == build->rates.back().code ? build->rates.front().code : build->rates.back().code;
      CardRun run(std::string("cb_rate_") + build->card + std::to_string(rate.rate), *build, other,
                  "port = " + std::to_string(build->port) + "\n");
      const auto file = CountingSoundFile(rate.rate / 2 + 7, rate.rate);
      WriteBytes(run.DriveC("TAKE.SND"), file);
      RunResult r = run.Run(kOpenTake + "button \"Play\"\nwait 1500\n" + kExit);
      ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
      ExpectNoMessages(r);
      const auto wav = ReadBytes(run.Capture());
      ASSERT_GE(wav.size(), 44u + file.size() - 8) << "the file was not played to its end";
      EXPECT_EQ(Le32(wav, 24), rate.rate) << "the card ran at another rate";
      EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), wav.begin() + 44)) << "played audio differs";
    }
  }
}

// The CardD boards at start-up: the calibration that never ends leaves the card unusable; a
// digital I/O card that is absent or fails its test only takes the digital input away.
TEST(CardBuilds, CardDCalibrationAndDigitalIoAsTheCardIsConfigured) {
  struct Case {
    const char* name;
    const char* card;
    const char* message;  // nullptr: none
    bool usable;
  };
  const Case cases[] = {
      {"cb_dio_none", "digital_io = none\n", nullptr, true},
      {"cb_dio_faulty", "digital_io = faulty\n",
       "messagebox \"WARNING!\" \"CardD I/O Card Initialization Error!\\nDigital I/O Not Operable!\" -> OK", true},
      {"cb_calibration", "calibration = stuck\n",
       "messagebox \"WARNING!\" \"CardD Calibration Error!\\n Check Setup Options\" -> OK", false},
  };
  for (const CardBuild* build : {&kCardD, &kCardDPlus}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(build->program) + " " + c.name);
      CardRun run(std::string(c.name) + build->card, *build, 128, "port = 0x1C8\n" + std::string(c.card));
      const auto file = CountingSoundFile(22050, 44100);
      WriteBytes(run.DriveC("TAKE.SND"), file);
      // The messages come up during start-up, while the script already runs; the calibration's
      // after its two seconds.
      RunResult r = run.Run(kOpenTake + (c.usable ? "" : "answer \"OK\"\n") + "button \"Play\"\nwait 1500\n" + kExit, 60,
                            c.message ? (c.usable ? "answer \"OK\"\n" : "answer \"OK\"\nwait 2500\n") : "");
      ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
      const auto boxes = MessageBoxes(r);
      ASSERT_EQ(boxes.size(), (c.message ? 1u : 0u) + (c.usable ? 0u : 1u));
      if (c.message) {
        EXPECT_EQ(boxes[0], c.message);
      }
      if (!c.usable) {
        EXPECT_NE(boxes.back().find("SoundCard Access Denied!"), std::string::npos) << boxes.back();
        continue;
      }
      const auto wav = ReadBytes(run.Capture());
      ASSERT_GE(wav.size(), 44u + file.size() - 8) << "the usable card did not play";
      EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), wav.begin() + 44));
    }
  }
}

// The record window's Input button offers the digital input only with a digital I/O card that
// passed its test; the take is recorded from the input chosen either way.
TEST(CardBuilds, CardDOffersTheDigitalInputOnlyWithItsDigitalIoCard) {
  constexpr size_t kRecordInputOffset = 56;
  struct Case {
    const char* name;
    const char* card;
    uint16_t input;  // RecordInput after one press of Input
  };
  const Case cases[] = {{"cb_input_dio", "digital_io = yes\n", 1}, {"cb_input_nodio", "digital_io = none\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardRun run(c.name, kCardDPlus, 128, "port = 0x1C8\n" + std::string(c.card));
    WritePatternWav(run.Input(), kRecordRate * 10);
    RunResult r = run.Run(kOpenRecordWindow + "button \"Input\"\nbutton \"Record\"\nwait 1500\nbutton \"Stop\"\nwait 100\n" +
                          "button \"Exit / Save\"\nwait 100\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\n" + kExit);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const auto prefs = ReadBytes(run.DriveC("VYR.PRF"));
    ASSERT_GE(prefs.size(), kRecordInputOffset + 2);
    EXPECT_EQ(Le16(prefs, kRecordInputOffset), c.input);
    const std::string take_path = FindNamed(run.DriveC(""), "take.wav");
    ASSERT_FALSE(take_path.empty()) << "no take on drive C:";
    const auto take = ReadBytes(take_path);
    ASSERT_GT(take.size(), kWavHeaderBytes + kRecordRate * 4) << "less than a second was recorded";
    EXPECT_EQ(RunsOf(take, kWavHeaderBytes).size(), 1u) << "the input chosen was not heard";
  }
}

// The MultiSound build refuses to start without its maker's wave driver, and refuses a memory
// base outside the setup window's list (0 from another build's preferences) with the board
// message; every Play then says the card is not usable.
TEST(CardBuilds, MultiSoundRefusesWithoutItsDriverOrAtAnUnlistedMemoryBase) {
  struct Case {
    const char* name;
    const char* card;
    uint16_t segment;
    const char* message;
  };
  const Case cases[] = {
      {"cb_ms_driver", "driver = no\n", 0xD000,
       "messagebox \"WARNING!\" \"MultiMedia Device Driver Must Be Installed To Run VYR!\" -> OK"},
      {"cb_ms_mem0", "", 0, "messagebox \"WARNING!\" \"Invalid Turtle Beach Board Address!\\nCheck Setup Options\" -> OK"},
      {"cb_ms_memA000", "", 0xA000,
       "messagebox \"WARNING!\" \"Invalid Turtle Beach Board Address!\\nCheck Setup Options\" -> OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardRun run(c.name, kMultiSound, 2, "port = 0x290\n" + std::string(c.card),
                [&](std::vector<uint8_t>& prefs) { SetLe16(prefs, kMemSegmentOffset, c.segment); });
    WriteBytes(run.DriveC("TAKE.SND"), CountingSoundFile(22050));
    RunResult r = run.Run(kOpenTake + "answer \"OK\"\nbutton \"Play\"\nwait 500\n" + kExit, 60, "button \"OK\"\n");
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const auto boxes = MessageBoxes(r);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], c.message);
    EXPECT_NE(boxes[1].find("SoundCard Access Denied!"), std::string::npos) << boxes[1];
  }
}

// The record window's Input Mixer button starts the card maker's mixer from the command line of
// Directory Path Setup, and a second press closes its window.
TEST(CardBuilds, TheInputMixerStartsAndClosesFromTheRecordWindow) {
  const std::string kMixerPath = "menu \"Options\" \"Directory Path Setup\"\nclickin \"Directory Path Setup\" 200 24\n"
                                 "type \"c:\\\\card\\\\inmixer.exe\"\nbutton \"OK\"\n";
  for (const CardBuild* build : kNewCards) {
    SCOPED_TRACE(build->program);
    CardRun run(std::string("cb_mixer_") + build->card, *build, build->rates.back().code,
                "port = " + std::to_string(build->port) + "\n");
    RunResult r = run.Run(kMixerPath + kOpenRecordWindow + "button \"Input Mixer\"\nwait 200\nbutton \"Input Mixer\" in \"Record SoundFile\"\nwait 200\n" +
                          "answer \"OK\"\nbutton \"Exit / Delete\"\nwait 100\n" + kExit);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_TRUE(HasEvent(r, "create \"INMIXERMAIN\" \"Input Mixer\"")) << "the mixer did not start";
    const auto closed = std::find(r.events.begin(), r.events.end(), "destroy \"INMIXERMAIN\" \"Input Mixer\"");
    const auto leaving = std::find_if(r.events.begin(), r.events.end(), [](const std::string& e) {
      return e.find("button \"Exit / Delete\"") != std::string::npos;
    });
    EXPECT_TRUE(closed < leaving) << "the second press did not close the mixer";
    for (const std::string& box : MessageBoxes(r)) {
      EXPECT_EQ(box.find("Mixer Failre!"), std::string::npos) << box;
    }
  }
}

// Jumpers that differ from the settings (IRQ 5, DMA channel 5, the MultiSound's memory at
// 0xD000): the card's interrupt never reaches the library, its DMA requests are never served, or
// it never sees its jobs, so the play would never end. Stop ends it within the drain's bound,
// the card stopped outright and the user told.
TEST(CardBuilds, WrongJumpersStopWithinTheirBound) {
  struct Case {
    const char* name;
    const CardBuild* build;
    const char* jumpers;
  };
  const Case cases[] = {{"cb_sb16_irq", &kSb16, "port = 0x220\nirq = 7\ndma = 5\n"},
                        {"cb_sb16_dma", &kSb16, "port = 0x220\nirq = 5\ndma = 6\n"},
                        {"cb_pa_irq", &kProAudio, "port = 0x388\nirq = 7\ndma = 5\n"},
                        {"cb_pa_dma", &kProAudio, "port = 0x388\nirq = 5\ndma = 7\n"},
                        {"cb_ms_mem", &kMultiSound, "port = 0x290\nmem = 0xC8000\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardRun run(c.name, *c.build, 2, c.jumpers);
    WriteBytes(run.DriveC("TAKE.SND"), CountingSoundFile(22050 * 60));
    RunResult r = run.Run(kOpenTake + "button \"Play\"\nwait 3000\nanswer \"OK\"\nbutton \"Stop\"\nwait 100\n" +
                          "button \"Play\"\nwait 500\nanswer \"OK\"\nbutton \"Stop\"\nwait 100\n" + kExit);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    const auto boxes = EventsStartingWith(r, "messagebox");
    ASSERT_EQ(boxes.size(), 2u) << "each Stop reports the silent card once";
    EXPECT_NE(boxes[0].find("The SoundCard Raised No Interrupt!"), std::string::npos) << boxes[0];
  }
}

}  // namespace
}  // namespace vyr::e2e
