/*
 * Exercises the text, selection, caret and scrolling rules of an edit field without a window. Text
 * width comes from a measuring function passed in by the test, here a fixed 10 pixels per
 * character, so pixel results can be worked out by hand. Typing and replacing act on the current
 * selection, so the tests place it first and then check text and caret together.
 */
#include "user/controls/editmodel.h"

#include <gtest/gtest.h>

namespace vyr::user {
namespace {

// Every character is 10 pixels wide.
int Fixed(std::string_view s) { return static_cast<int>(s.size()) * 10; }

TEST(EditModel, TypingStopsAtTheLimit) {
  EditModel e;
  e.SetLimit(3);
  for (char c : std::string("abcd")) e.TypeChar(c);
  EXPECT_EQ(e.Text(), "abc");
  e.SetSel(0, 1);
  EXPECT_TRUE(e.TypeChar('X')) << "replacing a selection keeps the length";
  EXPECT_EQ(e.Text(), "Xbc");
}

TEST(EditModel, ForcedCaseAppliesToTypedAndSetText) {
  struct Case {
    EditModel::Case force;
    const char* set;
    char typed;
    const char* expected;
  };
  const Case cases[] = {
      {EditModel::Case::Upper, "c:\\vyr", 'x', "C:\\VYRX"},
      {EditModel::Case::Lower, "ABC", 'D', "abcd"},
      {EditModel::Case::AsTyped, "MiXed", 'q', "MiXedq"},
  };
  for (const Case& c : cases) {
    EditModel e;
    e.SetCase(c.force);
    e.SetText(c.set);
    // Both positions lie past the end and are clamped to it, so the typed character is appended.
    e.SetSel(100, 100);
    e.TypeChar(c.typed);
    EXPECT_EQ(e.Text(), c.expected);
  }
}

TEST(EditModel, SetSelFollowsTheMessageRules) {
  EditModel e;
  e.SetText("hello");
  e.SetSel(0, -1);
  EXPECT_EQ(e.SelStart(), 0u);
  EXPECT_EQ(e.SelEnd(), 5u);
  // Reversed ends are put in order, but the caret stays at the second argument, 2. A start of -1
  // then drops the selection and leaves the caret there.
  e.SetSel(4, 2);
  EXPECT_EQ(e.SelStart(), 2u);
  EXPECT_EQ(e.SelEnd(), 4u);
  EXPECT_EQ(e.Caret(), 2u);
  e.SetSel(-1, 0);
  EXPECT_FALSE(e.HasSelection());
  EXPECT_EQ(e.Caret(), 2u);
  e.SetSel(9, 99);
  EXPECT_EQ(e.SelStart(), 5u) << "clamped to the text";
}

TEST(EditModel, ReplaceSelTruncatesToTheLimit) {
  EditModel e;
  e.SetLimit(6);
  e.SetText("abcd");
  e.SetSel(1, 2);
  // Removing "b" leaves 3 characters, so the limit of 6 has room for "XYZ" only. The caret ends at
  // 1 + 3 = 4.
  EXPECT_TRUE(e.ReplaceSel("XYZW"));
  EXPECT_EQ(e.Text(), "aXYZcd");
  EXPECT_EQ(e.Caret(), 4u);
}

TEST(EditModel, EditingKeys) {
  EditModel e;
  e.SetText("one two");
  e.MoveCaret(EditModel::Move::End, false);
  e.MoveCaret(EditModel::Move::WordLeft, true);
  EXPECT_EQ(e.SelStart(), 4u);
  EXPECT_EQ(e.SelEnd(), 7u);
  EXPECT_TRUE(e.Backspace());
  EXPECT_EQ(e.Text(), "one ");
  e.MoveCaret(EditModel::Move::Home, false);
  EXPECT_TRUE(e.DeleteForward());
  EXPECT_EQ(e.Text(), "ne ");
  EXPECT_FALSE(e.Backspace()) << "nothing before the caret";
}

TEST(EditModel, FieldThatMustFitRefusesOverflow) {
  EditModel e;
  auto fits = [](std::string_view t) { return Fixed(t) <= 30; };
  // Three characters take 30 pixels and pass; the fourth would need 40 and is refused.
  for (char c : std::string("abcdef")) e.TypeChar(c, fits);
  EXPECT_EQ(e.Text(), "abc");
}

TEST(EditModel, AutoScrollKeepsTheCaretInView) {
  EditModel e;
  for (char c : std::string("0123456789abcdefghij")) e.TypeChar(c);
  EXPECT_TRUE(e.ScrollToCaret(100, Fixed));
  EXPECT_GT(e.FirstVisible(), 0u);
  EXPECT_LE(e.CaretX(Fixed), 100);
  EXPECT_GE(e.CaretX(Fixed), 0);
  e.MoveCaret(EditModel::Move::Home, false);
  EXPECT_TRUE(e.ScrollToCaret(100, Fixed));
  EXPECT_EQ(e.FirstVisible(), 0u);
  EXPECT_EQ(e.CharAt(34, Fixed), 3u) << "nearest boundary to a click";
}

}  // namespace
}  // namespace vyr::user
