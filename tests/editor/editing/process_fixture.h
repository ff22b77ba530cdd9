// The started editor with one current sound file behind an 8-byte header and its peak file, and
// the steps of a user who runs Process Volume and Edit / Undo on it.
#pragma once

#include "cards/cardcaps.h"
#include "core/files/peakfile.h"
#include "core/files/soundfile.h"
#include "core/views/viewgeometry.h"
#include "editing/confirm.h"
#include "editing/mixregion.h"
#include "editing/seqlist.h"
#include "editing/undo.h"
#include "editing/volume.h"
#include "editor/sound_fixture.h"
#include "harness/testapi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace vyr::processtest {

using soundtest::ReadDosFile;

class ProcessFixture : public soundtest::StartedEditor {
 protected:
  void TearDown() override {
    if (hWndVolume) DestroyVolumeWindow();
    if (hWndMixReg) DestroyMixRegionWindow();
    CloseSoundFiles();
    StartedEditor::TearDown();
  }

  std::string Path(const char* name) const { return soundtest::TestFolder() + "\\" + name; }

  // Writes `data` behind a header at the card's rate and makes it the current file.
  void OpenSound(const std::vector<uint8_t>& data, const char* name = "TAKE.SND") {
    std::vector<uint8_t> file(kSndFileHeaderBytes);
    BuildSndHeader(file.data(), SampleRate);
    file.insert(file.end(), data.begin(), data.end());
    const std::string path = Path(name);
    soundtest::WriteDosFile(path.c_str(), file);
    lstrcpy(szSoundFileName, path.c_str());
    OpenSoundFile();
    ASSERT_GT(HandleSoundFile, 0);
    ASSERT_EQ(SoundFileLength, data.size());
    vyr::harness::ClearEventLines();
  }

  std::vector<uint8_t> SoundData(const char* name = "TAKE.SND") const {
    std::vector<uint8_t> file = ReadDosFile(Path(name).c_str());
    if (file.size() < kSndFileHeaderBytes) return {};
    return std::vector<uint8_t>(file.begin() + kSndFileHeaderBytes, file.end());
  }
  std::vector<uint8_t> PeakData(const char* name = "TAKE.SPD") const { return ReadDosFile(Path(name).c_str()); }

  static void Mark(uint32_t begin, uint32_t end) {
    MarkBegin = begin;
    MarkEnd = end;
  }

  // Opens the Process Volume window at the two levels and presses "Process To Snd File";
  // `confirm` are the script lines that answer the question ("button ..." or "key ..."),
  // `answers` the message boxes that follow, in order.
  static bool ProcessVolumeAt(uint16_t left, uint16_t right, const std::string& confirm = "button \"OK\" in \"WARNING!\"",
                              std::initializer_list<const char*> answers = {}) {
    if (!hWndVolume && CreateVolumeWindow() != 0) return false;
    VolumeLeft = left;
    VolumeRight = right;
    for (const char* a : answers) vyr::harness::PushAnswer(a);
    PostMessage(hWndVolume, WM_COMMAND, kVolProcessButton, 0);
    vyr::harness::Script s;
    s.Lines(confirm);
    const bool ok = s.RunUntilIdle();
    EXPECT_TRUE(ok) << s.Error();
    return ok;
  }

  // Region / Create New Region over [begin, end) of the current file, named `name`.
  static void MakeRegion(uint32_t begin, uint32_t end, const char* name) {
    Mark(begin, end);
    PostMessage(hWndMain, WM_COMMAND, 1210, 0);
    vyr::harness::Script s;
    s.Type(name).Key("enter");
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  }

