#include "editing/mixregion.h"

#include "core/transport/transport.h"
#include "editing/regions.h"
#include "editing/tables.h"
#include "kernel/bytes.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vyr::processtest::ProcessFixture;
using vyr::processtest::MixedCopy;
using vyr::processtest::RebuiltPeaks;

class MixRegionTest : public ProcessFixture {
 protected:
  // Sets the levels and the phase and presses "Mix To Snd File"; `confirm` answers the question.
  static void PressMix(uint16_t regionLevel, uint16_t destLevel, bool reverse,
                       const std::string& confirm = "button \"OK\" in \"WARNING!\"") {
    MixRegRegionLevel = regionLevel;
    MixRegDestVolume = destLevel;
    if (reverse) PostMessage(hWndMixReg, WM_COMMAND, kMixPhaseButton, 0);
    PostMessage(hWndMixReg, WM_COMMAND, kMixProcessButton, 0);
    vyr::harness::Script s;
    s.Lines(confirm);
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  }
};

// Every 16-bit value on the left, reversed on the right.
std::vector<uint8_t> AllValues() {
  std::vector<uint8_t> data(65536 * 4);
  for (uint32_t i = 0; i < 65536; ++i) {
    PutLe16(&data[i * 4], static_cast<uint16_t>(i));
    PutLe16(&data[i * 4 + 2], static_cast<uint16_t>(65535 - i));
  }
  return data;
}

// Another full-range pattern, so that sums leave the 16-bit range both ways.
std::vector<uint8_t> Stride(uint32_t frames) {
  std::vector<uint8_t> data(frames * 4);
  for (uint32_t i = 0; i < frames * 2; ++i) PutLe16(&data[i * 2], static_cast<uint16_t>(i * 40503u + 7));
  return data;
}

// At unity the mix is sox's mix of the two files, saturating alike; then Undo gives the
// original bytes back.
TEST_F(MixRegionTest, AtUnityTheMixIsSoxsMixAndUndoGivesTheOriginalBack) {
  const std::vector<uint8_t> dest = AllValues(), region = Stride(65536);
  const char* tmp = std::getenv("VYR_TEST_TMP");
  const std::string dir = std::string(tmp ? tmp : "/tmp") + "/soxmix";
  std::filesystem::create_directories(dir);
  const std::string a = dir + "/a.raw", b = dir + "/b.raw", out = dir + "/out.raw";
  std::ofstream(a, std::ios::binary).write(reinterpret_cast<const char*>(dest.data()), static_cast<long>(dest.size()));
  std::ofstream(b, std::ios::binary).write(reinterpret_cast<const char*>(region.data()), static_cast<long>(region.size()));
  const std::string raw = " -t raw -r 44100 -e signed -b 16 -c 2 ";
  const std::string cmd = "sox -D -m -v 1" + raw + a + " -v 1" + raw + b + raw + out + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "sox is needed for this test: " << cmd;
  std::ifstream f(out, std::ios::binary);
  const std::vector<uint8_t> sox((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(sox.size(), dest.size());

  OpenSound(region, "SOURCE.SND");
  MakeRegion(0, static_cast<uint32_t>(region.size()), "SOURCE");
  OpenSound(dest);
  const std::vector<uint8_t> peaksBefore = PeakData();
  OpenMixWindow("SOURCE", 0);
  PressMix(70, 70, false);
  EXPECT_TRUE(SoundData() == sox);
  EXPECT_TRUE(PeakData() == RebuiltPeaks(sox)) << "the peak file follows the samples";
  EXPECT_EQ(hWndMixReg, HWND{0}) << "the window closes after the mix";
  EXPECT_TRUE(UndoEnabled());
  vyr::harness::ClearEventLines();
  Undo();
  EXPECT_TRUE(SoundData() == dest);
  EXPECT_TRUE(PeakData() == peaksBefore);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u) << Events();
  EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"Undo Mix Region?\" -> OK");
}

