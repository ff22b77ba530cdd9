/*
 * Tests the line storage, selection, searching, key movement and scrolling of a list box without a
 * window. The model keeps one selection index, -1 for none, which inserts and deletes shift so
 * that it stays on the same line. Movement and character lookup only compute a target line from
 * that index, so the tests set the selection before each question. Whether an added line is sorted
 * is decided per call by the second argument of Add.
 */
#include "user/controls/listboxmodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyr::user {
namespace {

std::vector<std::string> Lines(const ListBoxModel& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.Count(); ++i) out.push_back(m.Text(i));
  return out;
}

TEST(ListBoxModel, SortedAddIgnoresCaseAndKeepsEqualLinesInArrivalOrder) {
  ListBoxModel m;
  for (const char* t : {"take2", "Beta", "alpha", "TAKE1", "[..]", "[-c-]", "Alpha"}) m.Add(t, true);
  // In ASCII "-" comes before ".", which puts the drive entry ahead of the parent entry. "alpha"
  // precedes "Alpha" because it was added first and the two compare equal.
  EXPECT_EQ(Lines(m), (std::vector<std::string>{"[-c-]", "[..]", "alpha", "Alpha", "Beta", "TAKE1", "take2"}));
}

TEST(ListBoxModel, UnsortedAddAppendsAndInsertPlaces) {
  ListBoxModel m;
  m.Add("b", false);
  m.Add("a", false);
  EXPECT_EQ(m.Insert(1, "mid"), 1);
  // Index -1 appends and returns the new position, 3. An index past the end is refused and leaves
  // the lines unchanged.
  EXPECT_EQ(m.Insert(-1, "end"), 3);
  EXPECT_EQ(m.Insert(9, "bad"), -1);
  EXPECT_EQ(Lines(m), (std::vector<std::string>{"b", "mid", "a", "end"}));
}

TEST(ListBoxModel, SelectionFollowsInsertAndDelete) {
  ListBoxModel m;
  for (const char* t : {"a", "b", "c"}) m.Add(t, false);
  ASSERT_TRUE(m.Select(1));
  m.Insert(0, "first");
  EXPECT_EQ(m.Selection(), 2) << "the selected line moved down";
  EXPECT_EQ(m.Delete(0), 3);
  EXPECT_EQ(m.Selection(), 1);
  EXPECT_EQ(m.Delete(1), 2);
  EXPECT_EQ(m.Selection(), -1) << "deleting the selected line leaves nothing selected";
  EXPECT_EQ(m.Delete(5), -1);
  EXPECT_FALSE(m.Select(7));
  EXPECT_TRUE(m.Select(-1));
}

TEST(ListBoxModel, FindSearchesAfterStartWrappingAndIgnoringCase) {
  ListBoxModel m;
  for (const char* t : {"Region A", "region b", "Other", "REGION C"}) m.Add(t, false);
  struct Case {
    int start;
    const char* prefix;
    bool exact;
    int expected;
  };
  const Case cases[] = {
      {-1, "region", false, 0}, {0, "region", false, 1}, {1, "REGION", false, 3},
      {3, "region", false, 0},  {-1, "oth", false, 2},   {-1, "none", false, -1},
      {-1, "region b", true, 1}, {-1, "region", true, -1}, {2, "", false, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.Find(c.start, c.prefix, c.exact), c.expected) << c.start << " " << c.prefix;
  }
}

TEST(ListBoxModel, NavigationKeysStopAtTheEnds) {
  ListBoxModel m;
  for (int i = 0; i < 20; ++i) m.Add("line" + std::to_string(i), false);
  using Move = ListBoxModel::Move;
  struct Case {
    int selection;
    Move move;
    int expected;
  };
  const Case cases[] = {
      {-1, Move::Down, 0}, {-1, Move::Up, 0},     {5, Move::Down, 6},      {0, Move::Up, 0},
      {19, Move::Down, 19}, {5, Move::PageDown, 10}, {17, Move::PageDown, 19}, {3, Move::PageUp, 0},
      {8, Move::Home, 0},  {8, Move::End, 19},
  };
  for (const Case& c : cases) {
    m.Select(c.selection);
    EXPECT_EQ(m.LineForMove(c.move, 6), c.expected) << c.selection;
  }
}

TEST(ListBoxModel, CharacterSelectsTheNextLineStartingWithIt) {
  ListBoxModel m;
  for (const char* t : {"apple", "banana", "avocado", "cherry"}) m.Add(t, false);
  m.Select(-1);
  EXPECT_EQ(m.LineForChar('A'), 0);
  m.Select(0);
  EXPECT_EQ(m.LineForChar('a'), 2);
  m.Select(2);
  EXPECT_EQ(m.LineForChar('a'), 0) << "wraps round";
  EXPECT_EQ(m.LineForChar('z'), -1);
}

TEST(ListBoxModel, ShowLineScrollsAsLittleAsNeeded) {
  ListBoxModel m;
  for (int i = 0; i < 30; ++i) m.Add("x", false);
  m.ShowLine(12, 5);
  EXPECT_EQ(m.Top(), 8);
  m.ShowLine(10, 5);
  EXPECT_EQ(m.Top(), 8) << "already visible";
  m.ShowLine(3, 5);
  EXPECT_EQ(m.Top(), 3);
  EXPECT_FALSE(m.SetTop(30));
}

TEST(ListBoxModel, TabStopsInPixelsFromDialogUnits) {
  ListBoxModel m;
  const int cw = 8;  // 8 pixels of average width: one dialog unit is 2 pixels
  EXPECT_EQ(m.TabStopPixels(cw), (std::vector<int16_t>{64})) << "every 32 dialog units by default";
  m.SetTabStops({10});
  EXPECT_EQ(m.TabStopPixels(cw), (std::vector<int16_t>{20}));
  // Each stop is converted as units * 8 / 4, so 20 and 50 become 40 and 100.
  m.SetTabStops({20, 50});
  EXPECT_EQ(m.TabStopPixels(cw), (std::vector<int16_t>{40, 100}));
}

}  // namespace
}  // namespace vyr::user
