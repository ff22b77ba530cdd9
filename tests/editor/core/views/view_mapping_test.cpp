// Column and position arithmetic of the views, on the globals alone (no window, no file).
#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "core/views/viewzoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One hour at 44.1 kHz: 158,760,000 frames, 620,156 peak entries.
constexpr uint32_t kHourBytes = 635040000u;
// 620,156 entries of 4 bytes. An entry covers 256 frames, or 1024 sound bytes, so a peak-file
// offset times 256 is a sound position; the quarter entry left over at the end is dropped.
constexpr uint32_t kHourPeakBytes = 2480624u;

// Sets the globals the SoundFile View's mapping reads; the divisions round down. The hour at 1000
// columns gives 158,760 frames and 620 peak entries a column at zoom 1. `start` is in peak-file
// bytes or in sound bytes, whichever the zoom draws from.
void SetSoundView(uint32_t soundBytes, uint32_t peakBytes, int16_t width, uint16_t zoom, uint32_t start) {
  BytesPerFrame = 4;
  SoundFileLength = soundBytes;
  PeakFileLength = peakBytes;
  rcSoundClient = {0, 0, width, 300};
  MaxZoom = soundBytes / 4 / static_cast<uint32_t>(width);
  SoundPeaksPerPixel = peakBytes / 4 / static_cast<uint32_t>(width);
  HorzZoom = zoom;
  SoundViewStart = start;
}

// Both quotients get 1 added, so that the columns together reach at least the end of the file: 620
// entries become 621, and 100 frames become 101. This view takes no zoom and no start.
void SetFullView(uint32_t soundBytes, uint32_t peakBytes, int16_t width) {
  BytesPerFrame = 4;
  SoundFileLength = soundBytes;
  PeakFileLength = peakBytes;
  rcFullClient = {0, 0, width, 140};
  FullFramesPerPixel = soundBytes / 4 / static_cast<uint32_t>(width) + 1;
  FullPeaksPerPixel = peakBytes / 4 / static_cast<uint32_t>(width) + 1;
}

// In peak mode a column's 2480 peak bytes times 256 make 634,880 sound bytes. At zoom 621, 158,760
// / 621 leaves 255 whole frames, or 1020 bytes, and column 3 from start 4000 is 4000 + 3 * 1020 =
// 7060.
TEST(ViewMapping, SoundFileViewColumnsAtSeveralZooms) {
  struct Case {
    uint16_t zoom;
    uint32_t start;
    bool peaks;
    uint32_t bpc;
    int32_t x;
    uint32_t pos;
  };
  const Case cases[] = {
      {1, 0, true, 2480, 1, 634880},              // 620 entries a column
      {1, 0, true, 2480, 999, 634245120},
      {1, 1000, true, 2480, 0, 256000},           // the start is a peak-file offset
      {620, 0, true, 4, 1, 1024},                 // one entry a column: still peaks
      {621, 0, false, 1020, 1, 1020},             // 255 frames a column from the samples
      {621, 4000, false, 1020, 3, 7060},          // the start is a sound position
      {65535, 0, false, 8, 1, 8},
      {1, 0, true, 2480, 32000, kHourBytes},      // past 32 bits: clamped, not wrapped
      {1, 1000, true, 2480, -5, 256000},          // left of column 0: the view's start
  };
  for (const Case& c : cases) {
    SetSoundView(kHourBytes, kHourPeakBytes, 1000, c.zoom, c.start);
    const VIEWUNITS u = SoundViewUnits();
    EXPECT_EQ(u.peaks, c.peaks) << "zoom " << c.zoom;
    EXPECT_EQ(u.bpc, c.bpc) << "zoom " << c.zoom;
    const uint32_t pos = SoundColumnToPos(c.x);
    EXPECT_EQ(pos, c.pos) << "zoom " << c.zoom << " x " << c.x;
    // Clamping gives many columns the same position, so only a column that is not left of the view
    // and lies before the file's end can be mapped back.
    if (c.x >= 0 && pos < kHourBytes) {
      EXPECT_EQ(PosToColumn(pos, u), c.x) << "the inverse, zoom " << c.zoom;
    }
  }
}

TEST(ViewMapping, FullViewColumnsFromPeaksAndFromSamples) {
  struct Case {
    uint32_t soundBytes, peakBytes;
    bool peaks;
    int32_t x;
    uint32_t pos;
  };
  // The short file has 390 entries for 1000 columns, which makes 0 + 1 = 1 entry a column, too few
  // for peaks. It is drawn from 101 frames, 404 bytes, a column, so column 10 is byte 4040.
  const Case cases[] = {
      {kHourBytes, kHourPeakBytes, true, 1, 635904},      // 621 entries a column
      {kHourBytes, kHourPeakBytes, true, 998, 634632192},
      {kHourBytes, kHourPeakBytes, true, 999, kHourBytes},   // 621 entries a column reach past the end
      {kHourBytes, kHourPeakBytes, true, 30000, kHourBytes},  // past 32 bits: clamped
      {400000, 1560, false, 10, 4040},                      // 101 frames a column
      {400000, 1560, false, -3, 0},
  };
  for (const Case& c : cases) {
    SetFullView(c.soundBytes, c.peakBytes, 1000);
    const VIEWUNITS u = FullViewUnits();
    EXPECT_EQ(u.peaks, c.peaks);
    const uint32_t pos = FullColumnToPos(c.x);
    EXPECT_EQ(pos, c.pos) << "x " << c.x;
    if (c.x >= 0 && pos < c.soundBytes) {
      EXPECT_EQ(PosToColumn(pos, u), c.x);
    }
  }
}

