// Real-time sound through the desktop's sound server: VYRMM on the real clock, SDL2 talking to a
// private PulseAudio server whose only sink is a null sink. What is played is recorded from the
// sink's monitor with parec (started first: a monitor recording loses its first few hundred
// frames when it starts on an idle sink) and must hold the whole pattern file in order from its
// first frame, with no gap or skip; what is recorded comes from pacat playing a pattern into the
// sink and must be one unbroken stretch. A dropout is intermittent, so each runs several times,
// idle and with every core kept busy.
#include "record_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vyr::e2e {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRate = 44100;
constexpr uintmax_t kBytesPerSecond = kRate * 4;
const char kSink[] = "vyr_null";

// Starts a program found on PATH with `extra` added to the environment and its output (stdout
// and stderr) written to `out`; 0 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra, const std::string& out) {
  std::vector<std::string> env_text(extra);
  for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
  std::vector<char*> envp, argv;
  for (auto& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_copy(args);
  for (auto& s : arg_copy) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A helper's exit status; one that hangs is killed after `limit`.
int WaitFor(pid_t pid, milliseconds limit = milliseconds(20000)) { return WaitForChild(pid, limit); }

// True while a helper has not ended; it is not reaped.
bool Running(pid_t pid) {
  siginfo_t info{};
  return pid > 0 && waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Ends a helper: asked first, then killed when it does not end within 3 s.
void Stop(pid_t pid) { StopChild(pid, milliseconds(3000)); }

// Polls `ready` every 100 ms until it holds, at most 30 s, and not past the end of `helper` (when
// one is given): a helper on a loaded machine may take seconds to start.
template <typename Check>
bool WaitUntil(Check ready, pid_t helper = 0) {
  const auto deadline = steady_clock::now() + milliseconds(30000);
  for (;;) {
    if (ready()) return true;
    if ((helper > 0 && !Running(helper)) || steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(100));
  }
}

uintmax_t FileBytes(const std::string& path) {
  std::error_code ec;
  const uintmax_t n = fs::file_size(path, ec);
  return ec ? 0 : n;
}

// A PulseAudio server of this test alone: its own runtime folder and socket, anonymous clients,
// one null sink at 44,100 Hz that is the default sink and whose monitor is the default source.
class PulseServer {
 public:
  PulseServer() {
    char dir[] = "/tmp/vyr-pulse-XXXXXX";
    if (!mkdtemp(dir)) return;
    dir_ = dir;
    fs::create_directories(dir_ + "/run");
    fs::permissions(dir_ + "/run", fs::perms::owner_all);
    socket_ = dir_ + "/socket";
    std::FILE* cfg = std::fopen((dir_ + "/server.pa").c_str(), "w");
    if (!cfg) return;
    std::fprintf(cfg,
                 "load-module module-native-protocol-unix socket=%s auth-anonymous=1\n"
                 "load-module module-null-sink sink_name=%s rate=%u channels=2 format=s16le\n"
                 "set-default-sink %s\nset-default-source %s.monitor\n",
                 socket_.c_str(), kSink, kRate, kSink, kSink);
    std::fclose(cfg);
    // libpulse keeps a few small blocks to the end of a client process (SDL2 unloads it before
    // they can be named); the leak checker of the sanitizer pass is told so for these clients.
    if (std::FILE* supp = std::fopen((dir_ + "/lsan.supp").c_str(), "w")) {
      std::fputs("leak:libpulse.so\n", supp);
      std::fclose(supp);
    }
    pid_ = Spawn({"pulseaudio", "-n", "-F", dir_ + "/server.pa", "--daemonize=no", "--exit-idle-time=-1",
                  "--use-pid-file=no", "--disable-shm=yes"},
                 {"XDG_RUNTIME_DIR=" + dir_ + "/run", "HOME=" + dir_}, dir_ + "/server.log");
    ready_ = pid_ > 0 && WaitUntil([this] { return Pactl({"info"}, "pactl.log"); }, pid_);
  }
  ~PulseServer() {
    Stop(pid_);
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool Ready() const { return ready_; }
  std::string Log() const { return ReadFile(dir_ + "/server.log"); }
  // What every client of the server needs, VYR's SDL2 among them.
  std::vector<std::string> Client() const {
    return {"PULSE_SERVER=unix:" + socket_, "SDL_AUDIODRIVER=pulseaudio", "HOME=" + dir_,
            "LSAN_OPTIONS=suppressions=" + dir_ + "/lsan.supp"};
  }
  // Runs pactl with `args` against this server, its output into `out` in the server's folder;
  // true when it succeeds.
  bool Pactl(const std::vector<std::string>& args, const std::string& out) const {
    std::vector<std::string> command{"pactl"};
    command.insert(command.end(), args.begin(), args.end());
    return WaitFor(Spawn(command, Client(), dir_ + "/" + out), milliseconds(10000)) == 0;
  }
  // What `pactl list short WHAT` prints now ("" when it fails).
  std::string List(const std::string& what) const {
    return Pactl({"list", "short", what}, what + ".txt") ? ReadFile(dir_ + "/" + what + ".txt") : "";
  }
  // Whether the null sink is being played into: an input is linked and not corked.
  bool SinkRunning() const {
    const std::string sinks = List("sinks");
    for (size_t at = 0, end; at < sinks.size(); at = end + 1) {
      end = sinks.find('\n', at);
      if (end == std::string::npos) end = sinks.size();
      const std::string line = sinks.substr(at, end - at);
      if (line.find(kSink) != std::string::npos && line.find("RUNNING") != std::string::npos) return true;
    }
    return false;
  }
  void ForThisProcess() const {
    for (const std::string& kv : Client()) {
      const auto eq = kv.find('=');
      setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
    }
  }

 private:
  std::string dir_, socket_;
  pid_t pid_ = 0;
  bool ready_ = false;
};

// Every core kept busy while it lives, as a user's machine often is.
class BusyCores {
 public:
  BusyCores() {
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this] {
        volatile uint64_t x = 0;
        while (!stop_.load(std::memory_order_relaxed)) x = x + 1;
      });
  }
  ~BusyCores() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// Frame i of the pattern holds the 32-bit value i + 1 (left the low word, right the high).
std::vector<uint8_t> PatternFrames(uint32_t frames) {
  std::vector<uint8_t> b(size_t{frames} * 4);
  for (uint32_t i = 0; i < frames; ++i) SetLe32(b, size_t{i} * 4, i + 1);
  return b;
}

// Where the pattern's frame 1 starts in `data`, and how many frames follow it in order.
struct Found {
  size_t first = SIZE_MAX;  // frame index of value 1
  uint32_t inOrder = 0;
  uint32_t brokeAt = 0;     // the value expected where the order broke (0: it did not)
  uint32_t gotThere = 0;
};

Found FindPattern(const std::vector<uint8_t>& data, size_t from, uint32_t frames) {
  Found f;
  for (size_t k = from; k + 4 <= data.size(); k += 4)
    if (Le32(data, k) == 1) {
      f.first = (k - from) / 4;
      for (size_t j = k; j + 4 <= data.size() && f.inOrder < frames; j += 4) {
        const uint32_t v = Le32(data, j);
        if (v != f.inOrder + 1) {
          f.brokeAt = f.inOrder + 1;
          f.gotThere = v;
          break;
        }
        ++f.inOrder;
      }
      break;
    }
  return f;
}

std::string SetupAndOk() {
  // a first start has no device chosen; the setup window offers the server's devices, the
  // null sink and its monitor first
  return "button \"OK\"\nmenu \"Options\" \"Audio Hardware Setup\"\nbutton \"OK\"\n";
}

class SoundServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Ready()) << "no private PulseAudio server (packages pulseaudio, pulseaudio-utils)\n"
                                 << server_.Log();
    server_.ForThisProcess();
  }

  // Plays a pattern of `seconds` through Play in the Full View, recorded from the monitor.
  // Returns what the monitor recorded (nothing when parec never recorded, a failure told) and adds
  // the run's audio event lines to `audio`.
  std::optional<std::vector<uint8_t>> PlayPattern(const std::string& name, uint32_t seconds, std::vector<std::string>& audio) {
    ProgramRun run(name);
    run.SetMachineExtra("[clock]\nmode = real\n[audio]\nout = sdl\nin = sdl\n");
    std::vector<uint8_t> file = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
    SetLe16(file, 4, kRate);
    const auto frames = PatternFrames(kRate * seconds);
    file.insert(file.end(), frames.begin(), frames.end());
    WriteBytes(run.DriveC("PAT.SND"), file);
    const std::string captured = run.Folder() + "/monitor.raw";
    const pid_t parec = Spawn({"parec", "-d", std::string(kSink) + ".monitor", "--format=s16le",
                               "--rate=" + std::to_string(kRate), "--channels=2", "--raw", "--latency-msec=50"},
                              server_.Client(), captured);
    if (parec <= 0) {
      ADD_FAILURE() << "parec could not be started (package pulseaudio-utils)";
      return std::nullopt;
    }
    // Recording for real: its stream is listed and a tenth of a second has come through.
    const bool recording = WaitUntil(
        [&] { return !server_.List("source-outputs").empty() && FileBytes(captured) >= kBytesPerSecond / 10; }, parec);
    if (!recording) {
      ADD_FAILURE() << "parec did not start recording from " << kSink << ".monitor within 30 s ("
                    << (Running(parec) ? "still running" : "it ended") << "; " << FileBytes(captured)
                    << " bytes recorded)\nsource outputs: " << server_.List("source-outputs") << "\n"
                    << server_.Log();
      Stop(parec);
      return std::nullopt;
    }
    RunResult r = run.Run("mmwave/VYRMM",
                          SetupAndOk() + "menu \"File\" \"Open SoundFile\"\ntype \"pat\"\nkey enter\n" +
                              // the peak file is built first
                              "wait " + std::to_string(300 + seconds * 40) + "\nbutton \"Play\"\nwait " +
                              std::to_string(seconds * 1000 + 1500) + "\nmenu \"File\" \"Exit\"\n",
                          static_cast<int>(seconds) + 60);
    // What the sink still holds reaches the monitor: parec records on a little past the end.
    const uintmax_t end = FileBytes(captured);
    EXPECT_TRUE(WaitUntil([&] { return FileBytes(captured) >= end + kBytesPerSecond * 3 / 10; }, parec))
        << "parec stopped recording";
    Stop(parec);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    for (const auto& line : EventsStartingWith(r, "audio")) audio.push_back(line);
    return ReadBytes(captured);
  }

  void ExpectWholePatternPlayed(const std::string& name) {
    constexpr uint32_t kSeconds = 3;
    std::vector<std::string> audio;
    const auto played = PlayPattern(name, kSeconds, audio);
    if (!played) return;
    const std::vector<uint8_t>& captured = *played;
    const Found f = FindPattern(captured, 0, kRate * kSeconds);
    ASSERT_NE(f.first, SIZE_MAX) << "the pattern's first frame never reached the sink (" << captured.size() / 4
                                 << " frames recorded)";
    EXPECT_EQ(f.inOrder, kRate * kSeconds) << "after frame " << f.inOrder << " came " << f.gotThere << " instead of "
                                           << f.brokeAt;
    EXPECT_TRUE(audio.empty()) << audio[0];
  }

  // Records `seconds` of what pacat plays into the sink; returns the take's frames (nothing when
  // pacat never played, a failure told).
  std::optional<std::vector<uint8_t>> RecordPattern(const std::string& name, uint32_t seconds, std::vector<std::string>& audio) {
    ProgramRun run(name);
    run.SetMachineExtra("[clock]\nmode = real\n[audio]\nout = sdl\nin = sdl\n");
    const std::string feed = run.Folder() + "/feed.raw";
    WriteBytes(feed, PatternFrames(kRate * (seconds + 30)));  // plays on past a slow start
    const pid_t pacat = Spawn({"pacat", "-d", kSink, "--format=s16le", "--rate=" + std::to_string(kRate),
                               "--channels=2", "--raw", "--latency-msec=500", feed},
                              server_.Client(), run.Folder() + "/pacat.log");
    if (pacat <= 0) {
      ADD_FAILURE() << "pacat could not be started (package pulseaudio-utils)";
      return std::nullopt;
    }
    // Playing for real: its stream is listed and the sink is running.
    if (!WaitUntil([&] { return !server_.List("sink-inputs").empty() && server_.SinkRunning(); }, pacat)) {
      ADD_FAILURE() << "pacat did not start playing into " << kSink << " within 30 s ("
                    << (Running(pacat) ? "still running" : "it ended") << ")\nsink inputs: "
                    << server_.List("sink-inputs") << "\nsinks: " << server_.List("sinks") << "\npacat: "
                    << ReadFile(run.Folder() + "/pacat.log") << "\n"
                    << server_.Log();
      Stop(pacat);
      return std::nullopt;
    }
    RunResult r = run.Run("mmwave/VYRMM",
                          SetupAndOk() + "menu \"File\" \"Record SoundFile\"\ntype \"take\"\nkey enter\n"
                                         "button \"Record\"\nwait " +
                              std::to_string(seconds * 1000) +
                              "\nbutton \"Stop\"\nwait 100\nbutton \"Exit / Save\"\nwait 100\nmenu \"File\" \"Exit\"\n",
                          static_cast<int>(seconds) + 60);
    Stop(pacat);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    for (const auto& line : EventsStartingWith(r, "audio")) audio.push_back(line);
    std::vector<uint8_t> take;
    for (const auto& e : fs::directory_iterator(run.DriveC(""))) {
      std::string n = e.path().filename().string();
      for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (n == "take.snd") take = ReadBytes(e.path().string());
    }
    return take;
  }

  void ExpectOneUnbrokenTake(const std::string& name) {
    constexpr uint32_t kSeconds = 3;
    std::vector<std::string> audio;
    const auto recorded = RecordPattern(name, kSeconds, audio);
    if (!recorded) return;
    const std::vector<uint8_t>& take = *recorded;
    ASSERT_GT(take.size(), 8u) << "no take";
    auto runs = RunsOf(take, 8);
    // the input gives silence until its lead has arrived; after it the take is one stretch
    while (!runs.empty() && runs.front().first == 0) runs.erase(runs.begin());
    ASSERT_FALSE(runs.empty()) << "the take is silent";
    EXPECT_EQ(runs.size(), 1u) << "the take breaks after " << runs[0].frames << " frames, at value "
                               << runs[0].first + runs[0].frames << ", into " << runs.size() << " stretches";
    EXPECT_GE(runs[0].frames, kRate * (kSeconds - 1)) << "too little was recorded";
    EXPECT_TRUE(audio.empty()) << audio[0];
  }

  PulseServer server_;
};

