// The script's target on the window manager: every action is input a user could give (keys
// and mouse through user/input.h, at points the window manager's query API finds), except
// `answer`, `midi` and `switch`, which feed the message box, the MIDI input and the game port.
#pragma once

#include "harness/script_runner.h"

namespace vyr::harness {

class WindowManagerTarget : public ScriptTarget {
 public:
  StepOutcome Keys(std::span<const KeyStroke> keys) override;
  StepOutcome Click(int x, int y, ClickKind kind) override;
  StepOutcome Drag(int x1, int y1, int x2, int y2) override;
  StepOutcome ClickIn(const std::string& title, int x, int y, ClickKind kind) override;
  StepOutcome DragIn(const std::string& title, int x1, int y1, int x2, int y2, bool shift, bool ctrl) override;
  StepOutcome Menu(const std::vector<std::string>& texts, size_t stage) override;
  StepOutcome Button(const std::string& text, const std::string& window) override;
  StepOutcome Answer(const std::string& button) override;
  StepOutcome Switch(int number, bool down) override;
  StepOutcome Midi(std::span<const uint8_t> bytes) override;
  StepOutcome Screenshot(const std::string& file) override;
  // Closes the active top-level window as choosing Close on its system menu does
  // (WM_SYSCOMMAND SC_CLOSE); closing the main window is what ends a program.
  StepOutcome Quit() override;
  // Presses Escape enough times to leave an open menu.
  void AfterFailure(const Step& step) override;
};

}  // namespace vyr::harness
