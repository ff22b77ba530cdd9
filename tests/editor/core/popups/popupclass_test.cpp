/*
 * Plugs a made-up owner into the shared popup window class and checks which messages reach its
 * callbacks. SetUp registers the routes, commands, bars and key hook first and then creates the
 * popup and its scroll bars; the tables hold the addresses of the handles, so the handles may be
 * filled in later. Each callback adds a line to Calls, which the tests compare in order.
 * PcmActiveFlag stands for a running transport, and the tests set it to see which controls are
 * held back.
 */
#include "core/popups/popupclass.h"

#include "core/popups/aboutbox.h"
#include "core/pending/pending.h"
#include "core/program/windowprocs.h"
#include "editor/sound_fixture.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One owner's popup, as a later unit plugs it in.
HWND hWndOwnerPopup = 0, hWndOwnerScroll = 0, hWndOwnerSpin = 0, hWndOtherPopup = 0;
// Shared log of the callbacks in the order they ran. SetUp empties it, and tests that check a
// second stage clear it again themselves.
std::vector<std::string> Calls;
uint16_t OwnerValue = 10, OwnerMax = 200;
const uint16_t kOne = 1, kHundred = 100;
const int16_t kTextX = 50, kTextY = 20;

void OwnerPaint(HDC) { Calls.push_back("paint"); }
// Returning true tells the class that the close is dealt with, so the window stays until its owner
// destroys it.
bool OwnerClose() {
  Calls.push_back("close");
  return true;
}
// Returning false hands WM_CLOSE on to the default processing, which destroys the window. The
// handle is cleared first so that it does not outlive the window.
bool WarningClose() {
  hWndOtherPopup = 0;
  return false;
}
void OwnerButton() { Calls.push_back("button"); }
void OwnerIdleButton() { Calls.push_back("idle button"); }
void OwnerChanged() { Calls.push_back("changed"); }
void OwnerUp() { Calls.push_back("up"); }
void OwnerDown() { Calls.push_back("down"); }
void OwnerKey(WPARAM vk) { Calls.push_back("key " + std::to_string(vk)); }

class PopupClass : public vyr::soundtest::StartedEditor {
 protected:
  void SetUp() override {
    StartedEditor::SetUp();
    Calls.clear();
    // The route stores the address of the handle, which is still 0 at this point. The popup is
    // recognised once the handle variable holds its window.
    AddPopupRoute({&hWndOwnerPopup, OwnerPaint, OwnerClose, true});
    AddPopupRoute({&hWndOtherPopup, nullptr, WarningClose, false});
    AddPopupCommand({5650, OwnerButton, false});
    AddPopupCommand({5654, OwnerIdleButton, true});
    // The bar's minimum is given as the plain value 1, while the value, maximum, line step, page
    // step and text position are read through pointers. A change to one of those variables
    // therefore needs no new registration.
    AddPopupValueBar({&hWndOwnerScroll, &OwnerValue, 1, &OwnerMax, &kOne, &kHundred, &kTextX, &kTextY, OwnerChanged});
    AddPopupSpinBar({&hWndOwnerSpin, OwnerUp, OwnerDown});
    AddPopupKeyHook(OwnerKey);
    hWndOwnerPopup = CreateWindow("VYRMESSAGE", "Owner", WS_POPUP | WS_VISIBLE | WS_CAPTION, 100, 100, 300, 120,
                                  hWndMain, 0, hInstMain, nullptr);
    ASSERT_NE(hWndOwnerPopup, 0);
    hWndOwnerScroll = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 8, 40, 200, 20, hWndOwnerPopup,
                                   5608, hInstMain, nullptr);
    SetScrollRange(hWndOwnerScroll, SB_CTL, 0, 200, FALSE);
    hWndOwnerSpin = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 250, 10, 16, 40, hWndOwnerPopup,
                                 5609, hInstMain, nullptr);
  }
  void TearDown() override {
    // Some tests end with the flag set, so it is cleared before the popup and the editor are
    // closed.
    PcmActiveFlag = 0;
    // Destroying the popup takes its child scroll bars with it, so their handles are just reset
    // below.
    if (hWndOwnerPopup) DestroyWindow(hWndOwnerPopup);
    hWndOwnerPopup = hWndOwnerScroll = hWndOwnerSpin = 0;
    StartedEditor::TearDown();
  }
  LRESULT Scroll(WPARAM code, uint16_t pos = 0) {
    // The scroll code travels in wParam, with the position in the low word of lParam and the
    // control's handle in the high word. The handle is how the class finds the bar that was moved.
    return SendMessage(hWndOwnerPopup, WM_HSCROLL, code, MAKELPARAM(pos, hWndOwnerScroll));
  }
};

