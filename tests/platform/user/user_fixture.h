// A clean screen for every test, a class whose procedure records what it is sent, and helpers
// to run the queue the way a program's loop does.
#pragma once

#include "machine/clock.h"
#include "user/query.h"
#include "user/testing.h"
#include "win.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vyr::user::test {

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Messages seen by windows of the recording class, and per-message overrides.
struct Recorder {
  std::vector<Seen> seen;
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handle;
  std::vector<Seen> Of(UINT message) const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
      if (s.message == message) out.push_back(s);
    return out;
  }
};

Recorder& Rec();
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers `name` with the recording procedure.
  void Register(const char* name, UINT style = 0, HBRUSH background = 0, LPCSTR menu = nullptr);
  HWND Top(const char* title, DWORD style, int x, int y, int w, int h, DWORD ex = 0, HWND owner = 0);
  HWND Child(HWND parent, const char* title, DWORD style, int x, int y, int w, int h, UINT id = 0);
  // Takes and dispatches every message waiting (a program's loop until PeekMessage says none).
  void Pump();
};

}  // namespace vyr::user::test