// Levels and phase over an area of several blocks inside the file, at a cursor in mid-file;
// the clipping messages follow the flags of each side.
TEST_F(MixRegionTest, LevelsAndPhaseAreAppliedAndClippingIsReported) {
  struct Case {
    uint16_t regionLevel, destLevel;
    bool reverse;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {70, 70, true, {}},
      {0, 70, false, {}},
      {0, 64, false, {}},
      {76, 70, false, {"Current Level Settings Caused Region Clipping!"}},
      {73, 80, true,
       {"Current Level Settings Caused Region Clipping!", "Current Level Settings Caused Destination Clipping!"}},
  };
  const std::vector<uint8_t> source = Stride(50000);
  OpenSound(source, "SOURCE.SND");
  const uint32_t begin = 4 * 1000, end = 4 * 46000;
  MakeRegion(begin, end, "PART");
  const std::vector<uint8_t> region(source.begin() + begin, source.begin() + end);
  const std::vector<uint8_t> dest = AllValues();
  const uint32_t at = 4 * 3333;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.regionLevel << " " << c.destLevel << " " << c.reverse);
    OpenSound(dest);
    OpenMixWindow("PART", at);
    for (size_t i = 0; i < c.messages.size(); ++i) vyr::harness::PushAnswer("OK");
    PressMix(c.regionLevel, c.destLevel, c.reverse);
    EXPECT_TRUE(SoundData() == MixedCopy(dest, region, at, c.regionLevel, c.destLevel, c.reverse));
    std::vector<std::string> shown;
    for (const std::string& b : Boxes()) shown.push_back(b);
    ASSERT_EQ(shown.size(), c.messages.size()) << Events();
    for (size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(shown[i], "messagebox \"WARNING!\" \"" + c.messages[i] + "\" -> OK");
    Undo();
    EXPECT_TRUE(SoundData() == dest);
    CloseSoundFiles();
  }
}

// A region equal to the destination, phase reversed at unity, leaves silence.
TEST_F(MixRegionTest, AReversedCopyOfTheDestinationCancelsIt) {
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(20000);
  OpenSound(data, "SOURCE.SND");
  MakeRegion(0, static_cast<uint32_t>(data.size()), "SAME");
  OpenSound(data);
  OpenMixWindow("SAME", 0);
  PressMix(70, 70, true);
  EXPECT_TRUE(SoundData() == std::vector<uint8_t>(data.size(), 0));
}

// A region longer than the rest of the file is mixed up to the file's end; the file keeps its
// length, and Undo restores it.
TEST_F(MixRegionTest, TheMixEndsAtTheEndOfTheFile) {
  const std::vector<uint8_t> source = Stride(40000);
  OpenSound(source, "SOURCE.SND");
  MakeRegion(0, static_cast<uint32_t>(source.size()), "LONG");
  const std::vector<uint8_t> dest = vyr::soundtest::PatternFrames(30000);
  OpenSound(dest);
  const uint32_t at = 4 * 12000;
  OpenMixWindow("LONG", at);
  PressMix(70, 70, false);
  EXPECT_EQ(SoundFileLength, dest.size());
  EXPECT_TRUE(SoundData() == MixedCopy(dest, source, at, 70, 70, false));
  Undo();
  EXPECT_TRUE(SoundData() == dest);
}

// A region of the current file mixed onto itself where the two overlap: every output sample is
// the destination plus the region as they were before the mix, in either direction.
TEST_F(MixRegionTest, ARegionOfTheSameFileOverlappingTheDestinationMixesTheOriginal) {
  struct Case {
    const char* name;
    const char* file;
    uint32_t begin, end, cursor;
  };
  const Case cases[] = {
      {"BEFORE", "BEFORE.SND", 4 * 1000, 4 * 81000, 4 * 21000},
      {"AFTER", "AFTER.SND", 4 * 21000, 4 * 101000, 4 * 1000},
      {"AT", "AT.SND", 4 * 5000, 4 * 60000, 4 * 5000},
  };
  const std::vector<uint8_t> data = Stride(110000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenSound(data, c.file);
    MakeRegion(c.begin, c.end, c.name);
    OpenMixWindow(c.name, c.cursor);
    PressMix(64, 70, false);
    const std::vector<uint8_t> region(data.begin() + c.begin, data.begin() + c.end);
    EXPECT_TRUE(SoundData(c.file) == MixedCopy(data, region, c.cursor, 64, 70, false));
    Undo();
    EXPECT_TRUE(SoundData(c.file) == data);
    CloseSoundFiles();
  }
}

