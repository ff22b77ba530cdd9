#include "editing/volume.h"

#include "core/program/mainwnd.h"
#include "editing/processframe.h"
#include "editing/rewrite.h"
#include "harness/faults.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vyr::processtest::ProcessFixture;
using vyr::processtest::ScaledCopy;
using vyr::processtest::UpdatedPeaks;
using vyr::soundtest::PatternFrames;

class ProcessVolumeTest : public ProcessFixture {};

// Frames that reach both ends of the sample range and change from group to group, so every
// recomputed peak entry differs from its neighbours.
std::vector<uint8_t> LoudFrames(uint32_t frames) {
  std::vector<uint8_t> bytes(size_t{frames} * 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const int32_t v = static_cast<int32_t>((i * 2654435761u) >> 16) - 32768;
    PutLeS16(&bytes[size_t{i} * 4], static_cast<int16_t>(v));
    PutLeS16(&bytes[size_t{i} * 4 + 2], static_cast<int16_t>(v / ((i >> 8) % 7 + 1)));
  }
  return bytes;
}

// Also when no memory can be had for a transfer block, so that everything moves through the
// one work chunk.
TEST_F(ProcessVolumeTest, RewritesTheMarkedAreaAndItsPeaksAndClosesTheWindow) {
  const std::vector<uint8_t> data = LoudFrames(70000 * kTransferChunks);
  // Neither end on a group, chunk or block boundary; more than two blocks long.
  const uint32_t from = 4 * 1111, to = 4 * 1111 + 2 * 61440 * kTransferChunks + 4 * 3333;
  for (const bool lowMemory : {false, true}) {
    SCOPED_TRACE(lowMemory ? "without memory for a block" : "with a block");
    OpenSound(data);
    const std::vector<uint8_t> peaks = PeakData();
    Mark(from, to);
    if (lowMemory) vyr::harness::ArmFault("alloc.global", "always");
    ASSERT_TRUE(ProcessVolumeAt(64, 75, "button \"OK\" in \"WARNING!\"", {"OK"}));
    const std::vector<uint8_t> expected = ScaledCopy(data, from, to, 64, 75);
    EXPECT_TRUE(SoundData() == expected) << "sound data";
    EXPECT_TRUE(PeakData() == UpdatedPeaks(peaks, expected, from, to)) << "peak data";
    EXPECT_EQ(hWndVolume, 0) << "the window closes after the process";
    EXPECT_EQ(nCommandLockFlag, 0);
    EXPECT_TRUE(UndoEnabled());
    EXPECT_EQ(HandleSoundFile > 0 && HandlePeakFile > 0, true) << "both files open again";
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << Events();
    EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"Current Level Settings Caused Clipping On Right Channel!\" -> OK");
    Undo();
    EXPECT_TRUE(SoundData() == data) << "undo";
    EXPECT_TRUE(PeakData() == peaks) << "undo";
    vyr::harness::ClearFaults();
    CloseSoundFiles();
  }
}

TEST_F(ProcessVolumeTest, ZeroDbLeavesTheDataButStillSavesUndoAndRewritesThePeaks) {
  const std::vector<uint8_t> data = LoudFrames(5000);
  OpenSound(data);
  // Stale peak entries show whether the process rewrote them.
  std::vector<uint8_t> stale(PeakData().size(), 0x55);
  vyr::soundtest::WriteDosFile(Path("TAKE.SPD").c_str(), stale);
  CloseSoundFiles();
  OpenSound(data);
  Mark(0, 4 * 5000);
  ASSERT_TRUE(ProcessVolumeAt(70, 70));
  EXPECT_TRUE(SoundData() == data);
  EXPECT_TRUE(PeakData() == UpdatedPeaks(stale, data, 0, 4 * 5000));
  EXPECT_TRUE(UndoEnabled());
  EXPECT_TRUE(vyr::soundtest::DosFileExists((std::string(szUndoPath) + "VYR.UDO").c_str()));
  EXPECT_TRUE(Boxes().empty()) << Events();
}

TEST_F(ProcessVolumeTest, ClippingIsReportedPerChannel) {
  struct Case {
    uint16_t left, right;
    const char* message;
  };
  const Case cases[] = {
      {100, 70, "Current Level Settings Caused Clipping On Left Channel!"},
      {70, 100, "Current Level Settings Caused Clipping On Right Channel!"},
      {100, 100, "Current Level Settings Caused Clipping On Both Channels!"},
      {60, 0, nullptr},
  };
  for (const Case& c : cases) {
    OpenSound(LoudFrames(2000));
    Mark(0, 8000);
    ASSERT_TRUE(ProcessVolumeAt(c.left, c.right, "button \"OK / No Undo\" in \"WARNING!\"", {"OK"}));
    const auto boxes = Boxes();
    if (!c.message) {
      EXPECT_TRUE(boxes.empty()) << Events();
      std::string unused;
      vyr::harness::TakeAnswer(unused);
    } else {
      ASSERT_EQ(boxes.size(), 1u) << Events();
      EXPECT_EQ(boxes[0], std::string("messagebox \"WARNING!\" \"") + c.message + "\" -> OK");
    }
    CloseSoundFiles();
  }
}

