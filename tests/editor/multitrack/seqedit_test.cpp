/*
 * Edits tracks and mix steps through the sequence list and shared move variables, then compares
 * the entries that are left. A track stores no start times: an entry starts where the lengths
 * before it end, so an edit that keeps later regions in place has to resize the blanks between
 * them. Much of the input comes from globals, such as MultiTrkPos, MoveRestOfTrack and the mix
 * mark, and from the selected list line, so these are set before the call. Answers to message
 * boxes are queued beforehand too.
 */
#include "multitrack/seqedit.h"

#include "editor/editing/session_fixture.h"
#include "editing/sessionbox.h"
#include "multitrack/mixentries.h"

namespace vyr::sessiontest {
namespace {

// Regions 0 (4000 bytes) and 1 (1000 bytes) of one file.
class TrackEditTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    OpenSound(MakeSoundFile("A.SND", 10000));
    CreateRegionNamed(0, 4000, "Four");
    CreateRegionNamed(0, 1000, "One");
    harness::ClearEventLines();
  }
};

TEST_F(TrackEditTest, MovesResizeTheBlanksAroundTheEntry) {
  struct Case {
    const char* what;
    std::vector<Entry> before;
    int entry;
    uint32_t target;
    uint16_t rest;
    std::vector<Entry> after;
  };
  // In the second case One moves from 0 to 1000: a new blank of 1000 goes before it and the one
  // after shrinks to 2000, so Four still starts at 4000. With the rest of the track, that blank
  // keeps its 3000 and Four moves on to 5000. A target inside the previous region is held at that
  // region's end, 4000 in the fifth case.
  const Case cases[] = {
      {"the first entry to where it is", {{1, 0}, {SEQ_BLANK, 3000}, {0, 0}}, 0, 0, 0,
       {{1, 0}, {SEQ_BLANK, 3000}, {0, 0}}},
      {"the first entry later, alone", {{1, 0}, {SEQ_BLANK, 3000}, {0, 0}}, 0, 1000, 0,
       {{SEQ_BLANK, 1000}, {1, 0}, {SEQ_BLANK, 2000}, {0, 0}}},
      {"alone past the next region stops against it", {{1, 0}, {SEQ_BLANK, 3000}, {0, 0}}, 0, 9000, 0,
       {{SEQ_BLANK, 3000}, {1, 0}, {0, 0}}},
      {"with the rest of the track", {{1, 0}, {SEQ_BLANK, 3000}, {0, 0}}, 0, 1000, 1,
       {{SEQ_BLANK, 1000}, {1, 0}, {SEQ_BLANK, 3000}, {0, 0}}},
      {"before the end of the previous region", {{0, 0}, {SEQ_BLANK, 2000}, {1, 0}, {0, 0}}, 2, 1000, 0,
       {{0, 0}, {1, 0}, {SEQ_BLANK, 2000}, {0, 0}}},
      {"alone earlier with no blank after", {{0, 0}, {SEQ_BLANK, 2000}, {1, 0}, {0, 0}}, 2, 5000, 0,
       {{0, 0}, {SEQ_BLANK, 1000}, {1, 0}, {SEQ_BLANK, 1000}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SetTrack(0, c.before);
    SelectLine(Sequence(), c.entry);
    MultiTrkPos = c.target;
    MoveRestOfTrack = c.rest;
    MoveSequenceEntry();
    EXPECT_EQ(Track(0), c.after) << c.what;
    // The list has one line more than the track has entries, for the end mark.
    EXPECT_EQ(ListLineCount(Sequence()), static_cast<int>(c.after.size()) + 1) << c.what;
    EXPECT_EQ(LineText(Sequence(), SelectedListLine(Sequence())), "One") << c.what << ": the entry stays selected";
    // The choice holds for one move: the call itself clears it.
    EXPECT_EQ(MoveRestOfTrack, 0);
  }
}

TEST_F(TrackEditTest, AGrowingRegionAsksOnceBeforeBlanksVanish) {
  // Region 1 grows by 1500: the blank after its first run (two uses) would need 3000.
  const std::vector<Entry> track0 = {{1, 0}, {1, 0}, {SEQ_BLANK, 2000}, {0, 0}, {1, 0}, {SEQ_BLANK, 5000}, {0, 0}};
  const std::vector<Entry> track3 = {{1, 0}, {SEQ_BLANK, 1000}, {0, 0}};
  SetTrack(0, track0);
  SetTrack(3, track3);
  harness::PushAnswer("Cancel");
  // The arguments are the region, 1 to grow or 0 to shrink, and the bytes. A cancelled question
  // returns 1 and leaves both tracks as they were.
  EXPECT_EQ(AdjustBlanksAfterRegionUpdate(1, 1, 1500), 1u);
  EXPECT_EQ(Track(0), track0);
  EXPECT_EQ(Track(3), track3);
  EXPECT_EQ(Boxes().size(), 1u);
  harness::ClearEventLines();
  harness::PushAnswer("OK");
  EXPECT_EQ(AdjustBlanksAfterRegionUpdate(1, 1, 1500), 0u);
  EXPECT_EQ(Boxes().size(), 1u) << "one question for all the blanks";
  // The first blank of 2000 cannot give 2 x 1500 and vanishes; the second has one use before it
  // and keeps 5000 - 1500 = 3500.
  EXPECT_EQ(Track(0), (std::vector<Entry>{{1, 0}, {1, 0}, {0, 0}, {1, 0}, {SEQ_BLANK, 3500}, {0, 0}}));
  EXPECT_EQ(Track(3), (std::vector<Entry>{{1, 0}, {0, 0}}));
  EXPECT_EQ(ListLineCount(Sequence()), 7) << "the shown track's line went with its blank";
  // Shrinking lengthens the blanks and never asks.
  harness::ClearEventLines();
  // The uses are counted from the last blank on, across other regions, so track 0's blank becomes
  // 3500 + 3 x 500 = 5000.
  EXPECT_EQ(AdjustBlanksAfterRegionUpdate(1, 0, 500), 0u);
  EXPECT_TRUE(Boxes().empty());
  // Three uses of the region now stand before the one blank left.
  EXPECT_EQ(Track(0), (std::vector<Entry>{{1, 0}, {1, 0}, {0, 0}, {1, 0}, {SEQ_BLANK, 5000}, {0, 0}}));
}

TEST_F(TrackEditTest, ReplacingWithABlankMergesTheBlanksAround) {
  // One plays from 7000 to 8000. The merged blank is 3000 + 1000 + 5000 = 9000, so the last Four
  // still starts at 13000.
  SetTrack(0, {{0, 0}, {SEQ_BLANK, 3000}, {1, 0}, {SEQ_BLANK, 5000}, {0, 0}});
  // Steps on and just outside the ends of One: both ends count as inside.
  SetMix(0, {{60, 6996}, {61, 7000}, {62, 8000}, {63, 8004}});
  SelectLine(Sequence(), 2);
  harness::PushAnswer("OK");
  ReplaceEntryWithBlank();
  EXPECT_EQ(Track(0), (std::vector<Entry>{{0, 0}, {SEQ_BLANK, 9000}, {0, 0}}));
  EXPECT_EQ(Lines(Sequence()), (std::vector<std::string>{"Four", "- - -", "Four", "[End Of Sequence]"}));
  EXPECT_EQ(Mix(0), (std::vector<Entry>{{60, 6996}, {63, 8004}})) << "the replaced span's steps go";
  // A blank stays as it is.
  SelectLine(Sequence(), 1);
  harness::PushAnswer("OK");
  ReplaceEntryWithBlank();
  EXPECT_EQ(Track(0), (std::vector<Entry>{{0, 0}, {SEQ_BLANK, 9000}, {0, 0}}));
}

TEST_F(TrackEditTest, ShiftedStepsAreKeptInOrderAndNeverBeforeZero) {
  SetMix(0, {{60, 1000}, {61, 2000}, {62, 6000}});
  // A marked area from 1000 to 2000 moved 3000 earlier: the mark and its steps stop at 0.
  MixMarkBegin = 1000;
  MixMarkEnd = 2000;
  // For a marked area only the difference of the two starts counts, here 1000 - 4000 = -3000.
  MoveOldStart = 4000;
  MoveNewStart = 1000;
  MoveRestOfTrack = 0;
  ShiftMixEntriesWithMove();
  EXPECT_EQ(MixMarkBegin, 0u);
  // The mark keeps its length of 1000, but each step is held at 0 by itself: 61 would land at
  // -1000 and ends at 0, not at 1000.
  EXPECT_EQ(MixMarkEnd, 1000u);
  EXPECT_EQ(Mix(0), (std::vector<Entry>{{60, 0}, {61, 0}, {62, 6000}}));
  EXPECT_EQ(MoveOldStart, 0u);
  // Moved later across an unmoved step, the unmoved one is overtaken and goes.
  MixMarkBegin = MixMarkEnd = 0;
  SetMix(0, {{60, 1000}, {61, 2000}, {62, 6000}});
  MoveOldStart = 1000;
  MoveNewStart = 7000;
  // With an empty mark the span is the moved entry's own, 1000 to 1000 + 1000 with both ends
  // included, so both steps go 6000 later and pass the one at 6000.
  MoveLength = 1000;
  ShiftMixEntriesWithMove();
  EXPECT_EQ(Mix(0), (std::vector<Entry>{{60, 7000}, {61, 8000}}));
  // An add that moved its entry shifts nothing.
  MoveFromAddFlag = 1;
  MoveOldStart = 0;
  MoveNewStart = 500;
  ShiftMixEntriesWithMove();
  MoveFromAddFlag = 0;
  EXPECT_EQ(Mix(0), (std::vector<Entry>{{60, 7000}, {61, 8000}}));
}

}  // namespace
}  // namespace vyr::sessiontest
