// Paste Sequence into the current sound file, judged by sox mixing the same tracks at the same
// gains, and Edit / Undo putting the file and its peaks back byte for byte.
#include "core/pending/pending_later.h"
#include "core/transport/transport.h"
#include "editing/processframe.h"
#include "editing/regions.h"
#include "editing/tables.h"
#include "editor/editing/process_fixture.h"
#include "editor/multitrack/track_tables.h"
#include "editor/sox_oracle.h"
#include "kernel/dosfs.h"
#include "multitrack/mixdown.h"
#include "multitrack/mixengine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vyr::processtest::ProcessFixture;
using vyr::soundtest::ReadDosFile;

constexpr uint16_t kPasteCommand = 1360;
// This is 80000 bytes a source at 4 bytes a stereo frame. SoxMix copies region bytes straight out
// of the vectors with no bounds check, so begin + length of a region must not pass 80000.
constexpr uint32_t kSourceFrames = 20000;

using namespace vyr::tracktest;

// Cursors, begins and lengths are in bytes and must be multiples of 4, or left and right would
// swap in the raw data. The cases fill the members by position, so a new member belongs at the
// end. In `muted`, bit t stands for track t: 0b10 leaves out the second.
struct Case {
  const char* name;
  std::vector<E> tracks[kTrackCount];
  uint32_t cursor = 0;      // the multitrack cursor
  uint32_t editCursor = 0;  // where in the sound file the mix goes
  uint16_t levels[kTrackCount] = {70, 70, 70, 70};
  uint16_t muted = 0;
};

// sox's volume for each level the cases use: whole 6 dB steps, exact on multiples of 4.
const char* SoxGain(uint16_t level) {
  // Level 70 is 0 dB, so 58 is -12 dB and gives 0.25. Any level not listed falls to "1", which is
  // right for 70 alone: a case with another level needs its line here first.
  switch (level) {
    case 58: return "0.25";
    case 64: return "0.5";
    case 76: return "2";
    default: return "1";
  }
}

// Source file k: multiples of 4 below 8000 in magnitude, so that every gain is exact and four
// tracks at these gains never leave 16 bits.
std::vector<uint8_t> SourceData(uint16_t k) {
  std::vector<uint8_t> bytes(kSourceFrames * 4u);
  // The seed depends on k, so the files differ and a region read from the wrong file shows.
  uint32_t x = 12345u + 977u * k;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    x = x * 1103515245u + 12345u;
    // The remainder of 0 to 3999 becomes -8000 to 7996. It is made signed before the subtraction,
    // which would otherwise wrap. Four tracks at gains 0.5, 1, 2 and 0.25 reach at most 8000 *
    // 3.75 = 30000, below the 16-bit limit.
    PutLeS16(&bytes[i], static_cast<int16_t>(static_cast<int32_t>((x >> 16) % 4000u) * 4 - 8000));
  }
  return bytes;
}

// Drops the first three characters, drive letter, colon and backslash, and puts the rest below the
// host folder of drive C. The path must therefore be absolute and on C.
std::string HostPath(std::string dos) {
  std::replace(dos.begin(), dos.end(), '\\', '/');
  return (std::filesystem::path(vyr::kernel::DriveFolder('C')) / dos.substr(3)).string();
}

