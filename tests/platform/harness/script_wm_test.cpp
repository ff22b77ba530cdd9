// The script on the real window manager: a window with a menu bar and a button, driven through
// the C++ test API and through the configured script file.
#include "gdi/surface.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "harness/script.h"
#include "harness/script_midi.h"
#include "harness/testapi.h"
#include "host/png_screenshot.h"
#include "machine/config.h"
#include "machine/gameport.h"
#include "user/controls/winctl.h"
#include "user/query.h"
#include "user/testing.h"
#include "user/winuser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vyr::harness {
namespace {

constexpr UINT kOpen = 101;
constexpr UINT kSave = 102;
constexpr UINT kAbout = 201;
constexpr UINT kButtonId = 300;
// Differs from the 0 that WM_DESTROY posts, so the exit status tells choosing About from merely
// closing the window.
constexpr int kQuitCode = 7;

struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool ctrl_down;  // GetKeyState(VK_CONTROL) as the message was handled
  // The message's own time stamp from GetMessageTime, not the time it was handled.
  DWORD time;
};

// A window procedure is a plain function and cannot reach the fixture, so what it saw is kept
// here. It lives across tests; SetUp empties it.
std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
      // The messages listed are recorded and end here without DefWindowProc. The high bit of
      // GetKeyState means the key is down.
      Log().push_back(
          {message, wParam, lParam, (GetKeyState(VK_CONTROL) & 0x8000) != 0, static_cast<DWORD>(GetMessageTime())});
      if (message == WM_COMMAND && wParam == kAbout) PostQuitMessage(kQuitCode);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The main window: caption "Harness Main" at (100, 80), 400 x 300, with a File and a Help menu
// and an OK button at client (20, 20).
HWND MakeMainWindow() {
  WNDCLASS wc;
  // Without CS_DBLCLKS the window would get a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = MainProc;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = "HarnessMain";
  RegisterClass(&wc);
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  // The scripts name this item "Open SoundFile...", so matching has to disregard the '&' and the
  // shortcut after the tab.
  AppendMenu(file, MF_STRING, kOpen, "&Open SoundFile...\tCtrl+O");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_GRAYED, kSave, "&Save");
  HMENU help = CreatePopupMenu();
  AppendMenu(help, MF_STRING, kAbout, "&About");
  AppendMenu(bar, MF_POPUP, file, "&File");
  AppendMenu(bar, MF_POPUP, help, "&Help");
  HWND hwnd = CreateWindow("HarnessMain", "Harness Main", WS_OVERLAPPEDWINDOW, 100, 80, 400, 300, 0, bar, 0, nullptr);
  CreateWindow("BUTTON", "&OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 80, 24, hwnd,
               static_cast<HMENU>(kButtonId), 0, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  return hwnd;
}

std::vector<Seen> Messages(UINT message) {
  std::vector<vyr::harness::Seen> out;
  for (const auto& s : Log())
    if (s.message == message) out.push_back(s);
  return out;
}

class ScriptWindowTest : public ::testing::Test {
 protected:
  // Empties the log twice: once of the previous test's messages, and again after the first paint
  // and activation, so that a test counts only what its own script caused.
  void SetUp() override {
    Log().clear();
    ClearEventLines();
    main_ = MakeMainWindow();
    ASSERT_NE(main_, 0);
    // settle: the first paint and activation before the script starts
    ASSERT_TRUE(Script().RunUntilIdle());
    Log().clear();
  }
  void TearDown() override { user::ResetUserForTests(); }
  HWND main_ = 0;
};

TEST_F(ScriptWindowTest, AMenuLineChoosesTheItemAsClicks) {
  Script s;
  ASSERT_TRUE(s.Menu({"File", "Open SoundFile..."}).RunUntilIdle()) << s.Error();
  auto commands = Messages(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, kOpen);
  EXPECT_EQ(commands[0].lParam, 0);  // from a menu, not an accelerator or a control
  EXPECT_FALSE(user::query::IsMenuOpen());
  // A step made through the C++ API is logged in script text form, quotes included, and numbered
  // by its place in its Script.
  EXPECT_EQ(EventLines().back(), "script 1 menu \"File\" \"Open SoundFile...\"");
}

