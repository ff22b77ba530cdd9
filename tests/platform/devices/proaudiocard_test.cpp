// The Pro Audio 16 model at its ports, driven by the register writes the back-end makes: the
// rate timers, the block length, the transfer and direction bits, the interrupt status, and the
// mixer controls with their routes deciding what the converters hear.
#include "devices/proaudiocard.h"

#include "host/audio.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/physmem.h"
#include "machine/ports.h"
#include "machine/vectors.h"

#include <gtest/gtest.h>

#include <memory>

namespace vyr::devices {
namespace {

constexpr uint16_t kBase = 0x388;
constexpr uint8_t kIrq = 5, kVector = 0x0D, kDma = 5;
constexpr uint32_t kBuffer = 0x40000;
constexpr uint16_t kBlockWords = 512;

int interrupts = 0;
// The write to +0x801 acknowledges the interrupt at the card. IRQ 5 belongs to the first
// controller, so a single end of interrupt is enough.
void CountingHandler() {
  ++interrupts;
  machine::PortWrite(kBase + 0x801, 0);
  machine::PortWrite(0x20, 0x20);
}

class ProAudioModel : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMachine();
    host::ResetAudioCaptures();
    interrupts = 0;
    machine::SetVector(kVector, CountingHandler);
    machine::PortWrite(0x21, machine::PortRead(0x21) & ~(1u << kIrq));
    card_ = std::make_unique<ProAudioCard>(kBase, kIrq, kDma, "null", "null");
  }
  void TearDown() override {
    card_.reset();
    machine::ResetMachine();
  }
  void Out(uint16_t off, uint8_t v) { machine::PortWrite(static_cast<uint16_t>(kBase + off), v); }
  uint8_t In(uint16_t off) { return machine::PortRead(static_cast<uint16_t>(kBase + off)); }
  // Each counter takes its control word first, then its low and high bytes: a block of 512 goes
  // out as 0x00, then 0x02.
  void Timers(uint8_t p, uint16_t d, uint16_t block) {
    Out(0x1003, 0x36);
    Out(0xBC02, p);
    Out(0x1000, d & 0xFF);
    Out(0x1000, d >> 8);
    Out(0x1003, 0x74);
    Out(0x1001, block & 0xFF);
    Out(0x1001, block >> 8);
  }
  // The buffer holds two blocks, 1024 words, so the count is 1023 and goes out as 0xFF, then 0x03.
  // Adding 1 to the mode selects channel 5, which stays masked until everything else is written.
  void ProgramDma(uint8_t mode) {
    machine::PortWrite(0xD4, 5);
    machine::PortWrite(0xD8, 0);
    machine::PortWrite(0xC4, (kBuffer / 2) & 0xFF);
    machine::PortWrite(0xC4, ((kBuffer / 2) >> 8) & 0xFF);
    machine::PortWrite(0x8B, (kBuffer >> 16) & 0xFE);
    machine::PortWrite(0xD8, 0);
    machine::PortWrite(0xC6, (2 * kBlockWords - 1) & 0xFF);
    machine::PortWrite(0xC6, (2 * kBlockWords - 1) >> 8);
    machine::PortWrite(0xD6, mode + 1);
    machine::PortWrite(0xD4, 1);
  }
  // The interrupt bit and the direction are set before +0x802, because its two top bits start the
  // transfer. In +0x803 only 0x08 and 0x04 are changed.
  void Start(bool play) {
    Out(0x803, (In(0x803) | 0x08) & 0xFB);
    Out(0xC02, play ? 0xD0 : 0xC0);
    Out(0x802, 0xC0);
  }
  void RunFor(machine::Nanos t) {
    const machine::Nanos end = machine::Now() + t;
    while (machine::Now() < end) machine::Idle(end - machine::Now());
  }
  // All four bytes go through one port, lowest first, after the control is selected: 0xD000D000 is
  // sent as 00, D0, 00, D0.
  void SetControl(uint8_t c, uint32_t v) {
    Out(0x400, c);
    for (int i = 0; i < 4; ++i) Out(0x401, static_cast<uint8_t>(v >> (8 * i)));
  }
  std::unique_ptr<ProAudioCard> card_;
};

TEST_F(ProAudioModel, RateTimersGiveTheCardsRates) {
  struct Case {
    uint8_t p;
    uint16_t d;
    uint32_t rate;
  };
  // The rates follow 441000 * p / d: 441000 * 2 / 80 = 11025. The pair 9 and 124 gives about 32008
  // and is expected as the nominal 32000.
  const Case cases[] = {{2, 80, 11025}, {2, 40, 22050}, {9, 124, 32000}, {2, 20, 44100}, {16, 147, 48000}};
  for (const Case& c : cases) {
    Timers(c.p, c.d, kBlockWords);
    EXPECT_EQ(card_->Rate(), c.rate) << int(c.p) << "/" << c.d;
  }
  EXPECT_EQ(In(0x803), 0x00) << "a present board reads at most 0xE0";
}

TEST_F(ProAudioModel, TransferRunsWhileItsBitsAreSetWithAnInterruptPerBlock) {
  Timers(2, 40, kBlockWords);
  ProgramDma(0x58);
  Start(true);
  ASSERT_TRUE(card_->Converter().Running());
  EXPECT_FALSE(card_->Converter().Recording()) << "bit 4 of +0xC02 set: playing";
  EXPECT_EQ(card_->Converter().BlockWords(), kBlockWords);
  // Two blocks of 256 frames at 22050 Hz take about 23.2 ms. With the 6 ms margin the wait ends
  // near 29.2 ms, before a third block could finish at 34.8 ms.
  RunFor(2 * 256 * machine::kSecond / 22050 + 6 * machine::kMilli);
  EXPECT_EQ(interrupts, 2);
  EXPECT_EQ(In(0x801) & 0x08, 0) << "the handler's write acknowledged it";
  Out(0x802, In(0x802) & 0x3F);
  EXPECT_FALSE(card_->Converter().Running());
  // Recording: bit 4 clear.
  ProgramDma(0x54);
  Out(0xC02, 0xC0);
  Out(0x802, 0xC0);
  EXPECT_TRUE(card_->Converter().Recording());
  // Without the interrupt bit of +0x803 the blocks raise nothing.
  Out(0x803, 0x00);
  // Zeroed only after the interrupt bit is cleared, so a block finishing before that is not
  // counted.
  interrupts = 0;
  RunFor(30 * machine::kMilli);
  EXPECT_EQ(interrupts, 0);
  EXPECT_GT(card_->Converter().Blocks(), 2u);
}

TEST_F(ProAudioModel, MixerControlsReadBackAndRouteTheInput) {
  SetControl(5, 0xD000D000);
  // 31 * 2048 is 0xF800, placed in both halves to give 0xF800F800. The constant is unsigned
  // because the shifted value does not fit a signed 32-bit integer.
  SetControl(0x9, 31u * 2048 << 16 | 31u * 2048);
  EXPECT_EQ(card_->Control(5), 0xD000D000u);
  EXPECT_EQ(card_->Control(9), 31u * 2048 << 16 | 31u * 2048);
  // SetControl left control 9 selected. Choosing 5 again also makes the four reads begin at its
  // lowest byte.
  Out(0x400, 5);
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{In(0x401)} << (8 * i);
  EXPECT_EQ(v, 0xD000D000u);
  Out(0x400, 2);
  Out(0x402, ProAudioCard::kRouteRecord);
  EXPECT_EQ(card_->Route(2), ProAudioCard::kRouteRecord);
  EXPECT_EQ(In(0x400), 2) << "the selection reads back";
}

}  // namespace
}  // namespace vyr::devices
