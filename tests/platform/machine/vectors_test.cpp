/*
 * Checks that a handler placed on an interrupt vector can hand the interrupt back to the one it
 * replaced, and that vectors can be set, read and restored. The hardware test goes through
 * g_previous, which must hold the old vector before PassOn is installed, and then through PulseIrq
 * and Preempt. Trace records the entries, and the controllers' in-service registers must end at 0.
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

using VectorTest = MachineTest;

// A handler that, like a card library whose card did not interrupt, passes the interrupt on
// to the handler it replaced.
INTERRUPTPROC g_previous = nullptr;
void PassOn() {
  Trace().push_back("passed on");
  CallInterruptProc(g_previous);
}

TEST_F(VectorTest, ChainingToTheReplacedDefaultLeavesTheControllersClean) {
  struct Case {
    uint8_t irq;
    uint8_t vector;
  };
  const Case cases[] = {{5, 0x0D}, {7, 0x0F}, {10, 0x72}, {15, 0x77}, {2, 0x0A}};
  for (const Case& c : cases) {
    ResetMachine();
    Trace().clear();
    outp(0x21, 0x00);
    outp(0xA1, 0x00);
    g_previous = GetVector(c.vector);
    SetVector(c.vector, PassOn);
    PulseIrq(c.irq);
    Preempt();
    EXPECT_EQ(Trace(), std::vector<std::string>{"passed on"}) << "IRQ " << int(c.irq);
    EXPECT_EQ(MasterPic().isr, 0) << "IRQ " << int(c.irq);
    EXPECT_EQ(SlavePic().isr, 0) << "IRQ " << int(c.irq);
    // PassOn sends no end of interrupt itself, so a default handler that failed to would hold off
    // this second pulse.
    PulseIrq(c.irq);
    Preempt();
    EXPECT_EQ(Trace().size(), 2u) << "IRQ " << int(c.irq) << " is taken again after its end of interrupt";
  }
}

TEST_F(VectorTest, SetAndGetAndANullVectorBringsThePowerOnHandlerBack) {
  const InterruptHandler power_on = GetVector(0x0D);
  EXPECT_EQ(power_on, DefaultVector(0x0D));
  SetVector(0x0D, PassOn);
  EXPECT_EQ(GetVector(0x0D), PassOn);
  SetVector(0x0D, nullptr);
  EXPECT_EQ(GetVector(0x0D), power_on);
  SetVector(0x0D, PassOn);
  ResetVectors();
  EXPECT_EQ(GetVector(0x0D), power_on);
}

TEST_F(VectorTest, SoftwareInterruptClearsTheFlagAndChainingKeepsIt) {
  static bool flag_inside = true;
  // Static, so a lambda without captures can write it; starting at true shows that the handler
  // really ran.
  SetVector(0x60, [] { flag_inside = InterruptsEnabled(); });
  SoftwareInterrupt(0x60);
  EXPECT_FALSE(flag_inside);
  EXPECT_TRUE(InterruptsEnabled());
  CallInterruptProc(GetVector(0x60));
  EXPECT_TRUE(flag_inside) << "pushf and a far call leave the flag as it is";
  EXPECT_TRUE(InterruptsEnabled());
}

}  // namespace
}  // namespace vyr::machine
