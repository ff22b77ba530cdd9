// The views' pixels: waveform from peaks and from samples, cursor lines, the inverted marked
// area, and painting that leaves the files where a running play has them.
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "harness/testapi.h"
#include "editor/view_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using vyr::viewtest::kBlack;
using vyr::viewtest::kFullBackground;
using vyr::viewtest::kSoundBackground;
using vyr::viewtest::SineThenSilence;

// 1200 peak entries: 600 of a full-scale sine, 600 of silence. In a 600-wide Full View a column
// covers 3 entries (columns 0-199 sine, 200-399 silence, 400 on past the data); in a 600-wide
// SoundFile View at zoom 1 it covers 2 (columns 0-299 sine, 300-599 silence).
constexpr uint32_t kFrames = 1200 * 256, kSineFrames = 600 * 256;

class ViewDrawTest : public vyr::viewtest::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    OpenWithViews(SineThenSilence(kFrames, kSineFrames));
  }
  static void Repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
  }
  static COLORREF Inverted(COLORREF c) { return ~c & 0xFFFFFF; }
};

TEST_F(ViewDrawTest, FullViewShowsTheSineTheSilenceAndNothingPastTheData) {
  ASSERT_EQ(FullWaveHeight, 100);
  ASSERT_TRUE(FullViewUnits().peaks);
  const int mid = FullWaveHeight / 2;
  auto wave = [&](int x) { return Column(hWndFull, x, 0, FullWaveHeight); };
  EXPECT_GE(CountOf(wave(100), kBlack), FullWaveHeight - 2) << "full scale fills the height";
  const auto silent = wave(300);
  EXPECT_EQ(CountOf(silent, kBlack), 2) << "silence is a line 2 pixels high";
  EXPECT_EQ(silent[mid - 1], kBlack);
  EXPECT_EQ(silent[mid], kBlack);
  const auto past = wave(500);
  EXPECT_EQ(CountOf(past, kBlack), 0) << "no column past the data is drawn";
  EXPECT_EQ(past[mid - 5], kFullBackground);
  EXPECT_EQ(past[mid], RGB(255, 0, 0)) << "the zero line runs across";
  EXPECT_EQ(Pixel(hWndFull, 300, FullWaveHeight + 2), RGB(255, 255, 0)) << "the ruler strip";
}

// A long file: each Full View column covers 7 peak entries, all silent but one loud entry that
// moves through every place of the column, on the left channel in some columns and on the right
// in others. Every column with data must be drawn at full height.
TEST_F(ViewDrawTest, AFullViewColumnShowsItsLoudestEntryWhereverItLies) {
  constexpr uint32_t kPerColumn = 7;
  const auto width = static_cast<uint32_t>(FullWidth());
  const uint32_t entries = (kPerColumn - 1) * width + width / 2, columns = entries / kPerColumn;
  std::vector<uint8_t> bytes(size_t{entries} * kPeakGroupBytes, 0);
  for (uint32_t x = 0; x < columns; ++x) {
    const uint32_t entry = x * kPerColumn + x % kPerColumn;
    const uint32_t side = (x / kPerColumn) % 2 * 2;  // left, then right, in turns
    PutLeS16(&bytes[size_t{entry} * kPeakGroupBytes + 100 * 4 + side], -32768);
  }
  OpenSamples(bytes);
  Repaint(hWndFull);
  ASSERT_TRUE(FullViewUnits().peaks);
  ASSERT_EQ(FullViewUnits().bpc, kPerColumn * kPeakEntryBytes);
  for (int x = 1; x < static_cast<int>(columns); ++x)  // the play cursor stands on column 0
    ASSERT_GE(CountOf(Column(hWndFull, x, 0, FullWaveHeight), kBlack), FullWaveHeight - 2) << "column " << x;
}

TEST_F(ViewDrawTest, SoundFileViewDrawsEachChannelAboutItsCentre) {
  ASSERT_TRUE(SoundViewUnits().peaks);
  const int T = SoundWaveTop, B = SoundWaveBottom;
  const int yL = T + (B - T) / 4, yR = B - yL + T;
  const auto sine = Column(hWndSoundFile, 100, T, B);
  EXPECT_GE(CountOf(sine, kBlack), (B - T) - 4) << "each channel fills its half";
  const auto silent = Column(hWndSoundFile, 450, T, B);
  EXPECT_EQ(CountOf(silent, kBlack), 4);
  EXPECT_EQ(silent[yL - 1 - T], kBlack);
  EXPECT_EQ(silent[yR - T], kBlack);
  EXPECT_EQ(silent[T + (B - T) / 2 - T], RGB(0, 0, 255)) << "the divider";
  EXPECT_EQ(silent[5], kSoundBackground);
}

