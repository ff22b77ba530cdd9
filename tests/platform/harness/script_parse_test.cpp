/*
 * These tests feed single lines and whole scripts to the parser and check the steps or errors that
 * come out. ParseScriptLine has three outcomes: true with a step, true without one for blank and
 * comment lines, and false with an error that holds the line number, text and reason. ParseGood
 * wraps the first outcome for the table of good lines. ParseScript adds line counting and stops at
 * the first bad line, leaving the caller's steps as they were.
 */
#include "harness/script_parse.h"
#include "user/winuser.h"

#include <gtest/gtest.h>

namespace vyr::harness {
namespace {

Step ParseGood(const std::string& line) {
  std::optional<Step> step;
  ScriptError error;
  EXPECT_TRUE(ParseScriptLine(line, 7, step, error)) << line << ": " << error.reason;
  EXPECT_TRUE(step.has_value()) << line;
  return step.value_or(Step{});
}

TEST(ScriptParse, GoodLinesBecomeSteps) {
  Step s = ParseGood("  wait 250  ");
  EXPECT_EQ(s.verb, Verb::Wait);
  EXPECT_EQ(s.ms, 250u);
  EXPECT_EQ(s.line, 7);
  // The stored text has lost the blanks around it, while the line number is the one passed in.
  EXPECT_EQ(s.text, "wait 250");

  s = ParseGood("key F5 ctrl+o shift+right");
  EXPECT_EQ(s.verb, Verb::Key);
  ASSERT_EQ(s.keys.size(), 3u);
  EXPECT_EQ(s.keys[0], KeyStroke{VK_F5});
  EXPECT_EQ(s.keys[1], (KeyStroke{'O', false, true}));
  EXPECT_EQ(s.keys[2], (KeyStroke{VK_RIGHT, true}));

  // The literal is raw, so the parser itself sees the backslashes and resolves them. The typed
  // text is Hi, a blank, a quoted x and one backslash: seven strokes, with shift on the H and on
  // both quotes.
  s = ParseGood(R"(type "Hi \"x\"\\")");
  EXPECT_EQ(s.verb, Verb::Type);
  const std::vector<KeyStroke> typed = {{'H', true},      {'I'},     {VK_SPACE}, {VK_OEM_7, true}, {'X'},
                                        {VK_OEM_7, true}, {VK_OEM_5}};
  EXPECT_EQ(s.keys, typed);

  s = ParseGood("click 10 20");
  EXPECT_EQ(s.verb, Verb::Click);
  EXPECT_EQ(s.x1, 10);
  EXPECT_EQ(s.y1, 20);
  EXPECT_EQ(s.click, ClickKind::Left);
  EXPECT_EQ(ParseGood("click 1 2 right").click, ClickKind::Right);
  // Verbs and option words are matched without regard to case.
  EXPECT_EQ(ParseGood("CLICK 1 2 Double").click, ClickKind::Double);

  s = ParseGood("drag 1 2 300 400");
  EXPECT_EQ(s.verb, Verb::Drag);
  EXPECT_EQ(std::vector<int>({s.x1, s.y1, s.x2, s.y2}), std::vector<int>({1, 2, 300, 400}));

  // The window name is quoted because it may contain blanks. The modifiers after the four
  // coordinates can be joined by a plus, and both are off when none are given.
  s = ParseGood(R"(dragin "MultiTrack View" 1 2 30 40 shift+ctrl)");
  EXPECT_EQ(s.verb, Verb::DragIn);
  EXPECT_EQ(s.window, "MultiTrack View");
  EXPECT_EQ(std::vector<int>({s.x1, s.y1, s.x2, s.y2}), std::vector<int>({1, 2, 30, 40}));
  EXPECT_TRUE(s.shift && s.ctrl);
  s = ParseGood(R"(dragin "V" 1 2 3 4 ctrl)");
  EXPECT_TRUE(!s.shift && s.ctrl);
  s = ParseGood(R"(dragin "V" 1 2 3 4)");
  EXPECT_TRUE(!s.shift && !s.ctrl);

  s = ParseGood(R"(clickin "Record SoundFile" 5 6 double)");
  EXPECT_EQ(s.verb, Verb::ClickIn);
  EXPECT_EQ(s.window, "Record SoundFile");
  EXPECT_EQ(s.x1, 5);
  EXPECT_EQ(s.click, ClickKind::Double);

  // A tab separates arguments as well as a blank does, and each quoted text becomes one entry, in
  // order.
  s = ParseGood("menu \"File\"\t\"Open SoundFile...\"");
  EXPECT_EQ(s.verb, Verb::Menu);
  EXPECT_EQ(s.texts, std::vector<std::string>({"File", "Open SoundFile..."}));

  s = ParseGood(R"(button "OK")");
  EXPECT_EQ(s.verb, Verb::Button);
  EXPECT_EQ(s.texts, std::vector<std::string>({"OK"}));
  EXPECT_EQ(s.window, "");
  // The word "in" leads to the window to look in; the button's own text stays in texts.
  s = ParseGood(R"(button "Cancel" in "Save As")");
  EXPECT_EQ(s.texts, std::vector<std::string>({"Cancel"}));
  EXPECT_EQ(s.window, "Save As");

  s = ParseGood(R"(answer "Yes")");
  EXPECT_EQ(s.verb, Verb::Answer);
  EXPECT_EQ(s.texts[0], "Yes");

  s = ParseGood("switch 1 down");
  EXPECT_EQ(s.verb, Verb::Switch);
  EXPECT_EQ(s.switch_number, 1);
  EXPECT_TRUE(s.down);
  EXPECT_FALSE(ParseGood("switch 4 up").down);

  // Bytes may have either case, a 0x prefix or a single digit, and an even run of digits splits
  // into pairs: F8FA gives 0xF8 and 0xFA, and 9 gives 0x09.
  s = ParseGood("midi 90 3c 7F 0x80 F8FA 9");
  EXPECT_EQ(s.verb, Verb::Midi);
  EXPECT_EQ(s.bytes, std::vector<uint8_t>({0x90, 0x3C, 0x7F, 0x80, 0xF8, 0xFA, 0x09}));

  // The path may stand bare if it has no blanks; otherwise it needs quotes.
  EXPECT_EQ(ParseGood("screenshot out/main.png").texts[0], "out/main.png");
  EXPECT_EQ(ParseGood(R"(screenshot "with space.png")").texts[0], "with space.png");
  EXPECT_EQ(ParseGood("quit").verb, Verb::Quit);
  EXPECT_EQ(ParseGood("wait 0").ms, 0u);
  // This is the largest value 32 unsigned bits can hold. One more is refused in the table of bad
  // lines, so it does not wrap to 0.
  EXPECT_EQ(ParseGood("wait 4294967295").ms, 4294967295u);
  // Typing nothing is still a step, just one without keystrokes.
  EXPECT_EQ(ParseGood(R"(type "")").keys.size(), 0u);
}

TEST(ScriptParse, BlankAndCommentLinesAreNoSteps) {
  for (const char* line : {"", "   ", "\t\r", "# menu \"x\"", "; anything", "   # indented"}) {
    std::optional<Step> step;
    ScriptError error;
    // The return value says that the line is acceptable, not that it holds a step, so callers must
    // look at the optional too.
    EXPECT_TRUE(ParseScriptLine(line, 1, step, error)) << line;
    EXPECT_FALSE(step.has_value()) << line;
  }
}

TEST(ScriptParse, BadLinesSayWhy) {
  struct Case {
    const char* line;
    const char* reason_part;
  };
  // Each row pairs a line with a part of the reason expected for it. The character code 233 is
  // 0xE9 read as an unsigned byte; read as a signed one it would be -23. Switch numbers 0 and 5
  // lie just outside the accepted 1 to 4, and "903" fails because its three digits do not split
  // into pairs.
  const Case cases[] = {
      {"jump 3", "unknown verb \"jump\""},
      {"\"menu\" \"File\"", "starts with a verb"},
      {"wait", "wait takes"},
      {"wait -5", "wait takes"},
      {"wait 1.5", "wait takes"},
      {"wait 4294967296", "wait takes"},
      {"wait 10 20", "wait takes"},
      {"key", "key takes"},
      {"key ctrl+", "unknown key \"ctrl+\""},
      {"key F5 blah", "unknown key \"blah\""},
      {"key \"F5\"", "unknown key \"F5\""},
      {"type hello", "type takes"},
      {"type \"a\" \"b\"", "type takes"},
      {"type \"caf\xE9\"", "cannot type the character code 233"},
      {"click 10", "click takes"},
      {"click 10 x", "click takes"},
      {"click 10 20 middle", "click takes"},
      {"click 40000 1", "click takes"},
      {"drag 1 2 3", "drag takes"},
      {"dragin \"V\" 1 2 3", "dragin takes"},
      {"dragin \"V\" 1 2 3 4 alt", "dragin takes"},
      {"clickin Main 1 2", "clickin takes"},
      {"clickin \"Main\" 1", "clickin takes"},
      {"menu", "menu takes"},
      {"menu File Open", "menu takes"},
      {"menu \"File", "not closed"},
      {"menu \"File\"\"Open\"", "followed by a blank"},
      {"menu Fi\"le\"", "quote inside a word"},
      {"menu \"a\\qb\"", "unknown escape \\q"},
      {"button OK", "button takes"},
      {"button \"OK\" in", "button takes"},
      {"button \"OK\" on \"Main\"", "button takes"},
      {"answer", "answer takes"},
      {"switch 0 down", "switch takes"},
      {"switch 5 down", "switch takes"},
      {"switch 1 pressed", "switch takes"},
      {"midi", "midi takes"},
      {"midi 1G", "not a byte in hexadecimal: \"1G\""},
      {"midi 903", "not a byte in hexadecimal"},
      {"screenshot", "screenshot takes"},
      {"screenshot a b", "screenshot takes"},
      {"quit now", "quit takes nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<Step> step;
    ScriptError error;
    EXPECT_FALSE(ParseScriptLine(c.line, 12, step, error));
    EXPECT_FALSE(step.has_value());
    EXPECT_EQ(error.line, 12);
    // The expected text is the line cut after its last character that is not a blank.
    EXPECT_EQ(error.text, std::string_view(c.line).substr(0, std::string_view(c.line).find_last_not_of(' ') + 1));
    EXPECT_NE(error.reason.find(c.reason_part), std::string::npos) << error.reason;
  }
}

TEST(ScriptParse, AScriptCountsEveryLineAndStopsAtTheFirstBadOne) {
  std::vector<Step> steps;
  ScriptError error;
  ASSERT_TRUE(ParseScript("# demo\r\nkey F5\r\n\r\n  wait 10\r\nquit", steps, error));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(steps[1].text, "wait 10");
  EXPECT_EQ(steps[2].line, 5);

  std::vector<Step> kept = steps;
  EXPECT_FALSE(ParseScript("key F5\n\nclik 1 2\nmenu x\n", steps, error));
  EXPECT_EQ(error.line, 3);
  EXPECT_EQ(error.text, "clik 1 2");
  // There are still three steps from the earlier script. The good first line of the failed one has
  // not been stored, or the count would have changed.
  EXPECT_EQ(steps.size(), kept.size());

  // An empty script is a success, and success replaces the old steps, so the three from before are
  // gone.
  EXPECT_TRUE(ParseScript("", steps, error));
  EXPECT_TRUE(steps.empty());
}

}  // namespace
}  // namespace vyr::harness
