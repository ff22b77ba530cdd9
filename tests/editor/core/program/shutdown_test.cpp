#include "core/program/startup.h"

#include "dos.h"
#include "harness/faults.h"
#include "harness/idle.h"
#include "kernel/task.h"
#include "win.h"

#include <gtest/gtest.h>

namespace {

// Start-up stopped by a failing allocation at each step of the memory table still leaves
// nothing behind after ShutdownProc. Each case runs in a process of its own.
class FailedStartup : public ::testing::TestWithParam<int> {};

TEST_P(FailedStartup, ShutdownReleasesEverything) {
  DosMakeDirectory("C:\\SHUTDOWN");
  ASSERT_EQ(DosChangeDirectory("C:\\SHUTDOWN"), 0u);
  hInstMain = vyr::kernel::ProgramInstance();
  const DWORD free_before = GetFreeSpace(0);
  vyr::harness::ArmFault("alloc.global", std::to_string(GetParam()));
  vyr::harness::PushAnswer("OK");  // the card's start-up notice with the default preferences
  EXPECT_EQ(InitializeProc(), InitMemoryFailed);
  vyr::harness::ClearFaults();
  ShutdownProc();
  EXPECT_EQ(GetFreeSpace(0), free_before);
  EXPECT_EQ(hFontBold, 0);
  EXPECT_EQ(hPenRed, 0);
  EXPECT_EQ(hBitmaps[VuBitIndex], 0);
}

// 1: read-ahead block, 3: work block B, 10: a sequence table, 30: a base gain table.
INSTANTIATE_TEST_SUITE_P(AtEachStep, FailedStartup, ::testing::Values(1, 3, 10, 30));

}  // namespace

namespace {

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST(StartupResult, ARefusedClassEndsStartupWithResultOne) {
  hInstMain = vyr::kernel::ProgramInstance();
  WNDCLASS taken{};
  taken.lpfnWndProc = Plain;
  taken.hInstance = hInstMain;
  taken.lpszClassName = "VYRSOUND";
  ASSERT_NE(RegisterClass(&taken), 0);
  EXPECT_EQ(InitializeProc(), InitClassFailed);
  EXPECT_EQ(hWndMain, 0) << "no window before every class is registered";
  ShutdownProc();
}

}  // namespace

namespace {

TEST(StartupResult, CardBuffersMustNotLieAboveTheFirstMegabyte) {
  struct Case {
    uint32_t first, second;
    uint16_t result;
  };
  const Case cases[] = {{0x9000, 0x10000, InitOk},
                        {0x100000, 0x0F8000, InitOk},
                        {0x100001, 0x10000, InitDmaBufferHigh},
                        {0x10000, 0x100001, InitDmaBufferHigh}};
  for (const Case& c : cases)
    EXPECT_EQ(CheckPcmBufferAddresses(c.first, c.second), c.result) << std::hex << c.first << " " << c.second;
}

}  // namespace
