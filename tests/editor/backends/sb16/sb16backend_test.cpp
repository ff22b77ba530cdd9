// The SoundBlaster 16 back-end against the card model on the bus: the command sequences of
// start-up, transport and the record window's entries as the card sees them, and the mixer's
// index and data pairs with an interrupt forced between any two of their writes.
#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "devices/sb16card.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "isa.h"
#include "machine/irqforce.h"
#include "machine/machine.h"
#include "vyrisr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint16_t kPort = 0x220;
constexpr uint8_t kIrq = 5;

class Sb16Backend : public ::testing::Test {
 protected:
  // CardInitialize is left to the tests, because one of them has to make the model unresponsive
  // before start-up. The model and the settings must both be in place before that call.
  void SetUp() override {
    vyr::harness::ClearEventLines();
    card_ = vyr::devices::InstallSb16Card(kPort, kIrq, 5, "null", "null");
    Prefs.CardPort = kPort;
    Prefs.CardIrq = kIrq;
    Prefs.CardDma = 0;
    Prefs.CardRateCode = 2;
    Prefs.RecordInput = 0;
    Prefs.MonitorFlag = 0;
  }
  void TearDown() override {
    // Shutdown comes while the model is still installed, so its register writes have a card to
    // land on. In the start-up test this is a second shutdown after the test's own.
    CardShutdown();
    vyr::devices::RemoveSb16Card();
  }
  uint8_t Reg(uint8_t r) const { return card_->MixerRegister(r); }
  vyr::devices::Sb16Card* card_ = nullptr;
};

TEST_F(Sb16Backend, StartUpResetsTheDspAndSetsTheMixer) {
  ASSERT_EQ(CardInitialize(), 0);
  EXPECT_EQ(SoundCardAccessFlag, 1);
  EXPECT_TRUE(vyr::harness::EventLines().empty());
  // The model's play level reads 0 at power-on: the card plays at 0xE0 on both sides.
  struct Want {
    uint8_t reg, value;
  };
  for (const Want& w : {Want{0x32, 0xE0}, Want{0x33, 0xE0}, Want{0x30, 0xE0}, Want{0x31, 0xE0}, Want{0x41, 0x40},
                        Want{0x42, 0x40}, Want{0x43, 1}, Want{0x3C, 0}, Want{0x3D, 0}, Want{0x3E, 0}})
    EXPECT_EQ(Reg(w.reg), w.value) << std::hex << int(w.reg);
  EXPECT_EQ(InitialPlayLevel, 0u);
  CardShutdown();
  EXPECT_EQ(Reg(0x32), 0) << "the level found at start-up is written back";
  EXPECT_EQ(Reg(0x43), 0);
}

TEST_F(Sb16Backend, ADeadCardFailsStartUpWithItsMessageWithinTheBound) {
  card_->SetStuckBusy(true);
  // The answer has to be queued before start-up, since the message box takes it while
  // CardInitialize is still running.
  vyr::harness::PushAnswer("OK");
  EXPECT_EQ(CardInitialize(), 1);
  EXPECT_EQ(SoundCardAccessFlag, 0);
  ASSERT_EQ(vyr::harness::EventLines().size(), 1u);
  EXPECT_EQ(vyr::harness::EventLines()[0],
            "messagebox \"WARNING!\" \"SoundBlaster Board Inititialization Failure!\\nCheck Setup Options\" -> OK");
}

TEST_F(Sb16Backend, TransferCommandsFollowTheRateAndDirection) {
  struct Case {
    uint16_t rateCode;
    uint16_t recordMode;
    std::vector<uint8_t> bytes;
  };
  ASSERT_EQ(CardInitialize(), 0);
  // The card is given the block length in words less one, low byte first. A block of 2048 words,
  // for example, gives 2047 = 0x07FF, sent as 0xFF, 0x07.
  const uint16_t last = static_cast<uint16_t>(PlayDmaWords - 1);
  const uint8_t lo = last & 0xFF, hi = last >> 8;
  // The rate follows its command high byte first, the opposite order to the length: 22050 is
  // 0x5622, 44100 is 0xAC44 and 11025 is 0x2B11. Recording differs from playing in the rate
  // command (0x42, not 0x41) and the transfer command (0xBE, not 0xB6).
  const Case cases[] = {
      {2, 0, {0x41, 0x56, 0x22, 0xB6, 0x30, lo, hi}},
      {3, 0, {0x41, 0xAC, 0x44, 0xB6, 0x30, lo, hi}},
      {1, 2, {0x42, 0x2B, 0x11, 0xBE, 0x30, lo, hi}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rateCode);
    SampleRate = RateOfCode(CardBuildSB, c.rateCode);
    RecordModeFlag = c.recordMode;
    // The model's byte log keeps growing, so the bytes of start-up and of the earlier cases are
    // skipped by their count.
    const size_t before = card_->DspBytes().size();
    CardStartTransfer();
    std::vector<uint8_t> sent(card_->DspBytes().begin() + static_cast<long>(before), card_->DspBytes().end());
    EXPECT_EQ(sent, c.bytes);
    EXPECT_TRUE(card_->Converter().Running());
    EXPECT_EQ(card_->Converter().Recording(), c.recordMode == 2);
    CardStopTransfer();
    EXPECT_EQ(card_->DspBytes().back(), 0xD9);
    EXPECT_EQ(TransferRunning, 0);
    RecordModeFlag = 0;
  }
}

