// What the programs ask of the system: processor and Windows mode, the millisecond counter.
#include "kernel/sysinfo.h"
#include "kernel/winkernel.h"
#include "machine/clock.h"
#include "machine/config.h"

namespace vyr::kernel {
namespace {
DWORD& TickOffset() {
  static DWORD offset = 0;
  return offset;
}
}  // namespace

void SetTickCountOffset(DWORD ms) { TickOffset() = ms; }

}  // namespace vyr::kernel

DWORD GetWinFlags() {
  VYR_PREEMPT();
  const vyr::machine::MachineConfig& c = vyr::machine::Config();
  DWORD flags = WF_PMODE;
  flags |= c.cpu == vyr::machine::Cpu::i286 ? WF_CPU286 : WF_CPU386;
  // A 286 cannot run the enhanced mode.
  const bool enhanced = c.mode == vyr::machine::WinMode::Enhanced && c.cpu == vyr::machine::Cpu::i386;
  flags |= enhanced ? WF_ENHANCED : WF_STANDARD;
  if (enhanced && c.paging) flags |= WF_PAGING;
  return flags;
}

DWORD GetTickCount() {
  VYR_PREEMPT();
  return static_cast<DWORD>(vyr::machine::Now() / vyr::machine::kMilli) + vyr::kernel::TickOffset();
}

DWORD GetCurrentTime() { return GetTickCount(); }

DWORD GetVersion() {
  VYR_PREEMPT();
  // Low word: Windows 3.10 (major in the low byte); high word: DOS 5.00 (major in the high byte).
  return static_cast<DWORD>(MAKELONG(0x0A03, 0x0500));
}
