#include "editing/undo.h"

#include "editing/processframe.h"
#include "editing/rewrite.h"
#include "harness/faults.h"
#include "kernel/bytes.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vyr::processtest::ProcessFixture;
using vyr::processtest::ScaledCopy;
using vyr::soundtest::PatternFrames;
using vyr::soundtest::ReadDosFile;

class UndoTest : public ProcessFixture {
 protected:
  std::string UndoFile() const { return std::string(szUndoPath) + "VYR.UDO"; }
};

constexpr uint32_t kFrames = 50000;

TEST_F(UndoTest, RestoresTheSoundAndPeakBytesExactly) {
  struct Case {
    const char* name;
    uint32_t from, to;
  };
  const Case cases[] = {
      {"inside the file", 4 * 777, 4 * 777 + 61440 + 4 * 4321},
      {"reaching the end", 4 * 33333, 4 * kFrames},
      {"the whole file", 0, 4 * kFrames},
      {"shorter than a peak group", 4 * 10001, 4 * 10250},
  };
  const std::vector<uint8_t> data = PatternFrames(kFrames);
  for (const Case& c : cases) {
    OpenSound(data);
    const std::vector<uint8_t> peaks = PeakData();
    Mark(c.from, c.to);
    ASSERT_TRUE(ProcessVolumeAt(55, 80, "button \"OK\" in \"WARNING!\"", {"OK"}));
    ASSERT_TRUE(SoundData() == ScaledCopy(data, c.from, c.to, 55, 80)) << c.name;
    ASSERT_TRUE(UndoEnabled()) << c.name;
    Mark(0, 0);
    vyr::harness::ClearEventLines();
    Undo();
    EXPECT_TRUE(SoundData() == data) << c.name;
    EXPECT_TRUE(PeakData() == peaks) << c.name;
    EXPECT_EQ(MarkBegin, c.from) << "the saved area is marked again: " << c.name;
    EXPECT_EQ(MarkEnd, c.to) << c.name;
    EXPECT_FALSE(UndoEnabled()) << "used once: " << c.name;
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << Events();
    EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"Undo Volume Change?\" -> OK");
    // Undo twice: the second has nothing to restore and asks nothing.
    vyr::harness::ClearEventLines();
    Undo();
    EXPECT_TRUE(Boxes().empty()) << c.name;
    EXPECT_TRUE(SoundData() == data) << c.name;
    CloseSoundFiles();
  }
}

// The undo file takes the room for the whole area before the copy; an area running past the end
// of the sound file saves only what the file holds, and the undo file ends with it.
TEST_F(UndoTest, AnAreaPastTheEndSavesWhatTheFileHoldsAndNoMore) {
  const std::vector<uint8_t> data = PatternFrames(kFrames);
  OpenSound(data);
  const std::vector<uint8_t> peaks = PeakData();
  const uint32_t from = 4 * 45000;
  Mark(from, 4 * kFrames + 300000);
  ASSERT_TRUE(ProcessVolumeAt(50, 50));
  EXPECT_TRUE(SoundData() == ScaledCopy(data, from, 4 * kFrames, 50, 50));
  ASSERT_TRUE(UndoSaved.valid);
  EXPECT_EQ(UndoSaved.sampleBytes, 4 * kFrames - from);
  EXPECT_EQ(UndoSaved.peakBytes, peaks.size() - ((from >> 8) & ~3u));
  EXPECT_EQ(ReadDosFile(UndoFile().c_str()).size(), 214u + UndoSaved.sampleBytes + UndoSaved.peakBytes);
  Undo();
  EXPECT_TRUE(SoundData() == data);
  EXPECT_TRUE(PeakData() == peaks);
}

TEST_F(UndoTest, TheUndoFileIsTheHeaderThenTheSamplesThenThePeaks) {
  const std::vector<uint8_t> data = PatternFrames(20000);
  OpenSound(data);
  const std::vector<uint8_t> peaks = PeakData();
  const uint32_t from = 4 * 3001, to = 4 * 3001 + 1000;
  Mark(from, to);
  ASSERT_TRUE(ProcessVolumeAt(60, 60));
  const std::vector<uint8_t> file = ReadDosFile(UndoFile().c_str());
  const uint32_t peakOffset = (from >> 8) & ~3u;
  ASSERT_EQ(file.size(), 214u + 1000 + 3) << "1000 bytes save 3 peak bytes";
  EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), "Undo Volume Change?");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 64)), std::string(szSoundFileName));
  EXPECT_EQ(GetLe32(&file[192]), from);
  EXPECT_EQ(GetLe32(&file[196]), 1000u);
  EXPECT_EQ(GetLe32(&file[200]), peakOffset);
  EXPECT_EQ(GetLe32(&file[204]), 3u);
  EXPECT_EQ(GetLe16(&file[208]), HorzZoom);
  EXPECT_TRUE(std::equal(data.begin() + from, data.begin() + to, file.begin() + 214));
  EXPECT_TRUE(std::equal(peaks.begin() + peakOffset, peaks.begin() + peakOffset + 3, file.begin() + 214 + 1000));
}

