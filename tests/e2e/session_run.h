// What the session tests of the MultiMedia build share: file helpers, the first run that chooses
// the wave-out device, a counting sound file, and the script that builds a two-region session.
#pragma once

#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vyr::e2e::session {

inline void PutLe16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A first run saves the preferences; the wave-out device and 22,050 Hz are then chosen in them.
inline void ChooseWaveOut(ProgramRun& run) {
  constexpr size_t kWaveOutDeviceOffset = 42, kRateCodeOffset = 46;
  RunResult first = run.Run("mmwave/VYRMM", "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
  auto prefs = ReadBytes(run.DriveC("VYR.PRF"));
  ASSERT_GE(prefs.size(), kRateCodeOffset + 2);
  PutLe16(prefs, kWaveOutDeviceOffset, 0);
  PutLe16(prefs, kRateCodeOffset, 2);
  WriteBytes(run.DriveC("VYR.PRF"), prefs);
}

// The editor's 8-byte sound file at 22,050 Hz whose frame i holds i + 1.
inline std::vector<uint8_t> CountingSoundFile(uint32_t frames) {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  PutLe16(f, 4, 22050);
  for (uint32_t i = 1; i <= frames; ++i)
    for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(i >> (8 * k)));
  return f;
}

inline std::string Keys(const std::string& key, int times) {
  std::string line = "key";
  for (int i = 0; i < times; ++i) line += " " + key;
  return line + "\n";
}

// Opens TAKE.SND and, zoomed in full so that each arrow press moves the edit cursor one frame
// from the file's start, makes Verse of frames 40 to 240 and Chorus of frames 300 to 420 by name
// and adds each to the play sequence with "Add =>>".
inline std::string TwoRegionSessionScript() {
  return "menu \"File\" \"Open SoundFile\"\ntype \"take\"\nkey enter\n"
         "menu \"Window\" \"SoundFile Window\"\nbutton \"In Full\"\n" +
         Keys("right", 40) + "key b\n" + Keys("right", 200) + "key e\n" +
         "menu \"Regions\" \"Create New Region\"\ntype \"Verse\"\nkey enter\n"
         "button \"Add =>>\"\nmenu \"Window\" \"SoundFile Window\"\n" +
         Keys("right", 60) + "key b\n" + Keys("right", 120) + "key e\n" +
         "menu \"Regions\" \"Create New Region\"\ntype \"Chorus\"\nkey enter\n"
         "button \"Add =>>\"\n";
}

// The two regions' samples back to back.
inline std::vector<uint8_t> TwoRegionAudio(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> expected(file.begin() + 8 + 4 * 40, file.begin() + 8 + 4 * 240);
  expected.insert(expected.end(), file.begin() + 8 + 4 * 300, file.begin() + 8 + 4 * 420);
  return expected;
}

}  // namespace vyr::e2e::session
