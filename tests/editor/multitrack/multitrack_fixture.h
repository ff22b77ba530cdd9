// The started editor with its MultiTrack View shown at a known size (400 columns of track area,
// tracks 67 pixels high), regions Four (4000 bytes), One (1000) and Tiny (8) of one file, and
// helpers that click, drag and read pixels in the view and the Mixer View.
#pragma once

#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "editor/editing/session_fixture.h"
#include "multitrack/mixengine.h"
#include "multitrack/mixerview.h"
#include "multitrack/multitrackview.h"

namespace vyr::sessiontest {

constexpr COLORREF kTrackGrey = RGB(192, 192, 192);
constexpr COLORREF kDkRed = RGB(128, 0, 0), kMedRed = RGB(192, 0, 0), kNavy = RGB(0, 0, 128);
constexpr COLORREF kYellow = RGB(255, 255, 0), kBlack = RGB(0, 0, 0);
// The dark red cursor pen drawn NOT-XOR over the light grey.
constexpr COLORREF kCursorOnGrey = RGB(191, 63, 63);

class MultiTrackTest : public SessionTest {
 protected:
  static constexpr int kWidth = 530, kHeight = 290;
  static constexpr int kH = (kHeight - 22) / 4;  // 67
  static constexpr uint16_t kFour = 0, kOne = 1, kTiny = 2;

  void SetUp() override {
    SessionTest::SetUp();
    OpenSound(MakeSoundFile("A.SND", 10000));
    CreateRegionNamed(0, 4000, "Four");
    CreateRegionNamed(0, 1000, "One");
    CreateRegionNamed(0, 8, "Tiny");
    SampleRate = 44100;
    SendMessage(hWndMain, WM_COMMAND, 1550, 0);
    SetClientSize(hWndMultiTrk, kWidth, kHeight, 0);
    for (HWND other : {hWndEditList, hWndFull, hWndSoundFile}) ShowWindow(other, SW_HIDE);
    BringWindowToTop(hWndMultiTrk);
    ActivateView(hWndMultiTrk);
    UpdateWindow(hWndMultiTrk);
    Zoom(16);
    harness::ClearEventLines();
  }

  static void Zoom(uint16_t zoom, uint32_t scroll = 0) {
    MultiTrkZoom = zoom;
    MultiTrkScrollPos = scroll;
    RefreshMultiTrackView();
  }
  static COLORREF At(int x, int y) { return Pixel(hWndMultiTrk, x, y); }
  static int Top(int track) { return track * kH; }
  // The row of a track's bars above their names.
  static int BarRow(int track) { return Top(track) + 12; }
  static int BarMiddle(int track) { return Top(track) + 19; }

  static bool Run(harness::Script& s) { return s.RunUntilIdle(); }
  static bool Keys(const std::string& keys) {
    harness::Script s;
    return s.Key(keys).RunUntilIdle();
  }
  static bool ClickView(int x, int y, harness::ClickKind kind = harness::ClickKind::Left) {
    harness::Script s;
    return s.ClickIn("MultiTrack View", x, y, kind).RunUntilIdle();
  }
  // Each after a pause, so that two presses at one place never make a double click.
  static bool DragView(int x1, int y1, int x2, int y2, const std::string& keys = "") {
    harness::Script s;
    return s.Wait(1000).DragIn("MultiTrack View", x1, y1, x2, y2, keys).RunUntilIdle();
  }
  static bool ClickMixer(int x, int y, harness::ClickKind kind = harness::ClickKind::Left) {
    harness::Script s;
    return s.Wait(1000).ClickIn("Mixer View", x, y, kind).RunUntilIdle();
  }
  static bool DragMixer(int x1, int y1, int x2, int y2) {
    harness::Script s;
    return s.Wait(1000).DragIn("Mixer View", x1, y1, x2, y2).RunUntilIdle();
  }
  static void SetCursorAt(uint32_t position) {
    MultiTrkPos = MultiTrkCursor = position;
    UpdateMultiTrackCursor();
  }
};

}  // namespace vyr::sessiontest