TEST_F(ScriptWindowTest, MenuLinesThatCannotBeDoneFailAndSayWhy) {
  struct Case {
    // The lists only refer to arrays that live as long as `cases`; copying a Case somewhere
    // longer-lived would leave it dangling.
    std::initializer_list<std::string_view> texts;
    const char* reason_part;
  };
  const Case cases[] = {
      {{"File", "Close"}, "Close"},
      {{"Edit", "Undo"}, "Edit"},
      {{"File", "Save"}, "greyed"},
  };
  for (const Case& c : cases) {
    Script s;
    EXPECT_FALSE(s.Menu(c.texts).RunUntilIdle());
    EXPECT_NE(s.Error().find("line 1 (menu"), std::string::npos) << s.Error();
    EXPECT_NE(s.Error().find(c.reason_part), std::string::npos) << s.Error();
    // A failure after the bar click must close the open menu again, or the next case would start
    // inside its loop.
    EXPECT_FALSE(user::query::IsMenuOpen());
  }
  EXPECT_TRUE(Messages(WM_COMMAND).empty());
}

TEST_F(ScriptWindowTest, TypedTextArrivesAsCharactersInOrder) {
  Script s;
  ASSERT_TRUE(s.Type("Hi, \"VYR\"!").RunUntilIdle()) << s.Error();
  std::string typed;
  // For WM_CHAR wParam is the translated character, so capitals and quote marks check the shift
  // state as well as the order.
  for (const auto& c : Messages(WM_CHAR)) typed += static_cast<char>(c.wParam);
  EXPECT_EQ(typed, "Hi, \"VYR\"!");
}

TEST_F(ScriptWindowTest, KeysHoldTheirModifiers) {
  Script s;
  ASSERT_TRUE(s.Key("ctrl+o F5").RunUntilIdle()) << s.Error();
  std::vector<std::pair<WPARAM, bool>> downs;
  for (const auto& k : Messages(WM_KEYDOWN)) downs.push_back({k.wParam, k.ctrl_down});
  // Control is already down while its own message is handled, O comes as the upper-case key code,
  // and F5 follows once control is released.
  const std::vector<std::pair<WPARAM, bool>> expected = {{VK_CONTROL, true}, {'O', true}, {VK_F5, false}};
  EXPECT_EQ(downs, expected);
}

TEST_F(ScriptWindowTest, ClicksLandWhereTheScriptSays) {
  POINT origin = user::query::ClientOrigin(main_);
  Script s;
  // ClickIn takes client coordinates and Click takes screen ones, so the origin is added here and
  // drops out again in the lParam checked below.
  s.ClickIn("Harness Main", 150, 120).Click(origin.x + 200, origin.y + 100, ClickKind::Right);
  s.ClickIn("Harness Main", 160, 130, ClickKind::Double);
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  auto downs = Messages(WM_LBUTTONDOWN);
  // A double click is a WM_LBUTTONDOWN followed by a WM_LBUTTONDBLCLK, so it adds one to each
  // count.
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(150, 120));
  EXPECT_EQ(downs[1].lParam, MAKELPARAM(160, 130));
  auto rights = Messages(WM_RBUTTONDOWN);
  ASSERT_EQ(rights.size(), 1u);
  EXPECT_EQ(rights[0].lParam, MAKELPARAM(200, 100));
  auto doubles = Messages(WM_LBUTTONDBLCLK);
  ASSERT_EQ(doubles.size(), 1u);
  EXPECT_EQ(doubles[0].lParam, MAKELPARAM(160, 130));

  Script missing;
  EXPECT_FALSE(missing.ClickIn("No Such Window", 1, 1).RunUntilIdle());
  EXPECT_NE(missing.Error().find("no window titled \"No Such Window\""), std::string::npos) << missing.Error();
}

// Windows would by itself join two quick clicks at one point into a double; the script has to keep
// separate click lines apart.
TEST_F(ScriptWindowTest, TwoClicksAtOnePointStaySingleUnlessOneSaysDouble) {
  Script s;
  s.ClickIn("Harness Main", 150, 120).ClickIn("Harness Main", 150, 120);
  s.ClickIn("Harness Main", 150, 120, ClickKind::Right).ClickIn("Harness Main", 150, 120, ClickKind::Right);
  ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
  EXPECT_EQ(Messages(WM_LBUTTONDOWN).size(), 2u);
  EXPECT_TRUE(Messages(WM_LBUTTONDBLCLK).empty()) << "two click lines are two single clicks";
  EXPECT_EQ(Messages(WM_RBUTTONDOWN).size(), 2u);
  Log().clear();
  Script d;
  ASSERT_TRUE(d.ClickIn("Harness Main", 150, 120).ClickIn("Harness Main", 150, 120, ClickKind::Double).RunUntilIdle())
      << d.Error();
  // One press from the single click and the first press of the double; the single click must not
  // pair up with it.
  EXPECT_EQ(Messages(WM_LBUTTONDOWN).size(), 2u);
  EXPECT_EQ(Messages(WM_LBUTTONDBLCLK).size(), 1u);
}