TEST_F(ProcessVolumeTest, TheQuestionsAnswers) {
  struct Case {
    const char* confirm;
    bool processed;
    bool undo;
    bool windowOpen;
  };
  const Case cases[] = {
      {"button \"Cancel\" in \"WARNING!\"", false, false, true},
      {"key escape", false, false, true},
      {"key enter", true, true, false},
      {"key shift+enter", true, false, false},
      {"button \"OK / No Undo\" in \"WARNING!\"", true, false, false},
  };
  const std::vector<uint8_t> data = PatternFrames(3000);
  for (const Case& c : cases) {
    OpenSound(data);
    DropUndoInfo();
    Mark(400, 8000);
    ASSERT_TRUE(ProcessVolumeAt(60, 60, c.confirm));
    EXPECT_EQ(SoundData() != data, c.processed) << c.confirm;
    EXPECT_EQ(UndoEnabled(), c.undo) << c.confirm;
    EXPECT_EQ(hWndVolume != 0, c.windowOpen) << c.confirm;
    EXPECT_EQ(hWndConfirm, 0) << c.confirm;
    if (hWndVolume) DestroyVolumeWindow();
    CloseSoundFiles();
  }
}

TEST_F(ProcessVolumeTest, NoMarkedAreaOpensNoWindowAndNoFileSaysNothing) {
  OpenSound(PatternFrames(300));
  Mark(400, 400);
  vyr::harness::PushAnswer("OK");
  CmdProcessVolume();
  EXPECT_EQ(hWndVolume, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "messagebox \"WARNING!\" \"No Currently Marked Area!\" -> OK");
  CloseSoundFiles();
  vyr::harness::ClearEventLines();
  Mark(0, 400);
  CmdProcessVolume();
  EXPECT_EQ(hWndVolume, 0);
  EXPECT_TRUE(Boxes().empty());
}

// A marked area of more than 256 whole blocks: the peak buffer is written once after the 256th
// block and the rest at the end, also when the 257th block is the last and short.
TEST_F(ProcessVolumeTest, AnAreaPastTheFlushCountLosesAndDoublesNoPeakEntry) {
  const uint32_t bytes = 256u * kPeakChunkBytes + 5000;
  const std::vector<uint8_t> data = LoudFrames(bytes / 4 + 3000);
  OpenSound(data);
  std::vector<uint8_t> stale(PeakData().size(), 0x55);
  vyr::soundtest::WriteDosFile(Path("TAKE.SPD").c_str(), stale);
  CloseSoundFiles();
  OpenSound(data);
  Mark(4 * 300, 4 * 300 + bytes);
  ASSERT_TRUE(ProcessVolumeAt(69, 66, "key shift+enter"));
  const std::vector<uint8_t> expected = ScaledCopy(data, 4 * 300, 4 * 300 + bytes, 69, 66);
  EXPECT_TRUE(SoundData() == expected);
  EXPECT_TRUE(PeakData() == UpdatedPeaks(stale, expected, 4 * 300, 4 * 300 + bytes));
}

// sox's vol with the exact gain M / D of each level is the oracle: it rounds to the nearest
// value and limits to -32768..32767, where the level scale rounds towards zero and limits to
// -32767..32767. Every sample must be sox's, or differ from it by exactly those rules.
TEST_F(ProcessVolumeTest, MatchesSoxVolWithTheExactGainOfEachLevel) {
  // Every 16-bit value once on the left and, reversed, on the right.
  std::vector<uint8_t> data(65536 * 4);
  for (uint32_t i = 0; i < 65536; ++i) {
    PutLe16(&data[i * 4], static_cast<uint16_t>(i));
    PutLe16(&data[i * 4 + 2], static_cast<uint16_t>(65535 - i));
  }
  const char* tmp = std::getenv("VYR_TEST_TMP");
  const std::string dir = std::string(tmp ? tmp : "/tmp") + "/soxvol";
  std::filesystem::create_directories(dir);
  const std::string in = dir + "/in.raw";
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
  for (uint16_t level : {0, 1, 9, 29, 30, 50, 64, 69, 71, 77, 90, 100}) {
    const GAINRATIO r = LevelToRatio(static_cast<int16_t>(level));
    const std::string out = dir + "/out" + std::to_string(level) + ".raw";
    char gain[40];
    std::snprintf(gain, sizeof gain, "%.17g", static_cast<double>(r.mult) / r.div);
    const std::string cmd = "sox -D -t raw -r 44100 -e signed -b 16 -c 2 " + in + " -t raw " + out + " vol " + gain +
                            " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "sox is needed for this test: " << cmd;
    std::ifstream f(out, std::ios::binary);
    const std::vector<uint8_t> sox((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(sox.size(), data.size()) << level;

    OpenSound(data);
    Mark(0, static_cast<uint32_t>(data.size()));
    ASSERT_TRUE(ProcessVolumeAt(level, level, "key shift+enter", {"OK"}));
    const std::vector<uint8_t> ours = SoundData();
    CloseSoundFiles();
    std::string unused;
    vyr::harness::TakeAnswer(unused);
    ASSERT_EQ(ours.size(), data.size());
    int same = 0, rounded = 0, wrong = 0;
    for (size_t at = 0; at < data.size(); at += 2) {
      const int32_t s = GetLeS16(&data[at]), o = GetLeS16(&ours[at]), x = GetLeS16(&sox[at]);
      const int64_t p = int64_t{s < 0 ? -s : s} * r.mult;  // |s| x M, compared with D
      const int32_t sign = s < 0 ? -1 : 1;
      bool fine = o == x;
      if (fine) ++same;
      // sox rounds a quotient whose remainder is half the divisor or more away from zero ...
      else if (x == o + sign && 2 * (p % r.div) >= r.div) fine = ++rounded > 0;
      // ... and gives -32768 where the scale stops at -32767.
      else if (x == -32768 && o == -32767) fine = true;
      if (!fine && wrong++ < 3)
        ADD_FAILURE() << "level " << level << " sample " << s << ": ours " << o << ", sox " << x;
    }
    EXPECT_EQ(wrong, 0) << "level " << level;
    EXPECT_GT(same, 65536) << "level " << level;
  }
}

}  // namespace
