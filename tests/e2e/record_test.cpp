// Record SoundFile in the MultiMedia build, as a user works it: a take named in the save dialog,
// recorded from the sound input (a file whose frame i holds i + 1), heard back, and kept as the
// current sound file or deleted. Every recorded frame says where in the input it came from, so a
// take is checked as runs of consecutive values, one run per recording pass.
#include "record_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace vyr::e2e {
namespace {

namespace fs = std::filesystem;

bool Has(const RunResult& r, const std::string& line) {
  return std::find(r.events.begin(), r.events.end(), line) != r.events.end();
}

size_t IndexOf(const RunResult& r, const std::string& line) {
  return static_cast<size_t>(std::find(r.events.begin(), r.events.end(), line) - r.events.begin());
}

constexpr uint32_t kPeakGroupBytes = 1024;  // one peak entry per 256 stereo frames
constexpr uint32_t kPeakEntryBytes = 4;
constexpr uint32_t kSndHeaderBytes = 8;
constexpr uint32_t kWavHeaderBytes = 44;

// The save dialog of Record SoundFile with the name typed: the default qualifier makes it a
// ".snd" take. The Wave qualifier is two below the default; Enter applies a changed qualifier
// and Tab goes back to the name.
std::string NameTake(const std::string& name) {
  return "menu \"File\" \"Record SoundFile\"\ntype \"" + name + "\"\nkey enter\n";
}
std::string NameWaveTake(const std::string& name) {
  return "menu \"File\" \"Record SoundFile\"\nkey shift+tab down down enter tab\ntype \"" + name + "\"\nkey enter\n";
}

// Pressing a record window button, then letting the window settle before the next step.
std::string Press(const std::string& button) { return "button \"" + button + "\"\nwait 100\n"; }

// The position bar lies at (392, B - 56), 148 wide, in the default window's 250-pixel client
// area; a click left of its thumb is a page left, back to the take's start.
std::string ToTakeStart(const std::string& take_path) {
  std::string quoted;  // a script's quoted text escapes its backslashes
  for (char c : take_path) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return "clickin \"Record SoundFile [" + quoted + "]\" 422 205\n";
}

std::string DeleteQuestion(const std::string& answer) {
  return "messagebox \"WARNING!\" \"Delete This Entire SoundFile!\\nAre You Sure?\" -> " + answer;
}

void ExpectNoMessages(const RunResult& r) {
  const auto boxes = EventsStartingWith(r, "messagebox");
  EXPECT_TRUE(boxes.empty()) << boxes[0];
}

// How many columns of the Full View's waveform strip hold a trace: anything but the background
// and the red centre line. The Full View lies across the top of the default screen, its strip
// from y 66 to 98.
int TracedColumns(const Picture& p) {
  constexpr uint32_t kBackground = 0xFFFFC8, kCentreLine = 0xFF0000;
  int traced = 0;
  for (uint32_t x = 12; x < 1008; ++x) {
    for (uint32_t y = 66; y <= 98; ++y) {
      const uint32_t c = p.At(x, y);
      if (c != kBackground && c != kCentreLine) {
        ++traced;
        break;
      }
    }
  }
  return traced;
}

// Record, Stop, back to the start, Play to the end, Exit / Save: the take is a valid WAV file of
// one pass from the input's first frame, what was played is what was recorded, its peak file has
// one entry per 256 frames, and the take is the current sound file, drawn in the Full View.
TEST(RecordSoundFile, TakeIsRecordedPlayedBackAndKeptAsTheSoundFile) {
  RecordRun run("rec_keep");
  const std::string shot = run.Folder() + "/kept.png";
  RunResult r = run.Run(NameWaveTake("take") + Press("Record") + "wait 2000\n" + Press("Stop") +
                        ToTakeStart("C:\\take.wav") + Press("Play") + "wait 4000\n" + Press("Exit / Save") +
                        "screenshot \"" + shot + "\"\n" + kRecordExit);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ExpectNoMessages(r);

  const std::string take_path = FindNamed(run.DriveC(""), "take.wav");
  ASSERT_FALSE(take_path.empty()) << "no take on drive C:";
  const auto take = ReadBytes(take_path);
  ASSERT_GT(take.size(), kWavHeaderBytes + 2u * 49152) << "more than one write-behind block was recorded";
  const uint32_t data = static_cast<uint32_t>(take.size()) - kWavHeaderBytes;
  EXPECT_EQ(data % 4, 0u);
  // The header sits in front of the recording: none of the recorded frames is lost to it.
  const auto header = WaveHeader(kRecordRate, data);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), take.begin())) << "the take's WAV header does not describe it";
  const auto runs = RunsOf(take, kWavHeaderBytes);
  ASSERT_EQ(runs.size(), 1u) << "the take is not one pass of the input";
  EXPECT_EQ(runs[0].first, 1u) << "the pass does not begin at the input's first frame";

  const std::string peak_path = FindNamed(run.DriveC(""), "take.wPD");
  ASSERT_FALSE(peak_path.empty()) << "no peak file";
  EXPECT_EQ(fs::file_size(peak_path), data / kPeakGroupBytes * kPeakEntryBytes);

  // Take playback from the start: every recorded frame, in order, then silence.
  const auto played = ReadBytes(run.Capture());
  ASSERT_GE(played.size(), 44u + data) << "the take was not played to its end";
  EXPECT_EQ(Le32(played, 24), kRecordRate);
  EXPECT_TRUE(std::equal(played.begin() + 44, played.begin() + 44 + data, take.begin() + kWavHeaderBytes))
      << "what was played is not the take";
  EXPECT_TRUE(std::all_of(played.begin() + 44 + data, played.end(), [](uint8_t b) { return b == 0; }))
      << "the playback went on past the take's end";

  // The views name the take until the program ends.
  EXPECT_FALSE(EventsStartingWith(r, "destroy \"VYRFULL\" \"Full View [C:\\\\take.wav - ").empty());
  EXPECT_TRUE(Has(r, "destroy \"VYRSOUND\" \"SoundFile View [C:\\\\take.wav - 44.1 KHz]\""));
  const Picture picture = Picture::Read(shot);
  ASSERT_FALSE(picture.Empty()) << "no screenshot";
  ASSERT_TRUE(picture.Width() >= 1008 && picture.Height() > 98) << "not the default screen";
  EXPECT_GT(TracedColumns(picture), 500) << "the Full View shows no waveform";
}

