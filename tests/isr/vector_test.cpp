// Installing the library's entry on the card's vector and putting the previous one back.
#include "isrdata.h"
#include "vyrisr.h"

#include "machine/cpu.h"
#include "machine/machine.h"
#include "machine/vectors.h"

#include <gtest/gtest.h>

namespace vyr::isr {
namespace {

constexpr uint8_t kVector = 0x0F;

// Neither handler is called here; only their addresses are compared with what the vector holds.
void Previous() {}
void SomeoneElse() {}

class IsrVectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMachine();
    IsrLibInit();
    machine::SetVector(kVector, Previous);
  }
};

TEST_F(IsrVectorTest, SetInstallsTheEntryAndKeepsWhatItReplaced) {
  ISRSETVECTOR(kVector, 0xA0, 0x220);
  EXPECT_EQ(machine::GetVector(kVector), _ISRINTHANDLER);
  EXPECT_EQ(Isr.lpfnOldPcmVector, Previous);
  EXPECT_EQ(Isr.PcmVectorNum, kVector);
  EXPECT_EQ(Isr.PcmEoiPort, 0xA0);
  EXPECT_EQ(Isr.CardBasePort, 0x220);
  EXPECT_TRUE(machine::InterruptsEnabled()) << "interrupts are back on afterwards";
}

// A null saved vector means there is nothing to restore. SomeoneElse goes in between the two
// resets because a second restore would replace it with Previous.
TEST_F(IsrVectorTest, ResetTwiceRestoresOnce) {
  ISRSETVECTOR(kVector, 0x20, 0x220);
  ISRRESETVECTOR();
  EXPECT_EQ(machine::GetVector(kVector), Previous);
  EXPECT_EQ(Isr.lpfnOldPcmVector, nullptr);
  machine::SetVector(kVector, SomeoneElse);
  ISRRESETVECTOR();
  EXPECT_EQ(machine::GetVector(kVector), SomeoneElse) << "nothing saved: the vector is left alone";
}

// If the second install saved the vector it found, _ISRINTHANDLER would be recorded as its own
// predecessor, and passing an interrupt on would loop. The first saved handler must therefore
// survive.
TEST_F(IsrVectorTest, InstallingTwiceNeverChainsToItself) {
  ISRSETVECTOR(kVector, 0x20, 0x220);
  ISRSETVECTOR(kVector, 0x20, 0x220);
  EXPECT_EQ(Isr.lpfnOldPcmVector, Previous);
  ISRRESETVECTOR();
  EXPECT_EQ(machine::GetVector(kVector), Previous);
}

}  // namespace
}  // namespace vyr::isr
