/*
 * Runs the installer's Program Manager step against a shell window that accepts the DDE
 * conversation but leaves every command unanswered. The installer must time out once, show its
 * notice and go on to the finish panel.
 */
#include "vyrsetup.h"

#include "core/program/carried.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "kernel/task.h"
#include "user/controls/dde.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A shell that takes the conversation and then never answers a command.
LRESULT MuteShellProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_INITIATE) {
    // Sent, not posted, so the installer has the acknowledgement before its own initiating send
    // returns.
    SendMessage(static_cast<HWND>(wParam), WM_DDE_ACK, hwnd,
                vyr::user::dde::PackInitiate(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
    return 0;
  }
  if (message == WM_DDE_EXECUTE) return 0;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

int Count(const std::string& prefix) {
  const auto& lines = vyr::harness::EventLines();
  // Finding the prefix at position 0 means the line starts with it, so the rest of the message may
  // vary.
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(ProgmanGroup, AShellThatNeverAcknowledgesEndsInTheNoticeAndTheFinish) {
  hInstMain = vyr::kernel::ProgramInstance();
  ASSERT_EQ(InitializeProc(), SetupInitOk);
  WNDCLASS wc{};
  wc.lpfnWndProc = MuteShellProc;
  wc.hInstance = hInstMain;
  wc.lpszClassName = "MUTESHELL";
  ASSERT_TRUE(RegisterClass(&wc));
  const HWND shell = CreateWindow("MUTESHELL", "", WS_OVERLAPPED, 0, 0, 0, 0, 0, 0, hInstMain, nullptr);
  ASSERT_NE(shell, 0);
  CreateGroupPanel();
  // Queued beforehand, because the notice is modal and would wait for an answer inside
  // CreateProgmanGroup.
  vyr::harness::PushAnswer("OK");
  const DWORD start = GetTickCount();
  CreateProgmanGroup();
  const DWORD waited = GetTickCount() - start;
  EXPECT_EQ(hWndDdeServer, shell);
  EXPECT_EQ(Count("messagebox \"NOTICE\" \"Program Manager Has Not Been Detected"), 1);
  EXPECT_NE(hWndFinishPanel, 0) << "the installer goes on to its end";
  EXPECT_GE(waited, 5000u);
  // A second wait of the same length would bring the total to at least 10,000 ms.
  EXPECT_LT(waited, 6000u) << "only the first command was waited for";
  ShutdownProc();
}

}  // namespace
