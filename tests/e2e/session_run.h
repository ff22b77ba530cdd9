// What the session tests of the MultiMedia build share: the first run that chooses the wave-out
// device, a counting sound file at 22,050 Hz, and the audio of the two-region session that
// session_script.h builds.
#pragma once

#include "bytes.h"
#include "run_program.h"
#include "session_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vyr::e2e::session {

// A first run saves the preferences; the wave-out device and 22,050 Hz are then chosen in them.
inline void ChooseWaveOut(ProgramRun& run) {
  constexpr size_t kWaveOutDeviceOffset = 42, kRateCodeOffset = 46;
  RunResult first = run.Run("mmwave/VYRMM", "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
  auto prefs = ReadBytes(run.DriveC("VYR.PRF"));
  ASSERT_GE(prefs.size(), kRateCodeOffset + 2);
  SetLe16(prefs, kWaveOutDeviceOffset, 0);
  SetLe16(prefs, kRateCodeOffset, 2);
  WriteBytes(run.DriveC("VYR.PRF"), prefs);
}

// The editor's 8-byte sound file at 22,050 Hz whose frame i holds i + 1.
inline std::vector<uint8_t> CountingSoundFile(uint32_t frames) {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  SetLe16(f, 4, 22050);
  for (uint32_t i = 1; i <= frames; ++i)
    for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(i >> (8 * k)));
  return f;
}

// The two regions' samples back to back.
inline std::vector<uint8_t> TwoRegionAudio(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> expected(file.begin() + 8 + 4 * 40, file.begin() + 8 + 4 * 240);
  expected.insert(expected.end(), file.begin() + 8 + 4 * 300, file.begin() + 8 + 4 * 420);
  return expected;
}

}  // namespace vyr::e2e::session
