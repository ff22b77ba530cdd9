/*
 * Drives the MultiTrack View with clicks, keys, scroll messages and direct calls, then checks its
 * pixels, its controls and the shared globals for zoom, scroll position, cursor and mute state.
 * Many tests fill tracks with SetTrack, call Zoom to set the scale and repaint, and then probe.
 * Zoom is in bytes per column and the track area starts at x = 130, so byte position p stands at x
 * = 130 + (p - scroll) / zoom. A pixel shows only what was last painted, so a track or flag
 * changed directly needs a repaint before it is probed.
 */
#include "multitrack/multitrackview.h"

#include "core/program/mainwnd.h"
#include "core/views/viewcursors.h"
#include "editor/multitrack/multitrack_fixture.h"
#include "multitrack/mixentries.h"

#include <string>

namespace vyr::sessiontest {
namespace {

TEST_F(MultiTrackTest, BarsShowEachEntryWhereItPlaysAtEveryZoom) {
  // A region entry carries 0 and a blank its length in bytes, so at zoom 16 track 0 shows Four
  // from x = 130 to 380, a gap to 505 and then One.
  SetTrack(0, {{kFour, 0}, {SEQ_BLANK, 2000}, {kOne, 0}});
  SetTrack(1, {{kTiny, 0}, {kFour, 0}});
  struct Probe {
    int track, x;
    COLORREF colour;
  };
  struct Case {
    uint16_t zoom;
    uint32_t scroll;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // Four over 250 columns, the blank 125, One 62 of which 25 are in view.
      {16, 0, {{0, 140, kDkRed}, {0, 370, kDkRed}, {0, 390, kTrackGrey}, {0, 515, kMedRed}, {1, 140, kNavy}}},
      {32, 0, {{0, 140, kDkRed}, {0, 245, kDkRed}, {0, 280, kTrackGrey}, {0, 330, kMedRed}, {0, 360, kTrackGrey}}},
      // Four is wider than the view and drawn to its edge.
      {8, 0, {{0, 140, kDkRed}, {0, 525, kDkRed}}},
      // Four starts left of the view: no left edge at the view's border (the cursor line is at 130).
      {16, 2000, {{0, 131, kDkRed}, {0, 240, kDkRed}, {0, 270, kTrackGrey}}},
      // Every entry narrower than a column: nothing drawn.
      {4096, 0, {{0, 131, kTrackGrey}, {0, 140, kTrackGrey}, {1, 131, kTrackGrey}}},
  };
  for (const Case& c : cases) {
    Zoom(c.zoom, c.scroll);
    for (const Probe& p : c.probes)
      EXPECT_EQ(At(p.x, BarRow(p.track)), p.colour)
          << "zoom " << c.zoom << " scroll " << c.scroll << " track " << p.track << " x " << p.x;
  }
  // Tiny does not count for the alternation: Four after it keeps the first colour (navy).
  Zoom(16);
  EXPECT_EQ(At(140, BarRow(1)), kNavy);
}

TEST_F(MultiTrackTest, RulerTicksAndLabelsKeepTheirTimeOnLongTimelines) {
  // Ticks stand 80 pixels apart here, starting half a spacing in: 130 + 40 = 170, then 250.
  Zoom(4096);
  EXPECT_EQ(At(170, kHeight - 1), kBlack) << "first tick at half a spacing";
  EXPECT_EQ(At(250, kHeight - 1), kBlack);
  EXPECT_NE(At(171, kHeight - 1), kBlack);
  // In the SMPTE display the ticks stand 90 pixels apart: a change of display redraws them.
  SmpteDisplayFlag = 1;
  // The flag matters only while the ruler is painted; the pixels read below stay as drawn, with
  // the first tick at 130 + 90 / 2 = 175.
  RedrawTimeRulers();
  SmpteDisplayFlag = 0;
  EXPECT_EQ(At(175, kHeight - 1), kBlack);
  EXPECT_NE(At(170, kHeight - 1), kBlack);
  RedrawTimeRulers();
  struct Case {
    uint32_t position;
    uint16_t rate;
    std::string label;
  };
  // Hundredths are cut, not rounded: 163840 bytes are 40960 frames of 4 bytes, 0.9288 seconds at
  // 44.1 kHz, shown as 0.92. Minutes run on past 59, with no field for hours.
  const Case cases[] = {
      {163840, 44100, "0:00.92"},
      // 2.8 hours at 44.1 kHz: frames times 10 would pass 32 bits.
      {1778112000u, 44100, "168:00.00"},
      {0xFFFFFFFCu, 44100, "405:47.88"},
      {88200 * 4, 22050, "0:04.00"},
  };
  for (const Case& c : cases) {
    SampleRate = c.rate;
    char text[32];
    const int count = FormatRulerClock(c.position, text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(count)), c.label) << c.position;
  }
}

TEST_F(MultiTrackTest, ClicksSetTheCursorAndItsLine) {
  ASSERT_TRUE(ClickView(300, Top(1) + 30));
  EXPECT_EQ(MultiTrkCursor, (300u - 130u) * 16u);
  EXPECT_EQ(MultiTrkPos, MultiTrkCursor);
  EXPECT_EQ(At(300, Top(1) + 30), kCursorOnGrey);
  ASSERT_TRUE(ClickView(320, Top(2) + 30));
  // The pen is NOT-XOR, so a second drawing at the same column restores the grey; a missed or
  // doubled erase would leave a wrong colour here.
  EXPECT_EQ(At(300, Top(1) + 30), kTrackGrey) << "the old line is gone";
  // Read one track below the click, because the line runs through the other tracks too.
  EXPECT_EQ(At(320, Top(3) + 30), kCursorOnGrey);
  Zoom(16, 800);
  ASSERT_TRUE(ClickView(40, Top(2) + 30));
  EXPECT_EQ(MultiTrkCursor, 800u) << "left of the tracks: the scroll position";
  // A position right of the view scrolls it there.
  SetCursorAt(100000);
  EXPECT_EQ(MultiTrkScrollPos, 100000u);
  EXPECT_EQ(At(130, Top(1) + 30), kCursorOnGrey);
  // Arrows move it a column.
  ASSERT_TRUE(Keys("right right"));
  EXPECT_EQ(MultiTrkCursor, 100000u + 32u);
}

TEST_F(MultiTrackTest, DuringPlayTheLineFollowsOnlyAtCoarseZooms) {
  struct Case {
    uint16_t zoom;
    bool follows;
  };
  for (const Case& c : {Case{128, false}, Case{256, true}}) {
    Zoom(c.zoom);
    SetCursorAt(0);
    // Raised only after SetCursorAt has put the line at 130; with the flag already set, the line
    // would not move there at zoom 128.
    PcmActiveFlag = 1;
    // A hundred columns on at either zoom, so a line that follows ends at 130 + 100 = 230.
    MultiTrkPos = 100u * c.zoom;
    UpdateMultiTrackCursor();
    PcmActiveFlag = 0;
    EXPECT_EQ(MultiTrkCursorX, c.follows ? 230 : 130) << c.zoom;
  }
}

TEST_F(MultiTrackTest, LostFilesTakeNoPlaceAndShortTracksKeepTheThumbAtZero) {
  SetTrack(0, {{kFour, 0}, {kOne, 0}});
  auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  // Kept so that the record can be restored after the check; the track's entries stay as they are
  // and only their file is marked lost.
  const int16_t handle = FileRecHandle(FileRecord(files, 0));
  SetFileRecHandle(FileRecord(files, 0), LOST_FILE);
  GlobalUnlock(hFileTable);
  Zoom(16);
  EXPECT_EQ(At(140, BarRow(0)), kTrackGrey) << "a lost file's regions are not drawn";
  files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  SetFileRecHandle(FileRecord(files, 0), handle);
  GlobalUnlock(hFileTable);
  SetTrack(0, {{SEQ_BLANK, 96}});
  Zoom(4, 40);
  // The thumb stands at a percentage of the track's length: 50000 of 100000 gives 50 below, but
  // for a track of 96 bytes it stays at 0, not at 40 / 96 or about 41.
  EXPECT_EQ(GetScrollPos(hWndMultiTrk, SB_HORZ), 0);
  SetTrack(0, {{SEQ_BLANK, 100000}});
  Zoom(4, 50000);
  EXPECT_EQ(GetScrollPos(hWndMultiTrk, SB_HORZ), 50);
}

TEST_F(MultiTrackTest, MuteButtonsToggleTheirIndicators) {
  // The button is at x = 100 and its indicator at x = 60 in the same row. Track 0's indicator is
  // read as well, to show that the click does not reach it.
  ASSERT_TRUE(ClickView(100, Top(1) + 44));
  EXPECT_EQ(TrackMuteFlag[1], 1);
  EXPECT_EQ(At(60, Top(1) + 44), kYellow);
  EXPECT_EQ(At(60, Top(0) + 44), kBlack);
  ASSERT_TRUE(ClickView(100, Top(1) + 44));
  EXPECT_EQ(TrackMuteFlag[1], 0);
  EXPECT_EQ(At(60, Top(1) + 44), kBlack);
}

TEST_F(MultiTrackTest, ZoomButtonsStopAtTheirEnds) {
  struct Case {
    uint16_t from;
    const char* button;
    uint16_t to;
  };
  // Doubling 32768 would give 65536, one more than the 16-bit zoom can hold, so the last step is
  // 60000. Zooming in from there lands on the power of two, 32768, and not on half, 30000.
  const Case cases[] = {{4, "Zm In", 4},         {8, "Zm In", 4},          {60000, "Zm In", 32768},
                        {32768, "Zm Out", 60000}, {60000, "Zm Out", 60000}, {4096, "Zm Out", 8192}};
  for (const Case& c : cases) {
    Zoom(c.from);
    harness::Script s;
    ASSERT_TRUE(s.Button(c.button, "MultiTrack View").RunUntilIdle()) << s.Error();
    EXPECT_EQ(MultiTrkZoom, c.to) << c.from << " " << c.button;
  }
}

TEST_F(MultiTrackTest, ScrollingRightStopsAtTheEndOfTheTracks) {
  // A length above 2^31, so a position treated as a signed 32-bit number would turn negative.
  SetTrack(0, {{SEQ_BLANK, 0xF0000000u}});
  Zoom(60000);
  RefreshMultiTrackView();
  // Half a view is 200 columns or 12,000,000 bytes, which is also the distance of one line step,
  // as the SB_LINELEFT check below shows.
  const uint32_t half = 400u * 60000u / 2u;
  uint32_t last = 0;
  // About 335 steps reach the end, so 400 only bounds a position that never settles. The check on
  // i is there because last starts at 0, like the scroll position.
  for (int i = 0; i < 400; ++i) {
    SendMessage(hWndMultiTrk, WM_HSCROLL, SB_LINERIGHT, 0);
    if (MultiTrkScrollPos == last && i > 0) break;
    last = MultiTrkScrollPos;
  }
  EXPECT_EQ(MultiTrkScrollPos, 0xF0000000u - half) << "the end stands in the middle of the view";
  EXPECT_EQ(MultiTrkCursor, MultiTrkScrollPos) << "the cursor goes to the left edge";
  SendMessage(hWndMultiTrk, WM_HSCROLL, SB_PAGELEFT, 0);
  EXPECT_EQ(MultiTrkScrollPos, 0u);
  SendMessage(hWndMultiTrk, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(MultiTrkScrollPos, 0xF0000000u - half);
  SendMessage(hWndMultiTrk, WM_HSCROLL, SB_LINELEFT, 0);
  EXPECT_EQ(MultiTrkScrollPos, 0xF0000000u - 2 * half);
  // A short timeline does not scroll at all.
  SetTrack(0, {{SEQ_BLANK, 1000}});
  // The end less half a view would fall below zero here and wrap to a huge unsigned number, so the
  // limit has to be held at 0.
  Zoom(60000);
  SendMessage(hWndMultiTrk, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(MultiTrkScrollPos, 0u);
}

TEST_F(MultiTrackTest, SelectButtonsChooseTheTrackTheListShows) {
  SetTrack(2, {{kOne, 0}, {SEQ_BLANK, 500}, {kFour, 0}});
  ASSERT_TRUE(ClickView(100, Top(2) + 20));
  EXPECT_EQ(ActiveTrack, 2);
  EXPECT_EQ(Lines(Sequence()), (std::vector<std::string>{"One", "- - -", "Four", "[End Of Sequence]"}));
  char text[8] = "";
  // The select buttons' ids are 4 apart for each track, so + 8 is track 2.
  GetWindowText(GetDlgItem(hWndMultiTrk, kSelectTrackId + 8), text, sizeof text);
  EXPECT_STREQ(text, "#");
  GetWindowText(GetDlgItem(hWndMultiTrk, kSelectTrackId), text, sizeof text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(At(140, BarRow(2)), kDkRed) << "the active track's bars are red";
  EXPECT_EQ(At(140, BarRow(0)), kTrackGrey);
}

TEST_F(MultiTrackTest, CloseHidesTheViewsAndGreysTheItems) {
  // Shows the Mixer View first, so that the close can be seen to take it along.
  SendMessage(hWndMain, WM_COMMAND, 1560, 0);
  ASSERT_TRUE(IsWindowVisible(hWndMixer));
  SendMessage(hWndMultiTrk, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(hWndMultiTrk));
  EXPECT_FALSE(IsWindowVisible(hWndMixer));
  for (UINT id : {1560u, 1350u, 1353u, 1356u, 1360u})
    EXPECT_EQ(GetMenuState(hMenuMain, id, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << id;
  EXPECT_EQ(GetMenuState(hMenuMain, 1550, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(MultiTrackTest, ResetForgetsTheViewState) {
  Zoom(16, 4000);
  SetCursorAt(8000);
  TrackMuteFlag[3] = 1;
  // The flag was set without the button, so the indicator has to be painted here before the reset
  // can be seen to put it out.
  PaintMuteIndicators();
  ASSERT_EQ(At(60, Top(3) + 44), kYellow);
  ResetMultiTrackView();
  EXPECT_EQ(MultiTrkZoom, 4096);
  EXPECT_EQ(MultiTrkScrollPos, 0u);
  EXPECT_EQ(MultiTrkCursor, 0u);
  EXPECT_EQ(MultiTrkCursorX, 130);
  EXPECT_EQ(TrackMuteFlag[3], 0);
  EXPECT_EQ(At(60, Top(3) + 44), kBlack) << "the indicator follows";
}

}  // namespace
}  // namespace vyr::sessiontest