TEST_F(ScriptWindowTest, ATitleMatchesOneThatGrewBehindABracket) {
  SetWindowText(main_, "Harness Main [C:\\TAKE1.WAV - 0:00:04]");
  Script s;
  ASSERT_TRUE(s.ClickIn("Harness Main", 150, 120).Button("OK", "Harness Main").RunUntilIdle()) << s.Error();
  EXPECT_EQ(Messages(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Messages(WM_COMMAND).size(), 1u);
  // A title matches up to a bracketed addition that ends the caption, not at an arbitrary prefix:
  // "Harness" stops mid-name and the other two stop inside the bracket.
  for (const char* other : {"Harness", "Harness Main [C:", "Harness Main [C:\\TAKE1.WAV - 0:00:04"}) {
    Script no;
    EXPECT_FALSE(no.ClickIn(other, 1, 1).RunUntilIdle()) << other;
  }
}

TEST_F(ScriptWindowTest, ADoubleClickOnTheSystemMenuBoxClosesTheWindow) {
  RECT r;
  GetWindowRect(main_, &r);
  // Middle of the box at the left end of the caption: past the frame, then half the caption height
  // each way.
  const int x = r.left + GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  Script slow;
  // Two seconds is longer than the double click time, so the second click just closes the menu
  // that the first opened.
  ASSERT_TRUE(slow.Click(x, y).Wait(2000).Click(x, y).RunUntilIdle()) << slow.Error();
  EXPECT_TRUE(IsWindow(main_)) << "two clicks far apart open and close the menu only";
  EXPECT_FALSE(user::query::IsMenuOpen());
  Script s;
  ASSERT_TRUE(s.Click(x, y, ClickKind::Double).RunUntilIdle()) << s.Error();
  EXPECT_FALSE(IsWindow(main_));
}

TEST_F(ScriptWindowTest, ADragMovesWithTheButtonDown) {
  POINT o = user::query::ClientOrigin(main_);
  Script s;
  ASSERT_TRUE(s.Drag(o.x + 150, o.y + 50, o.x + 250, o.y + 90).RunUntilIdle()) << s.Error();
  auto moves = Messages(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  bool dragged = false;
  for (const auto& m : moves) dragged = dragged || (m.wParam & MK_LBUTTON);
  EXPECT_TRUE(dragged);
  EXPECT_EQ(moves.back().lParam, MAKELPARAM(250, 90));
}

TEST_F(ScriptWindowTest, AButtonIsClickedByItsText) {
  Script s;
  ASSERT_TRUE(s.Button("OK").Button("OK", "Harness Main").RunUntilIdle()) << s.Error();
  auto commands = Messages(WM_COMMAND);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].wParam, kButtonId);
  // In this message layout wParam is the control's id alone and the notification code sits in the
  // high word of lParam.
  EXPECT_EQ(HIWORD(static_cast<uint32_t>(commands[0].lParam)), BN_CLICKED);

  EnableWindow(GetDlgItem(main_, kButtonId), FALSE);
  Script disabled;
  EXPECT_FALSE(disabled.Button("OK").RunUntilIdle());
  EXPECT_NE(disabled.Error().find("disabled"), std::string::npos) << disabled.Error();
  Script none;
  EXPECT_FALSE(none.Button("Cancel").RunUntilIdle());
  EXPECT_NE(none.Error().find("no button \"Cancel\""), std::string::npos) << none.Error();
}

TEST_F(ScriptWindowTest, AWaitSeparatesStepsByItsTimeOnTheClock) {
  Script s;
  ASSERT_TRUE(s.ClickIn("Harness Main", 150, 50).Wait(250).ClickIn("Harness Main", 150, 60).RunUntilIdle())
      << s.Error();
  auto downs = Messages(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 2u);
  DWORD gap = downs[1].time - downs[0].time;
  EXPECT_GE(gap, 250u);
  EXPECT_LE(gap, 260u);  // the wait's own idle and the input's way through the queue
}

TEST_F(ScriptWindowTest, AnswerMidiAndSwitchFeedTheirDevices) {
  // Both devices keep their state between tests, so they are emptied first.
  machine::ResetGamePort();
  ClearScriptMidi();
  Script s;
  ASSERT_TRUE(s.Answer("Retry").Midi({0x90, 0x3C, 0x7F}).Switch(1, true).RunUntilIdle()) << s.Error();
  std::string answer;
  EXPECT_TRUE(TakeAnswer(answer));
  EXPECT_EQ(answer, "Retry");
  std::vector<uint8_t> bytes;
  // Takes bytes until the queue is empty; the result also proves that nothing extra was queued.
  for (uint8_t b; TakeScriptMidiByte(b);) bytes.push_back(b);
  EXPECT_EQ(bytes, std::vector<uint8_t>({0x90, 0x3C, 0x7F}));
  // Bits 5 to 7 stay set: 0xF0 without bit 4 is 0xE0.
  EXPECT_EQ(machine::GamePortSwitchBits(), 0xE0);  // switch 1 pressed reads as bit 4 clear
}

