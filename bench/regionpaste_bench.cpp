// Paste And Reverse Region and Paste And Convert SampleRate Of Region (44,100 Hz to 48,000 Hz by
// the linear interpolation) of a whole sound file in the page cache into a short one, beside
// `sox FILE OUT reverse` and `sox FILE -r 48000 OUT rate -q` on the same file in the same run.
// The reverse should reach at least 3 times sox's rate, the conversion at least 5 times.
//
//   bench_regionpaste [megabytes]   (default 1024)
#include "bench_editor.h"
#include "bench_machine.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/views/viewgeometry.h"
#include "dos.h"
#include "editing/editlistview.h"
#include "editing/regionpaste.h"
#include "editing/regions.h"
#include "editing/seqlist.h"
#include "editing/undo.h"
#include "harness/idle.h"
#include "harness/testapi.h"
#include "kernel/bytes.h"
#include "kernel/dosfs.h"
#include "kernel/task.h"
#include "win.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using vyr::bench::CpuSeconds;
using vyr::bench::TIMES;

namespace {

constexpr char kDir[] = "C:\\PSTBNCH";
constexpr char kSource[] = "C:\\PSTBNCH\\SOURCE.SND";
constexpr char kTarget[] = "C:\\PSTBNCH\\TARGET.SND";
constexpr uint16_t kRate = 48000;

// The editor's 8-byte header at `rate`, then `bytes` of noise (none when 0).
bool WriteSoundFile(const char* name, uint32_t bytes, uint16_t rate) {
  HFILE f = _lcreat(name, 0);
  if (f == HFILE_ERROR) return false;
  uint8_t header[8] = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  PutLe16(header + 4, rate);
  if (_lwrite(f, reinterpret_cast<LPCSTR>(header), 8) != 8) return false;
  if (!vyr::bench::WriteNoiseSamples(f, bytes)) return false;
  _lclose(f);
  return true;
}

std::string HostPath(const char* name) { return vyr::kernel::DriveFolder('C') + "/PSTBNCH/" + name; }

TIMES RunSox(const std::string& effect) {
  const std::string cmd = "sox -D -t raw -r 44100 -e signed -b 16 -c 2 " + HostPath("SOURCE.RAW") + " -t raw " + effect;
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  const auto start = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return {};
  return {vyr::bench::Seconds(start), CpuSeconds(RUSAGE_CHILDREN) - cpu};
}

bool Open(const char* name) {
  lstrcpy(szSoundFileName, name);
  OpenSoundFile();
  return HandleSoundFile != 0;
}

// A fresh target of one chunk (the editor opens no empty file), current, with the edit cursor at its start; then the command `id`
// with `lines` answering its windows.
TIMES RunPaste(UINT id, const std::string& lines, uint32_t expected) {
  CloseSoundFiles();
  if (!WriteSoundFile(kTarget, 61440, kRate) || !Open(kTarget)) {
    std::fprintf(stderr, "cannot write or open %s\n", kTarget);
    return {};
  }
  SendMessage(RegionsList(), LB_SETCURSEL, 0, 0);
  EditCursorPos = 0;
  PostMessage(hWndMain, WM_COMMAND, id, 0);
  vyr::harness::Script s;
  s.Lines(lines);
  const double cpu = CpuSeconds(RUSAGE_SELF);
  const auto start = std::chrono::steady_clock::now();
  const bool ok = s.RunUntilIdle(24 * 3600 * vyr::machine::kSecond);
  const TIMES t{vyr::bench::Seconds(start), CpuSeconds(RUSAGE_SELF) - cpu};
  if (!ok) std::fprintf(stderr, "%s\n", s.Error().c_str());
  if (SoundFileLength != expected) std::fprintf(stderr, "pasted %u bytes, not %u\n", SoundFileLength, expected);
  return ok && SoundFileLength == expected ? t : TIMES{};
}

void Print(const char* what, const char* soxWhat, const TIMES& ours, const TIMES& sox, double mb) {
  std::printf("%-34s %10.1f MB/s %10.1f MB/s\n", soxWhat, mb / sox.wall, mb / sox.cpu);
  std::printf("%-34s %10.1f MB/s %10.1f MB/s\n", what, mb / ours.wall, mb / ours.cpu);
  std::printf("%-34s %10.1f x    %10.1f x\n", "paste / sox", sox.wall / ours.wall, sox.cpu / ours.cpu);
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t megabytes = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 1024;
  const uint32_t bytes = megabytes * 1024u * 1024u / 61440 * 61440;
  if (vyr::bench::UseBenchMachine().empty()) return 2;
  if (!vyr::bench::StartBenchEditor()) return 1;
  DosMakeDirectory(kDir);
  DosChangeDirectory(kDir);
  if (!WriteSoundFile(kSource, bytes, kRate) || !Open(kSource)) {
    std::fprintf(stderr, "cannot write or open %s (does the card offer %u Hz?)\n", kSource, kRate);
    return 1;
  }
  // The region: the whole source file (its peak file built on opening brings it into the cache).
  MarkBegin = 0;
  MarkEnd = SoundFileLength;
  PostMessage(hWndMain, WM_COMMAND, 1210, 0);
  vyr::harness::Script name;
  name.Type("ALL").Key("enter");
  if (!name.RunUntilIdle()) {
    std::fprintf(stderr, "no region: %s\n", name.Error().c_str());
    return 1;
  }
  // sox reads the samples without the header.
  const std::string raw = "tail -c +9 " + HostPath("SOURCE.SND") + " > " + HostPath("SOURCE.RAW");
  if (std::system(raw.c_str()) != 0) return 1;
  const TIMES soxReverse = RunSox(HostPath("SOX.RAW") + " reverse");
  const TIMES reverse = RunPaste(1276, "button \"OK\" in \"WARNING!\"", bytes);
  const TIMES soxRate = RunSox("-r 48000 " + HostPath("SOX.RAW") + " rate -q");
  const uint32_t ratio = 44100u * kRatioUnit / kRate;
  const uint32_t frames = static_cast<uint32_t>((uint64_t{bytes / 4 - 1} * kRatioUnit + ratio - 1) / ratio);
  const TIMES convert =
      RunPaste(1274, "button \"OK\" in \"SET CONVERSION RATES\"\nbutton \"OK\" in \"WARNING!\"", frames * 4);
  if (soxReverse.wall < 0 || soxRate.wall < 0 || reverse.wall < 0 || convert.wall < 0) {
    std::fprintf(stderr, soxReverse.wall < 0 || soxRate.wall < 0 ? "sox failed (is it installed?)\n" : "a paste failed\n");
    return 1;
  }
  // Beside the rates by the clock, the rates by processor time: on a shared machine the clock
  // also counts the time the other programs had. Rates are of the source's megabytes.
  const double mb = bytes / (1024.0 * 1024.0);
  std::printf("region                             %10.0f MB\n", mb);
  std::printf("                                   %10s      %10s\n", "by clock", "by CPU");
  Print("Paste And Reverse Region", "sox reverse", reverse, soxReverse, mb);
  Print("Paste And Convert 44,100 -> 48,000", "sox -r 48000 rate -q", convert, soxRate, mb);
  CloseSoundFiles();
  DropUndoInfo();
  OFSTRUCT of;
  for (const char* f : {kSource, kTarget, "C:\\PSTBNCH\\SOURCE.SPD", "C:\\PSTBNCH\\TARGET.SPD"}) OpenFile(f, &of, OF_DELETE);
  std::remove(HostPath("SOX.RAW").c_str());
  std::remove(HostPath("SOURCE.RAW").c_str());
  ShutdownProc();
  return 0;
}
