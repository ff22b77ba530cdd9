/*
 * Checks menus from template to command: building and changing them, choosing items by mouse and
 * keyboard, accelerators and the system menu. The fixture registers a menu and an accelerator
 * table as resources and makes a window whose class names that menu. Input is queued first and
 * Pump then runs it, including the loop that an open menu keeps; the outcome is read from the
 * recorded WM_COMMAND and WM_SYSCOMMAND messages. The accelerator test runs its own loop instead,
 * since messages must be offered to the table before dispatch.
 */
#include "user_fixture.h"

#include "kernel/resources.h"
#include "user/input.h"
#include "user/menutemplate.h"

namespace vyr::user::test {
namespace {

constexpr UINT kOpen = 1010;
constexpr UINT kSave = 1032;
constexpr UINT kExit = 1080;
constexpr UINT kAbout = 1820;
constexpr UINT kDeep = 1900;

// The first value is the nesting depth: a popup owns the deeper entries that follow it. File thus
// has five items at positions 0 to 4 (separator, Open, Save, More, Exit), and Deep belongs to
// More.
constexpr MenuTemplateItem kMenu[] = {
    {0, MF_POPUP, 0, "&File"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_STRING, kOpen, "&Open SoundFile \t{Ctrl-Alt-O}"},
    {1, MF_GRAYED, kSave, "&Save EditListFile \t{Ctrl-Alt-S}"},
    {1, MF_POPUP, 0, "&More"},
    {2, MF_CHECKED, kDeep, "&Deep"},
    {1, MF_STRING, kExit, "E&xit"},
    {0, MF_POPUP, 0, "&Info"},
    {1, MF_STRING, kAbout, "&About"},
};

// The first two share their ids with menu items, so the state of those items decides whether the
// keys work; 1310 is in no menu.
constexpr AccelTemplateEntry kAccel[] = {
    {FVIRTKEY | FCONTROL | FALT, 'O', kOpen},
    {FVIRTKEY | FCONTROL | FALT, 'S', kSave},
    {FVIRTKEY | FSHIFT, 'R', 1310},
};

class MenusTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    // The menu is found by name under instance 1, the same instance CreateWindow is given below,
    // so it has to be registered before the window is made.
    RegisterResource(1, ResType::Menu, "TESTMENU", kMenu, sizeof kMenu);
    RegisterResource(1, ResType::Accelerator, "TESTACCEL", kAccel, sizeof kAccel);
    Register("MENUWND", 0, static_cast<HBRUSH>(COLOR_WINDOW + 1), "TESTMENU");
    main_ = CreateWindow("MENUWND", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500, 300, 0, 0, 1, nullptr);
    Pump();
    Rec().seen.clear();
  }
  void TearDown() override {
    UserTest::TearDown();
    kernel::ForgetResources(1);
  }
  std::vector<WPARAM> Commands() const {
    std::vector<WPARAM> out;
    for (const Seen& s : Rec().Of(WM_COMMAND)) out.push_back(s.wParam);
    return out;
  }
  // Only queues the press and the release; nothing reacts until the queue is pumped.
  void Click(POINT p) {
    InjectMouseButton(MouseButton::Left, true, p.x, p.y);
    InjectMouseButton(MouseButton::Left, false, p.x, p.y);
  }
  void Key(uint16_t vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
  }
  HWND main_ = 0;
};

