// The MIDI/SMPTE card through a real JACK server with its dummy driver: a small test client on
// JACK MIDI ports sends time code and notes to the card of a running editor and hears the card's
// MIDI Time Code. The editor's ends are rtmidi:jack: endpoints of its machine file.
//
// The server: the one CI started (its name in VYR_JACK_SERVER), else one of this test's own.
// Without a jackd binary the tests are skipped.
#include "run_program.h"

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vyr::e2e {
namespace {

std::string FindOnPath(const std::string& exe) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string full = dir + "/" + exe;
    if (!dir.empty() && access(full.c_str(), X_OK) == 0) return full;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

bool ServerAnswers(const std::string& name) {
  jack_status_t status;
  jack_client_t* c = jack_client_open("vyrprobe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                      &status, name.c_str());
  if (!c) return false;
  jack_client_close(c);
  return true;
}

using std::chrono::milliseconds;
using std::chrono::steady_clock;

class JackMidi : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("JACK_NO_START_SERVER", "1", 1);
    const char* shared = std::getenv("VYR_JACK_SERVER");
    if (shared && *shared) {
      server_ = shared;
      bool up = false;
      const auto deadline = steady_clock::now() + milliseconds(30000);
      while (!(up = ServerAnswers(server_)) && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(50));
      ASSERT_TRUE(up) << "the JACK server " << server_ << " (VYR_JACK_SERVER) does not answer";
    } else {
      const std::string jackd = FindOnPath("jackd");
      if (jackd.empty()) GTEST_SKIP() << "no jackd binary on PATH: the rtmidi:jack tests need Debian's jackd2";
      server_ = "vyrtest" + std::to_string(getpid());
      const std::string why = StartOwnServer(jackd);
      ASSERT_TRUE(why.empty()) << why;
    }
    setenv("JACK_DEFAULT_SERVER", server_.c_str(), 1);
    tag_ = "vyrtest" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string why = OpenClientPorts();
    ASSERT_TRUE(why.empty()) << "the test's own JACK MIDI ports: " << why;
  }
  // The ports of the test's own client. A server under heavy load now and then refuses a new
  // client or port ("JACK error creating virtual port"); they are tried again, at most 30 s.
  std::string OpenClientPorts() {
    const auto deadline = steady_clock::now() + milliseconds(30000);
    for (;;) {
      try {
        to_card_ = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "vyrtestclient");
        to_card_->openVirtualPort(tag_ + "_to_card");
        from_card_ = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "vyrtestclient");
        from_card_->ignoreTypes(false, false, false);
        from_card_->setCallback(&JackMidi::Heard, this);
        from_card_->openVirtualPort(tag_ + "_from_card");
        return "";
      } catch (const RtMidiError& e) {
        from_card_.reset();
        to_card_.reset();
        if (steady_clock::now() >= deadline) return e.getMessage();
      }
      std::this_thread::sleep_for(milliseconds(200));
    }
  }
  void TearDown() override {
    StopSending();
    from_card_.reset();
    to_card_.reset();
    StopChild(jackd_, milliseconds(5000));
    jackd_ = 0;
  }
  // Starts a JACK server of this test's own and waits until it answers; the reason when it does
  // not. JACK keeps at most 8 servers on a machine: one started while all are taken (several
  // suites running at once) ends at once with "Too many servers already active", and is started
  // again once another test's server has gone. At most 60 s in all.
  std::string StartOwnServer(const std::string& jackd) {
    const char* tmp = std::getenv("VYR_TEST_TMP");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string log = folder + "/" + server_ + ".jackd.log";
    const auto deadline = steady_clock::now() + milliseconds(60000);
    for (;;) {
      std::vector<std::string> args{jackd, "-n", server_, "--no-realtime", "-d", "dummy"};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
      const int rc = posix_spawn(&jackd_, jackd.c_str(), &actions, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (rc != 0) {
        jackd_ = 0;
        return "jackd could not be started: " + std::string(std::strerror(rc));
      }
      while (waitpid(jackd_, nullptr, WNOHANG) == 0) {
        if (ServerAnswers(server_)) return "";
        if (steady_clock::now() >= deadline) return "the JACK server " + server_ + " does not answer within 60 s:\n" + ReadFile(log);
        std::this_thread::sleep_for(milliseconds(50));
      }
      jackd_ = 0;
      const std::string said = ReadFile(log);
      if (said.find("Too many servers already active") == std::string::npos)
        return "jackd ended before it answered:\n" + said;
      if (steady_clock::now() >= deadline)
        return "no JACK server could start within 60 s: JACK allows 8 on a machine, and they stayed taken";
      std::this_thread::sleep_for(milliseconds(250));
    }
  }
  std::string MachineExtra(const std::string& more = "") const {
    return "[clock]\nmode = real\n[midi]\nin = rtmidi:jack:" + tag_ + "_to_card\nout = rtmidi:jack:" + tag_ +
           "_from_card\n" + more;
  }
  // Sends what `next` gives every `period` until stopped.
  void StartSending(std::chrono::milliseconds period, std::function<std::vector<unsigned char>()> next) {
    sending_ = true;
    sender_ = std::thread([this, period, next] {
      while (sending_) {
        const std::vector<unsigned char> m = next();
        for (size_t i = 0; i < m.size();) {  // one message at a time, as a program would send them
          size_t n = m[i] == 0xF0 ? m.size() - i : (m[i] == 0xF1 ? 2 : 3);
          to_card_->sendMessage(&m[i], n);
          i += n;
        }
        std::this_thread::sleep_for(period);
      }
    });
  }
  void StopSending() {
    sending_ = false;
    if (sender_.joinable()) sender_.join();
  }
  static void Heard(double, std::vector<unsigned char>* m, void* self) {
    auto* me = static_cast<JackMidi*>(self);
    std::lock_guard lock(me->heard_mutex_);
    me->heard_.push_back(*m);
  }

  std::string server_, tag_;
  pid_t jackd_ = 0;
  std::unique_ptr<RtMidiOut> to_card_;
  std::unique_ptr<RtMidiIn> from_card_;
  std::atomic<bool> sending_{false};
  std::thread sender_;
  std::mutex heard_mutex_;
  std::vector<std::vector<unsigned char>> heard_;
};

