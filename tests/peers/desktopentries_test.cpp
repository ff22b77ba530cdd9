/*
 * Checks how group names and program paths are turned into identifiers, values and Exec arguments
 * for desktop entry files.
 */
#include "progman/desktopentries.h"

#include <gtest/gtest.h>

#include <string>

namespace vyr::peers::progman {
namespace {

TEST(DesktopEntries, NamesBecomeSafeIdsAndEscapedValues) {
  struct Case {
    std::string name, id, value;
  };
  // Ids are lower case, join what is left with single dashes, stop at 40 characters and fall back
  // to "group" when nothing usable remains. Values keep the name but are cut at 128.
  const Case cases[] = {
      {"VYR", "vyr", "VYR"},
      {"a/b", "a-b", "a/b"},
      {"..", "group", ".."},
      {"../../etc", "etc", "../../etc"},
      {"X)][DeleteGroup(Main", "x-deletegroup-main", "X)][DeleteGroup(Main"},
      {" lead\\back\nline", "lead-back-line", "\\slead\\\\backline"},
      {"caf\xE9", "caf", "caf\xC3\xA9"},
      {std::string(120, 'g'), std::string(40, 'g'), std::string(120, 'g')},
      {std::string(200, 'h'), std::string(40, 'h'), std::string(128, 'h')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SafeId(c.name), c.id);
    EXPECT_EQ(EntryString(c.name), c.value);
  }
}

TEST(DesktopEntries, ExecArgumentsAreQuotedAndEscapedTwice) {
  EXPECT_EQ(ExecArgument("/home/u/vyr/VYR/VYR.EXE"), "\"/home/u/vyr/VYR/VYR.EXE\"");
  // Quoting puts one backslash before the dollar sign, and value escaping doubles it to two.
  EXPECT_EQ(ExecArgument("/a b/$x`y\"z\\w%"), "\"/a b/\\\\$x\\\\`y\\\\\"z\\\\\\\\w%%\"");
}

}  // namespace
}  // namespace vyr::peers::progman