TEST_F(ScriptWindowTest, AScreenshotHoldsTheScreen) {
  const char* tmp = std::getenv("VYR_TEST_TMP");
  std::string path = std::string(tmp ? tmp : "/tmp") + "/script_shot.png";
  Script s;
  ASSERT_TRUE(s.Screenshot(path).RunUntilIdle()) << s.Error();
  std::optional<gdi::Surface> shot = host::ReadPng(path);
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->width, gdi::Screen().width);
  EXPECT_EQ(shot->height, gdi::Screen().height);
  // Holds only while nothing repaints between the shot and this comparison with the live screen.
  EXPECT_TRUE(shot->pixels == gdi::Screen().pixels);

  Script bad;
  EXPECT_FALSE(bad.Screenshot("/nonexistent-folder/x.png").RunUntilIdle());
  EXPECT_NE(bad.Error().find("cannot write the screenshot"), std::string::npos) << bad.Error();
}

TEST_F(ScriptWindowTest, QuitClosesTheMainWindow) {
  Script s;
  ASSERT_TRUE(s.Quit().RunUntilIdle()) << s.Error();
  EXPECT_TRUE(s.QuitSeen());
  // The 0 comes from MainProc's WM_DESTROY, so Quit ends the program through its window.
  EXPECT_EQ(s.QuitCode(), 0);
  EXPECT_FALSE(IsWindow(main_));
}

// The configured script runs in a child process that starts the test program anew.
class ConfiguredScriptTest : public ::testing::Test {
 protected:
  // This style runs the test from its start in the child, so WriteScript runs there again before
  // RunProgram and writes the same file.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  static std::string WriteScript(const std::string& name, const std::string& text) {
    const char* tmp = std::getenv("VYR_TEST_TMP");
    std::string path = std::string(tmp ? tmp : "/tmp") + "/" + name;
    // Binary mode keeps \r\n as written. The stream is a temporary, closed at the end of this
    // statement and so before a program reads the file.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Loads `script` as the machine's, opens the main window and runs the program's loop.
  [[noreturn]] static void RunProgram(const std::string& script) {
    machine::MachineConfig config = machine::Config();
    config.script = script;
    machine::SetConfig(config);
    MakeMainWindow();
    MSG msg;
    // GetMessage returns 0 on WM_QUIT, whose wParam is the code given to PostQuitMessage; it
    // becomes the exit status.
    while (GetMessage(&msg, 0, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::exit(static_cast<int>(msg.wParam));
  }
};

TEST_F(ConfiguredScriptTest, TheMachinesScriptDrivesTheProgram) {
  std::string path =
      WriteScript("good.vsc", "# choose About, which quits with 7\r\nwait 20\r\nmenu \"Help\" \"About\"\r\n");
  EXPECT_EXIT(RunProgram(path), ::testing::ExitedWithCode(kQuitCode), "");
}

TEST_F(ConfiguredScriptTest, AFailingLineEndsTheProgramWithStatus3AndSaysWhich) {
  std::string path = WriteScript("bad.vsc", "wait 10\n\nmenu \"File\" \"Nothing\"\nmenu \"Help\" \"About\"\n");
  EXPECT_EXIT(RunProgram(path), ::testing::ExitedWithCode(kScriptFailureExitCode),
              "bad.vsc line 3 \\(menu \"File\" \"Nothing\"\\): .*Nothing");
  std::string syntax = WriteScript("syntax.vsc", "menu \"Help\" \"About\"\nclik 1 2\n");
  EXPECT_EXIT(RunProgram(syntax), ::testing::ExitedWithCode(kScriptFailureExitCode),
              "syntax.vsc line 2 \\(clik 1 2\\): unknown verb \"clik\"");
  // With two empty strings WriteScript writes nothing and returns the folder with its slash, so
  // the path names a file that is not there.
  EXPECT_EXIT(RunProgram(WriteScript("", "") + "missing.vsc"), ::testing::ExitedWithCode(kScriptFailureExitCode),
              "missing.vsc: cannot read the script file");
}

TEST(ScriptFailure, TheReportIsOneLineAndTheStatusIs3) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(
      ReportScriptFailure("demo.vsc", ScriptError{4, "button \"Go\"", "no button \"Go\" in the active window"}, out),
      3);
  // A stream must be repositioned between writing and reading.
  std::rewind(out);
  char line[200] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_STREQ(line, "demo.vsc line 4 (button \"Go\"): no button \"Go\" in the active window\n");
  EXPECT_EQ(std::fgetc(out), EOF);
  std::fclose(out);
}

}  // namespace
}  // namespace vyr::harness
