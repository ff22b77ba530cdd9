#include "editing/clipboard.h"

#include "core/files/soundfile.h"
#include "kernel/bytes.h"
#include "kernel/dosfs.h"
#include "editor/sox_oracle.h"
#include "harness/faults.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vyr::processtest::ProcessFixture;
using vyr::processtest::RebuiltPeaks;
using vyr::soundtest::ReadDosFile;

class ClipboardTest : public ProcessFixture {
 protected:
  // Writes `header` then `data` as `name` and makes it the current file.
  void OpenWith(const std::vector<uint8_t>& header, const std::vector<uint8_t>& data, const char* name) {
    std::vector<uint8_t> file = header;
    file.insert(file.end(), data.begin(), data.end());
    vyr::soundtest::WriteDosFile(Path(name).c_str(), file);
    lstrcpy(szSoundFileName, Path(name).c_str());
    OpenSoundFile();
    ASSERT_GT(HandleSoundFile, 0);
    ASSERT_EQ(SoundHeaderSize, header.size());
    ASSERT_EQ(SoundFileLength, data.size());
  }
  static std::vector<uint8_t> WaveHeader(size_t dataBytes) {
    std::vector<uint8_t> h(kWaveFileHeaderBytes);
    BuildWaveHeader(h.data(), SampleRate, static_cast<uint32_t>(kWaveFileHeaderBytes + dataBytes));
    return h;
  }

