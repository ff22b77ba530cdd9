#include "multitrack/entrydrag.h"

#include "core/files/soundfile.h"
#include "editor/multitrack/multitrack_fixture.h"
#include "multitrack/mixentries.h"
#include "multitrack/seqedit.h"
#include "user/input.h"

namespace vyr::sessiontest {
namespace {

// Four (250 columns at 16 bytes a column), a blank of 2000 and One on track 1.
class EntryDragTest : public MultiTrackTest {
 protected:
  void SetUp() override {
    MultiTrackTest::SetUp();
    SetTrack(0, kStart);
    RefreshMultiTrackView();
  }
  const std::vector<Entry> kStart = {{kFour, 0}, {SEQ_BLANK, 2000}, {kOne, 0}};
};

TEST_F(EntryDragTest, DragsMoveTheEntryAloneOrWithTheRestOfTheTrack) {
  struct Case {
    const char* keys;
    int from, to;
    std::vector<Entry> after;
  };
  const Case cases[] = {
      {"shift", 200, 216, {{SEQ_BLANK, 256}, {kFour, 0}, {SEQ_BLANK, 1744}, {kOne, 0}}},
      {"ctrl", 200, 216, {{SEQ_BLANK, 256}, {kFour, 0}, {SEQ_BLANK, 2000}, {kOne, 0}}},
      // Alone, it stops against One and the blank between them goes.
      {"shift", 200, 500, {{SEQ_BLANK, 2000}, {kFour, 0}, {kOne, 0}}},
      // Without Shift or Ctrl a drag only moves the cursor.
      {"", 200, 216, {{kFour, 0}, {SEQ_BLANK, 2000}, {kOne, 0}}},
  };
  for (const Case& c : cases) {
    SetTrack(0, kStart);
    SetCursorAt(48);
    ASSERT_TRUE(DragView(c.from, BarMiddle(0), c.to, BarMiddle(0), c.keys)) << c.keys;
    EXPECT_EQ(Track(0), c.after) << c.keys << " " << c.from << " to " << c.to;
    EXPECT_EQ(EntryDragFlag, 0);
  }
  EXPECT_EQ(MultiTrkCursor, (216u - 130u) * 16u) << "the last, plain drag set the cursor";
  // After a move the cursor and the position are back at the cursor.
  SetTrack(0, kStart);
  SetCursorAt(48);
  ASSERT_TRUE(DragView(200, BarMiddle(0), 216, BarMiddle(0), "shift"));
  EXPECT_EQ(MultiTrkPos, 48u);
  EXPECT_EQ(TimeDisplayPos, 48u);
  EXPECT_EQ(At(200, Top(3) + 30), kTrackGrey) << "no outline left behind";
}

TEST_F(EntryDragTest, AMoveOnAFullTrackIsRefusedAndChangesNothing) {
  // 799 entries and the end: the blank this drag needs has no room.
  const std::vector<Entry> full(799, Entry{kOne, 0});
  SetTrack(0, full);
  RefreshMultiTrackView();
  harness::PushAnswer("OK");
  ASSERT_TRUE(DragView(150, BarMiddle(0), 166, BarMiddle(0), "ctrl"));
  EXPECT_TRUE(SawBox("Maximum Number Of Sequence Entries Reached!"));
  EXPECT_EQ(Track(0), full);
  // One place fewer used: the move is made.
  SetTrack(0, std::vector<Entry>(798, Entry{kOne, 0}));
  ASSERT_TRUE(DragView(150, BarMiddle(0), 166, BarMiddle(0), "ctrl"));
  EXPECT_EQ(Track(0).size(), 799u);
  EXPECT_EQ(Track(0)[0], (Entry{SEQ_BLANK, 256}));
}

TEST_F(EntryDragTest, CtrlPressedBeforeTheReleaseTakesTheRestAlong) {
  user::InjectKey(VK_SHIFT, true);
  user::InjectMouseMove(0, 0);
  POINT p{200, static_cast<int16_t>(BarMiddle(0))};
  ClientToScreen(hWndMultiTrk, &p);
  user::InjectMouseMove(p.x, p.y);
  user::InjectMouseButton(user::MouseButton::Left, true, p.x, p.y);
  user::InjectMouseMove(p.x + 8, p.y);
  user::InjectKey(VK_CONTROL, true);
  user::InjectMouseMove(p.x + 16, p.y);
  user::InjectMouseButton(user::MouseButton::Left, false, p.x + 16, p.y);
  user::InjectKey(VK_CONTROL, false);
  user::InjectKey(VK_SHIFT, false);
  harness::Script s;
  ASSERT_TRUE(s.RunUntilIdle());
  EXPECT_EQ(Track(0), (std::vector<Entry>{{SEQ_BLANK, 256}, {kFour, 0}, {SEQ_BLANK, 2000}, {kOne, 0}}));
}

TEST_F(EntryDragTest, ANudgeMovesAColumnPerPressAndLastMovesRepeat) {
  SelectLine(Sequence(), 0);
  ASSERT_TRUE(Keys("shift+right shift+right shift+right"));
  EXPECT_EQ(Track(0), (std::vector<Entry>{{SEQ_BLANK, 48}, {kFour, 0}, {SEQ_BLANK, 1952}, {kOne, 0}}));
  EXPECT_EQ(LastMoveDistance, 16u);
  // Duplicate Last Move (Shift+L) on the moved entry.
  SelectLine(Sequence(), 1);
  harness::PushAnswer("OK");
  SendMessage(hWndMain, WM_COMMAND, 1353, 0);
  EXPECT_TRUE(SawBox("Duplicate Last Move!\nAre You Sure?"));
  EXPECT_EQ(Track(0), (std::vector<Entry>{{SEQ_BLANK, 64}, {kFour, 0}, {SEQ_BLANK, 1936}, {kOne, 0}}));
  // A last move larger than the start takes the entry to 0.
  LastMoveDistance = 5000;
  LastMoveEarlier = 1;
  harness::PushAnswer("OK");
  SendMessage(hWndMain, WM_COMMAND, 1353, 0);
  EXPECT_EQ(Track(0), kStart);
  // Nothing to nudge without a selection.
  harness::ClearEventLines();
  SelectLine(Sequence(), -1);
  harness::PushAnswer("OK");
  ASSERT_TRUE(Keys("shift+left"));
  EXPECT_TRUE(SawBox("No Sequence Entry Currently Selected!"));
  EXPECT_EQ(Track(0), kStart);
}

TEST_F(EntryDragTest, AClickOnABarSelectsItsEntry) {
  ASSERT_TRUE(ClickView(450, BarMiddle(0)));
  EXPECT_EQ(SelectedListLine(Sequence()), 1) << "the blank";
  ASSERT_TRUE(ClickView(510, BarMiddle(0)));
  EXPECT_EQ(SelectedListLine(Sequence()), 2) << "One";
  ASSERT_TRUE(ClickView(200, BarMiddle(0)));
  EXPECT_EQ(SelectedListLine(Sequence()), 0);
  // Shift+Del in the view replaces the selected entry with a blank.
  SelectLine(Sequence(), 2);
  harness::PushAnswer("OK");
  ASSERT_TRUE(Keys("shift+delete"));
  EXPECT_EQ(Track(0), (std::vector<Entry>{{kFour, 0}, {SEQ_BLANK, 3000}}));
}

TEST_F(EntryDragTest, ADoubleClickOpensTheRegionAndTheNextClickReturns) {
  SetTrack(1, {{SEQ_BLANK, 1600}, {kOne, 0}});
  RefreshMultiTrackView();
  // Into One on track 2, 320 bytes from its start.
  ASSERT_TRUE(ClickView(250, BarMiddle(1), harness::ClickKind::Double));
  EXPECT_EQ(MultiTrkRegionEdit, 1);
  EXPECT_EQ(MultiTrkRegionEntryPos, 1600u);
  EXPECT_EQ(MultiTrkRegionOffset, 320u);
  EXPECT_EQ(MarkBegin, 0u);
  EXPECT_EQ(MarkEnd, 1000u);
  EXPECT_EQ(LineText(Regions(), SelectedListLine(Regions())), "One");
  // The region is edited: its offset follows the SoundFile View (here set directly); the
  // return puts the cursor there.
  MultiTrkRegionOffset = 400;
  ReturnFromRegionEdit();
  EXPECT_EQ(MultiTrkRegionEdit, 0);
  EXPECT_EQ(MultiTrkCursor, 2000u);
  EXPECT_EQ(TimeDisplayPos, 2000u);
  // The next click in the view completes a pending return first, then sets the cursor.
  MultiTrkRegionEdit = 1;
  ActivateView(hWndMultiTrk);
  ASSERT_TRUE(ClickView(300, Top(3) + 30));
  EXPECT_EQ(MultiTrkRegionEdit, 0);
  EXPECT_EQ(MultiTrkCursor, (300u - 130u) * 16u);
  // A blank opens nothing.
  ASSERT_TRUE(ClickView(200, BarMiddle(1), harness::ClickKind::Double));
  EXPECT_EQ(MultiTrkRegionEdit, 0);
}

}  // namespace
}  // namespace vyr::sessiontest
