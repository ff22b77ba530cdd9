/*
 * Cuts marked areas out of sound files through the editor's cuts window, then checks the bytes
 * left, the peak file, the mark, the header sizes and the Undo state. A test opens a file, sets
 * the mark and lets CutWith press the button and script the answer to the question. Expected
 * contents come from Without, applied to copies taken before the cut. The current file, the mark
 * and the window handle are editor globals, so loops close the file before the next case.
 */
#include "editing/processcuts.h"

#include "core/files/soundheader.h"
#include "harness/faults.h"
#include "kernel/bytes.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using vyr::processtest::ProcessFixture;
using vyr::soundtest::PatternFrames;
using vyr::soundtest::ReadDosFile;

class ProcessCutsTest : public ProcessFixture {
 protected:
  void TearDown() override {
    // The base TearDown closes only the volume and mix windows, so a cuts window left by a
    // cancelled or failed test has to go here, before the files are closed.
    if (hWndCuts) DestroyProcessCutsWindow();
    ProcessFixture::TearDown();
  }
  // Opens the window and presses "Cut Snd File"; the question is answered by `confirm`.
  static void CutWith(const std::string& confirm) {
    // A cancelled question leaves the window open, and a later call then reuses it. A failed
    // ASSERT leaves only this helper; the calling test runs on.
    if (!hWndCuts) {
      ASSERT_EQ(CreateProcessCutsWindow(), 0u);
    }
    // Posted rather than sent, so the press is handled while the script runs and the script can
    // answer the question.
    PostMessage(hWndCuts, WM_COMMAND, kCutsCutButton, 0);
    vyr::harness::Script s;
    s.Lines(confirm);
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  }
};

// Returns v with [from, to) removed; needs from <= to <= v.size(), as nothing is checked.
std::vector<uint8_t> Without(const std::vector<uint8_t>& v, uint32_t from, uint32_t to) {
  std::vector<uint8_t> out(v.begin(), v.begin() + from);
  out.insert(out.end(), v.begin() + to, v.end());
  return out;
}

TEST_F(ProcessCutsTest, RemovesTheMarkedAreaAndMovesThePeaksDown) {
  struct Case {
    const char* name;
    uint32_t from, to;
  };
  const Case cases[] = {
      {"inside, over several blocks", 4 * 1111, 4 * 1111 + 3 * 61440 + 4 * 77},
      {"up to the end", 4 * 20000, 4 * 90000},
      {"from the start", 0, 4 * 5000},
      {"the whole file", 0, 4 * 90000},
  };
  const std::vector<uint8_t> data = PatternFrames(90000);
  for (const Case& c : cases) {
    OpenSound(data);
    const std::vector<uint8_t> peaks = PeakData();
    Mark(c.from, c.to);
    CutWith("key enter");
    EXPECT_TRUE(SoundData() == Without(data, c.from, c.to)) << c.name;
    EXPECT_EQ(SoundFileLength, data.size() - (c.to - c.from)) << c.name;
    // Each 1024 sound bytes have one 4-byte peak entry, so a byte position shifted by 8 and
    // rounded down to 4 is its entry's offset. In the first case 4444 gives 16 and 189072 gives
    // 736, so 720 peak bytes go. The min keeps the range inside the peak data.
    const uint32_t peakFrom = (c.to >> 8) & ~3u, peakTo = (c.from >> 8) & ~3u;
    EXPECT_TRUE(PeakData() == Without(peaks, peakTo, std::min<uint32_t>(peakFrom, static_cast<uint32_t>(peaks.size()))))
        << c.name;
    EXPECT_EQ(MarkBegin, c.from);
    EXPECT_EQ(MarkEnd, c.from) << "nothing is marked after the cut";
    EXPECT_EQ(hWndCuts, 0);
    EXPECT_TRUE(Boxes().empty()) << Events();
    CloseSoundFiles();
  }
}

