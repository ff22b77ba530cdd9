// In the running MultiMedia build a user mixes a region into the file at the edit cursor
// (previewing it first), copies a marked area and pastes it where it overlaps its own source,
// and gets the original bytes back with Edit / Undo after each.
#include "record_fixture.h"
#include "run_program.h"
#include "session_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

constexpr size_t kHeader = 8;

// The editor's 8-byte sound file at 22,050 Hz whose frame i holds i + 1 as one 32-bit word, so
// its left sample is i + 1 and its right sample 0.
std::vector<uint8_t> CountingSoundFile(uint32_t frames) {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0x22, 0x56, 0, 0};
  for (uint32_t i = 1; i <= frames; ++i)
    for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(i >> (8 * k)));
  return f;
}

constexpr size_t kWaveOutDeviceOffset = 42;
constexpr size_t kRateCodeOffset = 46;

// The program set up once with the wave device and 22,050 Hz, and TAKE.SND on drive C.
class MixAndClipboard : public ::testing::Test {
 protected:
  MixAndClipboard() : run_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
  void SetUp() override {
    RunResult first = run_.Run("mmwave/VYRMM", "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    auto prefs = ReadBytes(run_.DriveC("VYR.PRF"));
    ASSERT_GE(prefs.size(), kRateCodeOffset + 2);
    prefs[kWaveOutDeviceOffset] = prefs[kWaveOutDeviceOffset + 1] = 0;
    prefs[kRateCodeOffset] = 2;
    prefs[kRateCodeOffset + 1] = 0;
    WriteBytes(run_.DriveC("VYR.PRF"), prefs);
    WriteBytes(run_.DriveC("TAKE.SND"), file_);
    run_.SetMachineExtra("[audio]\nout = file:" + run_.Folder() + "/heard.wav\n");
  }
  RunResult Run(const std::string& steps) {
    return run_.Run("mmwave/VYRMM", VerseAndChorusScript() + steps + "menu \"File\" \"Exit\"\n");
  }
  std::vector<uint8_t> Take() { return ReadBytes(run_.DriveC("TAKE.SND")); }
  uint32_t Left(const std::vector<uint8_t>& f, uint32_t frame) const {
    return f[kHeader + 4 * frame] | (f[kHeader + 4 * frame + 1] << 8);
  }

  ProgramRun run_;
  const std::vector<uint8_t> file_ = CountingSoundFile(20000);
};

// The session's Chorus (frames 300 to 420) mixed at unity at the end of its own mark.
const char kMixChorusAtItsEnd[] =
    "menu \"Window\" \"SoundFile Window\"\n"
    "key ctrl+right\n"
    "menu \"Regions\" \"Mix Region\"\n";

TEST_F(MixAndClipboard, MixRegionPreviewedAndMixedIntoTheFile) {
  RunResult r = Run(std::string(kMixChorusAtItsEnd) +
                    "button \"Preview\"\n"
                    "wait 3000\n"
                    "button \"Mix To Snd File\"\n"
                    "button \"OK\" in \"WARNING!\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  EXPECT_FALSE(ReadBytes(run_.Folder() + "/heard.wav").empty()) << "the preview played";
  const std::vector<uint8_t> after = Take();
  ASSERT_EQ(after.size(), file_.size()) << "a mix never lengthens the file";
  std::vector<uint8_t> expected = file_;
  for (uint32_t k = 0; k < 120; ++k) {
    const uint32_t sum = (421 + k) + (301 + k);
    expected[kHeader + 4 * (420 + k)] = static_cast<uint8_t>(sum);
    expected[kHeader + 4 * (420 + k) + 1] = static_cast<uint8_t>(sum >> 8);
  }
  EXPECT_TRUE(after == expected) << "frame 420 holds " << Left(after, 420);
}

// Chorus copied and pasted 50 frames into itself: the pasted frames are the Chorus as it was,
// not frames the paste had already written.
TEST_F(MixAndClipboard, PasteClipboardOverItsOwnSource) {
  RunResult r = Run("menu \"Edit\" \"Copy Marked\"\n"
                    "wait 500\n"  // the double beep takes a fifth of a second
                    "menu \"Window\" \"SoundFile Window\"\n"
                    "key ctrl+left\n" +
                    Keys("right", 50) +
                    "menu \"Edit\" \"Paste Clipboard\"\n"
                    "button \"OK\" in \"WARNING!\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::vector<uint8_t> expected = file_;
  std::copy(file_.begin() + kHeader + 4 * 300, file_.begin() + kHeader + 4 * 420,
            expected.begin() + kHeader + 4 * 350);
  const std::vector<uint8_t> after = Take();
  EXPECT_TRUE(after == expected) << "frame 470 holds " << Left(after, 470);
}

TEST_F(MixAndClipboard, UndoGivesTheOriginalBytesBackAfterAMixAndAfterAPaste) {
  RunResult r = Run(std::string(kMixChorusAtItsEnd) +
                    "button \"Mix To Snd File\"\n"
                    "button \"OK\" in \"WARNING!\"\n"
                    "answer \"OK\"\n"
                    "menu \"Edit\" \"Undo\"\n"
                    "menu \"Edit\" \"Copy Marked\"\n"
                    "wait 500\n"  // the double beep takes a fifth of a second
                    "menu \"Window\" \"SoundFile Window\"\n"
                    "key ctrl+left\n" +
                    Keys("right", 30) +
                    "menu \"Edit\" \"Paste Clipboard\"\n"
                    "button \"OK\" in \"WARNING!\"\n"
                    "answer \"OK\"\n"
                    "menu \"Edit\" \"Undo\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(Take() == file_);
  const auto boxes = EventsStartingWith(r, "messagebox");
  ASSERT_EQ(boxes.size(), 2u) << (boxes.empty() ? "" : boxes[0]);
  EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"Undo Mix Region?\" -> OK");
  EXPECT_EQ(boxes[1], "messagebox \"WARNING!\" \"Undo Paste?\" -> OK");
}

}  // namespace
}  // namespace vyr::e2e
