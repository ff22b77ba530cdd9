// What the record tests share: a MultiMedia run with its wave devices chosen and its sound input
// fed from a WAV file whose frame i holds i + 1, and readers of what the take on drive C: holds.
#pragma once

#include "bytes.h"
#include "picture.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vyr::e2e {

constexpr uint32_t kRecordRate = 44100;

// The canonical 44-byte header of a 16-bit stereo WAV file holding `data_bytes` of samples.
inline std::vector<uint8_t> WaveHeader(uint32_t rate, uint32_t data_bytes) {
  std::vector<uint8_t> h(44);
  auto tag = [&](size_t at, const char* four) { std::copy(four, four + 4, h.begin() + static_cast<long>(at)); };
  tag(0, "RIFF");
  SetLe32(h, 4, 36 + data_bytes);
  tag(8, "WAVE");
  tag(12, "fmt ");
  SetLe32(h, 16, 16);
  SetLe16(h, 20, 1);
  SetLe16(h, 22, 2);
  SetLe32(h, 24, rate);
  SetLe32(h, 28, rate * 4);
  SetLe16(h, 32, 4);
  SetLe16(h, 34, 16);
  tag(36, "data");
  SetLe32(h, 40, data_bytes);
  return h;
}

// The input: frame i holds the 32-bit value i + 1, so a dropped, doubled or reordered block shows.
inline void WritePatternWav(const std::string& path, uint32_t frames) {
  std::vector<uint8_t> wav = WaveHeader(kRecordRate, frames * 4);
  wav.resize(44 + size_t{frames} * 4);
  for (uint32_t i = 0; i < frames; ++i) SetLe32(wav, 44 + size_t{i} * 4, i + 1);
  WriteBytes(path, wav);
}

// The editor's 8-byte sound file at the record rate whose frame i holds i + 1.
inline std::vector<uint8_t> CountingSoundFile(uint32_t frames) {
  std::vector<uint8_t> f = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  SetLe16(f, 4, static_cast<uint16_t>(kRecordRate));
  f.resize(8 + size_t{frames} * 4);
  for (uint32_t i = 0; i < frames; ++i) SetLe32(f, 8 + size_t{i} * 4, i + 1);
  return f;
}

// The host path of `name` in `folder` whatever its case (DOS names are made as typed), or "".
inline std::string FindNamed(const std::string& folder, const std::string& name) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
      return e.path().string();
  }
  return "";
}

// A run of consecutive frame values.
struct FrameRun {
  uint32_t first;
  uint32_t frames;
};

inline std::vector<FrameRun> RunsOf(const std::vector<uint8_t>& data, size_t from = 0) {
  std::vector<FrameRun> runs;
  for (size_t k = from; k + 4 <= data.size(); k += 4) {
    const uint32_t v = Le32(data, k);
    if (!runs.empty() && runs.back().first + runs.back().frames == v)
      ++runs.back().frames;
    else
      runs.push_back({v, 1});
  }
  return runs;
}

// Where the preferences file keeps the wave devices and the rate code.
constexpr size_t kWaveOutDeviceOffset = 42;
constexpr size_t kWaveInDeviceOffset = 44;
constexpr size_t kRateCodeOffset = 46;
constexpr uint16_t kRateCode44100 = 3;

// A first start has chosen no sound device yet; its notice is answered before anything else.
inline const std::string kRecordExit = "menu \"File\" \"Exit\"\n";

// A run of the MultiMedia build whose preferences choose wave device 0 both ways at 44,100 Hz,
// whose input plays the pattern and whose output is captured.
class RecordRun {
 public:
  explicit RecordRun(const std::string& name, uint32_t input_frames = kRecordRate * 10) : run_(name) {
    RunResult first = run_.Run("mmwave/VYRMM", "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\n" +
                                                   kRecordExit);
    EXPECT_EQ(first.exit_code, 0) << first.stderr_text;
    auto prefs = ReadBytes(run_.DriveC("VYR.PRF"));
    EXPECT_GE(prefs.size(), kRateCodeOffset + 2) << "no preferences were saved";
    if (prefs.size() >= kRateCodeOffset + 2) {
      SetLe16(prefs, kWaveOutDeviceOffset, 0);
      SetLe16(prefs, kWaveInDeviceOffset, 0);
      SetLe16(prefs, kRateCodeOffset, kRateCode44100);
      WriteBytes(run_.DriveC("VYR.PRF"), prefs);
    }
    WritePatternWav(Input(), input_frames);
    run_.SetMachineExtra("[audio]\nout = file:" + Capture() + "\nin = file:" + Input() + "\n");
  }

  RunResult Run(const std::string& script, int seconds = 60) { return run_.Run("mmwave/VYRMM", script, seconds); }
  std::string DriveC(const std::string& relative) const { return run_.DriveC(relative); }
  std::string Folder() const { return run_.Folder(); }
  std::string Capture() const { return run_.Folder() + "/played.wav"; }
  std::string Input() const { return run_.Folder() + "/input.wav"; }

 private:
  ProgramRun run_;
};

}  // namespace vyr::e2e
