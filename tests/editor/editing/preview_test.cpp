#include "editing/preview.h"

#include "cards/cardcaps.h"
#include "core/transport/transport.h"
#include "editing/fade.h"
#include "editing/transportpopups.h"
#include "editing/volume.h"
#include "editor/wave_session.h"
#include "host/audio.h"
#include "machine/config.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vyr::processtest::MixedCopy;
using vyr::processtest::ProcessFixture;
using vyr::processtest::ScaledCopy;
using vyr::soundtest::PatternFrames;

// The editor with the MultiMedia card playing into a captured WAV file.
class PreviewTest : public ProcessFixture {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("VYR_TEST_TMP");
    capture_ = std::string(tmp ? tmp : "/tmp") + "/preview-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
    std::filesystem::remove(capture_);
    vyr::machine::MachineConfig config = vyr::machine::Config();
    config.audio_out = "file:" + capture_;
    vyr::machine::SetConfig(config);
    vyr::host::ResetAudioCaptures();
    ProcessFixture::SetUp();
    ASSERT_TRUE(ChooseWaveDevices());
    PreRollBlocks = 2;
    PreviewPreLoadBlocks = 4;
  }
  void TearDown() override {
    StopTransport();
    DestroyTransportPopups();
    nVolumePreviewFlag = nFadePreviewFlag = 0;
    ProcessFixture::TearDown();
  }

  // Previews the marked area at the two levels and plays it out.
  void PreviewAt(uint16_t left, uint16_t right) {
    VolumeLeft = left;
    VolumeRight = right;
    PreviewVolume();
    ASSERT_EQ(TransportState, TS_PROCESSPREVIEW);
    RunTransportFor(60 * vyr::machine::kSecond);
    ASSERT_EQ(TransportState, TS_STOPPED) << "the preview did not end by itself";
  }

  std::vector<uint8_t> Captured() const {
    std::ifstream in(capture_, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return file.size() < 44 ? std::vector<uint8_t>{} : std::vector<uint8_t>(file.begin() + 44, file.end());
  }

  // The capture is `expected` followed only by silence.
  void ExpectPlayed(const std::vector<uint8_t>& expected) const {
    const auto got = Captured();
    ASSERT_GE(got.size(), expected.size());
    size_t first = 0;
    while (first < expected.size() && got[first] == expected[first]) ++first;
    EXPECT_EQ(first, expected.size()) << "audio differs from byte " << first;
    const auto stale = std::find_if(got.begin() + static_cast<long>(expected.size()), got.end(),
                                    [](uint8_t b) { return b != 0; });
    EXPECT_EQ(stale, got.end()) << "non-silent byte " << (stale - got.begin()) << " after the preview";
  }

  std::string capture_;
};

// The pre-roll, the marked area processed, the rest of its last slot and the post-roll slots
// unprocessed, then silence.
TEST_F(PreviewTest, PlaysThePreRollTheProcessedAreaAndThePostRoll) {
  struct Case {
    const char* name;
    uint32_t from, to;
    uint32_t preRollSlots;
  };
  const uint32_t slot = BlockBytes ? BlockBytes : uint32_t{PlayBlockWords} * 2;
  const Case cases[] = {
      {"well inside", 7 * slot / 2, 29 * slot / 4, 2},
      {"less than a slot from the start", slot / 2, 5 * slot / 2, 0},
      {"at the start", 0, slot, 0},
      {"shorter than a slot", 5 * slot + 400, 5 * slot + 1000, 2},
  };
  const std::vector<uint8_t> data = PatternFrames(20 * slot / 4);
  for (const Case& c : cases) {
    vyr::host::ResetAudioCaptures();
    OpenSound(data);
    Mark(c.from, c.to);
    PreviewAt(60, 66);
    const uint32_t start = c.from - c.preRollSlots * slot;
    const uint32_t areaSlots = (c.to - start + slot - 1) / slot;
    const uint32_t end = start + (areaSlots + PreRollBlocks) * slot;
    const std::vector<uint8_t> heard = ScaledCopy(data, c.from, c.to, 60, 66);
    SCOPED_TRACE(c.name);
    ExpectPlayed(std::vector<uint8_t>(heard.begin() + start, heard.begin() + end));
    EXPECT_TRUE(SoundData() == data) << "the preview only reads";
    CloseSoundFiles();
  }
}