// A Break region and a region whose file is lost are refused by the mix, which then closes the
// window without asking or writing, and by the preview, which does not start.
TEST_F(MixRegionTest, ABreakOrLostFileRegionIsRefused) {
  struct Case {
    const char* region;
    bool preview;
  };
  const Case cases[] = {{"** PAUSE **", false}, {"** PAUSE **", true}, {"GONE", false}, {"GONE", true}};
  const std::vector<uint8_t> source = vyr::soundtest::PatternFrames(4000);
  OpenSound(source, "SOURCE.SND");
  MakeRegion(0, 4000, "GONE");
  {
    // The region's file can no longer be found.
    auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
    SetFileRecHandle(FileRecord(files, CurFileIndex), LOST_FILE);
    GlobalUnlock(hFileTable);
  }
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(5000);
  OpenSound(data);
  PostMessage(hWndMain, WM_COMMAND, 1230, 0);
  vyr::harness::Script s;
  s.Type("PAUSE").Key("enter");
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.region << (c.preview ? " preview" : " mix"));
    OpenMixWindow(c.region, 0);
    vyr::harness::ClearEventLines();
    vyr::harness::PushAnswer("OK");
    // No question follows: the script answers none.
    PostMessage(hWndMixReg, WM_COMMAND, c.preview ? kMixPreviewButton : kMixProcessButton, 0);
    vyr::harness::Script press;
    ASSERT_TRUE(press.RunUntilIdle()) << press.Error();
    EXPECT_TRUE(SoundData() == data);
    EXPECT_EQ(TransportState, TS_STOPPED);
    EXPECT_EQ(hWndMixReg == 0, !c.preview) << "the mix closes the window, the preview keeps it";
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << Events();
    EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"Cannot Use Break Or Lost-File Region!\" -> OK");
    if (hWndMixReg) DestroyMixRegionWindow();
  }
}

// Cancel at the question leaves the window open and the file as it was.
TEST_F(MixRegionTest, CancelAtTheQuestionKeepsTheWindow) {
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(5000);
  OpenSound(data);
  MakeRegion(0, 4000, "BIT");
  OpenMixWindow("BIT", 8000);
  PressMix(70, 70, false, "button \"Cancel\" in \"WARNING!\"");
  EXPECT_TRUE(SoundData() == data);
  EXPECT_NE(hWndMixReg, HWND{0});
}

// The window's size and the places of its controls in its client area.
TEST_F(MixRegionTest, TheWindowHoldsItsControlsInTheirPlaces) {
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(5000);
  OpenSound(data);
  MakeRegion(0, 4000, "BIT");
  OpenMixWindow("BIT", 0);
  RECT outer{}, client{};
  GetWindowRect(hWndMixReg, &outer);
  GetClientRect(hWndMixReg, &client);
  EXPECT_EQ(outer.right - outer.left, 460);
  EXPECT_EQ(outer.bottom - outer.top, GetSystemMetrics(SM_CYCAPTION) + 154);
  const int column = client.right - 150, step = ButtonHeight + 14;
  struct Place {
    HWND control;
    int x, y, width, height;
  };
  const Place places[] = {
      {hWndMixPreview, column, 10, 76, ButtonHeight},
      {hWndMixStop, column + 78, 10, 62, ButtonHeight},
      {hWndMixPhase, column, 10 + step, 140, ButtonHeight},
      {hWndMixProcess, column, 10 + 2 * step, 140, ButtonHeight},
      {hWndMixCancel, column, client.bottom - 14 - ButtonHeight, 140, ButtonHeight},
      {hWndMixRegionBar, 8, 46, 294, 22},
      {hWndMixDestBar, 8, 83, 294, 22},
  };
  for (const Place& p : places) {
    RECT r{};
    GetWindowRect(p.control, &r);
    POINT at{r.left, r.top};
    ScreenToClient(hWndMixReg, &at);
    EXPECT_EQ(at.x, p.x) << GetDlgCtrlID(p.control);
    EXPECT_EQ(at.y, p.y) << GetDlgCtrlID(p.control);
    EXPECT_EQ(r.right - r.left, p.width) << GetDlgCtrlID(p.control);
    EXPECT_EQ(r.bottom - r.top, p.height) << GetDlgCtrlID(p.control);
  }
  EXPECT_FALSE(IsWindowEnabled(hWndEditList)) << "the Regions list cannot change while the window is open";
  DestroyMixRegionWindow();
  EXPECT_TRUE(IsWindowEnabled(hWndEditList));
}

TEST_F(MixRegionTest, ThePhaseButtonNamesThePhase) {
  const std::vector<uint8_t> data = vyr::soundtest::PatternFrames(5000);
  OpenSound(data);
  MakeRegion(0, 4000, "BIT");
  OpenMixWindow("BIT", 0);
  char text[32] = "";
  GetWindowText(hWndMixPhase, text, sizeof text);
  EXPECT_STREQ(text, "Phase [Normal]");
  SendMessage(hWndMixReg, WM_COMMAND, kMixPhaseButton, 0);
  GetWindowText(hWndMixPhase, text, sizeof text);
  EXPECT_STREQ(text, "Phase [Reverse]");
  EXPECT_EQ(nMixPhaseFlag, 1);
  SendMessage(hWndMixReg, WM_COMMAND, kMixPhaseButton, 0);
  EXPECT_EQ(nMixPhaseFlag, 0);
}

}  // namespace
