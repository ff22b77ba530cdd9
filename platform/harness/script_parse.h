// Script lines as steps. A line is a verb and its arguments, separated by blanks; texts are in
// double quotes with \" and \\ (and \n, \r, \t) escaped. Blank lines and lines starting with '#'
// or ';' are ignored.
//
//   wait MS                     key KEY...                  type "TEXT"
//   click X Y [right|double]    drag X1 Y1 X2 Y2            clickin "TITLE" X Y [right|double]
//   menu "TEXT" "TEXT"...       button "TEXT" [in "TITLE"]  answer "BUTTON"
//   switch N down|up            midi HEX...                 screenshot FILE
//   dragin "TITLE" X1 Y1 X2 Y2 [shift|ctrl|shift+ctrl]   (client points; the keys held throughout)
//   quit
#pragma once

#include "harness/script_keys.h"
#include "machine/gameport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::harness {

enum class Verb { Wait, Key, Type, Click, Drag, DragIn, ClickIn, Menu, Button, Answer, Switch, Midi, Screenshot, Quit };
enum class ClickKind { Left, Right, Double };

struct Step {
  Verb verb = Verb::Quit;
  int line = 0;                    // 1-based line number in its script
  std::string text;                // the line as written, without surrounding blanks
  uint32_t ms = 0;                 // wait
  std::vector<KeyStroke> keys;     // key, type
  std::vector<std::string> texts;  // menu items; button, answer, screenshot file (one)
  std::string window;              // clickin title; button's "in" window ("" = the active window)
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ClickKind click = ClickKind::Left;
  bool shift = false, ctrl = false;  // dragin: held during the drag
  int switch_number = 0;  // 1..machine::kGamePortSwitches
  bool down = false;
  std::vector<uint8_t> bytes;  // midi
};

// Where a script went wrong: the line (number and text) and why.
struct ScriptError {
  int line = 0;
  std::string text;
  std::string reason;
};

// One line. Returns true with `step` empty for a blank or comment line, true with `step` set
// for a step, false with `error` set (naming the line) for a line that is not a step.
bool ParseScriptLine(std::string_view line, int number, std::optional<Step>& step, ScriptError& error);

// A whole script; on the first bad line returns false with `error` set and `steps` unchanged.
bool ParseScript(std::string_view text, std::vector<Step>& steps, ScriptError& error);

}  // namespace vyr::harness
