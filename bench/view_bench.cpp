// Repaints per second of the Full View and the SoundFile View, 1024 pixels wide, over a
// one-hour 44.1 kHz stereo file: from the peak file (the whole file, and the SoundFile View at
// zoom 1) and, zoomed in, from the samples.
#include "bench_machine.h"
#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/files/peakfile.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/views/viewgeometry.h"
#include "dos.h"
#include "harness/idle.h"
#include "kernel/bytes.h"
#include "kernel/task.h"
#include "win.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef VYR_HAVE_BENCHMARK
#include <benchmark/benchmark.h>
#endif

namespace {

// An hour is 158,760,000 frames or 635,040,000 bytes, which also fits the signed offset that
// _llseek takes.
constexpr uint32_t kHourFrames = 3600u * 44100u;
constexpr uint32_t kHourBytes = kHourFrames * 4u;
constexpr int kViewWidth = 1024;

// Adds the window's border and caption, measured as outer size less client size, to the wanted
// client size. Only the width is checked afterwards, since it sets how many columns a repaint
// draws.
bool SetClientSize(HWND hwnd, int w, int h, int y) {
  RECT outer{}, client{};
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  const int fw = (outer.right - outer.left) - (client.right - client.left);
  const int fh = (outer.bottom - outer.top) - (client.bottom - client.top);
  SetWindowPos(hwnd, 0, 0, y, w + fw, h + fh, SWP_NOZORDER);
  GetClientRect(hwnd, &client);
  return client.right - client.left == w;
}

// The sound file is sparse (its samples read as silence); the peak file carries a pattern so
// every column draws a line of its own height.
bool MakeHourFiles() {
  DosMakeDirectory("C:\\VBENCH");
  if (DosChangeDirectory("C:\\VBENCH") != 0) return false;
  HFILE sound = _lcreat("HOUR.RAW", 0);
  if (sound == HFILE_ERROR) return false;
  // Writing one byte at the last position gives the file its full length without writing the hour
  // of samples.
  _llseek(sound, static_cast<LONG>(kHourBytes - 1), 0);
  const char zero = 0;
  _lwrite(sound, &zero, 1);
  _lclose(sound);

  const uint32_t peakBytes = PeakFileBytes(kHourBytes);
  std::vector<uint8_t> chunk(0x8000);
  HFILE peaks = _lcreat("HOUR.RPD", 0);
  if (peaks == HFILE_ERROR) return false;
  for (uint32_t done = 0; done < peakBytes; done += static_cast<uint32_t>(chunk.size())) {
    for (size_t i = 0; i < chunk.size(); i += 4) {
      // Each 4-byte entry steps the level by 37 and wraps at 32768: entry 0 holds 0, entry 1 holds
      // 37, entry 886 holds 14. The second word is 32767 less the level.
      const auto level = static_cast<uint16_t>(((done + i) / 4 * 37) % 32768);
      PutLe16(&chunk[i], level);
      PutLe16(&chunk[i + 2], static_cast<uint16_t>(32767 - level));
    }
    const auto n = static_cast<UINT>(std::min<uint32_t>(static_cast<uint32_t>(chunk.size()), peakBytes - done));
    if (_lwrite(peaks, reinterpret_cast<LPCSTR>(chunk.data()), n) != n) return false;
  }
  _lclose(peaks);

  std::strcpy(szSoundFileName, "HOUR.RAW");
  HandleSoundFile = _lopen("HOUR.RAW", OF_READ);
  HandlePeakFile = _lopen("HOUR.RPD", OF_READ);
  // The test catches both HFILE_ERROR, which is negative, and a zero handle, which the globals use
  // for no file.
  if (HandleSoundFile <= 0 || HandlePeakFile <= 0) return false;
  // The globals are set by hand in place of opening the file through the editor, so the patterned
  // peak file is the one in use. Lengths and handles must describe the same pair of files.
  SoundHeaderSize = 0;
  SoundFileLength = kHourBytes;
  SoundFilePos = 0;
  PeakFileLength = peakBytes;
  BytesPerFrame = 4;
  return true;
}

bool StartEditor() {
  if (vyr::bench::UseBenchMachine().empty()) return false;
  hInstMain = vyr::kernel::ProgramInstance();
  // A machine without a chosen wave-out device gets a notice at start-up.
  vyr::harness::PushAnswer("OK");
  const uint16_t result = InitializeProc();
  std::string unused;
  // When no notice came up, the pushed answer is still queued; it is taken out here so that it
  // can't answer a later window.
  while (vyr::harness::TakeAnswer(unused)) {
  }
  if (result != InitOk) return false;
  ShowWindow(hWndEditList, SW_HIDE);
  if (!SetClientSize(hWndFull, kViewWidth, 140, 0) || !SetClientSize(hWndSoundFile, kViewWidth, 300, 200))
    return false;
  if (!MakeHourFiles()) return false;
  // The views are reset only now, when the globals describe the hour file.
  ResetFullView();
  ResetSoundFileView();
  return true;
}

// UpdateWindow sends the paint message directly, not through the queue, so the drawing is done
// when this returns. Invalidating alone would only mark the window, and the timing would miss the
// drawing.
void Repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

struct SCENE {
  const char* name;
  // The address of the global, not its value: the table is built before InitializeProc creates the
  // windows.
  HWND* view;
  uint16_t zoom;  // SoundFile View only
};

void Prepare(const SCENE& s) {
  if (*s.view != hWndSoundFile) return;
  HorzZoom = s.zoom;
  // Drops the place left by the scene before, so that CenterSoundView places the view afresh
  // around the cursor at the new zoom.
  SoundViewStart = kViewNotPlaced;
  EditCursorPos = kHourBytes / 2;
  CenterSoundView();
}

const SCENE kScenes[] = {
    {"FullView/peaks", &hWndFull, 0},
    {"SoundFileView/peaks/zoom1", &hWndSoundFile, 1},
    {"SoundFileView/samples/zoom2000", &hWndSoundFile, 2000},
    {"SoundFileView/samples/zoom65535", &hWndSoundFile, 65535},
};

// Asks the view itself which source it draws from, so the label shows what was measured even if a
// scene's name says otherwise. Call it after Prepare, as the answer can depend on the zoom.
const char* ModeOf(const SCENE& s) {
  const VIEWUNITS u = *s.view == hWndFull ? FullViewUnits() : SoundViewUnits();
  return u.peaks ? "peaks" : "samples";
}

}  // namespace

