// A real SDL window: only where an X display is there (run the test program under xvfb-run).
#include "user_fixture.h"

#include "gdi/surface.h"
#include "host/display_backends.h"

#include <SDL.h>

#include <cstdlib>

namespace vyr::user::test {
namespace {

// Skips its tests where no display can be opened, so a machine without one reports no failure.
class SdlDisplayTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run to see a real window)";
    std::string reason;
    if (!host::StartSdlDisplay(&reason)) GTEST_SKIP() << "SDL opens no window here: " << reason;
    started_ = true;
  }
  // GoogleTest calls TearDown even when SetUp has skipped, so the flag keeps the display from
  // being stopped when it was never started.
  void TearDown() override {
    if (started_) host::StopSdlDisplay();
    UserTest::TearDown();
  }
  bool started_ = false;
};

TEST_F(SdlDisplayTest, ShowsTheScreenAndFeedsInputBack) {
  Register("SDLWND", 0, static_cast<HBRUSH>(COLOR_WINDOW + 1));
  HWND w = CreateWindow("SDLWND", "On screen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, 0, 0, 1, nullptr);
  Pump();
  host::PresentSdlDisplay();
  // The same client point serves twice: its pixel is compared now, and the click sent there must
  // come back as (100, 100).
  POINT c{100, 100};
  ClientToScreen(w, &c);
  EXPECT_EQ(host::SdlDisplayPixel(c.x, c.y), gdi::Screen().At(c.x, c.y));
  EXPECT_EQ(host::SdlDisplayPixel(c.x, c.y), 0xFFFFFFu) << "the client's white background is in the window";

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = c.x;
  e.button.y = c.y;
  SDL_PushEvent(&e);
  // Only the type changes; the button and the position stay from the press. The event is cleared
  // before the key because SDL_Event is a union, and old mouse values would otherwise lie under
  // the key's fields.
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F5;
  SDL_PushEvent(&e);
  SetFocus(w);
  // The SDL events are still waiting at this point, so clearing drops what creation and focus
  // caused but nothing that comes from the host.
  Rec().seen.clear();
  machine::Idle(machine::kMilli);  // the host pump runs when the program idles
  Pump();
  auto downs = Rec().Of(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(100, 100));
  ASSERT_EQ(Rec().Of(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Rec().Of(WM_KEYDOWN)[0].wParam, VK_F5);

  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  machine::Idle(machine::kMilli);
  Pump();
  auto sys = Rec().Of(WM_SYSCOMMAND);
  ASSERT_EQ(sys.size(), 1u) << "closing the SDL window closes the active window";
  EXPECT_EQ(sys[0].wParam, SC_CLOSE);
  // Nothing in the test closes the window itself: the default handling of SC_CLOSE leads to its
  // destruction.
  EXPECT_FALSE(IsWindow(w));
}

// A plain TEST without the fixture, so the key table is checked even where no display exists. Left
// and right modifiers give the same virtual key, and a key without a counterpart gives 0.
TEST(SdlKeys, VirtualKeysForHostKeys) {
  struct Case {
    int32_t sdl;
    uint16_t vk;
  };
  const Case cases[] = {{SDLK_a, 'A'},         {SDLK_7, '7'},          {SDLK_F10, VK_F10},
                        {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RALT, VK_MENU},   {SDLK_PAGEDOWN, VK_NEXT},
                        {SDLK_SLASH, VK_OEM_2},  {SDLK_KP_5, VK_NUMPAD5}, {SDLK_UNKNOWN, 0}};
  for (const Case& c : cases) EXPECT_EQ(host::VirtualKeyForSdlKey(c.sdl), c.vk) << c.sdl;
}

}  // namespace
}  // namespace vyr::user::test
