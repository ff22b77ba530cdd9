// The SDL display: a real window showing the framebuffer 1:1, its mouse and keyboard fed to
// the window manager as input, its close button as the program's close.
#include "host/display_backends.h"

#include "gdi/surface.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "user/input.h"
#include "user/wm.h"
#include "win.h"

#include <SDL.h>

#include <array>
#include <string>

namespace vyr::host {
namespace {

// The shortest time between frames on a real clock: 16 ms, so at most about 62 frames a second.
constexpr machine::Nanos kFrame = 16 * machine::kMilli;

// Everything the open window owns. The default value means "no window": a failed start and
// StopSdlDisplay both reset to it, and the other functions test its pointers to see whether there
// is anything to work on.
struct SdlDisplay {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The change count of the frame now in the window. All ones stands for "none shown", so the next
  // present draws whatever the framebuffer holds.
  uint64_t shown_changes = ~uint64_t{0};
  machine::Nanos last_frame = 0;
  user::CursorShape cursor = user::CursorShape::Arrow;
  // Indexed by the CursorShape value without a range check, so it needs a slot for each shape that
  // can be shown. Slots are filled on first use and freed in StopSdlDisplay.
  std::array<SDL_Cursor*, 13> cursors{};
};

SdlDisplay& S() {
  static SdlDisplay s;
  return s;
}

// Shapes without a case here show as the arrow. Hidden does not get this far, since UpdateCursor
// returns before asking.
SDL_SystemCursor SystemCursorFor(user::CursorShape shape) {
  switch (shape) {
    case user::CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case user::CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case user::CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case user::CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case user::CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case user::CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case user::CursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case user::CursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

void UpdateCursor() {
  SdlDisplay& s = S();
  user::CursorShape shape = user::ShapeShown();
  // Runs on each pump, so SDL is called only when the shape differs from the last one.
  if (shape == s.cursor) return;
  s.cursor = shape;
  if (shape == user::CursorShape::Hidden) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  // The shape before this one may have been Hidden, so the pointer is switched on again.
  SDL_ShowCursor(SDL_ENABLE);
  auto i = static_cast<size_t>(shape);
  // If SDL cannot make the cursor the slot stays null, the pointer keeps its former look, and the
  // next change to this shape tries again.
  if (!s.cursors[i]) s.cursors[i] = SDL_CreateSystemCursor(SystemCursorFor(shape));
  if (s.cursors[i]) SDL_SetCursor(s.cursors[i]);
}

// The user closed the window: the program closes as with Alt+F4 on its active window.
void PostClose() {
  HWND target = GetActiveWindow();
  if (!target) target = GetTopWindow(0);
  // Posted, not sent: the program handles the close in its own message loop, not inside the pump.
  // With no window at all the close request is dropped.
  if (target) PostMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0);
}

user::MouseButton ButtonOf(uint8_t b) {
  if (b == SDL_BUTTON_RIGHT) return user::MouseButton::Right;
  if (b == SDL_BUTTON_MIDDLE) return user::MouseButton::Middle;
  return user::MouseButton::Left;
}

// Drains the waiting SDL events first, then updates the cursor and the frame, so both can reflect
// input that has just been injected.
void Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        PostClose();
        break;
      case SDL_MOUSEMOTION:
        user::InjectMouseMove(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Window coordinates go in unchanged because the window has the framebuffer's size, one
        // pixel to one pixel.
        user::InjectMouseButton(ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Keys without a virtual-key code are dropped. SDL's auto-repeat arrives as more
        // SDL_KEYDOWN events, and those are injected as further presses.
        if (uint16_t vk = VirtualKeyForSdlKey(e.key.keysym.sym)) user::InjectKey(vk, e.type == SDL_KEYDOWN);
        break;
      case SDL_WINDOWEVENT:
        // The window lost its contents though the framebuffer may not have changed; forgetting the
        // shown count makes the next present draw again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) S().shown_changes = ~uint64_t{0};
        break;
      default:
        break;
    }
  }
  UpdateCursor();
  // With the last frame at 100 ms, a pump at 110 ms waits and one at 116 ms presents. A virtual
  // clock does not follow real time, so there each pump presents.
  if (machine::Now() - S().last_frame >= kFrame || machine::IsVirtual()) PresentSdlDisplay();
}

}  // namespace

// Either everything is open and the pump is registered, or all is undone and the state is empty
// again. It overwrites the handles it finds, so it must not be called while a window is open.
bool StartSdlDisplay(std::string* reason) {
  SdlDisplay& s = S();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (reason) *reason = SDL_GetError();
    return false;
  }
  // without a desktop SDL falls back to drivers that show nothing; only a request keeps them
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    if (reason) *reason = "no desktop to show a window on";
    // SDL counts subsystem starts, so each way out after a successful init needs its own quit.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  const auto& c = machine::Config();
  s.window = SDL_CreateWindow("VYR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, 0);
  if (s.window) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  if (s.renderer)
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, c.width, c.height);
  // Each step above runs only if the one before it succeeded, so a null texture covers a failure
  // of any of the three. The error text is copied before the clean-up calls, which could replace
  // it.
  if (!s.texture) {
    if (reason) *reason = SDL_GetError();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s = SdlDisplay{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Registered last, when all that Pump uses exists.
  machine::SetHostPump(&Pump);
  PresentSdlDisplay();
  return true;
}

void PresentSdlDisplay() {
  SdlDisplay& s = S();
  if (!s.texture) return;
  // Stamped even when nothing changed, so on a real clock the pump looks for changes at most once
  // per frame time.
  s.last_frame = machine::Now();
  uint64_t changes = gdi::ScreenChanges();
  if (changes == s.shown_changes) return;
  s.shown_changes = changes;
  const gdi::Surface& screen = gdi::Screen();
  // The pitch is in bytes, four to a pixel: a screen 640 wide has rows of 2560.
  SDL_UpdateTexture(s.texture, nullptr, screen.pixels.data(), screen.width * 4);
  // SDL does not promise that the back buffer keeps its contents after a present, so each frame is
  // drawn whole.
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
}

void StopSdlDisplay() {
  SdlDisplay& s = S();
  if (!s.window) return;
  // Unplugged first, so the pump cannot run on handles that are being destroyed. The texture then
  // goes before its renderer, and the renderer before its window.
  machine::SetHostPump(nullptr);
  for (SDL_Cursor* c : s.cursors)
    if (c) SDL_FreeCursor(c);
  SDL_DestroyTexture(s.texture);
  SDL_DestroyRenderer(s.renderer);
  SDL_DestroyWindow(s.window);
  // Clears the dangling handles: a second stop does nothing and a new start begins afresh.
  s = SdlDisplay{};
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlDisplayPixel(int x, int y) {
  SdlDisplay& s = S();
  if (!s.renderer) return 0;
  uint32_t pixel = 0;
  SDL_Rect r{x, y, 1, 1};
  SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_RGB888, &pixel, 4);
  // The format leaves the top byte unused, so it is masked off: 0xFF102030 gives 0x102030. Without
  // a window the result is 0, the same as black.
  return pixel & 0x00FFFFFF;
}

uint16_t VirtualKeyForSdlKey(int32_t k) {
  // SDL letter keycodes are lower-case ASCII and virtual-key codes upper-case, so SDLK_c gives 'A'
  // + 2, which is 'C'.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint16_t>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint16_t>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (k - SDLK_F1));
  // Keypad 0 comes after 9 in SDL but before 1 in the virtual-key codes, so it is in the table and
  // not in this range.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<uint16_t>(VK_NUMPAD1 + (k - SDLK_KP_1));
  struct Pair {
    int32_t sdl;
    int vk;
  };
  // Keys that follow no common order. Left and right Shift, Ctrl and Alt share the general code,
  // and keypad Enter counts as Return.
  static constexpr Pair kKeys[] = {
      {SDLK_RETURN, VK_RETURN},   {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_BACKSPACE, VK_BACK},
      {SDLK_TAB, VK_TAB},         {SDLK_SPACE, VK_SPACE},       {SDLK_LSHIFT, VK_SHIFT},
      {SDLK_RSHIFT, VK_SHIFT},    {SDLK_LCTRL, VK_CONTROL},     {SDLK_RCTRL, VK_CONTROL},
      {SDLK_LALT, VK_MENU},       {SDLK_RALT, VK_MENU},         {SDLK_CAPSLOCK, VK_CAPITAL},
      {SDLK_LEFT, VK_LEFT},       {SDLK_RIGHT, VK_RIGHT},       {SDLK_UP, VK_UP},
      {SDLK_DOWN, VK_DOWN},       {SDLK_HOME, VK_HOME},         {SDLK_END, VK_END},
      {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_INSERT, VK_INSERT},
      {SDLK_DELETE, VK_DELETE},   {SDLK_PAUSE, VK_PAUSE},       {SDLK_KP_0, VK_NUMPAD0},
      {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD}, {SDLK_KP_MINUS, VK_SUBTRACT},
      {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE}, {SDLK_KP_ENTER, VK_RETURN},
      {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL}, {SDLK_SEMICOLON, VK_OEM_1},
      {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_COMMA, VK_OEM_COMMA},   {SDLK_MINUS, VK_OEM_MINUS},
      {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},     {SDLK_BACKQUOTE, VK_OEM_3},
      {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5}, {SDLK_RIGHTBRACKET, VK_OEM_6},
      {SDLK_QUOTE, VK_OEM_7},
  };
  for (const Pair& p : kKeys)
    if (p.sdl == k) return static_cast<uint16_t>(p.vk);
  return 0;
}

}  // namespace vyr::host
