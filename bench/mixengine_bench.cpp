// The four-track engine mixing four stereo files at levels other than 0 dB (so every sample goes
// through a gain table), beside sox mixing the same four files, both from the page cache in the
// same run. Speeds are multiples of real time; the goal is at least 1,000 x and 3 x sox.
//
//   bench_mixengine [minutes] [runs]   (default 10 minutes, 3 runs)
#include "bench_editor.h"
#include "bench_machine.h"
#include "core/pending/pending_later.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "editing/regions.h"
#include "dos.h"
#include "editing/tables.h"
#include "harness/idle.h"
#include "kernel/bytes.h"
#include "kernel/task.h"
#include "multitrack/mixengine.h"
#include "multitrack/trackcue.h"
#include "win.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vyr::bench::Median;
using vyr::bench::Seconds;

// A canonical PCM header: 12 bytes of RIFF and WAVE marks, a 24-byte format chunk and the 8-byte
// start of the data chunk. The same number goes into FileHeaderSize, so it must match what
// WriteWav writes.
constexpr uint16_t kWavHeader = 44;
constexpr uint16_t kBlock = 16384;
// One step is one dB and 70 would be 0 dB: 64 is -6, 67 is -3, 73 is +3 and 75 is +5, as the
// report prints them.
constexpr uint16_t kLevels[kTrackCount] = {64, 67, 73, 75};

