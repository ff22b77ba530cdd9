// Start-up as the program's own entry runs it, and the tables it resets.
#include "core/program/startup.h"

#include "core/pending/pending.h"
#include "dos.h"
#include "harness/idle.h"
#include "kernel/task.h"
#include "machine/config.h"
#include "win.h"
#include "editor/sound_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Closes the main window once the program's loop runs (the accelerators are loaded just before).
bool gCloseWhenRunning = false;

// An idle hook can be called many times, before and after the loop starts. It waits until both
// hAccel and hWndMain are set, and clears the flag before posting, so one run of the program gets
// a single WM_CLOSE.
void CloseOnceRunning() {
  if (!gCloseWhenRunning || !hAccel || !hWndMain) return;
  gCloseWhenRunning = false;
  PostMessage(hWndMain, WM_CLOSE, 0, 0);
}

struct QueueCase {
  uint32_t largest;  // the largest size the platform grants
  int16_t taken;
};

class StartupQueue : public ::testing::TestWithParam<QueueCase> {};

// The size taken is the largest of 32, 24, 16 and 8 that does not exceed what the platform grants:
// with a limit of 31, 32 is refused and 24 is taken.
TEST_P(StartupQueue, TheLargestQueueOf32_24_16Or8IsTaken) {
  DosMakeDirectory("C:\\STQUEUE");
  ASSERT_EQ(DosChangeDirectory("C:\\STQUEUE"), 0u);
  vyr::harness::AddIdleHook(CloseOnceRunning);
  vyr::machine::MachineConfig config = vyr::machine::Config();
  config.message_queue_max = GetParam().largest;
  vyr::machine::SetConfig(config);
  hInstMain = vyr::kernel::ProgramInstance();
  // A handle left from earlier would let the hook post its close before this run has loaded its
  // accelerators.
  hAccel = 0;
  gCloseWhenRunning = true;
  vyr::harness::PushAnswer("OK");  // no wave device chosen
  EXPECT_EQ(WinMain(hInstMain, 0, const_cast<LPSTR>(""), SW_SHOWNORMAL), 0);
  EXPECT_FALSE(gCloseWhenRunning) << "the loop never ran";
  EXPECT_EQ(nMsgQueueSize, GetParam().taken);
}

// The last three limits each lie one below a step, so the next smaller size must be chosen.
INSTANTIATE_TEST_SUITE_P(Sizes, StartupQueue,
                         ::testing::Values(QueueCase{120, 32}, QueueCase{31, 24}, QueueCase{23, 16}, QueueCase{15, 8}));

class ClearedTables : public vyr::soundtest::StartedEditor {};

// Each table is first filled with 0x12, so a byte that ClearEditTables misses cannot pass for
// 0xFF. The fill and the count both run over the whole GlobalSize of the block.
TEST_F(ClearedTables, EveryEditTableIsFilledWith0xFF) {
  std::vector<std::pair<HGLOBAL, std::string>> tables = {
      {hFileTable, "files"}, {hRegionMap, "region map"}, {hRegionTable, "regions"}};
  for (int t = 0; t < kTrackCount; ++t) {
    tables.push_back({hTrackSeqTable[t], "sequence " + std::to_string(t)});
    tables.push_back({hTrackMixTable[t], "mixer " + std::to_string(t)});
  }
  for (const auto& [table, name] : tables) {
    ASSERT_NE(table, 0) << name;
    auto* p = static_cast<uint8_t*>(GlobalLock(table));
    std::fill(p, p + GlobalSize(table), uint8_t{0x12});
    GlobalUnlock(table);
  }
  ClearEditTables();
  for (const auto& [table, name] : tables) {
    const auto* p = static_cast<const uint8_t*>(GlobalLock(table));
    const size_t size = GlobalSize(table);
    EXPECT_EQ(std::count(p, p + size, uint8_t{0xFF}), static_cast<std::ptrdiff_t>(size)) << name;
    GlobalUnlock(table);
  }
}

}  // namespace
