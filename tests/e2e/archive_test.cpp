// A session archived to the "tape" (the audio output captured in a file) in one run of the
// MultiMedia build and restored from that tape (the same file as the audio input) in later runs:
// a .wav, a .snd and a headerless file come back byte for byte with their peak files, through a
// gain change and a later start too; a restore that ends early leaves the files there as they were.
#include "edl_fixture.h"
#include "record_fixture.h"

#include <filesystem>
#include <functional>
#include <map>

namespace vyr::e2e {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRate = 44100;
// The session's files in table order; the second is missing when the archive is made.
struct SESSIONFILE {
  const char* name;
  uint32_t frames;
  uint16_t header;  // 44 WAVE, 8 the editor's, 0 none
};
constexpr SESSIONFILE kFiles[] = {{"A.WAV", 6000, 44}, {"LOST.SND", 100, 8}, {"B.SND", 9001, 8}, {"C.RAW", 100000, 0}};
constexpr const char* kPeakNames[] = {"A.WPD", "LOST.SPD", "B.SPD", "C.RPD"};

std::vector<uint8_t> Samples(int k, uint32_t frames) {
  std::vector<uint8_t> d(size_t{frames} * 4);
  for (uint32_t i = 0; i < frames; ++i) {
    SetLe16(d, size_t{i} * 4, static_cast<uint16_t>(static_cast<int16_t>((i * 37 + k * 1000) % 20000) - 10000));
    SetLe16(d, size_t{i} * 4 + 2, static_cast<uint16_t>(static_cast<int16_t>((i * 53 + k * 777) % 16000) - 8000));
  }
  return d;
}

std::vector<uint8_t> FileBytes(int k, const std::vector<uint8_t>& samples) {
  const SESSIONFILE& f = kFiles[k];
  std::vector<uint8_t> out;
  if (f.header == 44) out = WaveHeader(kRate, static_cast<uint32_t>(samples.size()));
  if (f.header == 8) {
    out = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
    SetLe16(out, 4, static_cast<uint16_t>(kRate));
  }
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

// The peak file by its rule: per whole group of 256 frames the largest magnitude of each side.
std::vector<uint8_t> Peaks(const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> p;
  for (size_t g = 0; g + 1024 <= samples.size(); g += 1024) {
    uint16_t side[2] = {0, 0};
    for (size_t i = g; i < g + 1024; i += 4)
      for (int c = 0; c < 2; ++c) {
        const auto s = static_cast<int16_t>(Le16(samples, i + 2 * c));
        side[c] = std::max<uint16_t>(side[c], static_cast<uint16_t>(s >= 0 ? s : -(s + 1)));
      }
    p.resize(p.size() + 4);
    SetLe16(p, p.size() - 4, side[0]);
    SetLe16(p, p.size() - 2, side[1]);
  }
  return p;
}

// The edit list of the four files, one region of the whole of each, all four on track 1.
std::vector<uint8_t> SessionEdl() {
  std::vector<std::string> paths;
  std::vector<edl::Region> regions;
  std::vector<edl::Entry> sequence;
  for (uint16_t k = 0; k < 4; ++k) {
    paths.push_back(std::string("C:\\") + kFiles[k].name);
    regions.push_back({std::string(1, static_cast<char>('P' + k)), 0, kFiles[k].frames * 4, k});
    sequence.push_back({k, 0});
  }
  return edl::EditListBytes(paths, static_cast<uint16_t>(kRate), regions, sequence);
}

// Each original file's bytes, by index of kFiles.
std::map<int, std::vector<uint8_t>> Originals() {
  std::map<int, std::vector<uint8_t>> m;
  for (int k : {0, 2, 3}) m[k] = FileBytes(k, Samples(k, kFiles[k].frames));
  return m;
}

// The tape as another deck would play it: every sample scaled by 3/4 (the spike stays above the
// threshold) and `lead` frames of silence before the first spike.
std::vector<uint8_t> Modified(const std::vector<uint8_t>& wav, uint32_t lead) {
  std::vector<uint8_t> samples(size_t{lead} * 4, 0);
  for (size_t i = 44; i + 2 <= wav.size(); i += 2) {
    const auto s = static_cast<int16_t>(Le16(wav, i));
    samples.resize(samples.size() + 2);
    SetLe16(samples, samples.size() - 2, static_cast<uint16_t>(static_cast<int16_t>(s * 3 / 4)));
  }
  std::vector<uint8_t> out = WaveHeader(kRate, static_cast<uint32_t>(samples.size()));
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}
std::vector<uint8_t> Scaled(const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> out = samples;
  for (size_t i = 0; i + 2 <= out.size(); i += 2)
    SetLe16(out, i, static_cast<uint16_t>(static_cast<int16_t>(static_cast<int16_t>(Le16(out, i)) * 3 / 4)));
  return out;
}

bool SawBox(const RunResult& r, const std::string& text) {
  for (const std::string& l : EventsStartingWith(r, "messagebox"))
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Temporary files of a restore that were left behind.
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("VYRRS", 0) == 0) out.push_back(e.path().filename().string());
  return out;
}

class Archive : public ::testing::Test {
 protected:
  // A run with wave device 0 both ways at 44,100 Hz and the session's files and edit list on C:.
  void SetUp() override {
    RunResult first = run_.Run("mmwave/VYRMM", "button \"OK\"\nanswer \"OK\"\nmenu \"File\" \"Save Preferences\"\n" +
                                                   kRecordExit);
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    auto prefs = ReadBytes(C("VYR.PRF"));
    ASSERT_GE(prefs.size(), kRateCodeOffset + 2);
    SetLe16(prefs, kWaveOutDeviceOffset, 0);
    SetLe16(prefs, kWaveInDeviceOffset, 0);
    SetLe16(prefs, kRateCodeOffset, kRateCode44100);
    WriteBytes(C("VYR.PRF"), prefs);
    for (const auto& [k, bytes] : Originals()) WriteBytes(C(kFiles[k].name), bytes);
    WriteBytes(C("SESSION.EDL"), SessionEdl());
  }
  std::string C(const std::string& name) const { return run_.DriveC(name); }
  // A file the program named as typed ("arch.ARK"), found whatever its case.
  std::string Named(const std::string& name) const {
    const std::string found = FindNamed(C(""), name);
    return found.empty() ? C(name) : found;
  }
  std::string Tape() const { return run_.Folder() + "/tape.wav"; }

