/*
 * Checks the pair of interrupt controllers through their ports: masks, latched requests, priority,
 * lines in service, the cascade and the initialisation sequence. Tests raise lines, pass a
 * preemption point and read from the shared trace which handlers ran. Ending handlers acknowledge
 * their interrupt, silent ones leave the line in service so that the tests can watch what it holds
 * back.
 */
#include "machine/clock.h"
#include "machine/isaapi.h"
#include "machine/pic.h"
#include "machine/vectors.h"
#include "machinetest.h"

namespace vyr::machine {
namespace {

using testing::MachineTest;
using testing::Trace;

// Written to port 0x20, these choose which register the next read of that port returns: pending
// requests or lines in service.
constexpr uint8_t kReadIrr = 0x0A;
constexpr uint8_t kReadIsr = 0x0B;

void UnmaskAll() {
  outp(0x21, 0x00);
  outp(0xA1, 0x00);
}

// Handlers that name themselves and end their interrupt as a card handler does.
template <int Irq>
void EndingHandler() {
  Trace().push_back("irq " + std::to_string(Irq));
  if (Irq >= 8) outp(0xA0, 0x20);
  outp(0x20, 0x20);
}

// Handlers that leave their line in service.
template <int Irq>
void SilentHandler() {
  Trace().push_back("irq " + std::to_string(Irq));
}

// The two controllers have separate vector ranges: IRQ 3 is 0x0B, IRQ 10 is 0x70 + 2 = 0x72.
uint8_t VectorOf(int irq) { return static_cast<uint8_t>(irq < 8 ? 0x08 + irq : 0x70 + irq - 8); }

using PicTest = MachineTest;

TEST_F(PicTest, MaskedRequestWaitsForItsUnmask) {
  SetVector(VectorOf(5), EndingHandler<5>);
  ASSERT_TRUE(inp(0x21) & 0x20) << "IRQ 5 is masked at power-on";
  RaiseIrq(5);
  Preempt();
  EXPECT_TRUE(Trace().empty());
  EXPECT_EQ(MasterPic().irr & 0x20, 0x20) << "the request is latched meanwhile";
  outp(0x21, inp(0x21) & ~0x20);
  Preempt();
  EXPECT_EQ(Trace(), std::vector<std::string>{"irq 5"});
  EXPECT_EQ(MasterPic().isr, 0);
}

TEST_F(PicTest, PendingRequestsAreTakenInFixedPriorityWithTheSlaveInPlaceOfLineTwo) {
  SetVector(VectorOf(3), EndingHandler<3>);
  SetVector(VectorOf(7), EndingHandler<7>);
  SetVector(VectorOf(10), EndingHandler<10>);
  SetVector(VectorOf(14), EndingHandler<14>);
  SetVector(VectorOf(1), EndingHandler<1>);
  UnmaskAll();
  {
    InterruptFlagGuard g;
    for (uint8_t irq : {7, 14, 3, 10, 1}) RaiseIrq(irq);
  }
  EXPECT_EQ(Trace(), (std::vector<std::string>{"irq 1", "irq 10", "irq 14", "irq 3", "irq 7"}));
}

TEST_F(PicTest, RequestsCollapseUntilServicedAndANewEdgeRequestsAgain) {
  SetVector(VectorOf(5), EndingHandler<5>);
  UnmaskAll();
  {
    InterruptFlagGuard g;
    // The request register has one bit per line, so three edges before service make one interrupt.
    for (int i = 0; i < 3; ++i) PulseIrq(5);
  }
  EXPECT_EQ(Trace().size(), 1u);
  RaiseIrq(5);
  Preempt();
  RaiseIrq(5);  // still high: no edge
  Preempt();
  EXPECT_EQ(Trace().size(), 2u);
  // Only a low-to-high change requests again, so the line has to drop first.
  LowerIrq(5);
  RaiseIrq(5);
  Preempt();
  EXPECT_EQ(Trace().size(), 3u);
}

TEST_F(PicTest, InServiceLineHoldsBackItselfAndLowerLinesUntilItsEoi) {
  SetVector(VectorOf(5), SilentHandler<5>);
  SetVector(VectorOf(6), SilentHandler<6>);
  SetVector(VectorOf(3), SilentHandler<3>);
  UnmaskAll();
  PulseIrq(5);
  Preempt();
  PulseIrq(6);
  // IRQ 5 may request again while it is in service, but the new request stays latched.
  PulseIrq(5);
  Preempt();
  EXPECT_EQ(Trace(), std::vector<std::string>{"irq 5"}) << "IRQ 5 in service holds back 5 and 6";
  PulseIrq(3);
  Preempt();
  EXPECT_EQ(Trace().back(), "irq 3") << "a higher line still gets through";

  outp(0x20, kReadIsr);
  // 0x28 is bits 3 and 5: both handlers have run and neither has sent an EOI.
  EXPECT_EQ(inp(0x20), 0x28);
  outp(0x20, 0x65);  // specific EOI of line 5: line 3 stays in service
  outp(0x20, kReadIsr);
  EXPECT_EQ(inp(0x20), 0x08);
  EXPECT_EQ(Trace().size(), 2u) << "line 3 in service still holds back 5 and 6";
  outp(0x20, kReadIrr);
  EXPECT_EQ(inp(0x20), 0x60) << "the requests of 5 and 6 wait in the request register";
  outp(0x20, 0x20);  // non-specific EOI: the highest in service, line 3
  Preempt();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"irq 5", "irq 3", "irq 5"}))
      << "5 is taken again and, left in service, holds back 6";
}

