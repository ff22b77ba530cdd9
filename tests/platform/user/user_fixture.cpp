/*
 * Gives each window test a freshly reset window system and a log of what its windows are sent.
 * SetUp resets the clock and the windows, empties the shared recorder and registers TESTWND; Top
 * and Child create windows of that class, whose procedure writes to the same recorder.
 */
#include "user_fixture.h"

#include "harness/eventlog.h"

namespace vyr::user::test {

Recorder& Rec() {
  static Recorder r;
  return r;
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Rec().seen.push_back(Seen{hwnd, message, wParam, lParam});
  LRESULT result = 0;
  // The message is logged before the override runs, so handled messages are still counted.
  if (Rec().handle && Rec().handle(hwnd, message, wParam, lParam, result)) return result;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void UserTest::SetUp() {
  machine::ResetClock(true);
  ResetUserForTests();
  Rec() = Recorder{};
  Register("TESTWND");
}

void UserTest::TearDown() {
  // Dropped before the reset, so no message sent from there can reach a lambda whose captured
  // locals are gone.
  Rec().handle = nullptr;
  ResetUserForTests();
  Rec() = Recorder{};
}

void UserTest::Register(const char* name, UINT style, HBRUSH background, LPCSTR menu) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = &RecordingProc;
  wc.hInstance = 1;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszMenuName = menu;
  wc.lpszClassName = name;
  ASSERT_NE(RegisterClass(&wc), 0) << name;
}

HWND UserTest::Top(const char* title, DWORD style, int x, int y, int w, int h, DWORD ex, HWND owner) {
  return CreateWindowEx(ex, "TESTWND", title, style, x, y, w, h, owner, 0, 1, nullptr);
}

HWND UserTest::Child(HWND parent, const char* title, DWORD style, int x, int y, int w, int h, UINT id) {
  return CreateWindow("TESTWND", title, WS_CHILD | style, x, y, w, h, parent, id, 1, nullptr);
}

void UserTest::Pump() {
  MSG msg;
  // The guard stops windows that keep producing messages from hanging the test.
  for (int guard = 0; guard < 10000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace vyr::user::test