#ifdef VYR_HAVE_BENCHMARK

static void BM_Repaint(benchmark::State& state, const SCENE* s) {
  // Outside the loop, so placing the view is not timed.
  Prepare(*s);
  for (auto _ : state) Repaint(*s->view);
  state.counters["repaints_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(ModeOf(*s));
}

int main(int argc, char** argv) {
  if (!StartEditor()) {
    std::fprintf(stderr, "bench_views: the editor or the one-hour files could not be set up\n");
    return 1;
  }
  // The benchmark keeps the address of the scene, which holds because kScenes lives as long as the
  // program.
  for (const SCENE& s : kScenes) benchmark::RegisterBenchmark(s.name, BM_Repaint, &s);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ShutdownProc();
  return 0;
}

#else

int main() {
  if (!StartEditor()) {
    std::fprintf(stderr, "bench_views: the editor or the one-hour files could not be set up\n");
    return 1;
  }
  for (const SCENE& s : kScenes) {
    Prepare(s);
    using Clock = std::chrono::steady_clock;
    int count = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration{};
    // Elapsed starts at zero, so each scene is painted at least once. The last repaint may run
    // past the second, so the count is divided by the true time: 300 repaints in 1.002 s give
    // 299.4.
    while (elapsed < std::chrono::seconds(1)) {
      Repaint(*s.view);
      ++count;
      elapsed = Clock::now() - start;
    }
    std::printf("%-34s %-8s %10.1f repaints/s\n", s.name, ModeOf(s),
                count / std::chrono::duration<double>(elapsed).count());
  }
  ShutdownProc();
  return 0;
}

#endif
