// A parent window that records what its controls tell it, for the controls' tests.
#pragma once

#include "machine/clock.h"
#include "user/controls/controls.h"
#include "user/controls/winctl.h"
#include "win.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vyr::user::test {

struct Heard {
  UINT message = 0;
  WPARAM wParam = 0;
  WORD low = 0;   // LOWORD(lParam)
  WORD high = 0;  // HIWORD(lParam)
};

// What the parent heard, and how it answers WM_VKEYTOITEM.
struct ParentLog {
  std::vector<Heard> heard;
  // Answering -1 leaves the key to the list box's own handling; a test replaces this function to
  // answer otherwise.
  std::function<LRESULT(WPARAM vk)> vkey = [](WPARAM) { return -1; };

  // Returns one control's notification codes in the order they came. WM_COMMAND carries the
  // control's window handle in the low word of lParam and the code in the high word.
  std::vector<WORD> Notifications(HWND from) const {
    std::vector<WORD> out;
    for (const Heard& h : heard) {
      if (h.message == WM_COMMAND && h.low == from) out.push_back(h.high);
    }
    return out;
  }
};

// ParentProc is a plain callback with no way to reach the fixture, so the two share this one log.
inline ParentLog& Log() {
  static ParentLog log;
  return log;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto l = static_cast<uint32_t>(lParam);
  switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
      Log().heard.push_back({message, wParam, LOWORD(l), HIWORD(l)});
      return 0;
    case WM_VKEYTOITEM:
      Log().heard.push_back({message, wParam, LOWORD(l), HIWORD(l)});
      return Log().vkey(wParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// A visible top-level window to hold the controls under test.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetClock(true);
    RegisterSystemControlClasses();
    WNDCLASS wc;
    wc.lpfnWndProc = &ParentProc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "CTLTESTPARENT";
    RegisterClass(&wc);  // fails harmlessly when an earlier test registered it
    // The log outlives each test, so this drops messages and any vkey answer that an earlier test
    // left in it.
    Log() = ParentLog{};
    parent_ = CreateWindow("CTLTESTPARENT", "Controls", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10, 600, 400, 0,
                           0, 0, nullptr);
    ASSERT_NE(parent_, 0);
  }
  void TearDown() override {
    // A test may already have destroyed the parent itself.
    if (IsWindow(parent_)) DestroyWindow(parent_);
    // Posted messages left in the queue would otherwise be delivered during the next test.
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }

  // For a child window the menu parameter carries the control's id.
  HWND Make(const char* cls, const char* text, DWORD style, int id, int x = 10, int y = 10, int w = 200, int h = 120) {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_, static_cast<HMENU>(id), 0,
                        nullptr);
  }

  // Sent straight to the window, past the queue and TranslateMessage, so no WM_CHAR follows; Type
  // sends the characters itself.
  static void Key(HWND hwnd, WPARAM vk) { SendMessage(hwnd, WM_KEYDOWN, vk, 1); }
  static void Type(HWND hwnd, const std::string& text) {
    // Going through unsigned char keeps a character such as 0xE9 at 233 where char is signed,
    // instead of extending its sign.
    for (char c : text) SendMessage(hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
  }
  // Negative coordinates wrap into the word, so -1 travels as 0xFFFF.
  static LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

  HWND parent_ = 0;
};

}  // namespace vyr::user::test
