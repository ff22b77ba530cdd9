// Peak-file build time beside a plain read(2) of the same sound file by the operating system in
// 64 KiB blocks, both from the page cache, in interleaved runs. The goal is a build within 1.25
// times the plain read (the median of the pairwise ratios).
//
//   bench_peakbuild [megabytes] [runs]   (default 1024 MB, 7 runs)
#include "bench_editor.h"
#include "bench_machine.h"
#include "core/files/peakfile.h"
#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "dos.h"
#include "harness/idle.h"
#include "kernel/task.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "win.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vyr::bench::Median;
using vyr::bench::Seconds;

constexpr char kSound[] = "C:\\PEAKBNCH\\BENCH.SND";
constexpr char kPeak[] = "C:\\PEAKBNCH\\BENCH.SPD";

bool WriteSoundFile(uint32_t bytes) {
  HFILE f = _lcreat(kSound, 0);
  if (f == HFILE_ERROR) return false;
  std::vector<uint8_t> block(kPeakChunkBytes);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 3);
  for (uint32_t done = 0; done < bytes; done += kPeakChunkBytes) {
    block[0] = static_cast<uint8_t>(done >> 16);
    if (_lwrite(f, reinterpret_cast<LPCSTR>(block.data()), kPeakChunkBytes) != kPeakChunkBytes) return false;
  }
  _lclose(f);
  return true;
}

// The reference: the operating system reads the host file, with nothing of the platform between.
double PlainRead(const std::string& path) {
  std::vector<char> block(64 * 1024);
  const auto start = std::chrono::steady_clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  while (::read(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t megabytes = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 1024;
  const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 7);
  const uint32_t bytes = megabytes * 1024u * 1024u / kPeakChunkBytes * kPeakChunkBytes;
  const std::string driveC = vyr::bench::UseBenchMachine();
  if (driveC.empty()) return 2;
  if (!vyr::bench::StartBenchEditor()) return 1;
  DosMakeDirectory("C:\\PEAKBNCH");
  if (!WriteSoundFile(bytes)) {
    std::fprintf(stderr, "cannot write %s\n", kSound);
    return 1;
  }
  const std::string host = driveC + "/PEAKBNCH/BENCH.SND";
  HandleSoundFile = _lopen(kSound, OF_READ);
  SoundHeaderSize = 0;
  SoundFileLength = bytes;
  PlainRead(host);  // into the page cache
  std::vector<double> reads, builds, ratios;
  for (int run = 0; run < runs; ++run) {
    const double read = PlainRead(host);
    const auto start = std::chrono::steady_clock::now();
    const HFILE peak = BuildPeakDataFile(kPeak);
    const double build = Seconds(start);
    if (!peak) {
      std::fprintf(stderr, "the build failed\n");
      return 1;
    }
    _lclose(peak);
    HandlePeakFile = 0;
    reads.push_back(read);
    builds.push_back(build);
    ratios.push_back(build / read);
  }
  const double mb = bytes / (1024.0 * 1024.0);
  std::printf("sound file                 %8.0f MB, %d interleaved runs, medians\n", mb, runs);
  std::printf("plain read(2), 64 KiB      %8.3f s  %8.1f MB/s\n", Median(reads), mb / Median(reads));
  std::printf("peak build                 %8.3f s  %8.1f MB/s\n", Median(builds), mb / Median(builds));
  std::printf("build / plain read         %8.2f x  (goal: at most 1.25 x)\n", Median(ratios));
  CloseSoundFiles();
  OFSTRUCT of;
  OpenFile(kSound, &of, OF_DELETE);
  OpenFile(kPeak, &of, OF_DELETE);
  ShutdownProc();
  return 0;
}