TEST_F(SoundServer, PlayArrivesWholeAndInOrder) {
  for (int i = 0; i < 3; ++i) ExpectWholePatternPlayed("pulse_play_" + std::to_string(i));
}

TEST_F(SoundServer, PlayArrivesWholeAndInOrderWithEveryCoreBusy) {
  BusyCores busy;
  for (int i = 0; i < 3; ++i) ExpectWholePatternPlayed("pulse_play_busy_" + std::to_string(i));
}

TEST_F(SoundServer, RecordIsOneUnbrokenStretch) {
  for (int i = 0; i < 3; ++i) ExpectOneUnbrokenTake("pulse_rec_" + std::to_string(i));
}

TEST_F(SoundServer, RecordIsOneUnbrokenStretchWithEveryCoreBusy) {
  BusyCores busy;
  for (int i = 0; i < 3; ++i) ExpectOneUnbrokenTake("pulse_rec_busy_" + std::to_string(i));
}

// Ten minutes of play, outside the default suite (VYR_LONG_TESTS=1, see bench/soundserver.sh):
// prints the underruns counted and whether the whole file arrived in order.
TEST_F(SoundServer, TenMinutesOfPlay) {
  if (!std::getenv("VYR_LONG_TESTS")) GTEST_SKIP() << "a long test: set VYR_LONG_TESTS=1";
  constexpr uint32_t kSeconds = 600;
  std::vector<std::string> audio;
  const auto played = PlayPattern("pulse_ten_minutes", kSeconds, audio);
  ASSERT_TRUE(played);
  const std::vector<uint8_t>& captured = *played;
  const Found f = FindPattern(captured, 0, kRate * kSeconds);
  size_t underruns = 0;
  for (const auto& line : audio) underruns += line.find("underrun") != std::string::npos;
  std::printf("underruns: %zu\nframes in order: %u of %u\n", underruns, f.first == SIZE_MAX ? 0 : f.inOrder,
              kRate * kSeconds);
  for (const auto& line : audio) std::printf("%s\n", line.c_str());
  EXPECT_EQ(underruns, 0u);
  EXPECT_EQ(f.inOrder, kRate * kSeconds);
}

}  // namespace
}  // namespace vyr::e2e
