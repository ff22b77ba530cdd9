/*
 * Checks that a stored view brings back its file, marks, positions and zoom after another file was
 * opened, and that storing without a file or recalling without a store does nothing.
 */
#include "editing/storedview.h"

#include "core/views/viewgeometry.h"
#include "process_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vyr::processtest::ProcessFixture;

class StoredViewTest : public ProcessFixture {};

TEST_F(StoredViewTest, RecallReopensTheStoredFileWithItsMarksZoomAndPlace) {
  OpenSound(vyr::soundtest::PatternFrames(40000), "FIRST.SND");
  EXPECT_EQ(GetMenuState(hMenuMain, kRecallViewCommand, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  // Marks and positions are byte offsets, 4 to a frame: frame 1000 is byte 4000.
  Mark(4 * 1000, 4 * 9000);
  PlayPos = SoundFilePos = 4 * 2000;
  EditCursorPos = 4 * 3000;
  HorzZoom = 7;
  VertZoom = 3;
  StoreView();
  EXPECT_EQ(Count("beep"), 2) << "beep, a pause, beep";
  EXPECT_EQ(GetMenuState(hMenuMain, kRecallViewCommand, MF_BYCOMMAND) & MF_GRAYED, 0u);

  OpenSound(vyr::soundtest::PatternFrames(500), "OTHER.SND");
  // Different marks in a 2000-byte file, so the values checked below cannot be leftovers.
  Mark(0, 400);
  RecallView();
  EXPECT_EQ(std::string(szSoundFileName), Path("FIRST.SND"));
  EXPECT_EQ(SoundFileLength, 4u * 40000);
  EXPECT_EQ(MarkBegin, 4u * 1000);
  EXPECT_EQ(MarkEnd, 4u * 9000);
  EXPECT_EQ(PlayPos, 4u * 2000);
  EXPECT_EQ(EditCursorPos, 4u * 3000);
  EXPECT_EQ(HorzZoom, 7);
  EXPECT_EQ(VertZoom, 3);
}

TEST_F(StoredViewTest, NothingIsStoredWithoutAFileAndNothingRecalledBeforeAStore) {
  // StoredView is a global, so a view stored by an earlier test is cleared first.
  StoredView = {};
  StoreView();
  EXPECT_EQ(StoredView.path[0], 0);
  EXPECT_EQ(Count("beep"), 0);
  RecallView();
  EXPECT_EQ(HandleSoundFile, 0);
}

}  // namespace