// The pre-roll count set in its window is the one the preview plays; the preview opens that
// window and the Preview PreLoad window.
TEST_F(PreviewTest, ThePreRollSetInItsWindowIsThePreRollHeard) {
  const uint32_t slot = uint32_t{PlayBlockWords} * 2;
  const std::vector<uint8_t> data = PatternFrames(12 * slot / 4);
  OpenSound(data);
  Mark(5 * slot, 6 * slot);
  PostMessage(hWndMain, WM_COMMAND, 1540, 0);
  vyr::harness::Script open;
  ASSERT_TRUE(open.RunUntilIdle()) << open.Error();
  ASSERT_NE(hWndPreRoll, 0);
  SendMessage(hWndPreRoll, WM_HSCROLL, SB_LINERIGHT, MAKELPARAM(0, hWndPreRollScroll));
  ASSERT_EQ(PreRollBlocks, 3);
  PreviewAt(64, 64);
  EXPECT_NE(hWndPreviewPreLoad, 0);
  EXPECT_TRUE(GetMenuState(hMenuMain, 1542, MF_BYCOMMAND) & MF_CHECKED);
  const std::vector<uint8_t> heard = ScaledCopy(data, 5 * slot, 6 * slot, 64, 64);
  ExpectPlayed(std::vector<uint8_t>(heard.begin() + 2 * slot, heard.begin() + 9 * slot));
  DestroyTransportPopups();
  EXPECT_EQ(hWndPreRoll, 0);
  EXPECT_EQ(hWndPreviewPreLoad, 0);
}

TEST_F(PreviewTest, AnAreaRunningToTheEndOfTheFileIsFilteredToItsLastByte) {
  const uint32_t slot = uint32_t{PlayBlockWords} * 2;
  const std::vector<uint8_t> data = PatternFrames(4 * slot / 4 + 300);
  OpenSound(data);
  Mark(slot + 1000, static_cast<uint32_t>(data.size()));
  PreviewAt(64, 64);
  // One slot of pre-roll fits before the mark.
  const std::vector<uint8_t> heard = ScaledCopy(data, slot + 1000, static_cast<uint32_t>(data.size()), 64, 64);
  ExpectPlayed(std::vector<uint8_t>(heard.begin() + 1000, heard.end()));
}

TEST_F(PreviewTest, ClippingIsReportedWhenThePreviewStops) {
  std::vector<uint8_t> data = PatternFrames(8 * uint32_t{PlayBlockWords} * 2 / 4);
  for (size_t i = 0; i < data.size(); i += 4) PutLeS16(&data[i + 2], 20000);
  OpenSound(data);
  Mark(0, 4 * 4000);
  vyr::harness::PushAnswer("OK");
  PreviewAt(70, 80);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u) << Events();
  EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"Current Level Settings Caused Clipping On Right Channel!\" -> OK");
}

// A fade preview runs the fade's steps on from slot to slot over the marked area only, and
// reports no clipping.
TEST_F(PreviewTest, AFadePreviewFadesTheMarkedAreaAcrossItsSlots) {
  const uint32_t slot = uint32_t{PlayBlockWords} * 2;
  std::vector<uint8_t> data = PatternFrames(14 * slot / 4);
  OpenSound(data);
  const uint32_t from = 3 * slot + 1000, to = 7 * slot + 3000;
  Mark(from, to);
  FadeStartVolume = 90;  // +20 dB: it clips, and still no message follows
  FadeEndVolume = 10;
  FadeCurveType = FADE_LOGR;
  PreviewFade();
  ASSERT_EQ(TransportState, TS_PROCESSPREVIEW);
  RunTransportFor(60 * vyr::machine::kSecond);
  ASSERT_EQ(TransportState, TS_STOPPED);
  std::vector<uint8_t> heard = data;
  InitFadeSteps(to - from);
  FadeDataFilter(heard.data() + from, to - from);
  const uint32_t start = from - 2 * slot;
  const uint32_t end = start + ((to - start + slot - 1) / slot + 2) * slot;
  ExpectPlayed(std::vector<uint8_t>(heard.begin() + start, heard.begin() + end));
  EXPECT_TRUE(Boxes().empty()) << Events();
}

