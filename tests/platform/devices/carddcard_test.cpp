// The CardD and CardD Plus models at their ports, driven by the sequences the back-end sends:
// the calibration, the digital I/O card's id and registers, and transfers on the DMA pair with
// the buffer toggle and an interrupt per block on the line the DMA control register chose.
#include "devices/carddcard.h"

#include "host/audio.h"
#include "machine/clock.h"
#include "machine/dma.h"
#include "machine/machine.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "machine/vectors.h"

#include <gtest/gtest.h>

#include <vector>

namespace vyr::devices {
namespace {

constexpr uint16_t kBase = 0x1C8;
constexpr uint8_t kIrqCode = 8, kIrq = 10, kVector = 0x72;  // code 8: IRQ 10
constexpr uint32_t kBufferA = 0x40000, kBufferB = 0x50000;
constexpr uint16_t kBlockWords = 512;
// The converters move frames every 5 ms: a wait ends one period past the frames it waits for.
constexpr machine::Nanos kPeriod = 6 * machine::kMilli;

int interrupts = 0;
std::vector<bool> toggles;  // the status toggle each interrupt found
// The toggle is read before anything is written back. IRQ 10 arrives through the second interrupt
// controller, so both controllers need an end of interrupt; without it later blocks would be held
// back.
void CountingHandler() {
  ++interrupts;
  toggles.push_back((machine::PortRead(kBase) & 0x04) != 0);
  machine::PortWrite(kBase + 4, 0);
  machine::PortWrite(0xA0, 0x20);
  machine::PortWrite(0x20, 0x20);
}

class CardDModel : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMachine();
    host::ResetAudioCaptures();
    interrupts = 0;
    toggles.clear();
    machine::SetVector(kVector, CountingHandler);
    machine::PortWrite(0xA1, machine::PortRead(0xA1) & ~(1u << (kIrq - 8)));
  }
  void TearDown() override {
    RemoveCardDCard();
    machine::ResetMachine();
  }
  CardDCard* Install(bool plus, DIGITALIO dio = DIGITALIO::Present, bool stuck = false, uint16_t base = kBase) {
    return InstallCardDCard(CARDDOPTIONS{plus, base, dio, stuck}, "null", "null");
  }
  void Out(uint16_t off, uint8_t v) { machine::PortWrite(static_cast<uint16_t>(kBase + off), v); }
  uint8_t In(uint16_t off) { return machine::PortRead(static_cast<uint16_t>(kBase + off)); }
  // Takes channels 5 to 7 only: k = channel - 4 indexes the tables from 1 and goes into the low
  // two bits of the mask and mode writes. These channels address words, and bit 16 of the linear
  // address travels in the address register, not the page: 0x50000 becomes word address 0x8000
  // with page 0x04. The channel is masked first and released last, so it cannot run half
  // programmed.
  void ProgramDma(uint8_t channel, uint32_t linear, uint16_t words, uint8_t mode) {
    const uint8_t k = static_cast<uint8_t>(channel - 4);
    const uint16_t address[] = {0xC4, 0xC8, 0xCC}, count[] = {0xC6, 0xCA, 0xCE}, page[] = {0x8B, 0x89, 0x8A};
    machine::PortWrite(0xD4, 4 + k);
    machine::PortWrite(0xD8, 0);
    machine::PortWrite(address[k - 1], (linear / 2) & 0xFF);
    machine::PortWrite(address[k - 1], ((linear / 2) >> 8) & 0xFF);
    machine::PortWrite(page[k - 1], (linear >> 16) & 0xFE);
    // This reset makes the next byte count as the low one. The count is one less than the number
    // of words: 512 goes out as 0xFF, then 0x01.
    machine::PortWrite(0xD8, 0);
    machine::PortWrite(count[k - 1], (words - 1) & 0xFF);
    machine::PortWrite(count[k - 1], ((words - 1) >> 8) & 0xFF);
    machine::PortWrite(0xD6, mode + k);
    machine::PortWrite(0xD4, k);
  }
  void RunFor(machine::Nanos t) {
    const machine::Nanos end = machine::Now() + t;
    while (machine::Now() < end) machine::Idle(end - machine::Now());
  }
  // Two 16-bit words make one stereo frame, so 512 words are 256 frames, about 5.8 ms at 44100 Hz.
  static constexpr machine::Nanos kBlockTime = machine::kSecond * kBlockWords / 2 / 44100;
};

TEST_F(CardDModel, CalibrationRunsAfterItsBitIsWrittenZeroThenOne) {
  struct Case {
    bool stuck;
    bool busyAfter;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.stuck);
    Install(false, DIGITALIO::Present, c.stuck);
    Out(0, 0x10 | 128);
    EXPECT_EQ(In(0) & 0x02, 0) << "the bit at 1 alone starts nothing";
    Out(0, 128);
    Out(0, 0x10 | 128);
    EXPECT_NE(In(0) & 0x02, 0) << "calibrating";
    RunFor(30 * machine::kMilli);
    EXPECT_EQ((In(0) & 0x02) != 0, c.busyAfter);
  }
}

