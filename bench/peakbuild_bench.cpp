// Peak-file build throughput beside a plain read of the same sound file with the same block
// size, both from the page cache: the build should reach at least 80% of the read.
//
//   bench_peakbuild [megabytes]   (default 1024)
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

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

// Reads the whole file in peak-build chunks: what the build costs without its peaks.
double PlainRead(HFILE f, uint32_t bytes) {
  auto* chunk = static_cast<uint8_t*>(GlobalLock(hWorkBuff));
  _llseek(f, 0, 0);
  const auto start = std::chrono::steady_clock::now();
  for (uint32_t pos = 0; pos < bytes;) {
    const int32_t n = ReadSoundData(f, chunk, kPeakChunkBytes);
    if (n <= 0) break;
    pos += static_cast<uint32_t>(n);
  }
  const double s = Seconds(start);
  GlobalUnlock(hWorkBuff);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t megabytes = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 1024;
  const uint32_t bytes = megabytes * 1024u * 1024u / kPeakChunkBytes * kPeakChunkBytes;
  if (const int failed = StartBenchEditor()) return failed;
  DosMakeDirectory("C:\\PEAKBNCH");
  if (!WriteSoundFile(bytes)) {
    std::fprintf(stderr, "cannot write %s\n", kSound);
    return 1;
  }
  HandleSoundFile = _lopen(kSound, OF_READ);
  SoundHeaderSize = 0;
  SoundFileLength = bytes;
  PlainRead(HandleSoundFile, bytes);  // into the page cache
  const double read = PlainRead(HandleSoundFile, bytes);
  const auto start = std::chrono::steady_clock::now();
  const HFILE peak = BuildPeakDataFile(kPeak);
  const double build = Seconds(start);
  if (!peak) {
    std::fprintf(stderr, "the build failed\n");
    return 1;
  }
  const double mb = bytes / (1024.0 * 1024.0);
  std::printf("sound file          %10.0f MB\n", mb);
  std::printf("plain read          %10.1f MB/s\n", mb / read);
  std::printf("peak build          %10.1f MB/s\n", mb / build);
  std::printf("build / read        %10.0f %%\n", 100.0 * read / build);
  CloseSoundFiles();
  OFSTRUCT of;
  OpenFile(kSound, &of, OF_DELETE);
  OpenFile(kPeak, &of, OF_DELETE);
  ShutdownProc();
  return 0;
}
