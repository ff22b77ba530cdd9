// The pure rules under the dialogs, directory listings, message boxes and DDE.
#include "user/controls/dde.h"
#include "user/controls/dialognav.h"
#include "user/controls/dirlines.h"
#include "user/controls/msgboxbuttons.h"
#include "user/controls/winctl.h"

#include <gtest/gtest.h>

#include <vector>

namespace vyr::user {
namespace {

// Only items that are tab stops, visible and enabled can be reached, which here are 0, 4 and 5.
// WS_GROUP plays no part in the Tab order.
TEST(DialogNav, TabSkipsControlsWithoutTabStopHiddenOrDisabled) {
  const std::vector<DialogItemState> items = {
      {WS_TABSTOP | WS_GROUP, true, true},  // 0
      {0, true, true},                      // 1 static
      {WS_TABSTOP, false, true},            // 2 hidden
      {WS_TABSTOP, true, false},            // 3 disabled
      {WS_TABSTOP | WS_GROUP, true, true},  // 4
      {WS_TABSTOP, true, true},             // 5
  };
  struct Case {
    int current;
    bool previous;
    int expected;
  };
  // The search wraps at both ends, so 5 goes on to 0 and 0 goes back to 5. A current index of -1
  // means no focus yet and gives the first or last reachable item. Starting from the static at 1
  // still works and finds 4.
  const Case cases[] = {{0, false, 4}, {4, false, 5}, {5, false, 0}, {0, true, 5},
                        {4, true, 0},  {-1, false, 0}, {-1, true, 5}, {1, false, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(NextTabIndex(items, c.current, c.previous), c.expected) << c.current << (c.previous ? " back" : "");
  }
  // With no reachable item the answer is -1, so a caller must check it before using it as an
  // index.
  const std::vector<DialogItemState> none = {{0, true, true}};
  EXPECT_EQ(NextTabIndex(none, -1, false), -1);
}

// A group runs from an item with WS_GROUP up to the next such item, so 0 to 2 form one group and 3
// another. Item 1 is reached without WS_TABSTOP, which matters to Tab and not to the arrows.
TEST(DialogNav, ArrowsCycleInsideTheGroup) {
  const std::vector<DialogItemState> items = {
      {WS_GROUP | WS_TABSTOP, true, true},  // 0 radio 1 of group A
      {0, true, true},                      // 1 radio 2
      {0, true, false},                     // 2 radio 3 disabled
      {WS_GROUP | WS_TABSTOP, true, true},  // 3 group B alone
  };
  EXPECT_EQ(NextGroupIndex(items, 0, false), 1);
  EXPECT_EQ(NextGroupIndex(items, 1, false), 0) << "skips the disabled one and wraps";
  EXPECT_EQ(NextGroupIndex(items, 0, true), 1);
  // A group with one usable item returns that same item.
  EXPECT_EQ(NextGroupIndex(items, 3, false), 3);
}

TEST(DirLines, StringFormsAndTheirOrder) {
  // The second member marks a directory and the fourth a hidden file. The directories are given
  // out of order, with "." and ".." after "SUB", to show that the function arranges them itself.
  const std::vector<DirEntryInfo> files = {{"TAKE1.SND"}, {"Mix.snd"}, {"hidden.snd", false, false, true}};
  const std::vector<DirEntryInfo> dirs = {{"SUB", true}, {".", true}, {"..", true}};
  const std::vector<char> drives = {'A', 'C', 'D'};
  struct Case {
    UINT type;
    bool root;
    std::vector<std::string> expected;
  };
  // Files keep the order they came in, and "[..]" precedes the other directories. The "." entry is
  // never listed, and ".." is dropped when the root flag is set. DDL_EXCLUSIVE leaves out the
  // plain files, and the hidden file appears only when DDL_HIDDEN asks for it.
  const Case cases[] = {
      {DDL_READWRITE, false, {"take1.snd", "mix.snd"}},
      {DDL_DIRECTORY, false, {"take1.snd", "mix.snd", "[..]", "[sub]"}},
      {DDL_DIRECTORY | DDL_EXCLUSIVE, true, {"[sub]"}},
      {DDL_DRIVES | DDL_EXCLUSIVE, false, {"[-a-]", "[-c-]", "[-d-]"}},
      {DDL_HIDDEN, false, {"take1.snd", "mix.snd", "hidden.snd"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirListLines(files, dirs, drives, c.root, c.type), c.expected) << c.type;
  }
}

TEST(DirLines, SelectedLineAsAPathPiece) {
  struct Case {
    const char* line;
    const char* text;
    bool dir;
  };
  // A directory piece ends in a backslash and a drive piece in a colon, so a pattern can be
  // appended directly to either: "sub\" with "*.snd" gives "sub\*.snd". Drive letters come out in
  // lower case.
  const Case cases[] = {{"take1.snd", "take1.snd", false}, {"[sub]", "sub\\", true},
                        {"[..]", "..\\", true},            {"[-c-]", "c:", true},
                        {"[-D-]", "d:", true}};
  for (const Case& c : cases) {
    const DirPiece p = PieceOfDirLine(c.line);
    EXPECT_EQ(p.text, c.text);
    EXPECT_EQ(p.directory_or_drive, c.dir) << c.line;
  }
}

TEST(DirLines, PathPatternSplit) {
  struct Case {
    const char* request;
    const char* dir;
    const char* pattern;
  };
  // The backslash before the pattern is dropped, except where it stands for a root: "C:\" and "\"
  // keep it, since "C:" alone would mean the current directory of that drive. A request without a
  // pattern gets "*.*".
  const Case cases[] = {{"C:\\VYR\\*.SND", "C:\\VYR", "*.SND"}, {"d:*.wav", "d:", "*.wav"},
                        {"*.*", "", "*.*"},                     {"C:\\", "C:\\", "*.*"},
                        {"sub\\*.edl", "sub", "*.edl"},         {"..\\*.snd", "..", "*.snd"},
                        {"\\*.ark", "\\", "*.ark"},             {"", "", "*.*"}};
  for (const Case& c : cases) {
    const PathPattern p = SplitPathPattern(c.request);
    EXPECT_EQ(p.directory, c.dir) << c.request;
    EXPECT_EQ(p.pattern, c.pattern) << c.request;
  }
}

TEST(MessageBoxButtons, SetsDefaultsEscapeAndAnswers) {
  struct Case {
    UINT type;
    std::vector<int> ids;
    size_t def;
    int escape;
  };
  // A default button beyond the last one falls back to the first, so MB_DEFBUTTON3 gives 0 with
  // two buttons and 2 with three. Escape answers with Cancel where there is one and with OK in a
  // box that has only OK. Otherwise it is 0, as no button stands for giving up. Icon bits do not
  // affect the result.
  const Case cases[] = {
      {MB_OK, {IDOK}, 0, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, 1, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, 0, 0},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, 2, IDCANCEL},
      {MB_RETRYCANCEL | MB_ICONHAND, {IDRETRY, IDCANCEL}, 0, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    for (const auto& b : MessageBoxButtons(c.type)) ids.push_back(b.id);
    EXPECT_EQ(ids, c.ids) << c.type;
    EXPECT_EQ(MessageBoxDefaultIndex(c.type), c.def) << c.type;
    EXPECT_EQ(MessageBoxEscapeId(c.type), c.escape) << c.type;
  }
  // An answer is matched by button name, ignoring case and the "&" mnemonic mark. A name that the
  // box does not offer gives no answer instead of a default.
  EXPECT_EQ(MessageBoxAnswerId(MB_RETRYCANCEL, "retry"), IDRETRY);
  EXPECT_EQ(MessageBoxAnswerId(MB_YESNO, "&No"), IDNO);
  EXPECT_EQ(MessageBoxAnswerId(MB_OK, "Cancel"), std::nullopt);
  EXPECT_EQ(MessageBoxButtonName(IDRETRY), "Retry");
  // A null caption gets the default title, while an empty one is kept as it is.
  EXPECT_EQ(MessageBoxCaption(nullptr), "Error");
  EXPECT_EQ(MessageBoxCaption(""), "");
}

TEST(Dde, PackingRoundTrips) {
  ATOM app = 0;
  ATOM topic = 0;
  // Both atoms have their top bit set, so a sign extension while packing or unpacking would spoil
  // one of the words and be noticed.
  const LPARAM init = dde::PackInitiate(0xC001, 0xC002);
  EXPECT_EQ(LOWORD(static_cast<uint32_t>(init)), 0xC001);
  dde::UnpackInitiate(init, &app, &topic);
  EXPECT_EQ(app, 0xC001);
  EXPECT_EQ(topic, 0xC002);
  EXPECT_EQ(dde::UnpackExecute(dde::PackExecute(0x1234)), 0x1234);
  EXPECT_EQ(LOWORD(static_cast<uint32_t>(dde::PackExecute(0x1234))), 0) << "the low word is reserved";
  WORD status = 0;
  WORD item = 0;
  // The status word combines the acknowledge flag with an application return code in its low byte,
  // here 3, and both have to survive.
  dde::UnpackAck(dde::PackAck(DDE_FACK | 3, 0x1234), &status, &item);
  EXPECT_EQ(status, DDE_FACK | 3);
  EXPECT_EQ(item, 0x1234);
}

TEST(Dde, ExecuteStringsParse) {
  // Commands may follow each other directly or after a space. Commas separate arguments, and
  // spaces inside an argument are kept.
  const auto cmds = dde::ParseExecute("[CreateGroup(VYR)][ShowGroup(VYR,1)] [AddItem(C:\\VYR\\KELD.EXE,VYR Hard Disk Speed Test)]");
  ASSERT_TRUE(cmds.has_value());
  ASSERT_EQ(cmds->size(), 3u);
  EXPECT_EQ((*cmds)[0].name, "CreateGroup");
  EXPECT_EQ((*cmds)[0].args, (std::vector<std::string>{"VYR"}));
  EXPECT_EQ((*cmds)[1].args, (std::vector<std::string>{"VYR", "1"}));
  EXPECT_EQ((*cmds)[2].args, (std::vector<std::string>{"C:\\VYR\\KELD.EXE", "VYR Hard Disk Speed Test"}));
  // A comma inside quotes does not split the argument, and the quotes themselves are removed. A
  // command without parentheses has an empty argument list.
  const auto quoted = dde::ParseExecute("[AddItem(\"a,b\",x)][Reload]");
  ASSERT_TRUE(quoted.has_value());
  EXPECT_EQ((*quoted)[0].args, (std::vector<std::string>{"a,b", "x"}));
  EXPECT_TRUE((*quoted)[1].args.empty());
  // One malformed command rejects the whole string. The cases are missing brackets, an unclosed
  // bracket, an empty name, an unclosed quote and text after the closing parenthesis.
  for (const char* bad : {"CreateGroup(x)", "[CreateGroup(x)", "[(x)]", "[A(\"x)]", "[A(x)y]"}) {
    EXPECT_FALSE(dde::ParseExecute(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace vyr::user
