// Loading the library: what it takes from Windows, and the state it starts in.
#include "isrdata.h"
#include "vyrisr.h"

#include "machine/config.h"
#include "win.h"

#include <gtest/gtest.h>

namespace vyr::isr {
namespace {

// Runs the library's start-up routine under each simulated Windows mode and checks the mode flags,
// the selector increment and the cleared state. The machine configuration is global, so it is
// saved first and put back at the end; a second test covers the exit procedure's return value.
TEST(IsrLibInit, TakesTheWindowsModeAndStartsFromNothing) {
  struct Case {
    machine::WinMode mode;
    bool paging;
    uint16_t enhancedFlag;
    uint16_t pagingFlag;
  };
  const Case cases[] = {
      {machine::WinMode::Standard, false, 0, 0},
      {machine::WinMode::Enhanced, false, 1, 0},
      {machine::WinMode::Enhanced, true, 1, 1},
  };
  const machine::MachineConfig saved = machine::Config();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enhancedFlag * 2 + c.pagingFlag);
    machine::MachineConfig config = saved;
    config.mode = c.mode;
    config.paging = c.paging;
    machine::SetConfig(config);
    // Leaves traces of an earlier use behind, so that the zeros and the null vector expected below
    // must come from IsrLibInit itself.
    Isr.IsrPlayHead = 3;
    Isr.IsrPcmActive = 1;
    Isr.lpfnOldPcmVector = _ISRINTHANDLER;

    EXPECT_EQ(IsrLibInit(), 1);

    EXPECT_EQ(Isr.EnhancedModeFlag, c.enhancedFlag);
    EXPECT_EQ(Isr.PagingFlag, c.pagingFlag);
    EXPECT_EQ(Isr.SelectorIncrement, __AHINCR);
    EXPECT_EQ(Isr.IsrPlayHead, 0);
    EXPECT_EQ(Isr.IsrPcmActive, 0);
    EXPECT_EQ(Isr.lpfnOldPcmVector, nullptr) << "no vector saved";
  }
  machine::SetConfig(saved);
}

TEST(IsrLibInit, ExitProcedureReturnsOne) { EXPECT_EQ(WEP(0), 1); }

}  // namespace
}  // namespace vyr::isr
