// The MultiMedia build plays a sound file opened from the menu to its end when Play is pressed
// in the Full View, byte for byte into a captured WAV file.
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

namespace fs = std::filesystem;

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

// Where the preferences file keeps the wave-out device and the rate code.
constexpr size_t kWaveOutDeviceOffset = 42;
constexpr size_t kRateCodeOffset = 46;

TEST(Playback, PlayInTheFullViewPlaysTheOpenedFileToItsEnd) {
  ProgramRun run("pb_fullview");
  // A first run saves the preferences; the wave-out device is then chosen in the file.
  RunResult first = run.Run("mmwave/VYRMM", "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
  auto prefs = ReadBytes(run.DriveC("VYR.PRF"));
  ASSERT_GE(prefs.size(), kRateCodeOffset + 2);
  PutLe16(prefs, kWaveOutDeviceOffset, 0);
  PutLe16(prefs, kRateCodeOffset, 2);
  WriteBytes(run.DriveC("VYR.PRF"), prefs);

  const auto file = CountingSoundFile(60013);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  const std::string capture = run.Folder() + "/played.wav";
  run.SetMachineExtra("[audio]\nout = file:" + capture + "\n");
  RunResult r = run.Run("mmwave/VYRMM",
                        "menu \"File\" \"Open SoundFile\"\n"
                        "type \"take\"\n"
                        "key enter\n"
                        "button \"Play\"\n"
                        "wait 5000\n"
                        "menu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(EventsStartingWith(r, "messagebox").empty()) << EventsStartingWith(r, "messagebox")[0];

  const auto wav = ReadBytes(capture);
  ASSERT_GE(wav.size(), 44u + file.size() - 8) << "the file was not played to its end";
  EXPECT_TRUE(std::equal(file.begin() + 8, file.end(), wav.begin() + 44)) << "played audio differs";
  EXPECT_TRUE(std::all_of(wav.begin() + 44 + static_cast<long>(file.size() - 8), wav.end(),
                          [](uint8_t b) { return b == 0; }))
      << "the play went on past the end of the file";
}

}  // namespace
}  // namespace vyr::e2e
