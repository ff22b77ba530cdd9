// Process Volume in place over a whole sound file in the page cache, with its undo copy, beside
// `sox -D FILE OUT vol G` on the same file in the same run (sox writes a new file; the process
// writes the undo copy into a new file and the area back in place). The process should reach at
// least 5 times sox's rate. Beside both, the bare file work the process cannot do without, as
// `dd` with 1 MB blocks does it: the file copied into a new one (the undo copy; sox pays the
// same for its output) and the file read and written back in place. sox / (the two dd passes)
// is about as far ahead of sox as a process that keeps its undo copy can get on this machine
// (the process claims its undo file's length before the copy, which dd does not, so it can do a
// little better). Each run starts with no dirty pages (sync) and no earlier undo or output file.
//
//   bench_volume [megabytes [rounds]]   (default 1024 MB, 3 rounds)
//   bench_volume --process-only [megabytes]
//       one Process Volume with its undo copy on the file an earlier run left (made when it is
//       missing), for timing the whole program from outside beside the sox command it prints
#include "bench_editor.h"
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
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using vyr::bench::CpuSeconds;
using vyr::bench::TIMES;

namespace {

constexpr char kDir[] = "C:\\VOLBNCH";
constexpr char kSound[] = "C:\\VOLBNCH\\BENCH.SND";
constexpr uint16_t kLevel = 69;  // -1 dB: every sample divided, none limited

bool WriteSoundFile(uint32_t bytes) {
  HFILE f = _lcreat(kSound, 0);
  if (f == HFILE_ERROR) return false;
  if (!vyr::bench::WriteNoiseSamples(f, bytes)) return false;
  _lclose(f);
  return true;
}

std::string HostPath(const char* name) { return vyr::kernel::DriveFolder('C') + "/VOLBNCH/" + name; }

std::string SoxCommand(const std::string& gain) {
  return "sox -D -t raw -r 44100 -e signed -b 16 -c 2 " + HostPath("BENCH.SND") + " -t raw " + HostPath("SOX.RAW") +
         " vol " + gain;
}

TIMES RunCommand(const std::string& cmd) {
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  const auto start = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return {};
  return {vyr::bench::Seconds(start), CpuSeconds(RUSAGE_CHILDREN) - cpu};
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
  const TIMES t{vyr::bench::Seconds(start), CpuSeconds(RUSAGE_SELF) - cpu};
  if (!ok) std::fprintf(stderr, "%s\n", s.Error().c_str());
  return ok && UndoSaved.valid && UndoSaved.sampleBytes == SoundFileLength ? t : TIMES{};
}

// The sound file, left by an earlier run when it has the size asked for, else written anew.
bool HaveSoundFile(uint32_t bytes) {
  std::error_code ec;
  if (std::filesystem::file_size(HostPath("BENCH.SND"), ec) == bytes && !ec) return true;
  return WriteSoundFile(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  const bool processOnly = argc > 1 && std::strcmp(argv[1], "--process-only") == 0;
  const int first = processOnly ? 2 : 1;
  const uint32_t megabytes = argc > first ? static_cast<uint32_t>(std::atoi(argv[first])) : 1024;
  const int rounds = !processOnly && argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 3;
  const uint32_t bytes = megabytes * 1024u * 1024u / 61440 * 61440;
  if (vyr::bench::UseBenchMachine().empty()) return 2;
  if (!vyr::bench::StartBenchEditor()) return 1;
  DosMakeDirectory(kDir);
  DosChangeDirectory(kDir);
  if (!(processOnly ? HaveSoundFile(bytes) : WriteSoundFile(bytes))) {
    std::fprintf(stderr, "cannot write %s\n", kSound);
    return 1;
  }
  lstrcpy(szSoundFileName, kSound);
  OpenSoundFile();  // builds the peak file when it is missing, which also brings the file into the page cache
  if (!HandleSoundFile) {
    std::fprintf(stderr, "cannot open %s\n", kSound);
    return 1;
  }
  const GAINRATIO r = LevelToRatio(kLevel);
  char gain[40];
  std::snprintf(gain, sizeof gain, "%.17g", static_cast<double>(r.mult) / r.div);
  const double mb = bytes / (1024.0 * 1024.0);
  if (processOnly) {
    const TIMES ours = RunVolume();
    if (ours.wall < 0) return 1;
    std::printf("Process Volume with undo %10.1f MB/s by clock; the same work by sox:\n%s\n", mb / ours.wall,
                SoxCommand(gain).c_str());
    CloseSoundFiles();
    DropUndoInfo();
    ShutdownProc();
    return 0;
  }
  const std::string dd = "dd bs=1M status=none if=" + HostPath("BENCH.SND") + " of=";
  const std::string copy = dd + HostPath("COPY.RAW"), rewrite = dd + HostPath("BENCH.SND") + " conv=notrunc";
  std::vector<double> soxRatio, soxCpuRatio, bestRatio;
  std::printf("sound file %.0f MB, %d rounds; MB/s by clock and by CPU\n", mb, rounds);
  std::printf("%5s %15s %15s %15s %15s %12s %12s\n", "round", "sox -D vol", "dd to new file", "dd in place",
              "Process Volume", "process/sox", "sox/dd+dd");
  for (int round = 1; round <= rounds; ++round) {
    // Each starts alike: no earlier output, no dirty pages of another's writing.
    std::remove(HostPath("SOX.RAW").c_str());
    DropUndoInfo();
    sync();
    const TIMES sox = RunCommand(SoxCommand(gain));
    std::remove(HostPath("SOX.RAW").c_str());
    sync();
    const TIMES fresh = RunCommand(copy);
    std::remove(HostPath("COPY.RAW").c_str());
    sync();
    const TIMES inPlace = RunCommand(rewrite);
    sync();
    const TIMES ours = RunVolume();
    if (sox.wall < 0 || fresh.wall < 0 || inPlace.wall < 0 || ours.wall < 0) {
      std::fprintf(stderr, ours.wall < 0 ? "the process failed\n" : "sox or dd failed (is sox installed?)\n");
      return 1;
    }
    // Beside the rates by the clock, the rates by processor time: on a shared machine the clock
    // also counts the time the other programs had.
    const double ddWall = fresh.wall + inPlace.wall, ddCpu = fresh.cpu + inPlace.cpu;
    std::printf("%5d %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f  %4.1f %4.1f x  %4.1f %4.1f x\n", round,
                mb / sox.wall, mb / sox.cpu, mb / fresh.wall, mb / fresh.cpu, mb / inPlace.wall, mb / inPlace.cpu,
                mb / ours.wall, mb / ours.cpu, sox.wall / ours.wall, sox.cpu / ours.cpu, sox.wall / ddWall,
                sox.cpu / ddCpu);
    soxRatio.push_back(sox.wall / ours.wall);
    soxCpuRatio.push_back(sox.cpu / ours.cpu);
    bestRatio.push_back(sox.wall / ddWall);
  }
  std::printf("median process / sox %.1f x by clock, %.1f x by CPU (sox -D vol %s); sox / (dd + dd) %.1f x\n",
              vyr::bench::Median(soxRatio), vyr::bench::Median(soxCpuRatio), gain, vyr::bench::Median(bestRatio));
  CloseSoundFiles();
  DropUndoInfo();
  OFSTRUCT of;
  OpenFile(kSound, &of, OF_DELETE);
  OpenFile("C:\\VOLBNCH\\BENCH.SPD", &of, OF_DELETE);
  ShutdownProc();
  return 0;
}
