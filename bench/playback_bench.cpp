// Plays a 10-minute sound file through the transport of the MultiMedia build on the virtual
// clock into a captured WAV file, and prints how many times faster than real time it ran
// (audio time over processor time); it should be at least 200.
//
//   bench_playback
#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/transport/playback.h"
#include "core/program/preferences.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "dos.h"
#include "harness/idle.h"
#include "kernel/bytes.h"
#include "kernel/task.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "win.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint16_t kRateCode = 3;
constexpr uint32_t kSeconds = 600;
constexpr uint32_t kFrames = kRate * kSeconds;

// The headless machine of the benchmarks, on the virtual clock, with its output captured to a
// file beside drive C:. Returns the host folder of drive C:, empty when the file is unusable.
std::string UseBenchMachine() {
  std::ifstream in(VYR_BENCH_MACHINE);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  vyr::machine::MachineConfig config;
  std::string error;
  if (text.empty() || !vyr::machine::ParseMachineFile(text, VYR_BENCH_MACHINE, config, error) ||
      !config.drives.contains('C')) {
    std::fprintf(stderr, "%s: %s\n", VYR_BENCH_MACHINE, error.c_str());
    return {};
  }
  const std::string driveC = config.drives['C'].host_folder;
  config.audio_out = "file:" + driveC + "/../played.wav";
  vyr::machine::SetConfig(config);
  vyr::machine::ResetClock(true);
  return driveC;
}

// The sound file, written on the host side: frame i holds i + 1.
void WriteSoundFile(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<uint8_t> block(65536 * 4);
  uint32_t frame = 0;
  while (frame < kFrames) {
    const uint32_t n = std::min<uint32_t>(65536, kFrames - frame);
    for (uint32_t i = 0; i < n; ++i) PutLe32(&block[size_t{i} * 4], frame + i + 1);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n) * 4);
    frame += n;
  }
}

void WritePreferences() {
  PREFERENCES p{};
  SetDefaultPreferences(p, CurrentPrefsLayout(), "C:\\PLAYBNCH\\");
  p.WaveOutDevice = 0;
  p.CardRateCode = kRateCode;
  std::array<uint8_t, kPrefsRecordBytes> bytes{};
  PrefsToBytes(p, bytes);
  HFILE f = _lcreat(kPrefsFileName, 0);
  _lwrite(f, reinterpret_cast<LPCSTR>(bytes.data()), kPrefsFileBytes);
  _lclose(f);
}

}  // namespace

int main() {
  const std::string driveC = UseBenchMachine();
  if (driveC.empty()) return 2;
  std::filesystem::create_directories(driveC + "/PLAYBNCH");
  WriteSoundFile(driveC + "/PLAYBNCH/LONG.SND");

  DosChangeDirectory("C:\\PLAYBNCH");
  WritePreferences();
  hInstMain = vyr::kernel::ProgramInstance();
  SetMessageQueue(32);
  nMsgQueueSize = 32;
  if (InitializeProc() != InitOk) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  HandleSoundFile = _lopen("LONG.SND", OF_READ);
  SoundHeaderSize = 0;
  SoundFileLength = kFrames * 4;
  SoundFilePos = PlayPos = 0;

  const std::clock_t started = std::clock();
  StartPlaySoundFile();
  MSG msg{};
  while (PcmActiveFlag) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      ServiceTransport();
    }
  }
  const double cpu = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
  const bool whole = SoundFilePos == SoundFileLength && PlayPos == SoundFileLength;

  _lclose(HandleSoundFile);
  HandleSoundFile = 0;
  ShutdownProc();
  std::printf("played %u s of audio at %u Hz in %.3f s of processor time: %.0f times real time%s\n", kSeconds,
              kRate, cpu, cpu > 0 ? kSeconds / cpu : 0.0, whole ? "" : " (the play stopped early)");
  std::filesystem::remove_all(driveC + "/PLAYBNCH");
  std::filesystem::remove(driveC + "/../played.wav");
  return whole ? 0 : 1;
}
