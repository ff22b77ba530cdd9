// The card builds play and record through their simulated cards as a user works them: the board
// address chosen in the preferences, a sound file played from the Full View into a captured WAV
// file, and a take recorded from a WAV file on the card's input.
#include "record_fixture.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

constexpr size_t kPortOffset = 34;
constexpr uint32_t kWavHeaderBytes = 44;

struct CardBuild {
  const char* program;
  const char* card;
  uint16_t port;
  const char* invalidAddress;
};
const CardBuild kSb16 = {"sb16/VYRSB", "sb16", 0x220, "Invalid SoundBlaster Address!\\nCheck Setup Options"};
const CardBuild kProAudio = {"proaudio/VYRMV", "proaudio", 0x388, "Invalid Pro Audio Board Address!\\nCheck Setup Options"};
// Both builds' settings by default: IRQ 5, DMA channel 5.
const std::string kRightJumpers = "irq = 5\ndma = 5\n";

// A run of a card build whose preferences name the board at its address, with the card on the
// bus at the jumpers given.
class CardRun {
 public:
  CardRun(const std::string& name, const CardBuild& build, uint16_t rate_code, const std::string& jumpers)
      : run_(name), build_(build) {
    RunResult first =
        run_.Run(build.program, "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
    EXPECT_EQ(first.exit_code, 0) << first.stderr_text;
    auto prefs = ReadBytes(run_.DriveC("VYR.PRF"));
    EXPECT_GE(prefs.size(), kRateCodeOffset + 2) << "no preferences were saved";
    if (prefs.size() >= kRateCodeOffset + 2) {
      SetLe16(prefs, kPortOffset, build.port);
      SetLe16(prefs, kRateCodeOffset, rate_code);
      WriteBytes(run_.DriveC("VYR.PRF"), prefs);
    }
    run_.SetMachineExtra("[card]\ntype = " + std::string(build.card) + "\n" + jumpers + "[audio]\nout = file:" +
                         Capture() + "\nin = file:" + Input() + "\n");
    // The machine refuses an input it cannot read: a short one stands until a test records.
    WritePatternWav(Input(), 1);
  }
  RunResult Run(const std::string& script, int seconds = 60) { return run_.Run(build_.program, script, seconds); }
  std::string DriveC(const std::string& relative) const { return run_.DriveC(relative); }
  std::string Capture() const { return run_.Folder() + "/played.wav"; }
  std::string Input() const { return run_.Folder() + "/input.wav"; }

 private:
  ProgramRun run_;
  CardBuild build_;
};

// The editor's 8-byte sound file at 22,050 Hz whose frame i holds i + 1.
std::vector<uint8_t> CountingSoundFile(uint32_t frames) {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  SetLe16(f, 4, 22050);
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

TEST(CardBuilds, PlayTheOpenedFileBitExactToItsEnd) {
  for (const CardBuild* build : {&kSb16, &kProAudio}) {
    SCOPED_TRACE(build->program);
    CardRun run(std::string("cb_play_") + build->card, *build, 2,
                "port = " + std::to_string(build->port) + "\n" + kRightJumpers);
    const auto file = CountingSoundFile(60013);
    WriteBytes(run.DriveC("TAKE.SND"), file);
    RunResult r = run.Run(kOpenTake + "button \"Play\"\nwait 5000\n" + kExit);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    ExpectNoMessages(r);

    const auto wav = ReadBytes(run.Capture());
    ASSERT_GE(wav.size(), 44u + file.size() - 8) << "the file was not played to its end";
    EXPECT_EQ(Le32(wav, 24), 22050u);
    EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), wav.begin() + 44)) << "played audio differs";
    EXPECT_TRUE(std::all_of(wav.begin() + 44 + static_cast<long>(file.size() - 8), wav.end(),
                            [](uint8_t b) { return b == 0; }))
        << "the play went on past the end of the file";
  }
}

TEST(CardBuilds, RecordATakeAsOneUnbrokenPassOfTheInput) {
  for (const CardBuild* build : {&kSb16, &kProAudio}) {
    SCOPED_TRACE(build->program);
    CardRun run(std::string("cb_rec_") + build->card, *build, 3,
                "port = " + std::to_string(build->port) + "\n" + kRightJumpers);
    WritePatternWav(run.Input(), kRecordRate * 10);
    RunResult r = run.Run("menu \"File\" \"Record SoundFile\"\nkey shift+tab down down enter tab\ntype \"take\"\n"
                          "key enter\nbutton \"Record\"\nwait 2100\nbutton \"Stop\"\nwait 100\n"
                          "button \"Exit / Save\"\nwait 100\n" +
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
  }
}

// Jumpers that differ from the settings (IRQ 5, DMA channel 5): the card's interrupt never
// reaches the library, or its DMA requests are never served, so the play would never end. Stop
// ends it within the drain's bound, the card stopped outright and the user told.
TEST(CardBuilds, WrongJumpersStopWithinTheirBound) {
  struct Case {
    const char* name;
    const CardBuild* build;
    const char* jumpers;
  };
  const Case cases[] = {{"cb_sb16_irq", &kSb16, "port = 0x220\nirq = 7\ndma = 5\n"},
                        {"cb_sb16_dma", &kSb16, "port = 0x220\nirq = 5\ndma = 6\n"},
                        {"cb_pa_irq", &kProAudio, "port = 0x388\nirq = 7\ndma = 5\n"},
                        {"cb_pa_dma", &kProAudio, "port = 0x388\nirq = 5\ndma = 7\n"}};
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
