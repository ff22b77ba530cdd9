// Process Volume in place over a whole sound file in the page cache, with its undo copy, beside
// `sox -D FILE OUT vol G` on the same file in the same run (sox writes a new file; the process
// reads the area twice and writes it twice: into the undo file, and back in place). The process
// should reach at least 5 times sox's rate.
//
//   bench_volume [megabytes]   (default 1024)
#include "bench_machine.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/views/viewgeometry.h"
#include "dos.h"
#include "editing/undo.h"
#include "editing/volume.h"
#include "harness/idle.h"
#include "harness/testapi.h"
#include "kernel/dosfs.h"
#include "kernel/task.h"
#include "win.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char kDir[] = "C:\\VOLBNCH";
constexpr char kSound[] = "C:\\VOLBNCH\\BENCH.SND";
constexpr uint16_t kLevel = 69;  // -1 dB: every sample divided, none limited

bool WriteSoundFile(uint32_t bytes) {
  HFILE f = _lcreat(kSound, 0);
  if (f == HFILE_ERROR) return false;
  std::vector<uint8_t> block(61440);
  uint32_t x = 12345;
  for (uint32_t done = 0; done < bytes; done += static_cast<uint32_t>(block.size())) {
    for (auto& b : block) b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    if (_lwrite(f, reinterpret_cast<LPCSTR>(block.data()), static_cast<UINT>(block.size())) != block.size()) return false;
  }
  _lclose(f);
  return true;
}

// Processor seconds used so far by this process, or by the commands it ran.
double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct TIMES {
  double wall = -1;
  double cpu = -1;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string HostPath(const char* name) { return vyr::kernel::DriveFolder('C') + "/VOLBNCH/" + name; }

TIMES RunSox(const std::string& gain) {
  const std::string cmd = "sox -D -t raw -r 44100 -e signed -b 16 -c 2 " + HostPath("BENCH.SND") + " -t raw " +
                          HostPath("SOX.RAW") + " vol " + gain;
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  const auto start = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return {};
  return {Seconds(start), CpuSeconds(RUSAGE_CHILDREN) - cpu};
}

TIMES RunVolume() {
  MarkBegin = 0;
  MarkEnd = SoundFileLength;
  if (CreateVolumeWindow() != 0) return {};
  VolumeLeft = VolumeRight = kLevel;
  PostMessage(hWndVolume, WM_COMMAND, kVolProcessButton, 0);
  vyr::harness::Script s;
  s.Button("OK", "WARNING!");
  const double cpu = CpuSeconds(RUSAGE_SELF);
  const auto start = std::chrono::steady_clock::now();
  const bool ok = s.RunUntilIdle(24 * 3600 * vyr::machine::kSecond);
  const TIMES t{Seconds(start), CpuSeconds(RUSAGE_SELF) - cpu};
  if (!ok) std::fprintf(stderr, "%s\n", s.Error().c_str());
  return ok && UndoSaved.valid && UndoSaved.sampleBytes == SoundFileLength ? t : TIMES{};
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t megabytes = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 1024;
  const uint32_t bytes = megabytes * 1024u * 1024u / 61440 * 61440;
  if (vyr::bench::UseBenchMachine().empty()) return 2;
  hInstMain = vyr::kernel::ProgramInstance();
  vyr::harness::PushAnswer("OK");  // a card without a chosen device says so at start-up
  if (InitializeProc() != InitOk) {
    std::fprintf(stderr, "start-up failed\n");
    return 1;
  }
  DosMakeDirectory(kDir);
  DosChangeDirectory(kDir);
  if (!WriteSoundFile(bytes)) {
    std::fprintf(stderr, "cannot write %s\n", kSound);
    return 1;
  }
  lstrcpy(szSoundFileName, kSound);
  OpenSoundFile();  // builds the peak file, which also brings the sound file into the page cache
  if (!HandleSoundFile) {
    std::fprintf(stderr, "cannot open %s\n", kSound);
    return 1;
  }
  const GAINRATIO r = LevelToRatio(kLevel);
  char gain[40];
  std::snprintf(gain, sizeof gain, "%.17g", static_cast<double>(r.mult) / r.div);
  const TIMES sox = RunSox(gain);
  const TIMES ours = RunVolume();
  if (sox.wall < 0 || ours.wall < 0) {
    std::fprintf(stderr, sox.wall < 0 ? "sox failed (is it installed?)\n" : "the process failed\n");
    return 1;
  }
  // Beside the rates by the clock, the rates by processor time: on a shared machine the clock
  // also counts the time the other programs had.
  const double mb = bytes / (1024.0 * 1024.0);
  std::printf("sound file                     %10.0f MB\n", mb);
  std::printf("                               %10s      %10s\n", "by clock", "by CPU");
  std::printf("sox -D vol %-19s %10.1f MB/s %10.1f MB/s\n", gain, mb / sox.wall, mb / sox.cpu);
  std::printf("Process Volume with undo       %10.1f MB/s %10.1f MB/s\n", mb / ours.wall, mb / ours.cpu);
  std::printf("process / sox                  %10.1f x    %10.1f x\n", sox.wall / ours.wall, sox.cpu / ours.cpu);
  CloseSoundFiles();
  DropUndoInfo();
  OFSTRUCT of;
  OpenFile(kSound, &of, OF_DELETE);
  OpenFile("C:\\VOLBNCH\\BENCH.SPD", &of, OF_DELETE);
  std::remove(HostPath("SOX.RAW").c_str());
  ShutdownProc();
  return 0;
}
