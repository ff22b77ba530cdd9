// The MIDI/SMPTE card through a real JACK server with its dummy driver: a small test client on
// JACK MIDI ports sends time code and notes to the card of a running editor, as a DAW would, and
// hears the card's MIDI Time Code; JACK's own sequencer program plays notes to it. The editor's
// ends are rtmidi:jack: endpoints of its machine file.
//
// The server: the one CI started (its name in VYR_JACK_SERVER), else one of this test's own.
// Without a jackd binary the tests are skipped.
#include "edl_fixture.h"
#include "run_program.h"
#include "session_run.h"

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Starts `args` (the program first) with its output in `log`; 0 when it cannot be started.
pid_t Spawn(std::vector<std::string> args, const std::string& log) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

// One try: the sample rate of the JACK server `name`, 0 when it does not answer.
jack_nframes_t ServerRate(const std::string& name) {
  jack_status_t status;
  jack_client_t* c = jack_client_open("vyrprobe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                      &status, name.c_str());
  if (!c) return 0;
  const jack_nframes_t rate = jack_get_sample_rate(c);
  jack_client_close(c);
  return rate;
}

bool ServerAnswers(const std::string& name) { return ServerRate(name) != 0; }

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
    StopChild(sequencer_, milliseconds(5000));
    StopChild(jackd_, milliseconds(5000));
    jackd_ = 0;
  }
  // Starts a JACK server of this test's own and waits until it answers; the reason when it does
  // not. JACK keeps at most 8 servers on a machine: one started while all are taken (several
  // suites running at once) ends at once with "Too many servers already active", and is started
  // again once another test's server has gone.
  std::string StartOwnServer(const std::string& jackd) {
    const char* tmp = std::getenv("VYR_TEST_TMP");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return StartHelper(
        jackd_, {jackd, "-n", server_, "--no-realtime", "-d", "dummy"}, folder + "/" + server_ + ".jackd.log",
        milliseconds(60000), [&] { return ServerAnswers(server_); },
        [](const std::string& said) { return said.find("Too many servers already active") != std::string::npos; });
  }
  // Starts the MIDI program `args` and waits until its `port` is listed. A loaded server now
  // and then refuses the program, which then ends at once: it is started again.
  std::string StartSequencer(const std::vector<std::string>& args, const std::string& port, const std::string& log) {
    return StartHelper(
        sequencer_, args, log, milliseconds(30000),
        [&] {
          RtMidiIn probe(RtMidi::UNIX_JACK, "vyrprobe");
          for (unsigned i = 0; i < probe.getPortCount(); ++i)
            if (probe.getPortName(i) == port) return true;
          return false;
        },
        [](const std::string&) { return true; });
  }
  // Starts the helper program `args` with its output in `log` and waits until `ready` holds; the
  // reason when it does not. A start that ends early is made again after 250 ms while `again`
  // holds for what it said, for at most `limit` in all.
  static std::string StartHelper(pid_t& pid, const std::vector<std::string>& args, const std::string& log,
                                 milliseconds limit, const std::function<bool()>& ready,
                                 const std::function<bool(const std::string&)>& again) {
    const auto deadline = steady_clock::now() + limit;
    const std::string within = " within " + std::to_string(limit.count() / 1000) + " s:\n";
    for (;;) {
      pid = Spawn(args, log);
      if (pid == 0) return args[0] + " could not be started";
      while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (ready()) return "";
        if (steady_clock::now() >= deadline) return args[0] + " was not ready" + within + ReadFile(log);
        std::this_thread::sleep_for(milliseconds(50));
      }
      pid = 0;
      const std::string said = ReadFile(log);
      if (!again(said)) return args[0] + " ended before it was ready:\n" + said;
      if (steady_clock::now() >= deadline) return args[0] + " could not start" + within + said;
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
  // A tape at 25 frames per second that plays `frames` frames from frame `from` (counted from
  // 00:00:00:00), as a DAW sends it: a full frame at the locate, then a quarter frame every
  // 10 ms, each eight giving the time of the first of their two frames. Sent from this thread
  // on a fixed schedule, so that a late wake-up does not stretch the tape.
  void PlayTape(uint32_t from, uint32_t frames) {
    auto label = [](uint32_t n) {
      return std::array<unsigned char, 4>{static_cast<unsigned char>(n / 90000), static_cast<unsigned char>(n / 1500 % 60),
                                          static_cast<unsigned char>(n / 25 % 60), static_cast<unsigned char>(n % 25)};
    };
    const auto [h, m, sec, f] = label(from);
    const std::vector<unsigned char> full{0xF0, 0x7F, 0x7F, 0x01, 0x01, static_cast<unsigned char>(0x20 | h), m, sec, f, 0xF7};
    to_card_->sendMessage(&full);
    auto next = steady_clock::now();
    for (uint32_t q = 0; q < frames * 4; ++q) {
      const auto t = label(from + q / 8 * 2);
      const unsigned char values[8] = {static_cast<unsigned char>(t[3] & 0xF), static_cast<unsigned char>(t[3] >> 4),
                                       static_cast<unsigned char>(t[2] & 0xF), static_cast<unsigned char>(t[2] >> 4),
                                       static_cast<unsigned char>(t[1] & 0xF), static_cast<unsigned char>(t[1] >> 4),
                                       static_cast<unsigned char>(t[0] & 0xF),
                                       static_cast<unsigned char>(0x20 >> 4 | (t[0] >> 4 & 1))};
      const unsigned char piece = static_cast<unsigned char>(q % 8);
      next += milliseconds(10);
      std::this_thread::sleep_until(next);
      const unsigned char qf[2] = {0xF1, static_cast<unsigned char>(piece << 4 | values[piece])};
      to_card_->sendMessage(qf, 2);
    }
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
  pid_t jackd_ = 0, sequencer_ = 0;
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

// Waits until the event log a running program writes holds `text`; false once the run has
// `ended` without it.
bool LogShows(const std::string& log, const std::string& text, const std::atomic<bool>& ended) {
  for (;; std::this_thread::sleep_for(milliseconds(20))) {
    const bool last = ended;
    if (ReadFile(log).find(text) != std::string::npos) return true;
    if (last) return false;
  }
}

// The stretches of consecutive frame values in a captured WAV file's samples, silence left out.
struct Stretch {
  uint32_t first = 0, frames = 0;
};
std::vector<Stretch> PlayedStretches(const std::vector<uint8_t>& wav) {
  std::vector<Stretch> out;
  for (size_t k = 44; k + 4 <= wav.size(); k += 4) {
    const uint32_t v = Le32(wav, k);
    if (v == 0) continue;
    if (!out.empty() && out.back().first + out.back().frames == v)
      ++out.back().frames;
    else
      out.push_back({v, 1});
  }
  return out;
}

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

// Chase mode following a DAW's time code: the tape plays from 00:00:02:00 for 9 s, stops, is
// located to 00:00:20:00 and plays 9 s again. Each start locates the tracks to the received time
// plus the 6 s advance and plays from there when the tape gets there, until the tape stops.
TEST_F(JackMidi, ChaseFollowsTheTimeCodeOfAProgramThatPlaysStopsAndLocatesElsewhere) {
  constexpr uint32_t kRate = 22050;
  ProgramRun run("jack_chase");
  session::ChooseWaveOut(run);
  if (HasFatalFailure()) return;
  WriteBytes(run.DriveC("TAKE.SND"), session::CountingSoundFile(30 * kRate));
  WriteBytes(run.DriveC("CHASE.EDL"),
                      edl::EditListBytes({"C:\\TAKE.SND"}, kRate, {{"Whole", 0, 30 * kRate * 4, 0}}, {{0, 0}}));
  const std::string capture = run.Folder() + "/played.wav";
  run.SetMachineExtra(MachineExtra("[audio]\nout = file:" + capture + "\n"));
  // The tape rolls once the script has passed the switch: with no mode on, code would start
  // Sync play instead.
  std::atomic<bool> rolled{false}, ended{false};
  std::thread daw([&] {
    if (!LogShows(run.Folder() + "/events.log", "wait 24000", ended)) return;
    PlayTape(2 * 25, 9 * 25);
    std::this_thread::sleep_for(milliseconds(1500));
    PlayTape(20 * 25, 9 * 25);
    rolled = true;
  });
  RunResult r = run.Run("mmwave/VYRMM", kSetUpCard +
                                            "menu \"File\" \"Open EditListFile\"\ntype \"chase\"\nkey enter\n"
                                            "menu \"Midi/Smpte\" \"MultiTrack Smpte Chase Trigger\"\n"
                                            "wait 24000\nanswer \"No\"\nmenu \"File\" \"Exit\"\n",
                        90);
  ended = true;
  daw.join();
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ASSERT_TRUE(rolled) << "the script never reached its wait";
  const std::vector<Stretch> played = PlayedStretches(ReadBytes(capture));
  ASSERT_EQ(played.size(), 2u) << "one unbroken play per roll of the tape";
  // Frame i of the file holds i + 1. A received time is the frame plus two: the first play
  // starts 2 s and two frames plus the advance in, the second 20 s and two frames plus it.
  constexpr uint32_t kTwoFrames = 2 * kRate / 25;
  EXPECT_EQ(played[0].first, 8 * kRate + kTwoFrames + 1);
  EXPECT_EQ(played[1].first, 26 * kRate + kTwoFrames + 1);
  // Each play lasts from the tape's arrival at the located time until the card has heard no
  // code for four frames: 3 s and four frames.
  for (const Stretch& p : played) EXPECT_NEAR(p.frames, 3.0 * kRate + 4 * kRate / 25, 0.3 * kRate) << p.first;
}

// JACK's own sequencer program as the MIDI keyboard: note 60 at the start of every half-second
// loop, through the card with Receive Midi Trigger on. In the assign window a note picks its
// line; once assigned, every note plays Chorus whole, and nothing else is heard.
TEST_F(JackMidi, NotesFromASequencerProgramPlayTheRegionAssignedToThem) {
  const std::string sequencer = FindOnPath("jack_midiseq");
  if (sequencer.empty()) GTEST_SKIP() << "no jack_midiseq on PATH: it comes with Debian's jackd2";
  // A loaded server now and then refuses a client: it is asked again, for at most 30 s.
  jack_nframes_t rate = 0;
  for (const auto deadline = steady_clock::now() + milliseconds(30000);
       (rate = ServerRate(server_)) == 0 && steady_clock::now() < deadline;)
    std::this_thread::sleep_for(milliseconds(200));
  ASSERT_GT(rate, 0u) << "the JACK server " << server_ << " does not answer";
  ProgramRun run("jack_notes");
  session::ChooseWaveOut(run);
  if (HasFatalFailure()) return;
  const std::string client = "vyrseq" + std::to_string(getpid());  // a client name is at most 63 characters
  const std::string why = StartSequencer(
      {sequencer, client, std::to_string(rate / 2), "0", "60", std::to_string(rate / 10)}, client + ":out",
      run.Folder() + "/jack_midiseq.log");
  ASSERT_TRUE(why.empty()) << why;
  const auto file = session::CountingSoundFile(20000);
  WriteBytes(run.DriveC("TAKE.SND"), file);
  const std::string capture = run.Folder() + "/played.wav";
  run.SetMachineExtra("[clock]\nmode = real\n[midi]\nin = rtmidi:jack:" + client + ":out\n[audio]\nout = file:" + capture + "\n");
  // The menus stay shut while a note's play runs: the sequencer is stopped, as a user would stop
  // it, 2 s into the last wait, and the editor is left 1 s to finish the last note's play.
  std::atomic<bool> ended{false};
  std::thread user([&] {
    if (LogShows(run.Folder() + "/events.log", "wait 3000", ended)) std::this_thread::sleep_for(milliseconds(2000));
    StopChild(sequencer_, milliseconds(5000));
  });
  RunResult r = run.Run("mmwave/VYRMM", VerseAndChorusScript() + kSetUpCard +
                                            "menu \"Midi/Smpte\" \"Receive Midi Trigger\"\n"
                                            "menu \"Midi/Smpte\" \"Assign Regions To Midi Notes\"\n"
                                            "wait 1500\n"
                                            "button \"Assign\" in \"Assign Regions To Midi Notes\"\n"
                                            "button \"OK\" in \"Assign Regions To Midi Notes\"\n"
                                            "wait 3000\nanswer \"No\"\nmenu \"File\" \"Exit\"\n",
                        60);
  ended = true;
  user.join();
  sequencer_ = 0;
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const auto boxes = EventsStartingWith(r, "messagebox");
  for (const std::string& b : boxes) EXPECT_NE(b.find("Before Exiting?"), std::string::npos) << b;
  // Chorus is frames 300 to 420 of the file; between its plays only silence.
  const auto wav = ReadBytes(capture);
  const std::vector<uint8_t> chorus(file.begin() + 8 + 4 * 300, file.begin() + 8 + 4 * 420);
  int plays = 0;
  bool silent_between = true;
  for (auto at = wav.begin() + std::min<long>(44, static_cast<long>(wav.size())); at != wav.end();) {
    const auto found = std::search(at, wav.end(), chorus.begin(), chorus.end());
    silent_between = silent_between && std::all_of(at, found, [](uint8_t b) { return b == 0; });
    if (found == wav.end()) break;
    ++plays;
    at = found + static_cast<long>(chorus.size());
  }
  EXPECT_GE(plays, 2) << "a note every half second for 2 s";
  EXPECT_TRUE(silent_between) << "something other than Chorus was heard";
}

}  // namespace
}  // namespace vyr::e2e