  // Opens the edit list, archives it to the tape, and takes the original files away.
  void ArchiveSession() {
    run_.SetMachineExtra("[audio]\nout = file:" + Tape() + "\n");
    RunResult r = run_.Run("mmwave/VYRMM",
                           "answer \"OK\"\n"  // LOST.SND is not there
                           "menu \"File\" \"Open EditListFile\"\ntype \"session\"\nkey enter\n"
                           "menu \"File\" \"Create Session Archive\"\ntype \"arch\"\n"
                           "answer \"OK\"\nanswer \"OK\"\nkey enter\nwait 40000\n"
                           "answer \"No\"\nmenu \"File\" \"Exit\"\n");
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    ASSERT_TRUE(SawBox(r, "Archive Process Complete!")) << "the archive did not finish";
    EXPECT_TRUE(SawBox(r, "Mark Your DAT As [Analog Or Digital/44.1 KHz] - arch.ARK"));
    ASSERT_FALSE(ReadBytes(Named("ARCH.ARK")).empty());
    ASSERT_GT(ReadBytes(Tape()).size(), 44u);
    for (const SESSIONFILE& f : kFiles) fs::remove(C(f.name));
  }
  // Restores ARCH.ARK from `tape` with `answers` to the questions after the file dialog.
  RunResult Restore(const std::string& tape, const std::string& answers, int waitMs = 40000) {
    run_.SetMachineExtra("[audio]\nin = file:" + tape + "\n" + extra_);
    return run_.Run("mmwave/VYRMM", "answer \"Yes\"\nmenu \"File\" \"Restore Session Archive\"\ntype \"arch\"\n" +
                                        answers + "key enter\nwait " + std::to_string(waitMs) + "\n" + after_ +
                                        "menu \"File\" \"Exit\"\n");
  }
  void ExpectFiles(const std::map<int, std::vector<uint8_t>>& samplesOf, const std::string& what) {
    for (const auto& [k, samples] : samplesOf) {
      EXPECT_EQ(ReadBytes(C(kFiles[k].name)), FileBytes(k, samples)) << what << ": " << kFiles[k].name;
      EXPECT_EQ(ReadBytes(C(kPeakNames[k])), Peaks(samples)) << what << ": " << kPeakNames[k];
    }
    EXPECT_FALSE(fs::exists(C(kFiles[1].name))) << what << ": the lost file sent nothing";
    EXPECT_TRUE(Leftovers(C("")).empty()) << what;
  }