// Rec Ready meters and discards; Record punches in without restarting the input; Rec Ready while
// recording pauses; Record resumes. The take holds two passes with the discarded input between.
TEST(RecordSoundFile, PunchInFromRecReadyAndPauseLeaveTwoPasses) {
  RecordRun run("rec_punch");
  RunResult r = run.Run(NameTake("take") + Press("Rec Ready") + "wait 500\n" + Press("Record") + "wait 1000\n" +
                        Press("Rec Ready") + "wait 500\n" + Press("Record") + "wait 1000\n" + Press("Stop") +
                        Press("Exit / Save") + kRecordExit);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ExpectNoMessages(r);
  const auto take = ReadBytes(FindNamed(run.DriveC(""), "take.snd"));
  ASSERT_GT(take.size(), kSndHeaderBytes);
  EXPECT_EQ(std::string(take.begin(), take.begin() + 4), "VYR ");
  EXPECT_EQ(Le16(take, 4), kRecordRate);
  const auto runs = RunsOf(take, kSndHeaderBytes);
  ASSERT_EQ(runs.size(), 2u) << "the take is not two passes";
  EXPECT_GT(runs[0].first, kRecordRate / 4) << "the input was not running in Rec Ready before the punch-in";
  EXPECT_GT(runs[0].frames, kRecordRate / 2);
  EXPECT_GT(runs[1].first, runs[0].first + runs[0].frames + kRecordRate / 4) << "the pause was recorded";
  EXPECT_GT(runs[1].frames, kRecordRate / 2);
}

// Exit / Delete asks first: Cancel leaves the window working, OK removes the take and its peak
// file and opens nothing.
TEST(RecordSoundFile, ExitDeleteRemovesTheTakeOnlyWhenConfirmed) {
  RecordRun run("rec_delete");
  RunResult r = run.Run(NameTake("take") + Press("Record") + "wait 1000\n" + Press("Stop") + "answer \"Cancel\"\n" +
                        Press("Exit / Delete") + Press("Record") + "wait 500\n" + Press("Stop") + "answer \"OK\"\n" +
                        Press("Exit / Delete") + kRecordExit);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const size_t cancelled = IndexOf(r, DeleteQuestion("Cancel")), confirmed = IndexOf(r, DeleteQuestion("OK"));
  const size_t closed = IndexOf(r, "destroy \"VYRRECORDSF\" \"Record SoundFile [C:\\\\take.snd]\"");
  ASSERT_LT(cancelled, r.events.size()) << "no question before deleting";
  ASSERT_LT(confirmed, r.events.size());
  EXPECT_LT(cancelled, confirmed);
  EXPECT_GT(closed, confirmed) << "the window closed before the deletion was confirmed";
  EXPECT_LT(closed, r.events.size());
  EXPECT_EQ(FindNamed(run.DriveC(""), "take.snd"), "");
  EXPECT_EQ(FindNamed(run.DriveC(""), "take.sPD"), "");
  EXPECT_TRUE(EventsStartingWith(r, "destroy \"VYRFULL\" \"Full View [").empty()) << "a deleted take was opened";
}

// A take named after an existing sound file continues at its end: the file's header and samples
// stay as they were and the new pass follows them.
TEST(RecordSoundFile, RecordingIntoAnExistingFileAppends) {
  RecordRun run("rec_append");
  constexpr uint32_t kOldFrames = 256 * 100;  // whole peak groups
  std::vector<uint8_t> old = {'V', 'Y', 'R', ' ', 0, 0, 0, 0};
  SetLe16(old, 4, static_cast<uint16_t>(kRecordRate));
  old.resize(kSndHeaderBytes + kOldFrames * 4);
  for (uint32_t i = 0; i < kOldFrames; ++i) SetLe32(old, kSndHeaderBytes + i * 4, 0x40000000 + i);
  WriteBytes(run.DriveC("OLD.SND"), old);

  RunResult r = run.Run(NameTake("old") + Press("Record") + "wait 1000\n" + Press("Stop") + Press("Exit / Save") +
                        kRecordExit);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  ExpectNoMessages(r);
  const auto take = ReadBytes(run.DriveC("OLD.SND"));
  ASSERT_GT(take.size(), old.size()) << "nothing was appended";
  EXPECT_TRUE(std::equal(old.begin(), old.end(), take.begin())) << "the existing header or samples changed";
  const auto runs = RunsOf(take, old.size());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 1u) << "the appended pass does not begin at the input's first frame";
  EXPECT_GT(runs[0].frames, kRecordRate / 2);
  const std::string peak_path = FindNamed(run.DriveC(""), "OLD.SPD");
  ASSERT_FALSE(peak_path.empty());
  EXPECT_EQ(fs::file_size(peak_path), (take.size() - kSndHeaderBytes) / kPeakGroupBytes * kPeakEntryBytes);
}

}  // namespace
}  // namespace vyr::e2e