TEST_F(PopupClass, PaintAndCloseReachTheOwnerByHandle) {
  InvalidateRect(hWndOwnerPopup, nullptr, TRUE);
  // UpdateWindow sends WM_PAINT at once, without a message loop, so "paint" is in the log before
  // the close is sent.
  UpdateWindow(hWndOwnerPopup);
  SendMessage(hWndOwnerPopup, WM_CLOSE, 0, 0);
  EXPECT_EQ(Calls, (std::vector<std::string>{"paint", "close"}));
  EXPECT_TRUE(IsWindow(hWndOwnerPopup)) << "the owner closes its popup itself";

  // A popup whose close lets the default processing destroy it, after clearing its handle.
  hWndOtherPopup = CreateWindow("VYRMESSAGE", "WARNING!", WS_POPUP | WS_CAPTION, 0, 0, 100, 60, 0, 0, hInstMain, nullptr);
  // WarningClose sets the global to 0, so a copy is needed to ask afterwards whether the window is
  // gone.
  const HWND warning = hWndOtherPopup;
  SendMessage(warning, WM_CLOSE, 0, 0);
  EXPECT_EQ(hWndOtherPopup, 0);
  EXPECT_FALSE(IsWindow(warning));

  // Once the owner clears its handle the popup is no longer recognised.
  const HWND owner = hWndOwnerPopup;
  hWndOwnerPopup = 0;
  Calls.clear();
  InvalidateRect(owner, nullptr, TRUE);
  UpdateWindow(owner);
  EXPECT_TRUE(Calls.empty());
  // The handle is put back so that TearDown still finds the popup and destroys it.
  hWndOwnerPopup = owner;
}

TEST_F(PopupClass, PinnedPopupsIgnorePressesOnTheirCaption) {
  RECT r;
  GetWindowRect(hWndOwnerPopup, &r);
  // The press falls 40 pixels in and 5 down from the popup's corner, on its caption. The owner's
  // route ends in true, which pins the popup, so the press must not start a move.
  SendMessage(hWndOwnerPopup, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(r.left + 40, r.top + 5));
  RECT after;
  GetWindowRect(hWndOwnerPopup, &after);
  EXPECT_EQ(after.left, r.left);
  EXPECT_EQ(after.top, r.top);
}

TEST_F(PopupClass, ButtonsAreRoutedAndIdleOnlyOnesWaitForTheTransport) {
  SendMessage(hWndOwnerPopup, WM_COMMAND, 5650, 0);
  SendMessage(hWndOwnerPopup, WM_COMMAND, 5654, 0);
  // From here the transport counts as running. Command 5650 still gets through, but 5654 was
  // registered with true and is dropped, which is why "idle button" is logged once and "button"
  // twice.
  PcmActiveFlag = 1;
  SendMessage(hWndOwnerPopup, WM_COMMAND, 5650, 0);
  SendMessage(hWndOwnerPopup, WM_COMMAND, 5654, 0);
  EXPECT_EQ(SendMessage(hWndOwnerPopup, WM_COMMAND, 5999, 0), 0) << "an unknown command is answered 0";
  EXPECT_EQ(Calls, (std::vector<std::string>{"button", "idle button", "button"}));
}