TEST_F(Sb16Backend, RecordInputLevelAndMonitorEntries) {
  ASSERT_EQ(CardInitialize(), 0);
  struct Case {
    uint16_t input;
    uint8_t levelReg, otherReg, switchLeft, switchRight, monitor;
  };
  // A level is stored as eight times the setting: 31 gives 248 and 10 gives 80. The monitor value
  // is the two input switches combined, 0x10 | 0x08 = 0x18 for input 0 and 0x04 | 0x02 = 0x06 for
  // input 3.
  const Case cases[] = {{0, 0x38, 0x36, 0x10, 0x08, 0x18}, {3, 0x36, 0x38, 0x04, 0x02, 0x06}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    RecordInput = c.input;
    RecordLevel = 31;
    MonitorFlag = 0;
    CardRecordInputOn();
    EXPECT_EQ(Reg(c.levelReg), 248);
    EXPECT_EQ(Reg(c.levelReg + 1), 248);
    EXPECT_EQ(Reg(c.otherReg), 0) << "the other input is left alone";
    EXPECT_EQ(Reg(0x3D), c.switchLeft);
    EXPECT_EQ(Reg(0x3E), c.switchRight);
    EXPECT_EQ(Reg(0x3F), 0x40);
    EXPECT_EQ(Reg(0x3C), 0) << "no monitoring while it is off";
    RecordLevel = 10;
    CardSetRecordLevel();
    EXPECT_EQ(Reg(c.levelReg), 80);
    CardMonitorOn();
    EXPECT_EQ(Reg(0x3C), c.monitor);
    EXPECT_EQ(Reg(0x3D), c.switchLeft) << "monitoring leaves the input switches";
    CardMonitorOff();
    EXPECT_EQ(Reg(0x3C), 0);
    CardRecordInputOff();
    for (uint8_t r : {0x36, 0x37, 0x38, 0x39, 0x3C, 0x3D, 0x3E}) EXPECT_EQ(Reg(r), 0) << std::hex << int(r);
  }
}

// The handler selects the interrupt status through the index port: an interrupt between a
// pair's index and data writes would send the data to the wrong register.
TEST_F(Sb16Backend, AnInterruptBetweenAnyTwoMixerWritesLeavesEveryRegisterRight) {
  ASSERT_EQ(CardInitialize(), 0);
  UnmaskCardInterrupt();
  _enable();
  RecordInput = 0;
  MonitorFlag = 1;
  for (uint32_t nth = 0; nth < 14; ++nth) {  // the fourteen writes of the seven pairs
    SCOPED_TRACE(nth);
    // Switching off clears the level and switch registers, so a value left by the previous pass
    // cannot satisfy the checks. It must come before the interrupt is armed, or its own writes
    // would be counted.
    CardRecordInputOff();
    RecordLevel = 20;
    vyr::machine::ForceIrqAfterCall("outp", nth, kIrq);
    CardRecordInputOn();
    // Nothing pending means the interrupt really came during CardRecordInputOn; otherwise the pass
    // would prove nothing.
    EXPECT_EQ(vyr::machine::PendingForcedIrqs(), 0u);
    EXPECT_EQ(Reg(0x38), 160);
    EXPECT_EQ(Reg(0x39), 160);
    EXPECT_EQ(Reg(0x3F), 0x40);
    EXPECT_EQ(Reg(0x40), 0x40);
    EXPECT_EQ(Reg(0x3D), 0x10);
    EXPECT_EQ(Reg(0x3E), 0x08);
    EXPECT_EQ(Reg(0x3C), 0x18);
  }
}

}  // namespace