// A cut preview plays the pre-roll and goes on straight from the mark's end: the area the cut
// will remove is skipped.
TEST_F(PreviewTest, ACutPreviewSkipsTheMarkedArea) {
  const uint32_t slot = uint32_t{PlayBlockWords} * 2;
  const std::vector<uint8_t> data = PatternFrames(12 * slot / 4);
  for (const uint32_t from : {3 * slot + 1000, 0u}) {
    vyr::host::ResetAudioCaptures();
    OpenSound(data);
    const uint32_t to = from + 2 * slot + 444;
    Mark(from, to);
    nCutPreviewFlag = 1;
    StartProcessPreview();
    ASSERT_EQ(TransportState, TS_PROCESSPREVIEW);
    RunTransportFor(60 * vyr::machine::kSecond);
    ASSERT_EQ(TransportState, TS_STOPPED);
    const uint32_t start = from >= 2 * slot ? from - 2 * slot : 0;
    std::vector<uint8_t> heard(data.begin() + start, data.begin() + from);
    heard.insert(heard.end(), data.begin() + to, data.begin() + to + 2 * slot);
    SCOPED_TRACE(from);
    ExpectPlayed(heard);
    CloseSoundFiles();
  }
}

// A mix preview plays the pre-roll of the destination alone, the region mixed in from the
// cursor (from the next slot on, the phase as the button sets it), the slot where the region
// ends, the post-roll slots, then silence; the file is only read. A cursor within a slot of the
// start shortens the pre-roll, and the end of the file ends the preview.
TEST_F(PreviewTest, AMixPreviewPlaysTheRegionMixedInBetweenPreRollAndPostRoll) {
  struct Case {
    const char* name;
    uint32_t cursor;    // bytes
    uint32_t preRoll;   // slots heard before the cursor
    uint32_t slots;     // slots heard from the cursor on, the post-roll included
  };
  const uint32_t slot = uint32_t{PlayBlockWords} * 2;
  const Case cases[] = {
      {"well inside", 5 * slot + 1200, 2, 4 + 2},
      {"less than a slot from the start", slot / 2, 0, 4 + 2},
      {"the region past the file's end", 10 * slot, 2, 3},
  };
  const std::vector<uint8_t> source = PatternFrames(8 * slot / 4, 9000);
  OpenSound(source, "SOURCE.SND");
  const uint32_t begin = 400, end = begin + 7 * slot / 2;  // three and a half slots
  MakeRegion(begin, end, "PART");
  const std::vector<uint8_t> region(source.begin() + begin, source.begin() + end);
  const std::vector<uint8_t> data = PatternFrames(13 * slot / 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vyr::host::ResetAudioCaptures();
    OpenSound(data);
    OpenMixWindow("PART", c.cursor);
    MixRegRegionLevel = 64;
    MixRegDestVolume = 66;
    SendMessage(hWndMixReg, WM_COMMAND, kMixPhaseButton, 0);
    SendMessage(hWndMixReg, WM_COMMAND, kMixPreviewButton, 0);
    ASSERT_EQ(TransportState, TS_MIXPREVIEW);
    RunTransportFor(60 * vyr::machine::kSecond);
    ASSERT_EQ(TransportState, TS_STOPPED) << "the preview did not end by itself";
    // The destination's level acts over the whole slots the region is mixed into.
    std::vector<uint8_t> padded = region;
    padded.resize((region.size() + slot - 1) / slot * slot, 0);
    const std::vector<uint8_t> heard = MixedCopy(data, padded, c.cursor, 64, 66, true);
    const uint32_t start = c.cursor - c.preRoll * slot;
    const uint32_t stop = std::min<uint32_t>(c.cursor + c.slots * slot, static_cast<uint32_t>(data.size()));
    const std::vector<uint8_t> expected(heard.begin() + start, heard.begin() + stop);
    ExpectPlayed(expected);
    EXPECT_TRUE(SoundData() == data) << "the preview only reads";
    EXPECT_NE(hWndPreRoll, 0) << "the preview opens the PreRoll / PostRoll window";
    EXPECT_NE(hWndPreviewPreLoad, 0);
    DestroyMixRegionWindow();
    EXPECT_EQ(hWndPreRoll, 0) << "closing the window closes it again";
    CloseSoundFiles();
  }
}

}  // namespace
