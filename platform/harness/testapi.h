// Scripted input for C++ tests: the script's verbs as calls, performed on the window manager
// as the program's idle steps, without a file.
//
//   vyr::harness::Script s;
//   s.Menu({"File", "Open SoundFile..."}).Answer("OK").Key("F5");
//   ASSERT_TRUE(s.RunUntilIdle()) << s.Error();
//
// RunUntilIdle pumps messages as a program's main loop does (PeekMessage, TranslateMessage,
// DispatchMessage) until every step is done and nothing is left to do, so a test need not run
// a message loop of its own. A failing step does not end the process: RunUntilIdle returns
// false and Error() names the step. A script must close the dialogs it opens: a modal loop
// still open when the time limit passes ends the test program (status 3) with a message.
#pragma once

#include "harness/script_parse.h"
#include "machine/clock.h"
#include "wintypes.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::harness {

class Script {
 public:
  Script& Wait(uint32_t ms);
  Script& Key(std::string_view keys);  // one or more keys separated by blanks: "ctrl+o", "F5 enter"
  Script& Type(std::string_view text);
  Script& Click(int x, int y, ClickKind kind = ClickKind::Left);
  Script& Drag(int x1, int y1, int x2, int y2);
  Script& ClickIn(std::string_view title, int x, int y, ClickKind kind = ClickKind::Left);
  // keys: "", "shift", "ctrl" or "shift+ctrl", held during the drag.
  Script& DragIn(std::string_view title, int x1, int y1, int x2, int y2, std::string_view keys = {});
  Script& Menu(std::initializer_list<std::string_view> texts);
  Script& Button(std::string_view text, std::string_view window = {});
  Script& Answer(std::string_view button);
  Script& Switch(int number, bool down);
  Script& Midi(std::initializer_list<uint8_t> bytes);
  Script& Screenshot(std::string_view file);
  Script& Quit();
  // Script lines as a file holds them; each becomes a step (blank and comment lines skipped).
  Script& Lines(std::string_view text);

  // Accelerators the pump translates, as the program's own loop would.
  void UseAccelerators(HWND hwnd, HACCEL accel);

  // Performs the steps added so far, then returns once the program is idle or WM_QUIT came
  // (QuitSeen). False when a line was bad, a step failed, the program quit before the last
  // step, or `limit` of machine time passed first.
  bool RunUntilIdle(machine::Nanos limit = 60 * machine::kSecond);
  bool Run(std::string_view text) { return Lines(text).RunUntilIdle(); }

  const std::string& Error() const { return error_; }
  bool QuitSeen() const { return quit_seen_; }
  int QuitCode() const { return quit_code_; }

 private:
  Script& Add(const std::string& line);

  std::vector<Step> steps_;
  int lines_ = 0;
  std::string error_;
  HWND accel_hwnd_ = 0;
  HACCEL accel_ = 0;
  bool quit_seen_ = false;
  int quit_code_ = 0;
};

}  // namespace vyr::harness