// A file that cannot be opened gives an empty vector, so callers have to check for that.
std::vector<uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class MixdownTest : public ProcessFixture {
 protected:
  // The same bytes as the files on disk, kept because SoxMix builds its timelines from them and
  // not through the editor.
  std::vector<std::vector<uint8_t>> sources_;

  void SetUp() override {
    ProcessFixture::SetUp();
    for (uint16_t k = 0; k < 4; ++k) sources_.push_back(SourceData(k));
    PutSourceFiles(sources_);
  }
  void TearDown() override {
    CloseSourceFiles(4);
    ProcessFixture::TearDown();
  }
  static void SetTables(const Case& c) { SetTracks(c.tracks, c.levels, c.muted, 4); }

  // sox -m of each track's timeline from the cursor (blanks as silence, lost files as nothing)
  // at its gain.
  std::vector<uint8_t> SoxMix(const Case& c) {
    // Reads only the case and sources_, no editor state, so it gives the same result before or
    // after a paste.
    const std::string dir = HostPath(vyr::soundtest::TestFolder());
    const std::string raw = "-t raw -r 44100 -e signed -b 16 -c 2 ";
    // -D turns off dither, without which the output could not be compared bit for bit.
    std::string command = "sox -D -m ";
    for (uint16_t t = 0; t < kTrackCount; ++t) {
      std::vector<uint8_t> line;
      // The condition covers only the loop. A muted track goes on with an empty line and still
      // becomes an input of sox, as silence.
      if (!((c.muted >> t) & 1))
        for (const E& e : c.tracks[t]) {
          if (e.kind == kBlank) line.insert(line.end(), e.length, 0);
          if (e.kind == kRegion)
            line.insert(line.end(), sources_[e.file].begin() + e.begin, sources_[e.file].begin() + e.begin + e.length);
        }
      // The min keeps the erase inside the vector: with the cursor at 5000, a track of 3000 bytes
      // just becomes empty.
      line.erase(line.begin(), line.begin() + std::min<size_t>(c.cursor, line.size()));
      // One silent frame stands in for an empty track. It cannot lengthen the mix unless all
      // tracks are empty, as sox makes the output as long as the longest input.
      if (line.empty()) line.assign(4, 0);
      const std::string name = dir + "/track" + std::to_string(t) + ".raw";
      // The stream is a temporary, closed at the end of this statement, so the file is complete
      // before sox reads it.
      std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(line.data()),
                                                  static_cast<std::streamsize>(line.size()));
      // Volume and format apply to the file name that follows them, so the order matters. -v is
      // given even for gain 1: without any, sox -m would scale each of the four inputs to a
      // quarter.
      command += "-v " + std::string(SoxGain(c.levels[t])) + " " + raw + name + " ";
    }
    const std::string out = dir + "/mix.raw";
    command += raw + out;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(std::system(command.c_str()), 0) << "sox is needed for this test: " << command;
    return ReadHostFile(out);
  }

  // Posted, not sent: the command asks its question while it runs, and the script below has to be
  // running to press the button.
  static void Paste(const std::string& answer = "button \"OK\" in \"WARNING!\"") {
    PostMessage(hWndMain, WM_COMMAND, kPasteCommand, 0);
    vyr::harness::Script s;
    s.Lines(answer);
    EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  // A paste that must ask nothing: a question would stay open, unanswered.
  static void PasteRefused() {
    PostMessage(hWndMain, WM_COMMAND, kPasteCommand, 0);
    vyr::harness::Script s;
    EXPECT_TRUE(s.RunUntilIdle(2 * vyr::machine::kSecond)) << "a question was asked";
  }

  static uint32_t Block() { return 2u * PlayBlockWords; }
  // Rounds up to whole blocks. With a block of 4096 bytes, 1 and 4096 give 4096, 4097 gives 8192,
  // and 0 stays 0.
  static uint32_t WholeBlocks(uint32_t bytes) { return (bytes + Block() - 1) / Block() * Block(); }
};

// In the first case 30000 bytes go in at 50000 of 80000, so only the silent rest of the last block
// can pass the old end. In the third the mix is 9000 + 3000 = 12000 bytes; counting the lost file
// or the muted track would make it longer.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"four tracks at four gains, extending the file",
       {{{kRegion, 0, 0, 30000}},
        {{kBlank, 0, 0, 1000}, {kRegion, 1, 400, 20000}},
        {{kRegion, 2, 8, 9000}, {kBlank, 0, 0, 5000}, {kRegion, 2, 20000, 12000}},
        {{kBlank, 0, 0, 16384}, {kRegion, 3, 0, 4000}}},
       0, 50000, {64, 70, 76, 58}},
      {"from a cursor inside the tracks, inside the file",
       {{{kRegion, 0, 0, 30000}}, {{kBlank, 0, 0, 6000}, {kRegion, 1, 0, 12000}}},
       5000, 8000, {70, 64, 70, 70}},
      {"a lost file takes no time and a muted track is left out",
       {{{kRegion, 0, 0, 9000}, {kLost, 0, 0, 40000}, {kRegion, 1, 0, 3000}}, {{kRegion, 2, 0, 60000}}},
       0, 20000, {70, 70, 70, 70}, 0b10},
      {"a mix shorter than one block still writes one whole block",
       {{{kRegion, 3, 100, 2000}}}, 0, 1000, {76, 70, 70, 70}},
  };
  return cases;
}