TEST_F(PopupClass, ValueBarsKeepTheirBounds) {
  struct Case {
    uint16_t before;
    WPARAM code;
    uint16_t pos;
    uint16_t after;
    int thumb;  // -1: not moved
  };
  // Each row gives the start value, the scroll code, the position sent, the value wanted and the
  // thumb wanted. From 50, a page of 100 up stops at the minimum 1 instead of wrapping below zero,
  // and a tracked position of 0 is raised to 1 too. Tracking changes the value but leaves the
  // thumb alone, while releasing it at 77 moves both.
  const Case cases[] = {
      {10, SB_LINEUP, 0, 9, 9},          {1, SB_LINEUP, 0, 1, 1},         {199, SB_LINEDOWN, 0, 200, 200},
      {200, SB_LINEDOWN, 0, 200, 200},   {50, SB_PAGEUP, 0, 1, 1},        {50, SB_PAGEDOWN, 0, 100, 100},
      {50, SB_THUMBTRACK, 0, 1, -1},     {50, SB_THUMBTRACK, 120, 120, -1}, {50, SB_THUMBPOSITION, 0, 1, 1},
      {50, SB_THUMBPOSITION, 77, 77, 77}, {50, SB_ENDSCROLL, 0, 50, -1},
  };
  for (const Case& c : cases) {
    OwnerValue = c.before;
    // 33 is a marker that no row expects as a thumb position, so finding it afterwards proves that
    // the thumb was not set.
    SetScrollPos(hWndOwnerScroll, SB_CTL, 33, FALSE);
    Calls.clear();
    EXPECT_EQ(Scroll(c.code, c.pos), 0);
    EXPECT_EQ(OwnerValue, c.after) << "code " << c.code << " from " << c.before;
    EXPECT_EQ(GetScrollPos(hWndOwnerScroll, SB_CTL), c.thumb < 0 ? 33 : c.thumb) << "code " << c.code;
    // The owner is told once per movement even when the value was already at its bound, as in the
    // row from 1 with SB_LINEUP. The end of a scroll tells it nothing.
    EXPECT_EQ(Calls.size(), c.code == SB_ENDSCROLL ? 0u : 1u);
  }
  // While a transport runs the bar changes nothing.
  PcmActiveFlag = 1;
  OwnerValue = 10;
  Scroll(SB_LINEDOWN);
  EXPECT_EQ(OwnerValue, 10);
}

TEST_F(PopupClass, TheValueIsRedrawnAtTheOwnersPlace) {
  OwnerValue = 5;
  Scroll(SB_LINEDOWN);
  HDC dc = GetDC(hWndOwnerPopup);
  int grey = 0;
  // The row two pixels below the text's y is scanned 15 columns to either side of its x, which is
  // enough to meet the text's background whatever the digits look like.
  for (int x = kTextX - 15; x < kTextX + 15; ++x)
    if (GetPixel(dc, x, kTextY + 2) == RGB(192, 192, 192)) ++grey;
  ReleaseDC(hWndOwnerPopup, dc);
  EXPECT_GT(grey, 0) << "the text is drawn on light grey";
}