  ProgramRun run_{std::string("archive_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  std::string extra_, after_;
};

TEST_F(Archive, TheSessionComesBackFromTheTapeAndFromAnotherDecksCopyOfIt) {
  ArchiveSession();
  if (HasFatalFailure()) return;
  std::map<int, std::vector<uint8_t>> samples;
  for (int k : {0, 2, 3}) samples[k] = Samples(k, kFiles[k].frames);

  RunResult r = Restore(Tape(), "answer \"OK\"\nanswer \"OK\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(SawBox(r, "Archive Process Complete!\\nYou May Stop DAT PlayBack Now!"));
  ExpectFiles(samples, "from the tape");
  const auto ark = ReadBytes(Named("ARCH.ARK")), edl = ReadBytes(Named("ARCH.EDL"));
  EXPECT_EQ(edl.size(), ark.size()) << "the archive is written back as an edit list";

  // Another deck: quieter, and started earlier. B.SND is answered No and keeps its samples; the
  // files around it still line up with their spikes.
  const auto modified = Modified(ReadBytes(Tape()), 1001);
  WriteBytes(run_.Folder() + "/copy.wav", modified);
  r = Restore(run_.Folder() + "/copy.wav",
              "answer \"Yes\"\nanswer \"No\"\nanswer \"Yes\"\nanswer \"OK\"\nanswer \"Yes\"\nanswer \"OK\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(SawBox(r, "Archive Process Complete!"));
  ExpectFiles({{0, Scaled(samples[0])}, {2, samples[2]}, {3, Scaled(samples[3])}}, "from the copy");
}

// A record whose handle word is 0 was not archived either: it takes no spike.
TEST_F(Archive, ARecordMarkedNotArchivedTakesNoSpike) {
  ArchiveSession();
  if (HasFatalFailure()) return;
  auto ark = ReadBytes(Named("ARCH.ARK"));
  ASSERT_GT(ark.size(), 4u + 2 * 130);
  SetLe16(ark, 4 + 130 + 128, 0);
  WriteBytes(Named("ARCH.ARK"), ark);
  RunResult r = Restore(Tape(), "answer \"OK\"\nanswer \"OK\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  std::map<int, std::vector<uint8_t>> samples;
  for (int k : {0, 2, 3}) samples[k] = Samples(k, kFiles[k].frames);
  ExpectFiles(samples, "handle 0");
}

// Every way a restore ends early leaves the files there as they were and nothing half written.
TEST_F(Archive, ARestoreThatEndsEarlyLeavesEveryFileAsItWas) {
  ArchiveSession();
  if (HasFatalFailure()) return;
  const auto tape = ReadBytes(Tape());
  const auto originals = Originals();
  // What is on the drive before each restore: the files changed so that a write over them shows.
  std::map<int, std::vector<uint8_t>> before;
  for (const auto& [k, bytes] : originals) before[k] = std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100);
  const std::string silent = run_.Folder() + "/silent.wav";
  WriteBytes(silent, WaveHeader(kRate, 0));
  // A second into the last file sent (C.RAW, 2.3 s long): the files before it are whole.
  std::vector<size_t> spikes;
  for (size_t i = 44; i + 4 <= tape.size(); i += 4)
    if (Le16(tape, i) == 0x1F1F && Le16(tape, i + 2) == 0x1F1F && (i == 44 || Le16(tape, i - 4) != 0x1F1F))
      spikes.push_back(i);
  ASSERT_EQ(spikes.size(), 3u) << "one spike per file sent";
  const int intoLastFile = static_cast<int>((spikes[2] - 44) / 4 * 1000 / kRate) + 1000;
  const std::string yesAll = "answer \"Yes\"\nanswer \"Yes\"\nanswer \"Yes\"\n";
  struct Case {
    const char* what;
    std::string tape, answers, extra, after;
    std::function<void()> prepare;
    const char* box;
    int whole = 0;  // the files before the end, restored whole and in their places
    int waitMs = 20000;
  };
  const std::string stop = "key space\n";
  const Case cases[] = {
      {"Cancel at an overwrite question", Tape(), "answer \"Yes\"\nanswer \"Cancel\"\n", "", "", nullptr, nullptr},
      {"too little space", Tape(), yesAll + "answer \"OK\"\n", "[drives]\ncapacity_C = 1\n", "", nullptr, "Not Enough Disk Space On Drive C:"},
      {"a rate the card refuses", Tape(), yesAll + "answer \"OK\"\n", "", "",
       [&] {
         auto ark = ReadBytes(Named("ARCH.ARK"));
         SetLe16(ark, 126, 12345);
         WriteBytes(Named("ARCH.ARK"), ark);
       },
       nullptr},
      {"a path that names no drive", Tape(), "answer \"OK\"\n", "", "",
       [&] {
         auto ark = ReadBytes(Named("ARCH.ARK"));
         const std::string path = "\\B.SND";
         std::copy(path.c_str(), path.c_str() + path.size() + 1, ark.begin() + 4 + 2 * 130);
         WriteBytes(Named("ARCH.ARK"), ark);
       },
       "Names No Drive!"},
      {"Cancel at the cue question", Tape(), yesAll + "answer \"Cancel\"\nanswer \"OK\"\n", "", "", nullptr,
       "Archive Process Interrupted!"},
      {"no spike ever, then Stop", silent, yesAll + "answer \"OK\"\nanswer \"OK\"\n", "", stop, nullptr,
       "Archive Process Interrupted!"},
      {"Stop in the middle of a file", Tape(), yesAll + "answer \"OK\"\nanswer \"OK\"\n", "", stop, nullptr,
       "Archive Process Interrupted!", 2, intoLastFile},
      {"a write that fails", Tape(), yesAll + "answer \"OK\"\nanswer \"OK\"\nanswer \"OK\"\n",
       "[faults]\ndisk.full = 3\n", "", nullptr, "Could Not Be Written!"},
  };
  const auto ark = ReadBytes(Named("ARCH.ARK"));
  for (const Case& c : cases) {
    for (const auto& [k, bytes] : before) WriteBytes(C(kFiles[k].name), bytes);
    WriteBytes(Named("ARCH.ARK"), ark);
    fs::remove(Named("ARCH.EDL"));
    if (c.prepare) c.prepare();
    extra_ = c.extra;
    after_ = c.after;
    RunResult r = Restore(c.tape, c.answers, c.waitMs);
    ASSERT_EQ(r.exit_code, 0) << c.what << "\n" << r.stderr_text;
    if (c.box) EXPECT_TRUE(SawBox(r, c.box)) << c.what;
    EXPECT_FALSE(SawBox(r, "Archive Process Complete!")) << c.what;
    int n = 0;
    for (const auto& [k, bytes] : before)
      EXPECT_EQ(ReadBytes(C(kFiles[k].name)), n++ < c.whole ? originals.at(k) : bytes) << c.what << ": " << kFiles[k].name;
    EXPECT_TRUE(Leftovers(C("")).empty()) << c.what;
    EXPECT_FALSE(fs::exists(Named("ARCH.EDL"))) << c.what;
  }
}

// Stopped while it plays (in the last file, 2.3 s long, after two 4 s gaps), the archive says it
// is not complete.
TEST_F(Archive, AnArchiveStoppedWhileItPlaysIsReportedInterrupted) {
  run_.SetMachineExtra("[audio]\nout = file:" + Tape() + "\n");
  RunResult r = run_.Run("mmwave/VYRMM",
                         "answer \"OK\"\n"
                         "menu \"File\" \"Open EditListFile\"\ntype \"session\"\nkey enter\n"
                         "menu \"File\" \"Create Session Archive\"\ntype \"arch\"\n"
                         "answer \"OK\"\nanswer \"OK\"\nkey enter\nwait 9500\nkey space\nwait 1000\n"
                         "answer \"No\"\nmenu \"File\" \"Exit\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(SawBox(r, "Archive Process Interrupted!\\nStop DAT Recording!"));
  EXPECT_FALSE(SawBox(r, "Archive Process Complete!"));
}

// A damaged archive is refused before any question about the files.
TEST_F(Archive, ADamagedArchiveIsRefusedBeforeAnyQuestion) {
  for (const auto& [k, bytes] : Originals()) WriteBytes(C(kFiles[k].name), bytes);
  auto bad = SessionEdl();
  bad[4 + 20] = 'x';
  std::fill(bad.begin() + 4, bad.begin() + 4 + 124, 'x');
  WriteBytes(Named("ARCH.ARK"), bad);
  WriteBytes(Tape(), WaveHeader(kRate, 0));
  RunResult r = Restore(Tape(), "answer \"OK\"\n", 1000);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(SawBox(r, "Not Proper Archive Format!"));
  EXPECT_FALSE(SawBox(r, "Already Exists!"));
  for (const auto& [k, bytes] : Originals()) EXPECT_EQ(ReadBytes(C(kFiles[k].name)), bytes);
}

}  // namespace
}  // namespace vyr::e2e