TEST_F(ViewDrawTest, SampleDrawingTracesBothChannelsAndSilenceOnTheCentreLine) {
  HorzZoom = 400;  // 1 frame a column
  SoundViewStart = kViewNotPlaced;
  EditCursorPos = (kSineFrames - 100) * 4;  // sine on the left half, silence on the right
  CenterSoundView();
  ASSERT_FALSE(SoundViewUnits().peaks);
  const int T = SoundWaveTop, B = SoundWaveBottom;
  // One frame a column: over a period of 64 the left trace reaches the top of its half and the
  // right one the bottom of its own.
  int highest = B, lowest = T;
  for (int x = 150; x < 214; ++x) {
    const auto c = Column(hWndSoundFile, x, T, B);
    for (int y = 0; y < B - T; ++y) {
      if (c[y] != kBlack) continue;
      highest = std::min(highest, T + y);
      lowest = std::max(lowest, T + y);
    }
  }
  EXPECT_LE(highest, T + 1);
  EXPECT_GE(lowest, B - 2);
  const auto silent = Column(hWndSoundFile, 500, T, B);
  EXPECT_EQ(CountOf(silent, kBlack), 2) << "both traces run along their centre lines";
}

TEST_F(ViewDrawTest, CursorLinesDrawnTwiceLeaveNoTrace) {
  const auto before150 = Column(hWndFull, 150, 0, FullCursorBottom());
  const auto before250 = Column(hWndFull, 250, 0, FullCursorBottom());
  PlayPos = FullColumnToPos(150);
  ShowPlayPosition();
  EXPECT_EQ(FullPlayCursorShownX, 150);
  EXPECT_NE(Column(hWndFull, 150, 0, FullCursorBottom()), before150);
  PlayPos = FullColumnToPos(250);
  ShowPlayPosition();
  EXPECT_EQ(Column(hWndFull, 150, 0, FullCursorBottom()), before150) << "the old line is gone";
  EXPECT_NE(Column(hWndFull, 250, 0, FullCursorBottom()), before250);
  EraseFullPlayCursor();
  EXPECT_EQ(Column(hWndFull, 250, 0, FullCursorBottom()), before250);

  const int bottom = rcSoundClient.bottom;
  const auto sound100 = Column(hWndSoundFile, 100, SoundWaveTop, bottom);
  MouseXCurrent = 100;
  SoundViewSetCursor();
  EXPECT_NE(Column(hWndSoundFile, 100, SoundWaveTop, bottom), sound100);
  MouseXCurrent = 120;
  SoundViewSetCursor();
  EXPECT_EQ(Column(hWndSoundFile, 100, SoundWaveTop, bottom), sound100);
}

TEST_F(ViewDrawTest, NoLineIsLeftThatTheViewDoesNotKnowOf) {
  // The paint after opening drew the play cursor at column 0 and the edit cursor at column 0:
  // moving each away must take those lines off, as a fresh paint shows.
  PlayPos = FullColumnToPos(250);
  ShowPlayPosition();
  MouseXCurrent = 250;
  SoundViewSetCursor();
  const auto full0 = Column(hWndFull, 0, 0, FullCursorBottom());
  const auto sound0 = Column(hWndSoundFile, 0, SoundWaveTop, rcSoundClient.bottom);
  Repaint(hWndFull);
  Repaint(hWndSoundFile);
  EXPECT_EQ(Column(hWndFull, 0, 0, FullCursorBottom()), full0);
  EXPECT_EQ(Column(hWndSoundFile, 0, SoundWaveTop, rcSoundClient.bottom), sound0);
  EXPECT_EQ(FullPlayCursorShownX, 250);
  EXPECT_EQ(SoundEditCursorShownX, 250);
}

