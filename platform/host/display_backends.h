// The screen's display: `sdl` shows gdi::Screen() in a real window and feeds mouse and keyboard
// back to the window manager (user/input.h); `headless` keeps the framebuffer in memory only.
#pragma once

#include <cstdint>
#include <string>

namespace vyr::host {

enum class DisplayKind { Headless, Sdl };

// Opens the display machine::Config() names, once; later calls return what is open. When an
// SDL window cannot be opened, one line on stderr says so and the display is headless.
DisplayKind StartDisplay();
DisplayKind CurrentDisplay();

// The SDL side: opens the window (false with a reason when it cannot), registers the host pump.
bool StartSdlDisplay(std::string* reason);
// Shows the framebuffer now when it changed since the last frame.
void PresentSdlDisplay();
// Closes the window and unplugs the host pump (tests).
void StopSdlDisplay();
// The colour the SDL window shows at a pixel, read back from the renderer (tests).
uint32_t SdlDisplayPixel(int x, int y);
// Windows virtual-key code for an SDL keycode; 0 when there is none.
uint16_t VirtualKeyForSdlKey(int32_t sdl_keycode);

void StartHeadlessDisplay();

}  // namespace vyr::host