TEST_F(MenusTest, TemplateBuildsTheMenuWithItsStates) {
  HMENU bar = GetMenu(main_);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(file), 5);
  EXPECT_EQ(GetMenuItemID(file, 1), kOpen);
  EXPECT_EQ(GetMenuItemID(file, 3), 0xFFFF) << "a popup has no command";
  EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(bar, kSave, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << "found through the popups";
  EXPECT_EQ(GetMenuState(bar, kDeep, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  char text[64];
  // The length counts the ampersand and the tab but not the closing zero: 16 characters up to the
  // second space, the tab, and 12 for the braces and their text.
  EXPECT_EQ(GetMenuString(bar, kOpen, text, sizeof text, MF_BYCOMMAND), 29);
  EXPECT_STREQ(text, "&Open SoundFile \t{Ctrl-Alt-O}");
  // An unknown id can't answer 0, because 0 is the state of a plain enabled item.
  EXPECT_EQ(GetMenuState(bar, 4242, MF_BYCOMMAND), 0xFFFF);
}

TEST_F(MenusTest, CheckAndEnableReturnThePreviousState) {
  HMENU bar = GetMenu(main_);
  // Each call returns the state from before it: the first finds the item unchecked, the second
  // finds the check the first one set. An unknown id gives -1, which no real state equals.
  EXPECT_EQ(CheckMenuItem(bar, kOpen, MF_BYCOMMAND | MF_CHECKED), static_cast<BOOL>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(bar, kOpen, MF_BYCOMMAND | MF_UNCHECKED), static_cast<BOOL>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(bar, kSave, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(bar, kSave, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
  EXPECT_EQ(CheckMenuItem(bar, 4242, MF_BYCOMMAND | MF_CHECKED), -1);
  EXPECT_EQ(EnableMenuItem(bar, 4242, MF_BYCOMMAND | MF_GRAYED), -1);
  HMENU file = GetSubMenu(bar, 0);
  // By command, the new item goes in front of the one named: Exit moves from position 4 to 5 and
  // 1070 takes 4. ModifyMenu then changes the item in place, and the delete brings the count back
  // to five.
  EXPECT_TRUE(InsertMenu(file, kExit, MF_BYCOMMAND | MF_STRING, 1070, "Delete EditListFile"));
  EXPECT_EQ(GetMenuItemID(file, 4), 1070u) << "inserted before Exit";
  EXPECT_TRUE(ModifyMenu(file, 1070, MF_BYCOMMAND | MF_STRING, 1071, "Renamed"));
  EXPECT_EQ(GetMenuItemID(file, 4), 1071u);
  EXPECT_TRUE(DeleteMenu(file, 1071, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(file), 5);
}

TEST_F(MenusTest, ClickingTheBarThenTheItemSendsTheCommand) {
  // The path names items by their visible text, without the ampersand or the shortcut after the
  // tab. It gives one point on the bar and one in the popup that the first click opens.
  auto points = query::MenuItemClickPoints(main_, {"File", "Open SoundFile"});
  ASSERT_TRUE(points.has_value());
  ASSERT_EQ(points->size(), 2u);
  // both clicks wait in the queue: the second is taken inside the menu loop the first opens
  Click((*points)[0]);
  Click((*points)[1]);
  Pump();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kOpen}));
  auto cmd = Rec().Of(WM_COMMAND);
  EXPECT_EQ(HIWORD(static_cast<uint32_t>(cmd[0].lParam)), 0) << "from a menu";
  EXPECT_EQ(Rec().Of(WM_INITMENU).size(), 1u);
  ASSERT_FALSE(Rec().Of(WM_INITMENUPOPUP).empty());
  EXPECT_EQ(Rec().Of(WM_INITMENUPOPUP)[0].wParam, GetSubMenu(GetMenu(main_), 0));
  EXPECT_FALSE(query::IsMenuOpen());
}

TEST_F(MenusTest, AGreyedItemSendsNothing) {
  auto points = query::MenuItemClickPoints(main_, {"File", "Save EditListFile"});
  ASSERT_TRUE(points.has_value());
  Click((*points)[0]);
  Click((*points)[1]);
  Pump();
  // The click on a greyed item must still let the menu loop end, or Pump would not get back here.
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(query::IsMenuOpen());
}

TEST_F(MenusTest, KeyboardReachesItemsByMnemonicsAndArrows) {
  SetFocus(main_);
  // Alt+F opens File; O chooses Open
  InjectKey(VK_MENU, true);
  Key('F');
  InjectKey(VK_MENU, false);
  Key('O');
  Pump();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kOpen}));
  Rec().seen.clear();
  // F10, Down opens File on its first item; Down, Down, Right into More, Enter on Deep
  Key(VK_F10);
  // The highlight passes over the separator but stops on greyed items. This key opens File on
  // Open, the next goes to Save and the third to More.
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RIGHT);
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kDeep}));
  Rec().seen.clear();
  // Escape backs out without a command
  Key(VK_F10);
  Key(VK_DOWN);
  // The first Escape closes the popup and the second leaves the menu bar.
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(query::IsMenuOpen());
}

