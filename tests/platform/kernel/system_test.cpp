/*
 * Checks the system-wide services: processor flags, the tick count, global atoms and registered
 * window messages. The flags and ticks are derived from the simulated machine, so those tests
 * change its configuration or move its clock and then read the Windows call. Atoms and messages
 * are tables of names that ignore case and hand out numbers from 0xC000 up.
 */
#include "kerneltest.h"
#include "kernel/sysinfo.h"
#include "kernel/winkernel.h"

namespace vyr::kernel::testing {
namespace {

using SystemTest = KernelTest;

TEST_F(SystemTest, WinFlagsFollowTheMachine) {
  struct Case {
    machine::Cpu cpu;
    machine::WinMode mode;
    bool paging;
    DWORD want;
  };
  // Enhanced mode and paging need a 386. The last row asks for both on a 286 and must get standard
  // mode without paging.
  const Case cases[] = {
      {machine::Cpu::i386, machine::WinMode::Standard, false, WF_PMODE | WF_CPU386 | WF_STANDARD},
      {machine::Cpu::i386, machine::WinMode::Enhanced, false, WF_PMODE | WF_CPU386 | WF_ENHANCED},
      {machine::Cpu::i386, machine::WinMode::Enhanced, true, WF_PMODE | WF_CPU386 | WF_ENHANCED | WF_PAGING},
      {machine::Cpu::i286, machine::WinMode::Standard, false, WF_PMODE | WF_CPU286 | WF_STANDARD},
      {machine::Cpu::i286, machine::WinMode::Enhanced, true, WF_PMODE | WF_CPU286 | WF_STANDARD},
  };
  for (const Case& c : cases) {
    // Starts from the configuration in force, so the fields not under test keep their values.
    machine::MachineConfig config = machine::Config();
    config.cpu = c.cpu;
    config.mode = c.mode;
    config.paging = c.paging;
    machine::SetConfig(config);
    EXPECT_EQ(GetWinFlags(), c.want);
  }
}

TEST_F(SystemTest, TickCountIsTheClockInMillisecondsAndWraps) {
  machine::ResetClock(true);
  const DWORD t0 = GetTickCount();
  // Idle stops at the next scheduled event, so the clock moves 250 ms and not the full second it
  // was allowed. Schedule takes an absolute time, which is why the second call adds Now().
  machine::Schedule(250 * machine::kMilli, [] {});
  machine::Idle(machine::kSecond);
  EXPECT_EQ(GetTickCount() - t0, 250u);
  // Moves the tick count to 101 short of the wrap. The 200 ms that follow carry it past zero to
  // 99.
  SetTickCountOffset(0xFFFFFFFFu - GetTickCount() - 100);
  const DWORD before = GetTickCount();
  EXPECT_GT(before, 0xFFFFFF00u);
  machine::Schedule(machine::Now() + 200 * machine::kMilli, [] {});
  machine::Idle(machine::kSecond);
  EXPECT_LT(GetTickCount(), before);  // wrapped, as the programs must expect
  // The offset is put back so that it does not shift the tick count for later tests.
  SetTickCountOffset(0);
}

TEST_F(SystemTest, GlobalAtomsAreCaseInsensitiveAndCounted) {
  const ATOM a = GlobalAddAtom("PROGMAN");
  EXPECT_GE(a, 0xC000);
  EXPECT_EQ(GlobalAddAtom("progman"), a);
  EXPECT_EQ(GlobalFindAtom("ProgMan"), a);
  char name[32];
  EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 7u);
  EXPECT_STREQ(name, "PROGMAN");
  EXPECT_EQ(GlobalGetAtomName(a, name, 4), 3u);
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), a);  // added twice, so one reference is left
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
  // The two deletions above used up both references, so this one fails and returns the atom
  // itself.
  EXPECT_EQ(GlobalDeleteAtom(a), a);
  EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 0u);
  // Integer atoms are their own numbers.
  EXPECT_EQ(GlobalAddAtom("#123"), 123);
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(77)), 77);
  EXPECT_EQ(GlobalGetAtomName(123, name, sizeof name), 4u);
  EXPECT_STREQ(name, "#123");
  EXPECT_EQ(GlobalAddAtom(""), 0);
  // Atom names are limited to 255 characters, so 300 are refused with 0, as is the empty name.
  EXPECT_EQ(GlobalAddAtom(std::string(300, 'a').c_str()), 0);
}

TEST_F(SystemTest, RegisteredMessagesAreStableNumbers) {
  const char* names[] = {"GetVyrData", "StartProcessPlay", "StopProcessPlay", "ReCueProcessPlay"};
  UINT first[4];
  for (int i = 0; i < 4; ++i) {
    first[i] = RegisterWindowMessage(names[i]);
    EXPECT_GE(first[i], 0xC000);
    // Each new number is compared with all those before it, so no two names may share a message.
    for (int j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]);
  }
  EXPECT_EQ(RegisterWindowMessage("getvyrdata"), first[0]);
  EXPECT_EQ(RegisterWindowMessage(""), 0);
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0);
}

}  // namespace
}  // namespace vyr::kernel::testing
