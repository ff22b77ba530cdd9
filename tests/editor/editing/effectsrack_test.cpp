#include "editing/effectsrack.h"

#include "core/popups/messagepopup.h"
#include "core/program/mainwnd.h"
#include "editing/preview.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using vyr::processtest::ProcessFixture;

// A rack in the library's place: its filter negates every sample (or only counts the bytes it
// is given, as a scan would), and every answer is written down.
struct FakeRack {
  std::vector<int> clears;
  uint32_t filtered = 0;
  bool negate = true;
};
FakeRack* Rack = nullptr;

void FakeFilter(void* block, WORD bytes) {
  Rack->filtered += bytes;
  if (!Rack->negate) return;
  auto* p = static_cast<uint8_t*>(block);
  for (WORD i = 0; i + 1 < bytes; i += 2) PutLeS16(p + i, static_cast<int16_t>(-GetLeS16(p + i)));
}
void FakeClear(WORD whole) { Rack->clears.push_back(whole); }
void FakeCreate(HWND) {}

constexpr const char* kNames[RackMsgCount] = {"GetVyrData",    "StartProcessPlay",   "StopProcessPlay",
                                              "ReCueProcessPlay", "ProcessEffect", "ProcessEffectPass2",
                                              "ProcessEffectScan", "ProcessComplete"};

class EffectsRackTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    Rack = &rack;
    for (int i = 0; i < RackMsgCount; ++i) RackMsg[i] = RegisterWindowMessage(kNames[i]);
    lpfnDLLCreateRack1Window = FakeCreate;
    lpfnDLLRack1DataFilter = FakeFilter;
    lpfnDLLRack1ClearFlags = FakeClear;
    UtilityLibFlag = 1;
  }
  void TearDown() override {
    UtilityLibFlag = 0;
    lpfnDLLCreateRack1Window = nullptr;
    lpfnDLLRack1DataFilter = nullptr;
    lpfnDLLRack1ClearFlags = nullptr;
    LockMenusForRack(0);
    Rack = nullptr;
    ProcessFixture::TearDown();
  }

  // The library's request `m` with `lParam`, its question answered with `answer` when asked.
  static void Request(RACKMSGINDEX m, LPARAM lParam, const char* answer = "OK") {
    PostMessage(hWndMain, WM_COMMAND, RackMsg[m], lParam);
    vyr::harness::Script s;
    if (answer) s.Button(answer, "WARNING!");
    EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
  }
  static std::vector<char> Texts(const char* question, const char* undo, const char* progress) {
    std::vector<char> t(kProcessTextBytes, 0);
    std::strncpy(t.data(), question, kRackQuestionBytes);
    std::strncpy(t.data() + kRackUndoCaptionOffset, undo, kRackUndoCaptionBytes);
    std::strncpy(t.data() + kRackProgressOffset, progress, kRackProgressBytes);
    return t;
  }
  static LPARAM Ptr(std::vector<char>& v) { return reinterpret_cast<LPARAM>(v.data()); }
  static std::vector<uint8_t> Negated(std::vector<uint8_t> d, uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; i += 2) PutLeS16(&d[i], static_cast<int16_t>(-GetLeS16(&d[i])));
    return d;
  }

  FakeRack rack;
};

std::vector<uint8_t> Pattern(uint32_t frames) {
  std::vector<uint8_t> d(frames * 4);
  for (uint32_t i = 0; i < frames * 2; ++i) PutLeS16(&d[i * 2], static_cast<int16_t>(i * 7 + 1));
  return d;
}

// The one-pass effect writes the filtered area, is undone with the library's own undo text,
// and is answered 1; Cancel and a request without a marked area are answered 0 and write
// nothing.
TEST_F(EffectsRackTest, OnePassEffectAnswersEveryRequest) {
  const auto data = Pattern(40000);
  OpenSound(data);
  auto texts = Texts("Rack It?", "Undo Rack It?", "\nRacking");
  Mark(4000, 100000);
  Request(RackProcessEffect, Ptr(texts));
  EXPECT_TRUE(SoundData() == Negated(data, 4000, 100000));
  EXPECT_EQ(rack.clears, std::vector<int>{1});
  Undo();
  EXPECT_TRUE(SoundData() == data);
  EXPECT_EQ(std::string(szUndoText), "Undo Rack It?");

  Request(RackProcessEffect, Ptr(texts), "Cancel");
  Mark(0, 0);
  vyr::harness::PushAnswer("OK");  // "No Currently Marked Area!"
  Request(RackProcessEffect, Ptr(texts), nullptr);
  EXPECT_TRUE(SoundData() == data);
  EXPECT_EQ(rack.clears, (std::vector<int>{1, 0, 0}));
}