TEST_F(MixdownTest, PastesWhatSoxMixesAndUndoPutsTheFileBack) {
  const std::vector<uint8_t> original = vyr::soundtest::PatternFrames(20000);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    OpenSound(original);
    const std::vector<uint8_t> fileBefore = ReadDosFile(Path("TAKE.SND").c_str());
    const std::vector<uint8_t> peaksBefore = PeakData();
    SetTables(c);
    MultiTrkCursor = c.cursor;
    EditCursorPos = c.editCursor;
    const auto faders = TrackLevel;

    Paste();

    const std::vector<uint8_t> mix = SoxMix(c);
    ASSERT_FALSE(mix.empty());
    const uint32_t written = WholeBlocks(static_cast<uint32_t>(mix.size()));
    std::vector<uint8_t> expected = original;
    expected.resize(std::max<size_t>(original.size(), c.editCursor + written), 0);
    // The paste writes whole blocks, so the old sound behind the mix is silenced up to the block's
    // end. Zero the whole range first, then lay the mix over its start.
    std::fill(expected.begin() + c.editCursor, expected.begin() + c.editCursor + written, 0);
    std::copy(mix.begin(), mix.end(), expected.begin() + c.editCursor);
    const std::vector<uint8_t> data = SoundData();
    ASSERT_EQ(data.size(), expected.size());
    EXPECT_TRUE(data == expected);
    EXPECT_EQ(SoundFileLength, expected.size());
    EXPECT_EQ(PeakData(), vyr::processtest::UpdatedPeaks(peaksBefore, data, c.editCursor, c.editCursor + written));
    EXPECT_EQ(MarkBegin, c.editCursor);
    // The mark ends with the mix itself, not with the silence that fills the last block.
    EXPECT_EQ(MarkEnd, c.editCursor + mix.size());
    EXPECT_EQ(TrackLevel, faders);

    Undo();
    EXPECT_TRUE(ReadDosFile(Path("TAKE.SND").c_str()) == fileBefore);
    EXPECT_EQ(PeakData(), peaksBefore);
    EXPECT_EQ(SoundFileLength, original.size());
    CloseSoundFiles();
  }
}

// Track 1 ends at byte 8000 and track 2 holds only a lost file, which counts as nothing. No
// material is left from 8000 on, or with track 1 muted.
TEST_F(MixdownTest, NothingToPasteAsksNothing) {
  const std::vector<uint8_t> original = vyr::soundtest::PatternFrames(4000);
  OpenSound(original);
  SetTables({"", {{{kRegion, 0, 0, 8000}}, {{kLost, 0, 0, 50000}}}});
  struct Refusal {
    const char* name;
    uint32_t cursor;
    uint16_t muted;
  };
  for (const Refusal& r : {Refusal{"cursor at the end", 8000, 0}, Refusal{"cursor past the end", 9000, 0},
                           Refusal{"every track with material muted", 0, 0b1}}) {
    SCOPED_TRACE(r.name);
    MultiTrkCursor = r.cursor;
    TrackMuteFlag[0] = r.muted & 1;
    vyr::harness::ClearEventLines();
    PasteRefused();
    EXPECT_TRUE(Boxes().empty()) << Events();
    EXPECT_EQ(SoundData(), original);
  }
  // Both go back so that there is material again and the running transport is the one reason left
  // to refuse.
  TrackMuteFlag[0] = 0;
  MultiTrkCursor = 0;
  // A transport that runs keeps its ring: nothing is asked either.
  TransportState = TS_PLAYFILE;
  PasteRefused();
  TransportState = TS_STOPPED;
  EXPECT_EQ(SoundData(), original);
}