TEST_F(ProcessCutsTest, OkIsDisabledAndTheEarlierUndoIsDropped) {
  const std::vector<uint8_t> data = PatternFrames(20000);
  OpenSound(data);
  Mark(4000, 8000);
  ASSERT_TRUE(ProcessVolumeAt(60, 60));
  ASSERT_TRUE(UndoEnabled());
  Mark(12000, 16000);
  ASSERT_EQ(CreateProcessCutsWindow(), 0u);
  PostMessage(hWndCuts, WM_COMMAND, kCutsCutButton, 0);
  vyr::harness::Script s;
  // While the question waits its OK button is greyed; Cancel leaves everything and the window.
  s.Button("Cancel", "WARNING!");
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  EXPECT_NE(hWndCuts, 0);
  EXPECT_TRUE(UndoEnabled());
  EXPECT_EQ(SoundFileLength, data.size());
  // The window is still open from the cancelled try, so this presses its button again with the
  // same mark.
  CutWith("button \"OK / No Undo\" in \"WARNING!\"");
  EXPECT_EQ(SoundFileLength, data.size() - 4000);
  EXPECT_FALSE(UndoEnabled()) << "after a cut Undo is greyed";
  EXPECT_FALSE(vyr::soundtest::DosFileExists((std::string(szUndoPath) + "VYR.UDO").c_str()));
}

TEST_F(ProcessCutsTest, AWaveFileKeepsItsHeaderWithTheNewSizes) {
  const std::vector<uint8_t> data = PatternFrames(30000);
  std::vector<uint8_t> file(kWaveFileHeaderBytes);
  BuildWaveHeader(file.data(), SampleRate, static_cast<uint32_t>(kWaveFileHeaderBytes + data.size()));
  file.insert(file.end(), data.begin(), data.end());
  vyr::soundtest::WriteDosFile(Path("TAKE.WAV").c_str(), file);
  lstrcpy(szSoundFileName, Path("TAKE.WAV").c_str());
  OpenSoundFile();
  ASSERT_GT(HandleSoundFile, 0);
  ASSERT_EQ(SoundHeaderSize, kWaveFileHeaderBytes);
  Mark(4 * 100, 4 * 10100);
  CutWith("key enter");
  const std::vector<uint8_t> after = ReadDosFile(Path("TAKE.WAV").c_str());
  ASSERT_EQ(after.size(), kWaveFileHeaderBytes + data.size() - 40000);
  // A RIFF size leaves out the 8 bytes of the tag and the size field itself.
  EXPECT_EQ(GetLe32(&after[4]), after.size() - 8) << "RIFF size";
  EXPECT_EQ(GetLe32(&after[40]), data.size() - 40000) << "data size";
  // soxi reads the header as every other program would.
  const std::string host = vyr::kernel::DriveFolder('C') + "/" + vyr::soundtest::TestFolder().substr(3) + "/TAKE.WAV";
  FILE* p = popen(("soxi -s " + host + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[64] = "";
  const bool got = std::fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  ASSERT_TRUE(got) << "soxi is needed for this test";
  // 30000 frames less the 10000 marked ones.
  EXPECT_EQ(std::stoul(line), 20000u) << "samples per channel";
}

// A read failing anywhere: the cut either completes, or stops before shortening the file and
// says how far its move got.
TEST_F(ProcessCutsTest, AFailedMoveStopsBeforeShorteningAndSaysSo) {
  const std::vector<uint8_t> data = PatternFrames(90000);
  int stopped = 0;
  for (int k = 1; k <= 12; ++k) {
    OpenSound(data);
    Mark(4 * 1000, 4 * 2000);
    // Armed after OpenSound so that opening does not use up the fault; k moves the failing read
    // further along on each pass.
    vyr::harness::ArmFault("file.readfail", std::to_string(k));
    vyr::harness::PushAnswer("OK");
    CutWith("key enter");
    vyr::harness::ClearFaults();
    // Drops the OK pushed above if no box took it, so it cannot answer a box in the next pass.
    std::string unused;
    vyr::harness::TakeAnswer(unused);
    const std::vector<uint8_t> after = SoundData();
    const auto boxes = Boxes();
    const bool moveFailed = !boxes.empty() && boxes[0].find("The Cut Could Not Be Completed!") != std::string::npos;
    if (moveFailed) {
      ++stopped;
      EXPECT_EQ(after.size(), data.size()) << "not shortened, fault at " << k;
      // The move covers what lies behind the mark: 360000 - 8000 = 352000 bytes.
      EXPECT_NE(boxes[0].find(" Of 352000 Bytes Were Moved"), std::string::npos) << boxes[0];
    } else if (after.size() != data.size()) {
      EXPECT_TRUE(after == Without(data, 4 * 1000, 4 * 2000)) << "fault at " << k;
    }
    CloseSoundFiles();
  }
  // Without this the loop could pass with no fault ever landing in the move.
  EXPECT_GT(stopped, 0) << "no fault reached the move";
}

}  // namespace