TEST_F(PicTest, HigherRequestInterruptsAHandlerThatEnablesAndALowerOneWaitsForTheEoi) {
  SetVector(VectorOf(5), [] {
    Trace().push_back("5 begins");
    // A handler starts with the flag clear; without this even the higher IRQ 3 would have to wait
    // for the return.
    _enable();
    PulseIrq(3);
    PulseIrq(7);
    // IRQ 3 is taken here, in the middle of the handler. IRQ 7 ranks below 5 and follows after its
    // EOI.
    inp(0x61);  // a preemption point inside the handler
    Trace().push_back("5 ends");
    outp(0x20, 0x20);
  });
  SetVector(VectorOf(3), EndingHandler<3>);
  SetVector(VectorOf(7), EndingHandler<7>);
  UnmaskAll();
  PulseIrq(5);
  Preempt();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"5 begins", "irq 3", "5 ends", "irq 7"}));
}

TEST_F(PicTest, CardOnIrqTwoReachesVectorTenThroughIrqNineAndLeavesBothControllersClean) {
  // As a card back-end sets IRQ 2 up: vector 0x0A, master mask bit 2, specific EOI 0x62 to 0x20.
  SetVector(0x0A, [] {
    Trace().push_back("vector 0x0A");
    outp(0x20, 0x20);
  });
  outp(0x21, inp(0x21) & ~0x04);
  outp(0x20, 0x62);
  RaiseIrq(2);
  Preempt();
  EXPECT_EQ(Trace(), std::vector<std::string>{"vector 0x0A"});
  // The handler sends its EOI to the master alone, yet nothing may remain requested or in service
  // on the slave, or later slave interrupts would be held back.
  EXPECT_EQ(SlavePic().irr, 0);
  EXPECT_EQ(SlavePic().isr, 0);
  EXPECT_EQ(MasterPic().isr, 0);
}

TEST_F(PicTest, SlaveRequestWaitsWhileTheCascadeLineIsInService) {
  SetVector(VectorOf(11), SilentHandler<11>);
  SetVector(VectorOf(10), EndingHandler<10>);
  UnmaskAll();
  PulseIrq(11);
  Preempt();
  PulseIrq(10);
  Preempt();
  EXPECT_EQ(Trace(), std::vector<std::string>{"irq 11"}) << "line 2 of the master is in service";
  outp(0xA0, 0x20);
  outp(0x20, 0x20);
  Preempt();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"irq 11", "irq 10"}));
}

TEST_F(PicTest, InitialisationSequenceMovesTheVectorsAndClearsTheMask) {
  // The order is fixed: after the first word the data port takes the next three writes as parts of
  // the sequence, not as masks.
  outp(0x20, 0x11);  // ICW1: edge, cascade, ICW4 follows
  outp(0x21, 0x50);  // ICW2: vectors from 0x50
  outp(0x21, 0x04);  // ICW3: slave on line 2
  outp(0x21, 0x01);  // ICW4: 8086 mode
  EXPECT_EQ(MasterPic().vector_base, 0x50);
  EXPECT_EQ(inp(0x21), 0x00);
  // The new base moves IRQ 4 to 0x50 + 4 = 0x54.
  SetVector(0x54, EndingHandler<4>);
  PulseIrq(4);
  Preempt();
  EXPECT_EQ(Trace(), std::vector<std::string>{"irq 4"});
  outp(0x21, 0xEF);
  EXPECT_EQ(inp(0x21), 0xEF) << "after the sequence the data port is the mask again";
}

}  // namespace
}  // namespace vyr::machine
