// A session built in the running MultiMedia build: two areas of a file marked from the
// keyboard, made regions by name, added to the play sequence with "Add =>>" and played from the
// first entry, byte for byte into a captured WAV file.
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

void PutLe16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The editor's 8-byte sound file at 22,050 Hz whose frame i holds i + 1.
std::vector<uint8_t> CountingSoundFile(uint32_t frames) {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  PutLe16(f, 4, 22050);
  for (uint32_t i = 1; i <= frames; ++i)
    for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(i >> (8 * k)));
  return f;
}

std::string Keys(const std::string& key, int times) {
  std::string line = "key";
  for (int i = 0; i < times; ++i) line += " " + key;
  return line + "\n";
}

constexpr size_t kWaveOutDeviceOffset = 42;
constexpr size_t kRateCodeOffset = 46;

TEST(Session, TwoRegionsAddedToTheSequencePlayBackToBack) {
  ProgramRun run("session_play");
  RunResult first = run.Run("mmwave/VYRMM", "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
  auto prefs = ReadBytes(run.DriveC("VYR.PRF"));
  ASSERT_GE(prefs.size(), kRateCodeOffset + 2);
  PutLe16(prefs, kWaveOutDeviceOffset, 0);
  PutLe16(prefs, kRateCodeOffset, 2);
  WriteBytes(run.DriveC("VYR.PRF"), prefs);

  const auto file = CountingSoundFile(20000);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  const std::string capture = run.Folder() + "/played.wav";
  run.SetMachineExtra("[audio]\nout = file:" + capture + "\n");
  // Zoomed in full, each arrow press moves the edit cursor one frame from the file's start.
  // Verse is frames 40 to 240, Chorus frames 300 to 420.
  const std::string script = "menu \"File\" \"Open SoundFile\"\n"
                             "type \"take\"\n"
                             "key enter\n"
                             "menu \"Window\" \"SoundFile Window\"\n"
                             "button \"In Full\"\n" +
                             Keys("right", 40) + "key b\n" + Keys("right", 200) + "key e\n" +
                             "menu \"Regions\" \"Create New Region\"\n"
                             "type \"Verse\"\n"
                             "key enter\n"
                             "button \"Add =>>\"\n"
                             "menu \"Window\" \"SoundFile Window\"\n" +
                             Keys("right", 60) + "key b\n" + Keys("right", 120) + "key e\n" +
                             "menu \"Regions\" \"Create New Region\"\n"
                             "type \"Chorus\"\n"
                             "key enter\n"
                             "button \"Add =>>\"\n"
                             "key home\n"
                             "key space\n"
                             "wait 3000\n"
                             "menu \"File\" \"Exit\"\n";
  RunResult r = run.Run("mmwave/VYRMM", script);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  EXPECT_TRUE(boxes.empty()) << boxes[0];

  const auto wav = ReadBytes(capture);
  std::vector<uint8_t> expected(file.begin() + 8 + 4 * 40, file.begin() + 8 + 4 * 240);
  expected.insert(expected.end(), file.begin() + 8 + 4 * 300, file.begin() + 8 + 4 * 420);
  ASSERT_GE(wav.size(), 44u + expected.size()) << "the sequence was not played";
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav.begin() + 44)) << "played audio differs";
  EXPECT_TRUE(std::all_of(wav.begin() + 44 + static_cast<long>(expected.size()), wav.end(),
                          [](uint8_t b) { return b == 0; }))
      << "the play went on past the sequence";
}

}  // namespace
}  // namespace vyr::e2e