// The scan changes no byte of either file and saves the undo; the pass after it writes only
// over the area the scan went over whole. A pass with no scan before it, or on another area,
// writes nothing and is answered 0.
TEST_F(EffectsRackTest, PassTwoWritesOnlyWhatTheScanAccepted) {
  const auto data = Pattern(40000);
  OpenSound(data);
  const auto peaks = PeakData();
  auto texts = Texts("Scan It?", "Undo Scan It?", "\nScanning");
  char progress[80] = "\nWriting";
  const LPARAM pass2 = reinterpret_cast<LPARAM>(progress);

  Mark(0, 80000);
  Request(RackProcessEffectPass2, pass2, nullptr);
  EXPECT_TRUE(SoundData() == data) << "no scan came first";

  Request(RackProcessEffectScan, Ptr(texts));
  EXPECT_TRUE(SoundData() == data);
  EXPECT_TRUE(PeakData() == peaks);
  EXPECT_EQ(rack.filtered, 80000u);
  Mark(0, 40000);
  Request(RackProcessEffectPass2, pass2, nullptr);
  EXPECT_TRUE(SoundData() == data) << "the scan was of another area";

  Mark(0, 80000);
  Request(RackProcessEffectScan, Ptr(texts));
  Request(RackProcessEffectPass2, pass2, nullptr);
  EXPECT_TRUE(SoundData() == Negated(data, 0, 80000));
  Request(RackProcessEffectPass2, pass2, nullptr);
  EXPECT_TRUE(SoundData() == Negated(data, 0, 80000)) << "one scan, one pass";
  EXPECT_EQ(rack.clears, (std::vector<int>{0, 1, 0, 1, 1, 0}));
  Undo();
  EXPECT_TRUE(SoundData() == data);
  EXPECT_EQ(hWndConfirm, HWND{0});
}

// Texts without their NUL are taken only as far as their fields reach.
TEST_F(EffectsRackTest, TextsAreBoundedByTheirFields) {
  OpenSound(Pattern(1000));
  std::vector<char> texts(kProcessTextBytes + 50, 'A');
  Mark(0, 400);
  Request(RackProcessEffect, Ptr(texts), "Cancel");
  EXPECT_EQ(std::strlen(szMessageText), kRackQuestionBytes);
  Request(RackProcessEffect, Ptr(texts));
  EXPECT_EQ(std::strlen(szUndoText), kRackUndoCaptionBytes);
}

// GetVyrData: handles and paths of the current file, only the text and its NUL written; with
// no file, handles 0 and empty paths.
TEST_F(EffectsRackTest, VyrDataRecord) {
  std::vector<uint8_t> record(kVyrDataBytes, 0x55);
  Request(RackGetVyrData, reinterpret_cast<LPARAM>(record.data()), nullptr);
  EXPECT_EQ(GetLe16(&record[20]), 0);
  EXPECT_EQ(GetLe16(&record[22]), 0);
  EXPECT_EQ(record[kVyrSoundPathOffset], 0);
  EXPECT_EQ(record[kVyrPeakPathOffset], 0);
  EXPECT_EQ(record[kVyrSoundPathOffset + 1], 0x55);

  OpenSound(Pattern(1000));
  Mark(400, 800);
  std::fill(record.begin(), record.end(), 0x55);
  Request(RackGetVyrData, reinterpret_cast<LPARAM>(record.data()), nullptr);
  EXPECT_EQ(GetLe16(&record[4]), SampleRate);
  EXPECT_EQ(GetLe32(&record[12]), 400u);
  EXPECT_EQ(GetLe32(&record[16]), 800u);
  EXPECT_EQ(GetLe16(&record[20]), static_cast<uint16_t>(HandleSoundFile));
  const std::string path(reinterpret_cast<const char*>(&record[kVyrSoundPathOffset]));
  EXPECT_EQ(path, szSoundFileName);
  EXPECT_EQ(record[kVyrSoundPathOffset + path.size() + 1], 0x55);
}

// ProcessComplete twice with a lock, then once without: the commands are greyed once and
// enabled once.
TEST_F(EffectsRackTest, MenuLockFollowsProcessComplete) {
  auto greyed = [] { return (GetMenuState(hMenuMain, 1410, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  ASSERT_FALSE(greyed());
  Request(RackProcessComplete, 1, nullptr);
  Request(RackProcessComplete, 1, nullptr);
  EXPECT_TRUE(greyed());
  EXPECT_EQ(RackLockedFlag, 1);
  Request(RackProcessComplete, 0, nullptr);
  EXPECT_FALSE(greyed());
  EXPECT_EQ(RackLockedFlag, 0);
}

// A process play that cannot start (nothing marked) leaves no flag set and is answered, so no
// later preview goes through the rack.
TEST_F(EffectsRackTest, RefusedProcessPlayLeavesNoFlag) {
  OpenSound(Pattern(1000));
  Mark(0, 0);
  vyr::harness::PushAnswer("OK");  // "No Currently Marked Area!"
  Request(RackStartProcessPlay, 0, nullptr);
  EXPECT_EQ(RackProcessPlayFlag, 0);
  EXPECT_EQ(rack.clears, std::vector<int>{0});
}

// Without the library the menu command says so.
TEST_F(EffectsRackTest, ShowRackWithoutTheLibrarySaysSo) {
  UtilityLibFlag = 0;
  vyr::harness::PushAnswer("OK");
  PostMessage(hWndMain, WM_COMMAND, kUtilityRackCommand, 0);
  vyr::harness::Script s;
  EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(kRackTroubleText), std::string::npos);
}

}  // namespace