bool WriteWav(const char* name, uint32_t bytes, uint32_t seed) {
  HFILE f = _lcreat(name, 0);
  if (f == HFILE_ERROR) return false;
  uint8_t h[kWavHeader] = {};
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own 8 bytes, so it is 44 - 8 = 36 more than the samples.
  PutLe32(h + 4, bytes + 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutLe32(h + 16, 16);
  PutLe16(h + 20, 1);
  PutLe16(h + 22, 2);
  PutLe32(h + 24, 44100);
  PutLe32(h + 28, 44100 * 4);
  PutLe16(h + 32, 4);
  PutLe16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutLe32(h + 40, bytes);
  _lwrite(f, reinterpret_cast<LPCSTR>(h), kWavHeader);
  std::vector<uint8_t> block(32768);
  uint32_t x = seed;
  for (uint32_t done = 0; done < bytes; done += static_cast<uint32_t>(block.size())) {
    for (size_t i = 0; i < block.size(); i += 2) {
      x = x * 1664525u + 1013904223u;
      // The shift keeps the top 14 bits, so samples run from 0 to 16383.
      PutLeS16(&block[i], static_cast<int16_t>(x >> 18));  // loud but not full scale
    }
    // The last block is cut to fit: 10 minutes are 105,840,000 bytes, which is 3,229 full blocks
    // and one of 32,128 bytes.
    const UINT n = static_cast<UINT>(std::min<uint32_t>(static_cast<uint32_t>(block.size()), bytes - done));
    if (_lwrite(f, reinterpret_cast<LPCSTR>(block.data()), n) != n) return false;
  }
  _lclose(f);
  return true;
}

// Mixes all the tracks once from the start, with the locking and cueing inside the timed span. It
// needs the file, region, sequence and mix tables that main fills in.
double EngineMix(uint32_t bytes) {
  std::vector<uint8_t> out(kBlock);
  const auto start = std::chrono::steady_clock::now();
  LockMultiTrackEngine();
  MultiTrkCursor = 0;
  SequencePos = 0;
  // The pass before left this at TrackCount; without the reset the loop below would end before
  // mixing anything.
  FinishedTrackCount = 0;
  CueTrackSequences();
  CueTrackMixers();
  TrackIndex = TrackCount - 1;
  uint32_t sum = 0;
  while (FinishedTrackCount < TrackCount) {
    // Pointer and length are set anew for each call, so every block starts at the head of the
    // buffer and asks for the full size.
    PtrMixBuff = out.data();
    MixLength = kBlock;
    MixMultiTrackBlock();
    // The caller moves the position on, in whole blocks, so it ends at or past the file's end: 10
    // minutes take 6,460 blocks, or 105,840,640 bytes. The check after the loop therefore tests
    // only for too little.
    SequencePos += kBlock;
    sum += out[100];
  }
  UnlockMultiTrackEngine();
  const double s = Seconds(start);
  if (SequencePos < bytes) std::fprintf(stderr, "mixed only %u bytes (%u)\n", SequencePos, sum);
  return s;
}

// The -n output throws the mix away, so sox writes no file, as the engine writes none. The time
// includes starting the shell and sox; 0 stands for a failed run.
double SoxMix(const std::vector<std::string>& hosts) {
  std::string cmd = "sox -m";
  for (const std::string& h : hosts) cmd += " '" + h + "'";
  cmd += " -n";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return 0;
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t minutes = argc > 1 ? static_cast<uint32_t>(std::max(1, std::atoi(argv[1]))) : 10;
  const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
  // The product fits 32 bits up to 405 minutes.
  const uint32_t bytes = minutes * 60u * 44100u * 4u;
  const double audioSeconds = minutes * 60.0;
  const std::string driveC = vyr::bench::UseBenchMachine();
  if (driveC.empty()) return 2;
  if (!vyr::bench::StartBenchEditor()) return 1;
  DosMakeDirectory("C:\\MIXBNCH");
  std::vector<std::string> hosts;
  auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  auto* regions = static_cast<uint8_t*>(GlobalLock(hRegionTable));
  for (uint16_t t = 0; t < kTrackCount; ++t) {
    const std::string name = "C:\\MIXBNCH\\TRACK" + std::to_string(t) + ".WAV";
    // A seed of its own gives each track different noise.
    if (!WriteWav(name.c_str(), bytes, 17u + t)) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
    hosts.push_back(driveC + "/MIXBNCH/TRACK" + std::to_string(t) + ".WAV");
    uint8_t* rec = FileRecord(files, t);
    std::strcpy(reinterpret_cast<char*>(rec), name.c_str());
    // This handle stays open through all the runs and is closed just before the file is deleted.
    SetFileRecHandle(rec, static_cast<int16_t>(_lopen(name.c_str(), OF_READ)));
    FileHeaderSize[t] = kWavHeader;
    uint8_t* region = RegionRecord(regions, t);
    std::strcpy(reinterpret_cast<char*>(region), "TRACK");
    SetRegionRecRange(region, 0, bytes, t);
    auto* seq = static_cast<uint8_t*>(GlobalLock(hTrackSeqTable[t]));
    // The sequence is one entry, region t at position 0, closed by the end mark at the highest
    // position.
    SetSeqEntry(SeqEntry(seq, 0), t, 0);
    SetSeqEntry(SeqEntry(seq, 1), MARK_END, 0xFFFFFFFF);
    GlobalUnlock(hTrackSeqTable[t]);
    auto* mix = static_cast<uint8_t*>(GlobalLock(hTrackMixTable[t]));
    // The mix table has the same entry form with a level in place of the region, so one level
    // holds for the whole track.
    SetSeqEntry(SeqEntry(mix, 0), kLevels[t], 0);
    SetSeqEntry(SeqEntry(mix, 1), MARK_END, 0xFFFFFFFF);
    GlobalUnlock(hTrackMixTable[t]);
    TrackMuteFlag[t] = 0;
  }
  GlobalUnlock(hRegionTable);
  GlobalUnlock(hFileTable);
  EngineMix(bytes);  // both into the page cache
  std::vector<double> engine, sox;
  for (int run = 0; run < runs; ++run) {
    engine.push_back(EngineMix(bytes));
    // Engine and sox take turns, so a slow spell of the machine falls on both.
    sox.push_back(SoxMix(hosts));
  }
  const double e = Median(engine), s = Median(sox);
  std::printf("four stereo tracks        %8u minutes each, levels -6 -3 +3 +5 dB, %d runs, medians\n", minutes, runs);
  std::printf("sox -m                    %8.3f s  %8.0f x real time\n", s, s > 0 ? audioSeconds / s : 0.0);
  std::printf("engine (one core)         %8.3f s  %8.0f x real time\n", e, audioSeconds / e);
  std::printf("engine / sox speed        %8.2f x  (goal: at least 1,000 x real time and 3 x sox)\n",
              s > 0 ? s / e : 0.0);
  // The table was unlocked after the set-up, so it is locked again for a fresh pointer; the old
  // one may no longer hold.
  files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  for (uint16_t t = 0; t < kTrackCount; ++t) {
    _lclose(static_cast<HFILE>(FileRecHandle(FileRecord(files, t))));
    const std::string name = "C:\\MIXBNCH\\TRACK" + std::to_string(t) + ".WAV";
    OFSTRUCT of;
    OpenFile(name.c_str(), &of, OF_DELETE);
  }
  GlobalUnlock(hFileTable);
  ShutdownProc();
  return 0;
}
