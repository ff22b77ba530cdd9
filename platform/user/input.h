// Input as the host display and the script feed it to the window manager: screen pixels and
// Windows virtual-key codes. Each call queues input in the order given.
#pragma once

#include <cstdint>

namespace vyr::user {

enum class MouseButton { Left, Right, Middle };

void InjectMouseMove(int x, int y);
void InjectMouseButton(MouseButton button, bool down, int x, int y);
// A click that stays single however soon it follows another at the same point (a script's).
void InjectSingleClick(MouseButton button, int x, int y);
void InjectDoubleClick(MouseButton button, int x, int y);
// A key going down or up; TranslateMessage makes the WM_CHAR from the shift state.
void InjectKey(uint16_t vk, bool down);

}  // namespace vyr::user
