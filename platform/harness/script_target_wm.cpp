/*
 * Turns script actions into injected mouse and keyboard input, asking the query API where a
 * window, menu item or button is before clicking it. A lookup that may succeed later answers
 * NotYet, so that the runner asks again at a later idle; a disabled button or greyed item answers
 * Failed and ends the script. Answer, Midi and Switch hand their values on without injecting
 * input. No state is kept between calls: progress through a menu is the stage number the runner
 * passes in.
 */
#include "harness/script_target_wm.h"

#include "harness/eventlog.h"
#include "harness/idle.h"
#include "harness/script_midi.h"
#include "host/png_screenshot.h"
#include "machine/gameport.h"
#include "user/input.h"
#include "user/query.h"
#include "user/winuser.h"

#include <algorithm>

namespace vyr::harness {
namespace {

// A drag moves the mouse in this many steps, so that tracking loops see it travel.
constexpr int kDragSteps = 8;

// Presses go Ctrl, Shift, Alt and releases run backwards, because at is 2 - i when down is false,
// so the modifiers nest around the key. Each call with true needs a matching one with false for
// the same stroke, or a key stays held.
void ModifierKeys(const KeyStroke& k, bool down) {
  const int order[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
  const bool held[] = {k.ctrl, k.shift, k.alt};
  for (int i = 0; i < 3; ++i) {
    int at = down ? i : 2 - i;
    if (held[at]) user::InjectKey(static_cast<uint16_t>(order[at]), down);
  }
}

// A script's click is a single one, however soon the next follows: only `double` pairs.
void LeftClickAt(POINT p) {
  user::InjectMouseMove(p.x, p.y);
  user::InjectSingleClick(user::MouseButton::Left, p.x, p.y);
}

// Quotes items 0 through upto, inclusive, for messages. The bound on texts.size() lets a caller
// pass the size itself to name them all.
std::string Path(const std::vector<std::string>& texts, size_t upto) {
  std::string out;
  for (size_t i = 0; i <= upto && i < texts.size(); ++i) {
    if (i) out += ' ';
    out += Quote(texts[i]);
  }
  return out;
}

}  // namespace

StepOutcome WindowManagerTarget::Keys(std::span<const KeyStroke> keys) {
  for (const KeyStroke& k : keys) {
    ModifierKeys(k, true);
    user::InjectKey(k.vk, true);
    user::InjectKey(k.vk, false);
    ModifierKeys(k, false);
  }
  return StepOutcome::Done();
}

StepOutcome WindowManagerTarget::Click(int x, int y, ClickKind kind) {
  user::InjectMouseMove(x, y);
  switch (kind) {
    case ClickKind::Left: user::InjectSingleClick(user::MouseButton::Left, x, y); break;
    case ClickKind::Right: user::InjectSingleClick(user::MouseButton::Right, x, y); break;
    case ClickKind::Double: user::InjectDoubleClick(user::MouseButton::Left, x, y); break;
  }
  return StepOutcome::Done();
}

StepOutcome WindowManagerTarget::Drag(int x1, int y1, int x2, int y2) {
  user::InjectMouseMove(x1, y1);
  user::InjectMouseButton(user::MouseButton::Left, true, x1, y1);
  // Multiplying before dividing keeps the steps even and puts the last exactly on the end point:
  // from x 10 to 30 the stops are 12, 15, 17, 20, 22, 25, 27 and 30.
  for (int i = 1; i <= kDragSteps; ++i)
    user::InjectMouseMove(x1 + (x2 - x1) * i / kDragSteps, y1 + (y2 - y1) * i / kDragSteps);
  user::InjectMouseButton(user::MouseButton::Left, false, x2, y2);
  return StepOutcome::Done();
}

StepOutcome WindowManagerTarget::DragIn(const std::string& title, int x1, int y1, int x2, int y2, bool shift,
                                        bool ctrl) {
  HWND hwnd = user::query::FindWindowByTitle(title);
  // Returns before any modifier goes down, so a retry starts with no key held.
  if (!hwnd) return StepOutcome::NotYet("no window titled " + Quote(title));
  POINT o = user::query::ClientOrigin(hwnd);
  KeyStroke held{};
  held.shift = shift;
  held.ctrl = ctrl;
  ModifierKeys(held, true);
  Drag(o.x + x1, o.y + y1, o.x + x2, o.y + y2);
  ModifierKeys(held, false);
  return StepOutcome::Done();
}

StepOutcome WindowManagerTarget::ClickIn(const std::string& title, int x, int y, ClickKind kind) {
  HWND hwnd = user::query::FindWindowByTitle(title);
  if (!hwnd) return StepOutcome::NotYet("no window titled " + Quote(title));
  // The script's point is relative to the client area; adding the origin gives the coordinates
  // Click takes.
  POINT origin = user::query::ClientOrigin(hwnd);
  return Click(origin.x + x, origin.y + y, kind);
}

StepOutcome WindowManagerTarget::Menu(const std::vector<std::string>& texts, size_t stage) {
  if (stage == 0) {
    // Every text must name an item before anything is clicked.
    std::string error;
    std::optional<std::vector<POINT>> points = user::query::MenuItemClickPoints(0, texts, &error);
    if (!points || points->empty())
      return StepOutcome::Failed(error.empty() ? "no menu " + Path(texts, texts.size()) : error);
    LeftClickAt((*points)[0]);
    return StepOutcome::Done();
  }
  // Each later stage needs the popup that the click before it opened, which may take some idles to
  // appear.
  if (!user::query::IsMenuOpen()) return StepOutcome::NotYet("the menu " + Path(texts, stage - 1) + " did not open");
  std::optional<POINT> point = user::query::OpenMenuItemPoint(texts[stage]);
  if (!point)
    return StepOutcome::NotYet("no item " + Quote(texts[stage]) + " in the open menu " + Path(texts, stage - 1));
  // Only the last text is the choice itself; those before it lead to further popups.
  if (stage + 1 == texts.size()) {
    // A greyed item ignores the click and leaves the menu open: say so rather than hang.
    std::optional<user::query::MenuItemInfo> item = user::query::FindMenuItem(0, texts);
    if (item && (item->state & (MF_GRAYED | MF_DISABLED)))
      return StepOutcome::Failed("the menu item " + Path(texts, stage) + " is greyed");
  }
  LeftClickAt(*point);
  return StepOutcome::Done();
}

StepOutcome WindowManagerTarget::Button(const std::string& text, const std::string& window) {
  HWND in = 0;
  if (!window.empty()) {
    in = user::query::FindWindowByTitle(window);
    // Without this return a missing window would pass 0 on, and the search would move to the
    // active window.
    if (!in) return StepOutcome::NotYet("no window titled " + Quote(window));
  }
  HWND button = user::query::FindButton(in, text);
  if (!button)
    return StepOutcome::NotYet("no button " + Quote(text) +
                               (window.empty() ? " in the active window" : " in " + Quote(window)));
  // Failed ends the script at once, where NotYet would keep asking until the runner's limit.
  if (!IsWindowEnabled(button)) return StepOutcome::Failed("the button " + Quote(text) + " is disabled");
  LeftClickAt(user::query::WindowCentre(button));
  return StepOutcome::Done();
}

StepOutcome WindowManagerTarget::Answer(const std::string& button) {
  PushAnswer(button);
  return StepOutcome::Done();
}

StepOutcome WindowManagerTarget::Switch(int number, bool down) {
  if (!machine::SetGamePortSwitch(number, down))
    return StepOutcome::Failed("no game-port switch " + std::to_string(number));
  return StepOutcome::Done();
}

StepOutcome WindowManagerTarget::Midi(std::span<const uint8_t> bytes) {
  PushScriptMidi(bytes);
  return StepOutcome::Done();
}

StepOutcome WindowManagerTarget::Screenshot(const std::string& file) {
  std::string error;
  if (!host::SaveScreenshot(file, &error)) return StepOutcome::Failed("cannot write the screenshot: " + error);
  return StepOutcome::Done();
}

void WindowManagerTarget::AfterFailure(const Step& step) {
  // With no menu open, the Escapes would go to the program as ordinary keys.
  if (!user::query::IsMenuOpen()) return;
  // one Escape per open popup, one more to leave the menu bar
  const size_t presses = std::max<size_t>(step.texts.size(), 1) + 1;
  // A menu step with three texts gives 4 presses; a step without texts gives 2.
  for (size_t i = 0; i < presses; ++i) {
    user::InjectKey(VK_ESCAPE, true);
    user::InjectKey(VK_ESCAPE, false);
  }
}

StepOutcome WindowManagerTarget::Quit() {
  // Climbs from a child window to the nearest ancestor without WS_CHILD, so that the close goes to
  // a top-level window. Running out of parents ends the climb with null, and the step fails.
  HWND hwnd = GetActiveWindow();
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  if (!hwnd) return StepOutcome::Failed("no active window to close");
  // Posted, not sent, so this returns before the close is handled, and a box that the close opens
  // runs from the program's own message loop.
  PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  return StepOutcome::Done();
}

}  // namespace vyr::harness
