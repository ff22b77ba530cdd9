/*
 * Checks how adding, deleting, replacing and clearing sequence entries change a track, its mixer
 * steps and the Sequence list together. Each test writes a track straight into the table, selects
 * lines in the Regions and Sequence lists, and runs the command by a direct call, by its id or by
 * a posted button click. The two regions have known lengths of 4000 and 1000 bytes, so the
 * expected blanks and step positions follow by arithmetic.
 */
#include "editing/sequence.h"

#include "editing/session.h"
#include "editor/editing/session_fixture.h"
#include "editing/sessionbox.h"
#include "multitrack/mixentries.h"

namespace vyr::sessiontest {
namespace {

class SequenceEditTest : public SessionTest {
 protected:
  // The base SetUp has to run first, as the calls after it need its session. The order of creation
  // matters too: the tests write Four as 0 and One as 1.
  void SetUp() override {
    SessionTest::SetUp();
    OpenSound(MakeSoundFile("A.SND", 10000));
    CreateRegionNamed(0, 4000, "Four");    // region 0, 4000 bytes
    CreateRegionNamed(0, 1000, "One");     // region 1, 1000 bytes
    harness::ClearEventLines();
  }
  void SelectRegion(const char* name) { SelectLine(Regions(), RegionLine(name)); }
};

TEST_F(SequenceEditTest, AddsInItsFourCases) {
  struct Case {
    const char* what;
    std::vector<Entry> before;
    int selected;
    const char* answer;
    std::vector<Entry> after;
    int selectedAfter;
    std::vector<Entry> mixAfter;
  };
  // Steps at or after the insertion point move by the length that no blank absorbs. Appending Four
  // after One inserts at 1000, so the steps at 1000 and 20000 go to 5000 and 24000. A blank of
  // 3000 takes all but 1000 of it, giving 2000 and 21000, and a blank of 4000 or more moves
  // nothing.
  const std::vector<Entry> mix = {{60, 0}, {61, 1000}, {62, 20000}};
  const Case cases[] = {
      {"at the end, nothing selected", {{1, 0}}, -1, nullptr, {{1, 0}, {0, 0}}, 2, {{60, 0}, {61, 5000}, {62, 24000}}},
      {"into a longer blank", {{SEQ_BLANK, 10000}, {1, 0}}, 0, nullptr,
       {{0, 0}, {SEQ_BLANK, 6000}, {1, 0}}, 1, mix},
      {"onto a blank as long, OK", {{1, 0}, {SEQ_BLANK, 4000}, {1, 0}}, 1, "OK", {{1, 0}, {0, 0}, {1, 0}}, 2, mix},
      {"onto a shorter blank, OK", {{1, 0}, {SEQ_BLANK, 3000}, {1, 0}}, 1, "OK", {{1, 0}, {0, 0}, {1, 0}}, 2,
       {{60, 0}, {61, 2000}, {62, 21000}}},
      {"onto a shorter blank, Cancel", {{1, 0}, {SEQ_BLANK, 3000}, {1, 0}}, 1, "Cancel",
       {{1, 0}, {SEQ_BLANK, 3000}, {1, 0}}, 1, mix},
      {"before a region", {{1, 0}, {1, 0}}, 1, nullptr, {{1, 0}, {0, 0}, {1, 0}}, 2,
       {{60, 0}, {61, 5000}, {62, 24000}}},
  };
  for (const Case& c : cases) {
    SetTrack(0, c.before);
    SetMix(0, mix);
    SelectLine(Sequence(), c.selected);
    SelectRegion("Four");
    harness::ClearEventLines();
    if (c.answer) harness::PushAnswer(c.answer);
    // Posting the click sends the add through the header window's own message handling;
    // RunUntilIdle then processes it before the results are read.
    PostMessage(hWndEditHeader, WM_COMMAND, 5200, MAKELPARAM(GetDlgItem(hWndEditHeader, 5200), BN_CLICKED));
    harness::Script s;
    ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
    EXPECT_EQ(Track(0), c.after) << c.what;
    EXPECT_EQ(SelectedListLine(Sequence()), c.selectedAfter) << c.what;
    EXPECT_EQ(Mix(0), c.mixAfter) << c.what;
    // The question appears for a blank of exactly the region's length as well as for a shorter
    // one, but not for a longer blank.
    EXPECT_EQ(SawBox(kRegionTooLargeText), c.answer != nullptr) << c.what;
    // The list follows the table line for line.
    std::vector<std::string> expected;
    for (const Entry& e : c.after) expected.push_back(e.region == SEQ_BLANK ? "- - -" : e.region ? "One" : "Four");
    expected.push_back("[End Of Sequence]");
    EXPECT_EQ(Lines(Sequence()), expected) << c.what;
    EXPECT_EQ(AddAtCursorFlag, 0);
  }
}

TEST_F(SequenceEditTest, AddRefusesTheEightHundredthLine) {
  // One more entry makes 799, which with the end line fills 800 list lines; the add after that
  // must be refused.
  std::vector<Entry> full(798, Entry{1, 0});
  SetTrack(0, full);
  SelectRegion("One");
  SelectLine(Sequence(), -1);
  AddSequenceEntry();
  EXPECT_EQ(Track(0).size(), 799u) << "the 799th entry is added";
  harness::PushAnswer("OK");
  AddSequenceEntry();
  EXPECT_TRUE(SawBox("Maximum Number Of Sequence Entries Reached!"));
  EXPECT_EQ(Track(0).size(), 799u);
  // Without a selected region nothing is added either.
  SelectLine(Regions(), -1);
  harness::ClearEventLines();
  harness::PushAnswer("OK");
  AddSequenceEntry();
  // The track is still full, yet the message expected is the one about the region, so the
  // selection is checked before the limit.
  EXPECT_TRUE(SawBox("No Region Currently Selected!"));
}

TEST_F(SequenceEditTest, DeleteMergesTheBlanksAroundTheEntryAndMovesTheSteps) {
  struct Case {
    std::vector<Entry> before;
    int selected;
    std::vector<Entry> after;
    int selectedAfter;
    std::vector<Entry> mixAfter;
  };
  // The removed entry's steps go and the later ones move earlier by its length.
  const Case cases[] = {
      {{{SEQ_BLANK, 3000}, {1, 0}, {SEQ_BLANK, 5000}, {0, 0}}, 1, {{SEQ_BLANK, 8000}, {0, 0}}, 1,
       {{60, 0}, {63, 8000}}},
      {{{1, 0}, {SEQ_BLANK, 5000}, {0, 0}}, 0, {{SEQ_BLANK, 5000}, {0, 0}}, 0, {{61, 2000}, {62, 2500}, {63, 8000}}},
  };
  // In the first case One covers 3000 to 4000, so the steps at 3000 and 3500 go, 9000 becomes
  // 8000, and the blanks join as 3000 + 5000. In the second it covers 0 to 1000, so the step at 0
  // goes and the rest move 1000 earlier.
  for (const Case& c : cases) {
    SetTrack(0, c.before);
    SetMix(0, {{60, 0}, {61, 3000}, {62, 3500}, {63, 9000}});
    SelectLine(Sequence(), c.selected);
    harness::PushAnswer("OK");
    DeleteSequenceEntry();
    EXPECT_EQ(Track(0), c.after);
    EXPECT_EQ(SelectedListLine(Sequence()), c.selectedAfter);
    EXPECT_EQ(ListLineCount(Sequence()), static_cast<int>(c.after.size()) + 1);
    EXPECT_EQ(Mix(0), c.mixAfter);
  }
  struct Refusal {
    std::vector<Entry> entries;
    int selected;
    const char* text;
  };
  const Refusal refusals[] = {
      {{}, 0, "Sequence Is Currently Empty!"},
      {{{1, 0}}, -1, "No Sequence Entry Currently Selected!"},
  };
  for (const Refusal& r : refusals) {
    SetTrack(0, r.entries);
    SelectLine(Sequence(), r.selected);
    harness::ClearEventLines();
    harness::PushAnswer("OK");
    DeleteSequenceEntry();
    EXPECT_TRUE(SawBox(r.text)) << r.text;
  }
  // The end line is ignored without a message when the track has entries; with an empty track the
  // same line brings up the refusal above.
  SetTrack(0, {{1, 0}});
  SelectLine(Sequence(), 1);
  harness::ClearEventLines();
  DeleteSequenceEntry();
  EXPECT_TRUE(Boxes().empty()) << "the end line: nothing";
  EXPECT_EQ(Track(0), (std::vector<Entry>{{1, 0}}));
}

TEST_F(SequenceEditTest, ReplaceKeepsTheCuePointAndTheLaterEntriesInPlace) {
  // The blank that shrinks need not follow directly: the Four between moves 3000 later, while the
  // last entry still starts at 1000 + 4000 + 5000 = 4000 + 4000 + 2000 = 10000.
  SetTrack(0, {{1, 777}, {0, 0}, {SEQ_BLANK, 5000}, {1, 0}});
  SelectLine(Sequence(), 0);
  SelectRegion("Four");
  Command(1310, "", "");
  // Three thousand bytes longer: the first blank after it shrinks by that.
  EXPECT_EQ(Track(0), (std::vector<Entry>{{0, 777}, {0, 0}, {SEQ_BLANK, 2000}, {1, 0}}));
  EXPECT_EQ(Lines(Sequence())[0], "Four");
  SelectRegion("One");
  Command(1310, "", "");
  EXPECT_EQ(Track(0), (std::vector<Entry>{{1, 777}, {0, 0}, {SEQ_BLANK, 5000}, {1, 0}}));
  SelectLine(Sequence(), 2);
  harness::PushAnswer("OK");
  ReplaceSequenceEntry();
  EXPECT_TRUE(SawBox("Cannot Replace Blank Entry!"));
}

TEST_F(SequenceEditTest, ClearAllSequenceEntriesEmptiesTheShownTrackOnly) {
  SetTrack(0, {{1, 0}, {0, 0}});
  SetTrack(1, {{0, 0}});
  SetMix(0, {{60, 0}});
  harness::PushAnswer("Cancel");
  Command(1330, "", "");
  EXPECT_EQ(Track(0).size(), 2u);
  harness::PushAnswer("OK");
  Command(1330, "", "");
  EXPECT_TRUE(Track(0).empty());
  EXPECT_TRUE(Mix(0).empty());
  EXPECT_EQ(Track(1).size(), 1u);
  EXPECT_EQ(Lines(Sequence()), (std::vector<std::string>{"[End Of Sequence]"}));
  EXPECT_EQ(ListLineCount(Regions()), 2) << "the regions stay";
}

}  // namespace
}  // namespace vyr::sessiontest
