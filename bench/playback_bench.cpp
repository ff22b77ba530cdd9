// Plays a 10-minute sound file on the virtual clock into a captured WAV file, and prints how many
// times faster than real time it ran, two ways: the whole MultiMedia program run from its Play
// button to the end of the file (the time of a run that plays, less that of the same run that
// only opens the file, medians of interleaved runs), and the transport alone in this process
// (audio time over processor time). The goal is 1,000 times real time or more for the whole
// program. Beside them, sox writes the same file as a WAV file, as the cost of merely copying
// the audio.
//
//   bench_playback [runs]   (default 3)
#include "cards/cardcaps.h"
#include "bench_machine.h"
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

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <array>
#include <cstdio>
#include <ctime>
#include <cstring>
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

// The sound file, written on the host side: frame i holds i + 1.
void WriteSoundFile(const std::string& path, std::ios::openmode mode = std::ios::trunc) {
  std::ofstream out(path, std::ios::binary | mode);
  std::vector<uint8_t> block(65536 * 4);
  uint32_t frame = 0;
  while (frame < kFrames) {
    const uint32_t n = std::min<uint32_t>(65536, kFrames - frame);
    for (uint32_t i = 0; i < n; ++i) PutLe32(&block[size_t{i} * 4], frame + i + 1);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n) * 4);
    frame += n;
  }
}

// The preferences that choose the first wave-out device at 44.1 kHz.
std::array<uint8_t, kPrefsRecordBytes> PreferenceBytes(const char* path) {
  PREFERENCES p{};
  SetDefaultPreferences(p, CurrentPrefsLayout(), path);
  p.WaveOutDevice = 0;
  p.CardRateCode = kRateCode;
  std::array<uint8_t, kPrefsRecordBytes> bytes{};
  PrefsToBytes(p, bytes);
  return bytes;
}

void WritePreferences() {
  const auto bytes = PreferenceBytes("C:\\PLAYBNCH\\");
  HFILE f = _lcreat(kPrefsFileName, 0);
  _lwrite(f, reinterpret_cast<LPCSTR>(bytes.data()), kPrefsFileBytes);
  _lclose(f);
}

extern "C" char** environ;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Runs a program with the given environment added; its wall time in seconds, or -1 when it
// could not start or did not end with status 0.
double TimedRun(const std::string& exe, const std::vector<std::string>& extra_env, const std::string& quiet_to) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = exe;
  char* argv[] = {arg0.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, quiet_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, quiet_to.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

// The same 10 minutes as a sound file in a folder of its own, with its preferences, and a machine
// file per script.
struct WholeRun {
  std::string folder;
  std::string Machine(const std::string& name, const std::string& script) const {
    const std::string script_path = folder + "/" + name + ".txt", machine = folder + "/" + name + ".ini";
    std::ofstream(script_path) << script;
    std::ofstream(machine) << "[clock]\nmode = virtual\n[display]\nbackend = headless\n[drives]\nC = " << folder
                           << "/C\n[audio]\nout = file:" << folder << "/played.wav\nin = null\n[joystick]\n"
                           << "backend = none\n[harness]\nscript = " << script_path << "\nlog = " << folder << "/"
                           << name << ".log\n";
    return machine;
  }
};

// The editor's own 8-byte header: its mark and the rate.
std::vector<uint8_t> SoundHeader() {
  std::vector<uint8_t> h = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  PutLe16(&h[4], static_cast<uint16_t>(kRate));
  return h;
}

void WholeProgram(const std::string& driveC, int runs) {
  namespace fs = std::filesystem;
  WholeRun w{driveC + "/../whole"};
  fs::remove_all(w.folder);
  fs::create_directories(w.folder + "/C");
  fs::create_directories(w.folder + "/run");
  const std::string sound = w.folder + "/C/LONG.SND";
  {
    const auto header = SoundHeader();
    std::ofstream(sound, std::ios::binary).write(reinterpret_cast<const char*>(header.data()), 8);
  }
  WriteSoundFile(sound, std::ios::app);
  WriteSoundFile(w.folder + "/C/PLAYBNCH.RAW");  // the same frames for sox
  const auto bytes = PreferenceBytes("C:\\");
  std::ofstream(w.folder + "/C/VYR.PRF", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), kPrefsFileBytes);

  const std::string open = "menu \"File\" \"Open SoundFile\"\ntype \"long\"\nkey enter\n";
  const std::string tail = "wait " + std::to_string(kSeconds * 1000 + 2000) + "\nmenu \"File\" \"Exit\"\n";
  const std::string only_open = w.Machine("open", open + tail), play = w.Machine("play", open + "button \"Play\"\n" + tail);
  const std::string exe = std::string(VYR_BIN_DIR) + "/mmwave/VYRMM", log = w.folder + "/output.txt";
  auto env = [&](const std::string& machine) {
    return std::vector<std::string>{"VYR_MACHINE=" + machine, "XDG_RUNTIME_DIR=" + w.folder + "/run"};
  };
  if (TimedRun(exe, env(only_open), log) < 0) {  // builds the peak file once, outside the timing
    std::printf("whole program: %s did not run (see %s)\n", exe.c_str(), log.c_str());
    return;
  }
  std::vector<double> opens, plays, sox;
  const bool have_sox = std::system("command -v sox >/dev/null 2>&1") == 0;
  const std::string sox_cmd = "sox -t raw -r 44100 -e signed -b 16 -c 2 " + w.folder + "/C/PLAYBNCH.RAW " + w.folder + "/sox.wav";
  for (int r = 0; r < runs; ++r) {
    opens.push_back(TimedRun(exe, env(only_open), log));
    plays.push_back(TimedRun(exe, env(play), log));
    if (have_sox) {
      const auto start = std::chrono::steady_clock::now();
      if (std::system(sox_cmd.c_str()) == 0)
        sox.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  const bool whole = fs::exists(w.folder + "/played.wav") && fs::file_size(w.folder + "/played.wav") >= 44 + kFrames * 4ull;
  const double playing = Median(plays) - Median(opens);
  std::printf("whole program, Play to end: %.3f s (run %.3f s, open only %.3f s): %.0f times real time%s\n",
              playing, Median(plays), Median(opens), playing > 0 ? kSeconds / playing : 0.0,
              whole ? "" : " (the play did not reach the end)");
  if (!sox.empty())
    std::printf("sox copying the same file to a WAV file: %.3f s, %.0f times real time\n", Median(sox),
                kSeconds / Median(sox));
  if (!std::getenv("VYR_BENCH_KEEP")) fs::remove_all(w.folder);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);
  const std::string driveC = vyr::bench::UseBenchMachine([](vyr::machine::MachineConfig& config) {
    config.audio_out = "file:" + config.drives['C'].host_folder + "/../played.wav";
  });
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
  WholeProgram(driveC, runs);
  return whole ? 0 : 1;
}
