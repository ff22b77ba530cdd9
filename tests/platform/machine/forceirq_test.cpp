#include "machine/clock.h"
#include "machine/irqforce.h"
#include "machine/isaapi.h"
#include "machine/vectors.h"
#include "machinetest.h"

namespace vyr::machine {
namespace {

using testing::MachineTest;
using testing::Trace;

// Stand-ins for platform calls: each passes its preemption point under its own name.
void FIRSTCALL() {
  VYR_PREEMPT();
  Trace().push_back("first");
}
void SECONDCALL() {
  VYR_PREEMPT();
  Trace().push_back("second");
}
void THIRDCALL() {
  VYR_PREEMPT();
  Trace().push_back("third");
}

class ForcedIrq : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // IRQ 5 arrives at vector 0x08 + 5 = 0x0D, and its mask bit is 0x20.
    SetVector(0x0D, [] {
      Trace().push_back("irq");
      outp(0x20, 0x20);
    });
    outp(0x21, inp(0x21) & ~0x20);
  }
};

TEST_F(ForcedIrq, TakenAtTheNthPreemptionPointAfterTheNamedCall) {
  struct Case {
    // Zero means the named call's own point, so "irq" comes even before "first"; 1 means the point
    // of the next call.
    uint32_t nth;
    std::vector<std::string> trace;
  };
  const Case cases[] = {
      {0, {"irq", "first", "second", "third"}},
      {1, {"first", "irq", "second", "third"}},
      {2, {"first", "second", "irq", "third"}},
  };
  for (const Case& c : cases) {
    Trace().clear();
    ForceIrqAfterCall("FIRSTCALL", c.nth, 5);
    SECONDCALL();  // before the named call: counts nothing
    Trace().clear();
    FIRSTCALL();
    SECONDCALL();
    THIRDCALL();
    EXPECT_EQ(Trace(), c.trace) << "nth " << c.nth;
    EXPECT_EQ(PendingForcedIrqs(), 0u);
  }
}

TEST_F(ForcedIrq, WaitsForTheInterruptFlagAndFiresOnlyOnce) {
  ForceIrqAfterCall("FIRSTCALL", 1, 5);
  _disable();
  FIRSTCALL();
  // This is the chosen point, but the flag is clear, so the request stays armed.
  SECONDCALL();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "second"}));
  _enable();
  THIRDCALL();
  // The same calls with the flag set bring no second interrupt: the request was used up.
  FIRSTCALL();
  SECONDCALL();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "second", "irq", "third", "first", "second"}));
}

}  // namespace
}  // namespace vyr::machine