TEST_F(MenusTest, AltF4ClosesThroughTheSystemCommand) {
  SetFocus(main_);
  InjectKey(VK_MENU, true);
  Key(VK_F4);
  InjectKey(VK_MENU, false);
  Pump();
  auto sys = Rec().Of(WM_SYSCOMMAND);
  ASSERT_FALSE(sys.empty());
  // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
  // before comparing.
  EXPECT_EQ(sys[0].wParam & 0xFFF0, SC_CLOSE);
  EXPECT_FALSE(IsWindow(main_)) << "WM_CLOSE by default destroys";
}

TEST_F(MenusTest, AcceleratorsSendCommandsUnlessGreyedOrMinimised) {
  HACCEL accel = LoadAccelerators(1, "TESTACCEL");
  ASSERT_NE(accel, 0);
  SetFocus(main_);
  // Holds the modifiers around the key, then empties the queue with a loop of its own instead of
  // Pump.
  auto press = [&](std::initializer_list<uint16_t> mods, uint16_t key) {
    for (uint16_t m : mods) InjectKey(m, true);
    Key(key);
    for (uint16_t m : mods) InjectKey(m, false);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      // A key the table has taken must not be translated or dispatched as well, or the window
      // would see both the command and the key.
      if (TranslateAccelerator(main_, accel, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  };
  press({VK_CONTROL, VK_MENU}, 'O');
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{kOpen}));
  EXPECT_EQ(HIWORD(static_cast<uint32_t>(Rec().Of(WM_COMMAND)[0].lParam)), 1) << "from an accelerator";
  Rec().seen.clear();
  press({VK_CONTROL, VK_MENU}, 'S');
  EXPECT_TRUE(Commands().empty()) << "its menu item is greyed";
  // The entry for 'O' asks for Ctrl and Alt together, so Ctrl alone doesn't match.
  press({VK_CONTROL}, 'O');
  EXPECT_TRUE(Commands().empty()) << "the modifiers must match exactly";
  ShowWindow(main_, SW_SHOWMINIMIZED);
  Rec().seen.clear();
  press({VK_CONTROL, VK_MENU}, 'O');
  EXPECT_TRUE(Commands().empty()) << "minimised, a key of a menu item does nothing";
  press({VK_SHIFT}, 'R');
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{1310u})) << "a key without a menu item still works";
}

// While the menu loop runs, a timer's procedure still runs: it plays the user who looks at
// the open menu and clicks an item in it.
void ClickOpenItem(HWND, UINT, UINT id, DWORD) {
  // Timers repeat, so this one is stopped at its first call; otherwise it would look for the item
  // again after the menu has closed.
  KillTimer(0, id);
  auto item = query::OpenMenuItemPoint("Maximize");
  ASSERT_TRUE(item.has_value());
  InjectMouseButton(MouseButton::Left, true, item->x, item->y);
  InjectMouseButton(MouseButton::Left, false, item->x, item->y);
}

TEST_F(MenusTest, SystemMenuFromTheCaptionBox) {
  RECT r;
  GetWindowRect(main_, &r);
  POINT box{static_cast<int16_t>(r.left + GetSystemMetrics(SM_CXFRAME) + 5),
            static_cast<int16_t>(r.top + GetSystemMetrics(SM_CXFRAME) + 5)};
  // Set before the click, because the menu loop runs inside Pump and the test gets no turn of its
  // own while the menu is open. With window 0 the system picks the id, which the procedure
  // receives.
  SetTimer(0, 0, 50, &ClickOpenItem);
  Click(box);
  Pump();
  auto sys = Rec().Of(WM_SYSCOMMAND);
  ASSERT_FALSE(sys.empty());
  // The last one is checked, because opening the system menu can send a WM_SYSCOMMAND of its own
  // first.
  EXPECT_EQ(sys.back().wParam & 0xFFF0, SC_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(main_));
  EXPECT_FALSE(query::IsMenuOpen());
}

}  // namespace
}  // namespace vyr::user::test