TEST_F(ViewDrawTest, TheMarkedAreaIsInvertedExactly) {
  const int top = ButtonHeight, bottom = rcSoundClient.bottom - RulerHeight;
  std::vector<std::vector<COLORREF>> before;
  for (int x : {99, 100, 199, 200}) before.push_back(Column(hWndSoundFile, x, top - 1, bottom + 1));
  MarkBegin = SoundColumnToPos(100);
  MarkEnd = SoundColumnToPos(200);
  RedrawMarkedAreas();
  auto check = [&](const char* when) {
    EXPECT_EQ(Column(hWndSoundFile, 99, top - 1, bottom + 1), before[0]) << when;
    EXPECT_EQ(Column(hWndSoundFile, 200, top - 1, bottom + 1), before[3]) << when;
    for (int i : {1, 2}) {
      const auto now = Column(hWndSoundFile, i == 1 ? 100 : 199, top - 1, bottom + 1);
      EXPECT_EQ(now.front(), before[i].front()) << "the bar's row is left alone, " << when;
      EXPECT_EQ(now.back(), before[i].back()) << "the ruler is left alone, " << when;
      for (size_t y = 1; y + 1 < now.size(); ++y) ASSERT_EQ(now[y], Inverted(before[i][y])) << when << " row " << y;
    }
  };
  check("after marking");
  RedrawMarkedAreas();
  check("after redrawing the same range");
  Repaint(hWndSoundFile);
  check("after a repaint");
  MarkBegin = MarkEnd;
  RedrawMarkedAreas();
  EXPECT_EQ(Column(hWndSoundFile, 100, top - 1, bottom + 1), before[1]) << "unmarking restores";

  // A range within one column inverts nothing.
  const auto one = Column(hWndFull, 50, 0, FullWaveHeight);
  MarkBegin = FullColumnToPos(50) + 4;
  MarkEnd = MarkBegin + 8;
  RedrawMarkedAreas();
  EXPECT_EQ(Column(hWndFull, 50, 0, FullWaveHeight), one);
}

TEST_F(ViewDrawTest, PaintingLeavesBothFilesWhereTheyWere) {
  PcmActiveFlag = 1;  // a play streams from the same handle
  SoundFilePos = 0;   // and the shown position lags what it has read
  _llseek(HandleSoundFile, 123456, 0);
  _llseek(HandlePeakFile, 1000, 0);
  for (uint16_t zoom : {uint16_t{1}, uint16_t{400}}) {
    HorzZoom = zoom;
    Repaint(hWndFull);
    Repaint(hWndSoundFile);
    EXPECT_EQ(_llseek(HandleSoundFile, 0, 1), 123456) << "zoom " << zoom;
    EXPECT_EQ(_llseek(HandlePeakFile, 0, 1), 1000) << "zoom " << zoom;
  }
}

TEST_F(ViewDrawTest, ARulerOf496PixelsHasItsTicksEvery80) {
  SetClientSize(hWndSoundFile, 496, 240);
  const int y = rcSoundClient.bottom - 2;  // inside the tick marks, below the labels
  std::vector<int> ticks;
  for (int x = 0; x < 430; ++x)
    if (Pixel(hWndSoundFile, x, y) == kBlack) ticks.push_back(x);
  const std::vector<int> expected{40, 120, 200, 280, 360};
  for (int t : expected) EXPECT_NE(std::find(ticks.begin(), ticks.end(), t), ticks.end()) << "tick at " << t;
}

TEST_F(ViewDrawTest, HeadlessScreenshotOfBothViews) {
  const char* tmp = std::getenv("VYR_TEST_TMP");
  const std::string folder = tmp ? tmp : std::filesystem::temp_directory_path().string();
  const std::string file = folder + "/view_sine_silence.png";
  std::remove(file.c_str());
  vyr::harness::Script s;
  ASSERT_TRUE(s.Screenshot(file).RunUntilIdle()) << s.Error();
  FILE* f = std::fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char magic[4] = {};
  EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
  std::fclose(f);
  EXPECT_EQ(magic[1], 'P');
  // The waveform's extent on the screen the shot was taken of.
  EXPECT_GE(CountOf(Column(hWndFull, 100, 0, FullWaveHeight), kBlack), FullWaveHeight - 2);
  EXPECT_EQ(CountOf(Column(hWndFull, 450, 0, FullWaveHeight), kBlack), 0);
}

}  // namespace