TEST_F(MixdownTest, AShortWriteEndsThePasteWithMarkAndUndoOverWhatWasWritten) {
  // Whole peak groups: the area past the end has no sample or peak bytes for the undo to save.
  const std::vector<uint8_t> original = vyr::soundtest::PatternFrames(4096);
  OpenSound(original);
  const std::vector<uint8_t> fileBefore = ReadDosFile(Path("TAKE.SND").c_str());
  const std::vector<uint8_t> peaksBefore = PeakData();
  const Case c{"", {{{kRegion, 0, 0, 60000}}}, 0, static_cast<uint32_t>(original.size())};
  SetTables(c);
  MultiTrkCursor = 0;
  EditCursorPos = c.editCursor;
  // A few writes in (the undo file's, then the first blocks), the disk is full.
  vyr::harness::ArmFault("disk.full", "5");
  vyr::harness::PushAnswer("OK");  // the message that the paste stopped
  Paste();
  // The fault has to strike between the first block and the last. These are ASSERTs because the
  // count is used below to take bytes from the mix.
  ASSERT_GT(ProcessBytesDone, 0u);
  ASSERT_LT(ProcessBytesDone, WholeBlocks(60000));
  const std::vector<uint8_t> mix = SoxMix(c);
  std::vector<uint8_t> expected = original;
  expected.insert(expected.end(), mix.begin(), mix.begin() + ProcessBytesDone);
  EXPECT_TRUE(SoundData() == expected);
  EXPECT_EQ(SoundFileLength, expected.size());
  EXPECT_EQ(MarkBegin, original.size());
  EXPECT_EQ(MarkEnd, original.size() + ProcessBytesDone);
  bool told = false;
  // The question before the paste is a box as well, so all of them are searched for the message.
  for (const std::string& b : Boxes()) told = told || b.find("Only Partly Processed") != std::string::npos;
  EXPECT_TRUE(told) << Events();

  Undo();
  EXPECT_TRUE(ReadDosFile(Path("TAKE.SND").c_str()) == fileBefore);
  EXPECT_EQ(PeakData(), peaksBefore);
}

TEST_F(MixdownTest, AWaveFileThatGrowsTellsSoxItsNewLengthAndUndoTheOld) {
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(3000);
  std::vector<uint8_t> file(kWaveFileHeaderBytes);
  BuildWaveHeader(file.data(), SampleRate, static_cast<uint32_t>(kWaveFileHeaderBytes + data.size()));
  file.insert(file.end(), data.begin(), data.end());
  const std::string path = Path("TAKE.WAV");
  vyr::soundtest::WriteDosFile(path.c_str(), file);
  lstrcpy(szSoundFileName, path.c_str());
  OpenSoundFile();
  ASSERT_GT(HandleSoundFile, 0);
  // The file holds 12000 bytes of sound. Pasting 40000 at 8000 overwrites its last 4000 and takes
  // it to at least 48000, so the header has to change.
  const Case c{"", {{{kRegion, 0, 0, 40000}}}, 0, 8000};
  SetTables(c);
  MultiTrkCursor = 0;
  EditCursorPos = c.editCursor;

  Paste();
  EXPECT_EQ(SoundFileLength, c.editCursor + WholeBlocks(40000));
  // sox takes the length from the header on disk, while SoundFileLength above is the editor's own
  // count, without the header.
  EXPECT_EQ(SoxFrames(HostPath(path)), (c.editCursor + WholeBlocks(40000)) / 4);

  Undo();
  EXPECT_TRUE(ReadDosFile(path.c_str()) == file);
  EXPECT_EQ(SoxFrames(HostPath(path)), 3000u);
}

}  // namespace