  static void Copy(uint32_t begin, uint32_t end) {
    Mark(begin, end);
    PostMessage(hWndMain, WM_COMMAND, kCopyMarkedCommand, 0);
    vyr::harness::Script s;
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  // Edit / Paste Clipboard at `cursor`, the question answered by `confirm`.
  static void PasteAt(uint32_t cursor, const std::string& confirm = "button \"OK\" in \"WARNING!\"") {
    EditCursorPos = cursor;
    PostMessage(hWndMain, WM_COMMAND, kPasteClipboardCommand, 0);
    vyr::harness::Script s;
    s.Lines(confirm);
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  static bool PasteEnabled() {
    return (GetMenuState(hMenuMain, kPasteClipboardCommand, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
  }
};

// `dest` with `clip` written over it from `at`, longer where the clip runs past its end.
std::vector<uint8_t> PastedCopy(std::vector<uint8_t> dest, const std::vector<uint8_t>& clip, uint32_t at) {
  if (at + clip.size() > dest.size()) dest.resize(at + clip.size());
  std::copy(clip.begin(), clip.end(), dest.begin() + at);
  return dest;
}

// Pastes from another file and from the same file, inside it, overlapping the clipboard's range
// in either direction, and past its end: the file holds the clipboard's bytes as they were at
// the cursor, its peak file is the one its samples give, and Undo gives back the original
// bytes and length.
TEST_F(ClipboardTest, APasteWritesTheCopiedBytesAndUndoGivesTheOriginalBack) {
  struct Case {
    const char* name;
    bool sameFile;
    // In frames; the cursor at a peak group's start and the lengths whole groups, where the peak
    // entries the paste writes are those a rebuild gives.
    uint32_t clipBegin, clipEnd;
    uint32_t cursor;
  };
  const Case cases[] = {
      {"another file, inside", false, 100, 40036, 2048},
      {"another file, past the end", false, 3, 19971, 45056},
      {"another file, at the end", false, 0, 7168, 50176},
      {"same file, range after the cursor and overlapping it", true, 20001, 47905, 5120},
      {"same file, range before the cursor and overlapping it", true, 1001, 40937, 11264},
      {"same file, overlapping and past the end", true, 0, 50176, 20480},
      {"same file, a short range just before the cursor", true, 5000, 5256, 5120},
  };
  const std::vector<uint8_t> source = vyr::soundtest::PatternFrames(50176, 30000);
  const std::vector<uint8_t> dest = vyr::soundtest::PatternFrames(50176);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.sameFile) {
      OpenSound(source, "SOURCE.SND");
      Copy(4 * c.clipBegin, 4 * c.clipEnd);
    }
    OpenSound(dest);
    const std::vector<uint8_t> fileBefore = ReadDosFile(Path("TAKE.SND").c_str()), peaksBefore = PeakData();
    if (c.sameFile) Copy(4 * c.clipBegin, 4 * c.clipEnd);
    const std::vector<uint8_t>& from = c.sameFile ? dest : source;
    const std::vector<uint8_t> clip(from.begin() + 4 * c.clipBegin, from.begin() + 4 * c.clipEnd);
    PasteAt(4 * c.cursor);
    const std::vector<uint8_t> expected = PastedCopy(dest, clip, 4 * c.cursor);
    EXPECT_TRUE(SoundData() == expected);
    EXPECT_EQ(SoundFileLength, expected.size());
    EXPECT_TRUE(PeakData() == RebuiltPeaks(expected)) << "the peak file follows the samples";
    EXPECT_EQ(PeakFileLength, PeakData().size());
    EXPECT_EQ(MarkBegin, 4 * c.cursor) << "the pasted range is marked";
    EXPECT_EQ(MarkEnd, 4 * c.cursor + clip.size());
    vyr::harness::ClearEventLines();
    Undo();
    EXPECT_TRUE(ReadDosFile(Path("TAKE.SND").c_str()) == fileBefore);
    EXPECT_TRUE(PeakData() == peaksBefore);
    EXPECT_EQ(SoundFileLength, dest.size());
    EXPECT_EQ(PeakFileLength, peaksBefore.size());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << Events();
    EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"Undo Paste?\" -> OK");
    CloseSoundFiles();
  }
}

// A paste that lengthens a WAVE file refreshes its sizes, so other programs read the new length;
// its Undo gives back the file as it was, header included. A headerless file stays headerless.
TEST_F(ClipboardTest, APasteThatLengthensAFileKeepsItsHeaderTrue) {
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(30000);
  struct Case {
    const char* name;
    std::vector<uint8_t> header;
  };
  const Case cases[] = {{"TAKE.WAV", WaveHeader(data.size())}, {"TAKE.RAW", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWith(c.header, data, c.name);
    const std::vector<uint8_t> before = ReadDosFile(Path(c.name).c_str());
    Copy(0, 4 * 20000);
    PasteAt(4 * 25000);
    const std::vector<uint8_t> after = ReadDosFile(Path(c.name).c_str());
    const size_t grown = c.header.size() + 4 * 45000;
    ASSERT_EQ(after.size(), grown);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 4 * 20000, after.begin() + c.header.size() + 4 * 25000));
    if (!c.header.empty()) {
      EXPECT_EQ(GetLe32(&after[4]), after.size() - 8) << "RIFF size";
      EXPECT_EQ(GetLe32(&after[40]), 4u * 45000) << "data size";
      // sox reads the header as every other program would.
      const std::string host = vyr::kernel::DriveFolder('C') + "/" + vyr::soundtest::TestFolder().substr(3) + "/" + c.name;
      const auto frames = SoxFrames(host);
      ASSERT_TRUE(frames.has_value()) << "sox is needed for this test";
      EXPECT_EQ(*frames, 45000u) << "samples per channel";
    } else {
      EXPECT_TRUE(std::equal(data.begin(), data.begin() + 4 * 25000, after.begin())) << "no header was added";
    }
    Undo();
    EXPECT_TRUE(ReadDosFile(Path(c.name).c_str()) == before);
    CloseSoundFiles();
  }
}