TEST_F(UndoTest, CancelAtTheQuestionKeepsUndoForLater) {
  const std::vector<uint8_t> data = PatternFrames(9000);
  OpenSound(data);
  Mark(4000, 20000);
  ASSERT_TRUE(ProcessVolumeAt(50, 50));
  const std::vector<uint8_t> processed = SoundData();
  Undo("Cancel");
  EXPECT_TRUE(SoundData() == processed);
  EXPECT_TRUE(UndoEnabled());
  Undo("OK");
  EXPECT_TRUE(SoundData() == data);
}

TEST_F(UndoTest, OkNoUndoLeavesTheEarlierUndoAsItWas) {
  const std::vector<uint8_t> data = PatternFrames(9000);
  OpenSound(data);
  Mark(4000, 8000);
  ASSERT_TRUE(ProcessVolumeAt(50, 50));
  const std::vector<uint8_t> undoFile = ReadDosFile(UndoFile().c_str());
  Mark(20000, 24000);
  ASSERT_TRUE(ProcessVolumeAt(60, 60, "button \"OK / No Undo\" in \"WARNING!\""));
  EXPECT_TRUE(UndoEnabled());
  EXPECT_TRUE(ReadDosFile(UndoFile().c_str()) == undoFile);
  Undo();
  // The first change is undone; the second, made without undo, stays.
  EXPECT_TRUE(SoundData() == ScaledCopy(data, 20000, 24000, 60, 60));
}

TEST_F(UndoTest, UndoAfterAnotherFileWasMadeCurrentReopensTheSavedOne) {
  const std::vector<uint8_t> data = PatternFrames(9000);
  OpenSound(data, "FIRST.SND");
  Mark(4000, 8000);
  ASSERT_TRUE(ProcessVolumeAt(40, 40));
  OpenSound(PatternFrames(500, 77), "OTHER.SND");
  Undo();
  EXPECT_TRUE(SoundData("FIRST.SND") == data);
  EXPECT_EQ(std::string(szSoundFileName), Path("FIRST.SND"));
  EXPECT_EQ(MarkBegin, 4000u);
  EXPECT_EQ(MarkEnd, 8000u);
}

TEST_F(UndoTest, AFileOfAnotherLengthIsRefusedAndLeftAlone) {
  const std::vector<uint8_t> data = PatternFrames(9000);
  OpenSound(data);
  Mark(4000, 8000);
  ASSERT_TRUE(ProcessVolumeAt(40, 40));
  // The file grows behind the editor's back; the saved bytes no longer fit it.
  std::vector<uint8_t> longer = SoundData();
  longer.insert(longer.begin(), 4000, 0x11);
  CloseSoundFiles();
  OpenSound(longer);
  vyr::harness::PushAnswer("OK");
  Undo();
  EXPECT_TRUE(SoundData() == longer);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u) << Events();
  EXPECT_NE(boxes[0].find("Changed Length"), std::string::npos) << boxes[0];
}

TEST_F(UndoTest, ADamagedUndoFileIsRefusedAndNothingIsWritten) {
  const std::vector<uint8_t> data = PatternFrames(9000);
  OpenSound(data);
  Mark(4000, 8000);
  ASSERT_TRUE(ProcessVolumeAt(40, 40));
  const std::vector<uint8_t> processed = SoundData();
  std::vector<uint8_t> undo = ReadDosFile(UndoFile().c_str());
  for (const size_t keep : {undo.size() - 1, size_t{100}}) {
    vyr::soundtest::WriteDosFile(UndoFile().c_str(), std::vector<uint8_t>(undo.begin(), undo.begin() + static_cast<long>(keep)));
    vyr::harness::ClearEventLines();
    vyr::harness::PushAnswer("OK");
    Undo();
    EXPECT_TRUE(SoundData() == processed) << keep;
    ASSERT_EQ(Boxes().size(), 1u) << Events();
    EXPECT_NE(Boxes()[0].find("Damaged"), std::string::npos) << Boxes()[0];
  }
  undo[196] ^= 1;  // another length in the header
  vyr::soundtest::WriteDosFile(UndoFile().c_str(), undo);
  vyr::harness::PushAnswer("OK");
  Undo();
  EXPECT_TRUE(SoundData() == processed);
}