  static void SelectRegion(const char* name) {
    const LRESULT line = SendMessage(RegionsList(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(name));
    ASSERT_GE(line, 0) << name;
    SendMessage(RegionsList(), LB_SETCURSEL, static_cast<WPARAM>(line), 0);
  }

  // Opens Mix Region for `name` (menu command 1270) with the edit cursor at `cursor`.
  static void OpenMixWindow(const char* name, uint32_t cursor) {
    SelectRegion(name);
    EditCursorPos = cursor;
    PostMessage(hWndMain, WM_COMMAND, kMixRegionCommand, 0);
    vyr::harness::Script s;
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
    ASSERT_NE(hWndMixReg, HWND{0});
  }

  // Edit / Undo, its question answered with `answer` when it is asked.
  static void Undo(const char* answer = "OK") {
    vyr::harness::PushAnswer(answer);
    PostMessage(hWndMain, WM_COMMAND, kUndoMenuCommand, 0);
    vyr::harness::Script s;
    EXPECT_TRUE(s.RunUntilIdle()) << s.Error();
    std::string unused;
    vyr::harness::TakeAnswer(unused);  // a question that was not asked leaves its answer
  }

  static bool UndoEnabled() {
    return (GetMenuState(hMenuMain, kUndoMenuCommand, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
  }

  // The message boxes shown since the last clear, as "caption" "text" -> button lines.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const std::string& l : vyr::harness::EventLines())
      if (l.rfind("messagebox", 0) == 0) out.push_back(l);
    return out;
  }
};

// The samples a volume change at `left` / `right` gives, by the scale step, over the bytes
// [from, to) of `data`.
inline std::vector<uint8_t> ScaledCopy(const std::vector<uint8_t>& data, uint32_t from, uint32_t to, uint16_t left,
                                       uint16_t right) {
  std::vector<uint8_t> out = data;
  const GAINRATIO l = LevelToRatio(static_cast<int16_t>(left)), r = LevelToRatio(static_cast<int16_t>(right));
  uint16_t clip = 0;
  for (uint32_t at = from; at < to; at += 4) {
    if (l != kUnityRatio) PutLeS16(&out[at], ScaleSample(GetLeS16(&out[at]), l, clip));
    if (r != kUnityRatio) PutLeS16(&out[at + 2], ScaleSample(GetLeS16(&out[at + 2]), r, clip));
  }
  return out;
}

// The peak file after the bytes [from, to) of `sound` were rewritten: entries of whole groups of
// 256 frames counted from `from`, written from the entry that holds `from`.
inline std::vector<uint8_t> UpdatedPeaks(std::vector<uint8_t> peaks, const std::vector<uint8_t>& sound, uint32_t from,
                                         uint32_t to) {
  uint32_t at = (from >> 8) & ~uint32_t{3};
  for (uint32_t g = from; g + kPeakGroupBytes <= to; g += kPeakGroupBytes, at += 4) {
    uint8_t entry[4];
    ComputePeakEntries(&sound[g], 1, entry);
    if (at + 4 > peaks.size()) peaks.resize(at + 4);
    std::copy(entry, entry + 4, peaks.begin() + at);
  }
  return peaks;
}

// The peak file a rebuild makes from `sound`: one entry per whole group of 256 frames.
inline std::vector<uint8_t> RebuiltPeaks(const std::vector<uint8_t>& sound) {
  std::vector<uint8_t> peaks(PeakFileBytes(static_cast<uint32_t>(sound.size())));
  for (size_t g = 0; g * 4 < peaks.size(); ++g) ComputePeakEntries(&sound[g * kPeakGroupBytes], 1, &peaks[g * 4]);
  return peaks;
}

// What the mix of `region` into `dest` at byte `at` gives, word by word: the region negated in
// 16 bits when reversed, each side scaled unless at unity, the sum held to the 16-bit range.
inline std::vector<uint8_t> MixedCopy(std::vector<uint8_t> dest, const std::vector<uint8_t>& region, uint32_t at,
                               uint16_t regionLevel, uint16_t destLevel, bool reverse) {
  const GAINRATIO rr = LevelToRatio(static_cast<int16_t>(regionLevel));
  const GAINRATIO dr = LevelToRatio(static_cast<int16_t>(destLevel));
  uint16_t clip = 0;
  for (uint32_t i = 0; i + 2 <= region.size() && at + i + 2 <= dest.size(); i += 2) {
    int16_t r = GetLeS16(&region[i]);
    if (reverse) r = static_cast<int16_t>(static_cast<uint16_t>(0u - static_cast<uint16_t>(r)));
    if (rr != kUnityRatio) r = ScaleSample(r, rr, clip);
    int16_t d = GetLeS16(&dest[at + i]);
    if (dr != kUnityRatio) d = ScaleSample(d, dr, clip);
    PutLeS16(&dest[at + i], static_cast<int16_t>(std::clamp(int32_t{d} + r, -32768, 32767)));
  }
  return dest;
}

}  // namespace vyr::processtest