TEST_F(PopupClass, SpinBarsKeysAndClicks) {
  SendMessage(hWndOwnerPopup, WM_VSCROLL, SB_LINEUP, MAKELPARAM(0, hWndOwnerSpin));
  SendMessage(hWndOwnerPopup, WM_VSCROLL, SB_LINEDOWN, MAKELPARAM(0, hWndOwnerSpin));
  // Spin bars know single steps and nothing else, so this page code adds no entry to the log.
  SendMessage(hWndOwnerPopup, WM_VSCROLL, SB_PAGEUP, MAKELPARAM(0, hWndOwnerSpin));
  SendMessage(hWndOwnerPopup, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Calls, (std::vector<std::string>{"up", "down", "key 13"}));
  // Space and a right click with no transport do nothing.
  SendMessage(hWndOwnerPopup, WM_KEYDOWN, VK_SPACE, 0);
  SendMessage(hWndOwnerPopup, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(TransportState, TS_STOPPED);
  PcmActiveFlag = 1;
  Calls.clear();
  SendMessage(hWndOwnerPopup, WM_VSCROLL, SB_LINEUP, MAKELPARAM(0, hWndOwnerSpin));
  EXPECT_TRUE(Calls.empty()) << "spin bars wait for the transport too";
}

TEST_F(PopupClass, AboutOkOnlyWhileIdle) {
  // The flag is set by hand, so the test needs no About box on the screen: the button must clear
  // it, but not while the transport runs.
  AboutActiveFlag = 1;
  PcmActiveFlag = 1;
  SendMessage(hWndOwnerPopup, WM_COMMAND, IDC_ABOUT_OK, 0);
  EXPECT_EQ(AboutActiveFlag, 1);
  PcmActiveFlag = 0;
  SendMessage(hWndOwnerPopup, WM_COMMAND, IDC_ABOUT_OK, 0);
  EXPECT_EQ(AboutActiveFlag, 0);
}

TEST_F(PopupClass, TheSetupClassRoutesItsOwnWindows) {
  WNDCLASS wc{};
  wc.lpfnWndProc = WNDSETUPPROC;
  wc.hInstance = hInstMain;
  wc.lpszClassName = "VYRSETUP";
  // The test has to register the class itself, because VYRSETUP is not there until a setup window
  // needs it.
  ASSERT_NE(RegisterClass(&wc), 0);
  // The route keeps this variable's address, so it is static and outlives the test body.
  static HWND hWndSetupOwner = 0;
  AddSetupRoute({&hWndSetupOwner, OwnerPaint, nullptr, false});
  AddSetupCommand({5902, OwnerButton, false});
  hWndSetupOwner = CreateWindow("VYRSETUP", "Setup", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, 0, 0, hInstMain, nullptr);
  InvalidateRect(hWndSetupOwner, nullptr, TRUE);
  UpdateWindow(hWndSetupOwner);
  SendMessage(hWndSetupOwner, WM_COMMAND, 5902, 0);
  SendMessage(hWndSetupOwner, WM_COMMAND, 5650, 0);  // a VYRMESSAGE button means nothing here
  EXPECT_EQ(Calls, (std::vector<std::string>{"paint", "button"}));
  // The window must go before its class, because UnregisterClass fails while a window of that
  // class exists.
  DestroyWindow(hWndSetupOwner);
  hWndSetupOwner = 0;
  UnregisterClass("VYRSETUP", hInstMain);
}

TEST_F(PopupClass, TypingInAPopupsEditFieldIsNoAccelerator) {
  HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 70, 100, 20, hWndOwnerPopup, 5611,
                           hInstMain, nullptr);
  // The message is built by hand and not dispatched, since the decision rests on its window, its
  // kind and the state of Ctrl. The copies below each change one of these: another control, a view
  // outside the popup, or a system key.
  MSG shiftR{edit, WM_KEYDOWN, 'R', 0, 0, {0, 0}};
  EXPECT_TRUE(IsPopupTypingKey(&shiftR));
  MSG toButton = shiftR;
  toButton.hwnd = hWndOwnerScroll;
  EXPECT_FALSE(IsPopupTypingKey(&toButton));
  MSG toView = shiftR;
  toView.hwnd = hWndFull;
  EXPECT_FALSE(IsPopupTypingKey(&toView));
  MSG sys = shiftR;
  sys.message = WM_SYSKEYDOWN;
  EXPECT_FALSE(IsPopupTypingKey(&sys)) << "Alt combinations stay accelerators";
  EXPECT_FALSE(IsPopupTypingKey(nullptr));
  MSG m;
  // The injected key is pumped through the queue before the check so that Ctrl counts as held.
  // After the release is pumped as well, the same message is a typing key again, so Ctrl alone
  // made the difference.
  vyr::user::InjectKey(VK_CONTROL, true);
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  EXPECT_FALSE(IsPopupTypingKey(&shiftR)) << "Ctrl combinations stay accelerators";
  vyr::user::InjectKey(VK_CONTROL, false);
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  EXPECT_TRUE(IsPopupTypingKey(&shiftR));
}

}  // namespace
