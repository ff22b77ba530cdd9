// What the wave-device tests share: a machine on the virtual clock whose wave-out endpoint
// captures to a file, a recording callback function, and sample patterns that reveal order.
#pragma once

#include "harness/eventlog.h"
#include "host/audio.h"
#include "kernel/bytes.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "mm/wavedevices.h"
#include "mmsystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vyr::mm::test {

// One callback as the device made it. The defaulted comparison lets a test check a whole list of
// calls, with their order, in one EXPECT_EQ.
struct Call {
  HWAVE device;
  UINT message;
  DWORD_PTR instance;
  DWORD_PTR param;
  bool operator==(const Call&) const = default;
};

// One list for the whole program, reached through a function because the callback has no object to
// write to. SetUp empties it, and tests may clear it midway.
inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

// Must keep the five-argument form of a wave callback, since the device calls it through an
// address passed as an integer. The last argument is not kept.
inline void RecordCall(HWAVE device, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR) {
  Calls().push_back(Call{device, message, instance, param1});
}

inline DWORD_PTR Recorder() { return reinterpret_cast<DWORD_PTR>(&RecordCall); }

// Headers are told apart by address, so one must stay where it was when it was queued.
inline DWORD_PTR Ptr(const WAVEHDR& h) { return reinterpret_cast<DWORD_PTR>(&h); }

inline PCMWAVEFORMAT Pcm(uint32_t rate, uint16_t channels = 2, uint16_t bits = 16) {
  PCMWAVEFORMAT f{};
  f.wf.wFormatTag = WAVE_FORMAT_PCM;
  f.wf.nChannels = channels;
  f.wf.nSamplesPerSec = rate;
  // The two derived fields are worked out from the others: stereo at 16 bits gives 2 * 16 / 8 = 4
  // bytes a frame, mono at 8 bits gives 1.
  f.wf.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.wf.nAvgBytesPerSec = rate * f.wf.nBlockAlign;
  f.wBitsPerSample = bits;
  return f;
}

// Points into f, so f must outlive the use of the pointer.
inline const WAVEFORMAT* Fmt(const PCMWAVEFORMAT& f) { return &f.wf; }

// count 16-bit stereo frames in which frame i (from `first`) holds the 32-bit value i + 1
inline std::vector<uint8_t> CountingFrames(uint32_t first, uint32_t count) {
  std::vector<uint8_t> bytes(size_t{count} * 4);
  // Frame 0 holds 1, so no counting frame looks like silence before the count wraps. The low half
  // is the left sample: 70000 is 4464 on the left and 1 on the right.
  for (uint32_t i = 0; i < count; ++i) PutLe32(&bytes[size_t{i} * 4], first + i + 1);
  return bytes;
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 16-bit PCM WAV file's bytes.
inline std::vector<uint8_t> WavFile(uint32_t rate, uint16_t channels, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> f(44);
  std::copy_n("RIFF", 4, f.begin());
  // Both sizes follow from the data: with 400 bytes this one is 436 and the one at offset 40 is
  // 400.
  PutLe32(&f[4], static_cast<uint32_t>(36 + data.size()));
  std::copy_n("WAVEfmt ", 8, f.begin() + 8);
  PutLe32(&f[16], 16);
  PutLe16(&f[20], 1);
  PutLe16(&f[22], channels);
  PutLe32(&f[24], rate);
  PutLe32(&f[28], rate * channels * 2);
  PutLe16(&f[32], static_cast<uint16_t>(channels * 2));
  PutLe16(&f[34], 16);
  std::copy_n("data", 4, f.begin() + 36);
  PutLe32(&f[40], static_cast<uint32_t>(data.size()));
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

class WaveTest : public ::testing::Test {
 protected:
  // Saves the configuration, puts the test's own in place, and then resets the clock, the devices
  // and the captures, so that each test starts with the clock reset and no calls or events
  // recorded.
  void SetUp() override {
    saved_ = machine::Config();
    const char* tmp = std::getenv("VYR_TEST_TMP");
    dir_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/mm";
    std::filesystem::create_directories(dir_);
    machine::MachineConfig config = saved_;
    config.clock = machine::ClockMode::Virtual;
    config.audio_out = "file:" + OutPath();
    config.audio_in = "null";
    // Empty lists stand for the default devices; a test that wants named ones fills them through
    // Configure.
    config.wave_out.clear();
    config.wave_in.clear();
    machine::SetConfig(config);
    // A capture left by an earlier run could otherwise be taken for this test's output.
    std::filesystem::remove(OutPath());
    machine::ResetClock(true);
    ResetWaveDevices();
    host::ResetAudioCaptures();
    harness::ClearEventLines();
    Calls().clear();
  }

  // Runs after a failed ASSERT as well, so the next test gets the saved configuration back even
  // when a body stopped early.
  void TearDown() override {
    ResetWaveDevices();
    machine::SetConfig(saved_);
  }

  // Changes a copy of the current configuration, so the settings that the function does not touch
  // stay as SetUp made them.
  void Configure(const std::function<void(machine::MachineConfig&)>& change) {
    machine::MachineConfig config = machine::Config();
    change(config);
    machine::SetConfig(config);
  }

  // Named after the test but not its suite, so tests that share dir_ need different names.
  std::string OutPath() const { return dir_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav"; }
  std::string InPath() const { return dir_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-in.wav"; }

  // The sample data of the capture file, after its 44-byte header.
  std::vector<uint8_t> Captured() const {
    auto file = ReadBytes(OutPath());
    // Covers a missing file too, which ReadBytes returns as empty; begin() + 44 would otherwise
    // lie past the end.
    if (file.size() < 44) return {};
    return std::vector<uint8_t>(file.begin() + 44, file.end());
  }

  // Gives up without an error once limit has passed on the machine clock, so the caller has to
  // check the outcome afterwards.
  static void RunUntil(const std::function<bool()>& done, machine::Nanos limit = 20 * machine::kSecond) {
    const machine::Nanos end = machine::Now() + limit;
    while (!done() && machine::Now() < end) machine::Idle();
  }

  // Passes Idle the time that is left and loops, so an Idle that returns early is followed by
  // another for the rest.
  static void RunFor(machine::Nanos span) {
    const machine::Nanos end = machine::Now() + span;
    while (machine::Now() < end) machine::Idle(end - machine::Now());
  }

  // The header borrows the vector's storage: the vector must outlive the header's use and must not
  // be resized meanwhile. The flags start at 0, which means not prepared.
  static WAVEHDR Header(std::vector<uint8_t>& data) {
    WAVEHDR h{};
    h.lpData = reinterpret_cast<LPSTR>(data.data());
    h.dwBufferLength = static_cast<DWORD>(data.size());
    return h;
  }

 private:
  machine::MachineConfig saved_;
  std::string dir_;
};

}  // namespace vyr::mm::test