// The card found and set up from the menu, as a user does it: None becomes 0x330, then OK.
const std::string kSetUpCard =
    "menu \"Options\" \"Midi/Smpte Hardware Setup\"\n"
    "button \"Board Address\" in \"Midi/Smpte Card Hardware Setup\"\n"
    "button \"OK\" in \"Midi/Smpte Card Hardware Setup\"\n";
const std::string kStart = "button \"OK\"\n";  // a first start has no wave device chosen
// The first frame with no SMPTE mode on starts Sync play, which finds no wave device chosen.
const std::string kSyncPlayRefused = "button \"OK\"\n";

bool Has(const RunResult& r, const std::string& prefix) { return !EventsStartingWith(r, prefix).empty(); }

TEST_F(JackMidi, AFullFrameFromAProgramShowsInTheTimeView) {
  const std::vector<unsigned char> frame{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x61, 0x02, 0x03, 0x04, 0xF7};
  // The same frame through the script's MIDI in on the virtual clock, and the screen without it.
  ProgramRun scripted("jack_frame_script");
  scripted.SetMachineExtra("[midi]\nin = script\n");
  const std::string plain = scripted.Folder() + "/plain.png", expected = scripted.Folder() + "/frame.png";
  RunResult s = scripted.Run("mmwave/VYRMM", kStart + kSetUpCard + "wait 200\nscreenshot \"" + plain +
                                                 "\"\nmidi F0 7F 7F 01 01 61 02 03 04 F7\nwait 200\n" + kSyncPlayRefused +
                                                 "screenshot \"" +
                                                 expected + "\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(s.exit_code, 0) << s.stderr_text;

  ProgramRun run("jack_frame");
  run.SetMachineExtra(MachineExtra());
  const std::string shown = run.Folder() + "/shown.png";
  StartSending(std::chrono::milliseconds(100), [&] { return frame; });
  RunResult r = run.Run("mmwave/VYRMM", kStart + kSetUpCard + "wait 1500\n" + kSyncPlayRefused + "screenshot \"" + shown +
                                            "\"\nmenu \"File\" \"Exit\"\n");
  StopSending();
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_FALSE(Has(r, "midi in")) << "the JACK port opened";
  EXPECT_TRUE(Has(r, "midi card reports 01:02:03:04"));
  const std::string want = ReadFile(expected), got = ReadFile(shown);
  ASSERT_FALSE(want.empty());
  EXPECT_TRUE(want != ReadFile(plain)) << "the frame changes the screen";
  EXPECT_TRUE(got == want) << "the Time View shows 01:02:03:06, as with the scripted frame";
}

TEST_F(JackMidi, RunningTimeCodeReachesTheCardAndNotesPassWithReceiveMidiTrigger) {
  // Quarter frames of 01:00:00:00 on at 25 frames per second, 8 per two frames, and a note.
  uint32_t frame = 0;
  StartSending(std::chrono::milliseconds(80), [&] {
    const uint32_t f = frame % 25, sec = frame / 25 % 60;
    frame += 2;
    const unsigned char v[8] = {static_cast<unsigned char>(f & 0xF), static_cast<unsigned char>(f >> 4),
                                static_cast<unsigned char>(sec & 0xF), static_cast<unsigned char>(sec >> 4),
                                0, 0, 1, static_cast<unsigned char>(0x20 >> 4)};
    std::vector<unsigned char> m;
    for (unsigned char piece = 0; piece < 8; ++piece) m.insert(m.end(), {0xF1, static_cast<unsigned char>(piece << 4 | v[piece])});
    m.insert(m.end(), {0x90, 0x3C, 0x64});
    return m;
  });
  ProgramRun run("jack_running");
  run.SetMachineExtra(MachineExtra());
  RunResult r = run.Run("mmwave/VYRMM", kStart + kSetUpCard + "wait 800\n" + kSyncPlayRefused + "menu \"Midi/Smpte\" \"Receive Midi Trigger\"\n"
                                                              "wait 800\nmenu \"File\" \"Exit\"\n");
  StopSending();
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(Has(r, "midi card reports 01:00:")) << "the quarter frames became the card's full frames";
  EXPECT_TRUE(Has(r, "midi card passes notes, first 90")) << "with Receive Midi Trigger on";
}

TEST_F(JackMidi, TheCardsMidiTimeCodeReachesTheClient) {
  ProgramRun run("jack_mtc_out");
  run.SetMachineExtra(MachineExtra("[tape]\nsmpte = 10:00:00:00\nrate = 25\nroll = yes\n"));
  RunResult r = run.Run("mmwave/VYRMM", kStart +
                                            "menu \"Options\" \"Midi/Smpte Hardware Setup\"\n"
                                            "button \"Board Address\" in \"Midi/Smpte Card Hardware Setup\"\n"
                                            "button \"MTC Messages\" in \"Midi/Smpte Card Hardware Setup\"\n"
                                            "button \"OK\" in \"Midi/Smpte Card Hardware Setup\"\n"
                                            "wait 1000\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::lock_guard lock(heard_mutex_);
  std::vector<unsigned char> pieces(8, 0xFF);
  bool full = false, whole = false;
  for (const auto& m : heard_) {
    if (m.size() == 10 && m[0] == 0xF0 && m[4] == 0x01) full = (m[5] == (0x20 | 10));
    if (m.size() == 2 && m[0] == 0xF1) {
      pieces[m[1] >> 4] = m[1] & 0x0F;
      if ((m[1] >> 4) == 7 && pieces[6] != 0xFF) whole = pieces[6] == 10 && pieces[7] == (0x20 >> 4) && pieces[5] == 0;
    }
  }
  EXPECT_TRUE(full) << "a full frame of 10 hours at 25 when the code started";
  EXPECT_TRUE(whole) << heard_.size() << " messages: quarter frames of 10:00 at 25";
}

}  // namespace
}  // namespace vyr::e2e