// A read or a write failing anywhere in a paste that lengthens the file, forward from another
// file or backward over its own source: the paste completes, changes nothing, or stops part way
// and says so; whenever it left an undo, Undo gives back the original bytes, length and peaks.
TEST_F(ClipboardTest, APasteStoppedByAFailureIsUndoneExactly) {
  const std::vector<uint8_t> source = vyr::soundtest::PatternFrames(40000, 7000);
  const std::vector<uint8_t> dest = vyr::soundtest::PatternFrames(50000);
  int stopped = 0, undone = 0;
  for (const char* fault : {"file.readfail", "file.writefail"})
    for (const bool sameFile : {false, true})
      for (int k = 1; k <= 14; ++k) {
        SCOPED_TRACE(::testing::Message() << fault << (sameFile ? " same file" : " another file") << " at " << k);
        if (!sameFile) {
          OpenSound(source, "SOURCE.SND");
          Copy(0, 4 * 40000);
        }
        OpenSound(dest);
        const std::vector<uint8_t> fileBefore = ReadDosFile(Path("TAKE.SND").c_str()), peaksBefore = PeakData();
        if (sameFile) Copy(4 * 1000, 4 * 41000);
        vyr::harness::ArmFault(fault, std::to_string(k));
        for (int i = 0; i < 3; ++i) vyr::harness::PushAnswer("OK");
        PasteAt(4 * 30000);
        vyr::harness::ClearFaults();
        std::string unused;
        while (vyr::harness::TakeAnswer(unused)) {
        }
        const auto boxes = Boxes();
        const auto said = [&](const char* text) {
          return std::any_of(boxes.begin(), boxes.end(), [&](const std::string& b) { return b.find(text) != std::string::npos; });
        };
        if (said("Only Partly Processed")) ++stopped;
        if (!said("Not Enough Space To Save Undo Information!") && UndoEnabled()) {
          ++undone;
          vyr::harness::ClearEventLines();
          Undo();
          EXPECT_TRUE(ReadDosFile(Path("TAKE.SND").c_str()) == fileBefore);
          EXPECT_TRUE(PeakData() == peaksBefore);
          EXPECT_EQ(SoundFileLength, dest.size());
        }
        CloseSoundFiles();
      }
  EXPECT_GT(stopped, 0) << "no failure reached the paste's blocks";
  EXPECT_GT(undone, stopped) << "the stopped pastes were undone";
}

TEST_F(ClipboardTest, AClipboardWhoseFileIsGoneWritesNothing) {
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(5000);
  OpenSound(data, "GONE.SND");
  Copy(0, 4000);
  CloseSoundFiles();
  OFSTRUCT of;
  OpenFile(Path("GONE.SND").c_str(), &of, OF_DELETE);
  OpenSound(data);
  vyr::harness::PushAnswer("OK");
  PasteAt(0, "");
  EXPECT_TRUE(SoundData() == data);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u) << Events();
  EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"The ClipBoard SoundFile Cannot Be Opened!\\nNothing Was Pasted.\" -> OK");
}

// Paste Clipboard is offered once something was copied, and still after the file was closed
// and another opened; Copy Marked needs a marked area.
TEST_F(ClipboardTest, PasteIsOfferedOnceSomethingWasCopied) {
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(5000);
  OpenSound(data);
  EXPECT_FALSE(PasteEnabled());
  vyr::harness::PushAnswer("OK");
  Copy(400, 400);
  EXPECT_FALSE(PasteEnabled());
  ASSERT_EQ(Boxes().size(), 1u) << Events();
  EXPECT_EQ(Boxes()[0], "messagebox \"WARNING!\" \"No Currently Marked Area!\" -> OK");
  Copy(400, 4000);
  EXPECT_TRUE(PasteEnabled());
  EXPECT_EQ(ClipStart, 400u);
  EXPECT_EQ(ClipEnd, 4000u);
  PostMessage(hWndMain, WM_COMMAND, 1052, 0);
  vyr::harness::Script s;
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  EXPECT_FALSE(PasteEnabled());
  OpenSound(data, "OTHER.SND");
  EXPECT_TRUE(PasteEnabled());
  PasteAt(0);
  EXPECT_TRUE(std::equal(data.begin() + 400, data.begin() + 4000, SoundData("OTHER.SND").begin()));
}

}  // namespace