// Every fault at every point of the frame, from the undo save to the peak flush, leaves the
// file as it was, or processed with Undo able to bring it back; a run that did not process the
// whole area says so. (A failed save asks whether to go on without undo; going on is then the
// user's choice and processes the whole area.)
TEST_F(UndoTest, AFaultAtAnyStepLosesNoByte) {
  // An area of three transfer blocks, the last one short, so a fault can fall between blocks.
  const std::vector<uint8_t> data = PatternFrames(40000 * kTransferChunks);
  const uint32_t from = 4 * 555, to = 4 * 39000 * kTransferChunks;
  const std::vector<uint8_t> processed = ScaledCopy(data, from, to, 58, 63);
  for (const char* fault : {"disk.full", "file.write", "file.readfail"}) {
    // Past the last check of the frame (the repaints read too) every run is a clean one.
    int clean = 0;
    for (int k = 1; k <= 30; ++k) {
      OpenSound(data);
      const std::vector<uint8_t> peaks = PeakData();
      DropUndoInfo();
      Mark(from, to);
      vyr::harness::ArmFault(fault, std::to_string(k));
      ASSERT_TRUE(ProcessVolumeAt(58, 63, "button \"OK\" in \"WARNING!\"", {"OK", "OK"}));
      vyr::harness::ClearFaults();
      std::string unused;
      while (vyr::harness::TakeAnswer(unused)) {
      }
      const std::vector<uint8_t> after = SoundData();
      const auto boxes = Boxes();
      const std::string where = std::string(fault) + " at " + std::to_string(k) + "\n" + Events();
      const bool askedToProceed = !boxes.empty() && boxes[0].find("Proceed Anyway?") != std::string::npos;
      if (after == processed && boxes.empty()) {
        ++clean;
        // A run that said nothing must also have saved a complete undo.
        ASSERT_TRUE(UndoEnabled()) << where;
        Undo();
        EXPECT_TRUE(SoundData() == data) << "undo restores: " << where;
        EXPECT_TRUE(PeakData() == peaks) << "undo restores the peaks: " << where;
      } else if (askedToProceed) {
        EXPECT_TRUE(after == processed) << where;
        EXPECT_FALSE(UndoEnabled()) << where;
      } else {
        EXPECT_FALSE(boxes.empty()) << "a partial process is reported: " << where;
        if (after != data) {
          ASSERT_TRUE(UndoEnabled()) << where;
          Undo();
          EXPECT_TRUE(SoundData() == data) << "undo restores: " << where;
          EXPECT_TRUE(PeakData() == peaks) << "undo restores the peaks: " << where;
        }
      }
      CloseSoundFiles();
    }
    EXPECT_GT(clean, 0) << fault << ": 30 checks did not reach past the frame";
    EXPECT_LT(clean, 25) << fault << ": the fault hardly ever reached the frame";
  }
}

TEST_F(UndoTest, NoRoomForUndoAsksAndProceedingDropsTheOldUndo) {
  const std::vector<uint8_t> data = PatternFrames(9000);
  OpenSound(data);
  Mark(4000, 8000);
  ASSERT_TRUE(ProcessVolumeAt(40, 40));
  const std::vector<uint8_t> first = SoundData();
  ASSERT_TRUE(UndoEnabled());

  // The save of the second process fails on its first write: Cancel changes nothing and keeps
  // the first undo.
  Mark(12000, 20000);
  vyr::harness::ArmFault("disk.full", "1");
  ASSERT_TRUE(ProcessVolumeAt(60, 60, "button \"OK\" in \"WARNING!\"", {"Cancel"}));
  vyr::harness::ClearFaults();
  EXPECT_TRUE(SoundData() == first);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u) << Events();
  EXPECT_EQ(boxes[0],
            "messagebox \"WARNING!\" \"Not Enough Space To Save Undo Information!\\nProceed Anyway?\" -> Cancel");
  EXPECT_TRUE(UndoEnabled());

  // Proceed Anyway: processed without undo, and the first undo, which would now restore
  // stale bytes next to the new ones, is gone.
  vyr::harness::ArmFault("disk.full", "1");
  ASSERT_TRUE(ProcessVolumeAt(60, 60, "button \"OK\" in \"WARNING!\"", {"OK"}));
  vyr::harness::ClearFaults();
  EXPECT_TRUE(SoundData() == ScaledCopy(first, 12000, 20000, 60, 60));
  EXPECT_FALSE(UndoEnabled());
  EXPECT_FALSE(vyr::soundtest::DosFileExists(UndoFile().c_str()));
  const std::vector<uint8_t> second = SoundData();
  Undo();
  EXPECT_TRUE(SoundData() == second);
}

}  // namespace
