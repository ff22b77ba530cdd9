/*
 * Checks the processor's interrupt flag: guards clear it and put it back, a pending request waits
 * while it is clear, and a handler's return restores it. The fixture unmasks one line, so the flag
 * alone decides when a handler runs, and the handlers write what they see into the shared trace.
 */
#include "machine/clock.h"
#include "machine/cpu.h"
#include "machine/isaapi.h"
#include "machine/pic.h"
#include "machine/vectors.h"
#include "machinetest.h"

namespace vyr::machine {
namespace {

using testing::MachineTest;
using testing::Trace;

constexpr uint8_t kIrq = 3;
constexpr uint8_t kVector = 0x08 + kIrq;

void RecordFlagAndEoi() {
  // Recorded before the EOI, so the entry shows the flag as the handler found it on entry.
  Trace().push_back(InterruptsEnabled() ? "handler: flag set" : "handler: flag clear");
  outp(0x20, 0x20);
}

// A handler may clear the flag itself; returning restores it as IRET would.
void DisableAndEoi() {
  _disable();
  outp(0x20, 0x20);
  Trace().push_back("handler");
}

class CpuFlag : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Only this line's mask bit is cleared (1 << 3 = 0x08); the others keep their reset state.
    outp(0x21, inp(0x21) & ~(1 << kIrq));
  }
};

TEST_F(CpuFlag, GuardsNestAndPutBackExactlyWhatTheyFound) {
  ASSERT_TRUE(InterruptsEnabled());
  {
    InterruptFlagGuard outer;
    EXPECT_FALSE(InterruptsEnabled());
    {
      InterruptFlagGuard inner;
      EXPECT_FALSE(InterruptsEnabled());
    }
    EXPECT_FALSE(InterruptsEnabled()) << "the inner guard found the flag clear and leaves it so";
  }
  EXPECT_TRUE(InterruptsEnabled());

  _disable();
  { InterruptFlagGuard g; }
  EXPECT_FALSE(InterruptsEnabled()) << "a guard never sets a flag that was clear";
  _enable();
}

TEST_F(CpuFlag, NothingIsTakenWhileClearAndThePendingOneAsSoonAsTheGuardEnds) {
  SetVector(kVector, RecordFlagAndEoi);
  {
    InterruptFlagGuard g;
    RaiseIrq(kIrq);
    Preempt();
    // A port access is tried as well as Preempt, since it is also a point where an interrupt could
    // be taken.
    inp(0x60);
    EXPECT_TRUE(Trace().empty());
  }
  EXPECT_EQ(Trace(), std::vector<std::string>{"handler: flag clear"}) << "taken when the flag came back";
  EXPECT_TRUE(InterruptsEnabled());
}

TEST_F(CpuFlag, ReturnFromTheHandlerRestoresTheFlag) {
  SetVector(kVector, DisableAndEoi);
  RaiseIrq(kIrq);
  Preempt();
  EXPECT_EQ(Trace(), std::vector<std::string>{"handler"});
  // The handler left the flag clear, so a set flag here can only come from the return.
  EXPECT_TRUE(InterruptsEnabled());
  EXPECT_EQ(InterruptDepth(), 0);
}

}  // namespace
}  // namespace vyr::machine