TEST(ViewMapping, PeakDrawingThresholds) {
  // Full View: peaks once a column covers more than 5 peak-file bytes, i.e. 2 entries.
  SetFullView(4000u * 1024, 999u * 4, 1000);
  // 999 / 1000 + 1 is one entry, 4 bytes a column; 1000 / 1000 + 1 is two, 8 bytes. One more entry
  // in the file switches the source.
  EXPECT_FALSE(FullViewUnits().peaks) << "fewer entries than columns";
  SetFullView(4000u * 1024, 1000u * 4, 1000);
  EXPECT_TRUE(FullViewUnits().peaks);
  EXPECT_EQ(FullViewUnits().bpc, 8u);
  // SoundFile View: peaks while a column covers at least one whole entry at the zoom.
  struct Case {
    uint32_t entries;
    uint16_t zoom;
    bool peaks;
  };
  // 12,000 entries are 12 a column at zoom 1. Zoom 12 leaves one and zoom 13 none, so the samples
  // take over; 999 entries fall short even at zoom 1.
  const Case cases[] = {{12000, 1, true}, {12000, 12, true}, {12000, 13, false}, {999, 1, false}, {1000, 1, true}};
  for (const Case& c : cases) {
    SetSoundView(c.entries * 1024u, c.entries * 4u, 1000, c.zoom, 0);
    EXPECT_EQ(SoundViewUnits().peaks, c.peaks) << c.entries << " entries at zoom " << c.zoom;
  }
}

TEST(ViewMapping, AFileNarrowerThanTheViewNeverDividesByZero) {
  // 300 frames over 1000 columns make the quotients 0, yet the zoom limit stays 1 and a column one
  // frame. The unplaced start counts as 0: column 10 is byte 40, and column 900 would be 3600 but
  // stops at 1200.
  SetSoundView(300 * 4, 0, 1000, 1, kViewNotPlaced);
  EXPECT_EQ(MaxZoom, 0u);
  EXPECT_EQ(ZoomLimit(), 1);
  const VIEWUNITS u = SoundViewUnits();
  EXPECT_FALSE(u.peaks);
  EXPECT_EQ(u.bpc, 4u) << "one frame a column";
  EXPECT_EQ(SoundColumnToPos(10), 40u);
  EXPECT_EQ(SoundColumnToPos(900), 1200u) << "held to the file";
}

TEST(ViewMapping, ThumbTrackingIsExactInLongFiles) {
  BytesPerFrame = 4;
  SoundFileLength = kHourBytes;
  EXPECT_EQ(ThumbToPos(0), 0u);
  EXPECT_EQ(ThumbToPos(50), 317520000u);
  EXPECT_EQ(ThumbToPos(99), 628689600u);
  EXPECT_EQ(ThumbToPos(100), kHourBytes);
  // A thumb step is 6,350,400 bytes. Length times thumb passes 32 bits from 7 on (4,445,280,000),
  // and a wrapped product would make the position fall back, hence the strict rise asked of each
  // step.
  uint32_t last = 0;
  for (int t = 1; t <= 100; ++t) {
    EXPECT_GT(ThumbToPos(t), last) << "no jump back at " << t;
    EXPECT_EQ(ThumbToPos(t) % 4, 0u);
    last = ThumbToPos(t);
  }
}

TEST(ViewZoom, AutomaticStepsJumpByEightIntoSampleDrawing) {
  struct Case {
    uint32_t peaksPerPixel;
    bool in;
    std::vector<uint32_t> zooms;  // from the first, each step
  };
  // With 12 entries a column, zooms 3 and 9 still leave a whole entry; 27 would not, so the step
  // after 9 is 9 * 8 = 72. With 5 entries the jump comes after 4, to 32.
  const Case cases[] = {
      {12, true, {1, 3, 9, 72, 576}},
      {12, false, {72, 9, 3, 1}},
      {5, true, {1, 2, 4, 32}},
  };
  // Zero in both selects the automatic steps; a saved zoom or a chosen factor would be used
  // instead.
  HorzZoomSaved = 0;
  ZoomFactorOption = 0;
  for (const Case& c : cases) {
    SoundPeaksPerPixel = c.peaksPerPixel;
    for (size_t i = 0; i + 1 < c.zooms.size(); ++i) {
      const auto z = static_cast<uint16_t>(c.zooms[i]);
      EXPECT_EQ(c.in ? ZoomInStep(z) : ZoomOutStep(z), c.zooms[i + 1]) << c.peaksPerPixel << " from " << z;
    }
  }
}

TEST(ViewZoom, FixedFactorsAndTheRememberedZoomComeFirst) {
  SoundPeaksPerPixel = 12;
  ZoomFactorOption = 2;
  EXPECT_EQ(ZoomInStep(9), 18u) << "no jump by 8 with a chosen factor";
  // Zooming out divides in integers: 9 / 2 is 4.
  EXPECT_EQ(ZoomOutStep(9), 4u);
  ZoomFactorOption = 3;
  EXPECT_EQ(ZoomInStep(9), 27u);
  // A nonzero saved zoom wins over the factor, still 3 here, and over the direction: both steps
  // from 9 give 40.
  HorzZoomSaved = 40;
  EXPECT_EQ(ZoomInStep(9), 40u);
  EXPECT_EQ(ZoomOutStep(9), 40u);
}

}  // namespace
