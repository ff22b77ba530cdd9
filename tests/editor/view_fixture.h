// The started editor with a sound file and its peak file made current directly, so the views
// can be measured, driven and read back pixel by pixel.
#pragma once

#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/files/peakfile.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "harness/idle.h"
#include "kernel/bytes.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vyr::viewtest {

constexpr COLORREF kFullBackground = RGB(255, 255, 200);
constexpr COLORREF kSoundBackground = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// `frames` frames: a full-scale sine (period 64 frames) on both channels for the first
// `sineFrames`, silence after.
inline std::vector<uint8_t> SineThenSilence(uint32_t frames, uint32_t sineFrames) {
  std::vector<uint8_t> bytes(frames * 4u, 0);
  for (uint32_t i = 0; i < sineFrames && i < frames; ++i) {
    const auto s = static_cast<int16_t>(std::lround(32767.0 * std::sin(i * 2.0 * M_PI / 64.0)));
    PutLeS16(&bytes[i * 4u], s);
    PutLeS16(&bytes[i * 4u + 2], s);
  }
  return bytes;
}

class ViewTest : public soundtest::StartedEditor {
 protected:
  // A build whose machine has no wave-out device chosen says so at start-up; that notice is
  // answered here, and an answer no box took is dropped so it cannot reach a later one.
  void SetUp() override {
    harness::PushAnswer("OK");
    soundtest::StartedEditor::SetUp();
    std::string unused;
    while (harness::TakeAnswer(unused)) {
    }
  }
  void TearDown() override {
    PcmActiveFlag = 0;
    soundtest::StartedEditor::TearDown();
  }

  // Gives a window a client area of exactly w x h; with y, also puts it there. Returns the
  // outer height.
  static int SetClientSize(HWND hwnd, int w, int h, int y = -1) {
    RECT outer{}, client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    const int fw = (outer.right - outer.left) - (client.right - client.left);
    const int fh = (outer.bottom - outer.top) - (client.bottom - client.top);
    SetWindowPos(hwnd, 0, 0, y, w + fw, h + fh, SWP_NOZORDER | (y < 0 ? SWP_NOMOVE : 0));
    return h + fh;
  }

  // Writes the samples and their peak file, and makes them the current sound file.
  void OpenSamples(const std::vector<uint8_t>& samples) {
    if (HandleSoundFile > 0) _lclose(HandleSoundFile);
    if (HandlePeakFile > 0) _lclose(HandlePeakFile);
    soundtest::WriteDosFile("VIEW.RAW", samples);
    const uint32_t groups = static_cast<uint32_t>(samples.size() / kPeakGroupBytes);
    std::vector<uint8_t> peaks(groups * kPeakEntryBytes);
    for (uint32_t g = 0; g < groups; ++g)
      ComputePeakEntries(&samples[g * kPeakGroupBytes], 1, &peaks[g * kPeakEntryBytes]);
    soundtest::WriteDosFile("VIEW.RPD", peaks);
    std::strcpy(szSoundFileName, "VIEW.RAW");
    HandleSoundFile = _lopen("VIEW.RAW", OF_READ);
    HandlePeakFile = _lopen("VIEW.RPD", OF_READ);
    ASSERT_GT(HandleSoundFile, 0);
    ASSERT_GT(HandlePeakFile, 0);
    SoundHeaderSize = 0;
    SoundFileLength = static_cast<uint32_t>(samples.size());
    SoundFilePos = 0;
    PeakFileLength = static_cast<uint32_t>(peaks.size());
    BytesPerFrame = 4;
    ResetFullView();
    ResetSoundFileView();
  }

  // Both views with known client sizes, then the file.
  void OpenWithViews(const std::vector<uint8_t>& samples, int fullW = 600, int fullH = 140, int soundW = 600,
                     int soundH = 240) {
    // One above the other, so that neither hides part of the other.
    const int fullOuter = SetClientSize(hWndFull, fullW, fullH, 0);
    SetClientSize(hWndSoundFile, soundW, soundH, fullOuter + 2);
    ShowWindow(hWndEditList, SW_HIDE);
    OpenSamples(samples);
  }

  static COLORREF Pixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
  }
  // The rows of column x, top to bottom, from y0 up to (not including) y1.
  static std::vector<COLORREF> Column(HWND hwnd, int x, int y0, int y1) {
    std::vector<COLORREF> c;
    HDC dc = GetDC(hwnd);
    for (int y = y0; y < y1; ++y) c.push_back(GetPixel(dc, x, y));
    ReleaseDC(hwnd, dc);
    return c;
  }
  static int CountOf(const std::vector<COLORREF>& pixels, COLORREF colour) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }
};

}  // namespace vyr::viewtest