TEST_F(CardDModel, TheDigitalIoCardAnswersAsConfigured) {
  struct Case {
    DIGITALIO dio;
    uint8_t id;
    uint8_t echoB;
  };
  for (const Case& c : {Case{DIGITALIO::Present, 0xA5, 0xAA}, Case{DIGITALIO::Faulty, 0xA5, 0x00},
                        Case{DIGITALIO::None, 0xFF, 0xFF}}) {
    SCOPED_TRACE(static_cast<int>(c.dio));
    Install(true, c.dio, false, 0x1D8);
    EXPECT_EQ(machine::PortRead(0x1D6), c.id) << "below the board at 0x1D8";
    // The two registers, chosen by 0x24 and 0x25, are both written before either is read back, so
    // a value kept in one shared place would show. The faulty card still gives its id and keeps
    // the first value but loses the second; with no card every read gives 0xFF.
    machine::PortWrite(0x1D6, 0x24);
    machine::PortWrite(0x1D4, 0x55);
    machine::PortWrite(0x1D6, 0x25);
    machine::PortWrite(0x1D4, 0xAA);
    machine::PortWrite(0x1D6, 0x24);
    EXPECT_EQ(machine::PortRead(0x1D4), c.id == 0xFF ? 0xFF : 0x55);
    machine::PortWrite(0x1D6, 0x25);
    EXPECT_EQ(machine::PortRead(0x1D4), c.echoB);
  }
}

TEST_F(CardDModel, CardDPlusPlaysAndRecordsTogetherOnThePairInHalves) {
  CardDCard* card = Install(true);
  // The length is written in 512-byte units less one: a block of 1024 bytes gives 1.
  Out(1, static_cast<uint8_t>(kBlockWords * 2 / 512 - 1));
  // Each buffer holds two blocks, so the channels go round both halves and the toggle tells the
  // handler which half was just finished.
  ProgramDma(5, kBufferA, 2 * kBlockWords, 0x18);
  ProgramDma(6, kBufferB, 2 * kBlockWords, 0x14);
  Out(0, 0x10 | 128 | 1);
  Out(2, 1 | 0x80 | kIrqCode | 0x04 | 0x20);
  EXPECT_EQ(card->Irq(), kIrq);
  EXPECT_TRUE(card->PlayConverter().Running());
  EXPECT_TRUE(card->RecordConverter().Running());
  EXPECT_EQ(card->PlayConverter().Channel(), 5);
  EXPECT_EQ(card->RecordConverter().Channel(), 6);
  RunFor(3 * kBlockTime + kPeriod);
  EXPECT_EQ(interrupts, 3) << "one interrupt per block, not one per direction";
  EXPECT_EQ(toggles, (std::vector<bool>{false, true, false})) << "clear after the first halves";
  Out(2, 1 | 0x80 | kIrqCode);
  EXPECT_FALSE(card->PlayConverter().Running());
  EXPECT_FALSE(card->RecordConverter().Running());
  EXPECT_EQ(machine::DmaChannel(5).refused_masked + machine::DmaChannel(6).refused_masked, 0u);
  // Every start begins on the first halves.
  EXPECT_FALSE(card->OnFirst());
  Out(2, 1 | 0x80 | kIrqCode | 0x04 | 0x20);
  EXPECT_TRUE(card->OnFirst());
  Out(2, 1 | 0x80 | kIrqCode);
}

TEST_F(CardDModel, CardDAlternatesItsTwoChannelsAndKeepsItsToggleBetweenTransfers) {
  CardDCard* card = Install(false);
  // Each channel gets a single block here, where the Plus puts two on each: this card changes
  // channels after a block instead of changing halves.
  ProgramDma(5, kBufferA, kBlockWords, 0x58);
  ProgramDma(6, kBufferB, kBlockWords, 0x58);
  Out(0, 0x10 | 128 | 1);
  Out(2, 1 | 0 | kIrqCode | 0x04 | 0x20);
  EXPECT_EQ(card->PlayConverter().Channel(), 5) << "the toggle starts on the first channel";
  RunFor(kBlockTime + kPeriod);
  EXPECT_EQ(interrupts, 1);
  EXPECT_EQ(card->PlayConverter().Channel(), 6);
  EXPECT_EQ(toggles, (std::vector<bool>{false}));
  Out(2, 1 | kIrqCode);
  // The next transfer, recording this time, starts where the toggle was left.
  ProgramDma(5, kBufferA, kBlockWords, 0x54);
  ProgramDma(6, kBufferB, kBlockWords, 0x54);
  EXPECT_EQ(In(0) & 0x04, 0);
  // The card register is written as it was for playing; the DMA mode, 0x54 in place of 0x58, is
  // what makes this a recording. The clear toggle says channel 5 finished last, so channel 6 goes
  // next, and the two blocks add true, then false.
  Out(2, 1 | kIrqCode | 0x04 | 0x20);
  EXPECT_TRUE(card->RecordConverter().Running());
  EXPECT_FALSE(card->PlayConverter().Running());
  EXPECT_EQ(card->RecordConverter().Channel(), 6);
  RunFor(2 * kBlockTime + kPeriod);
  EXPECT_EQ(interrupts, 3);
  EXPECT_EQ(toggles, (std::vector<bool>{false, true, false}));
  Out(2, 1 | kIrqCode);
}

TEST_F(CardDModel, TheRateBitsChooseTheConverterRate) {
  CardDCard* card = Install(false);
  const std::pair<uint8_t, uint32_t> cases[] = {{64, 48000}, {128, 44100}, {192, 32000}};
  for (auto [code, rate] : cases) {
    // Bit 0x10 stays set throughout, so no write makes the zero-to-one step that starts a
    // calibration.
    Out(0, 0x10 | code);
    EXPECT_EQ(card->Rate(), rate);
  }
}

}  // namespace
}  // namespace vyr::devices
