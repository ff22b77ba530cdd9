/*
 * Drives the 16-bit DMA controller through its ports as a card driver would, then moves words as
 * the card would and checks memory, counters and status. ProgramDmaChannel sets up address, page,
 * count and mode; DmaReadWords carries memory to the card and DmaWriteWords the other way. Buffers
 * are filled with counting values so that wrapping, restarting and refusal show in the data
 * itself.
 */
#include "machine/dma.h"
#include "machine/isaapi.h"
#include "machine/physmem.h"
#include "machinetest.h"

#include <array>

namespace vyr::machine {
namespace {

using testing::MachineTest;

constexpr uint8_t kPlayMode = 0x58;    // single, auto-initialise, memory to card
constexpr uint8_t kRecordMode = 0x54;  // single, auto-initialise, card to memory

struct ChannelPorts {
  uint16_t address, count, page;
};
// Just channels 5, 6 and 7 are meant: any other number falls through to the ports of channel 7.
ChannelPorts PortsOf(uint8_t channel) {
  switch (channel) {
    case 5: return {0xC4, 0xC6, 0x8B};
    case 6: return {0xC8, 0xCA, 0x89};
    default: return {0xCC, 0xCE, 0x8A};
  }
}

// The channel set-up exactly as the card back-ends write it.
void ProgramDmaChannel(uint8_t channel, uint32_t linear, uint16_t words, uint8_t mode) {
  const int k = channel - 4;
  const ChannelPorts p = PortsOf(channel);
  // Masks the channel while its registers are half written, so no transfer can use a mix of old
  // and new values.
  outp(0xD4, 4 + k);
  // Address and count take two bytes through one port. This write resets the byte order, so the
  // next byte is taken as the low one.
  outp(0xD8, 0);
  // The controller counts in words. For 0x31000 the word address is 0x18800, of which the register
  // holds 0x8800.
  const uint32_t word_address = linear / 2;
  outp(p.address, word_address & 0xFF);
  outp(p.address, (word_address >> 8) & 0xFF);
  // Bit 16 of the linear address already sits in the top bit of the address register, so it is
  // dropped from the page: 0x31000 gives page 0x02, and 0x20000 + 2 * 0x8800 is 0x31000 again.
  outp(p.page, (linear >> 16) & 0xFE);
  outp(0xD8, 0);
  // The count register holds one less than the number of words: 8 words are written as 7.
  outp(p.count, (words - 1) & 0xFF);
  outp(p.count, ((words - 1) >> 8) & 0xFF);
  outp(0xD6, mode + k);
  // The unmask comes last, once the channel is completely set up.
  outp(0xD4, k);
}

// Frame i holds i + 1, so a dropped, doubled or reordered word shows at once.
void FillWords(uint32_t linear, int n, uint16_t first = 1) {
  for (int i = 0; i < n; ++i) {
    uint8_t* p = PhysPtr(linear + 2 * i);
    p[0] = static_cast<uint8_t>((first + i) & 0xFF);
    p[1] = static_cast<uint8_t>((first + i) >> 8);
  }
}

uint16_t WordAt(uint32_t linear) { return static_cast<uint16_t>(PhysPtr(linear)[0] | (PhysPtr(linear)[1] << 8)); }

using DmaTest = MachineTest;

TEST_F(DmaTest, AutoInitialisedPlayChannelRepeatsItsBufferAndReportsEachTerminalCount) {
  for (uint8_t channel : {5, 6, 7}) {
    ResetMachine();
    constexpr uint32_t kBuffer = 0x31000;
    FillWords(kBuffer, 8);
    int told = 0;
    SetDmaTerminalCountHandler(channel, [&] { ++told; });
    ProgramDmaChannel(channel, kBuffer, 8, kPlayMode);
    // Reading the status clears it, so terminal counts from before the transfer cannot satisfy the
    // check below.
    inp(0xD0);
    // 20 words from a buffer of 8 are two full rounds and 4 words more, hence two terminal counts.
    std::array<uint16_t, 20> got{};
    const DmaResult r = DmaReadWords(channel, got);
    EXPECT_EQ(r.words, got.size());
    EXPECT_EQ(r.terminal_counts, 2u);
    EXPECT_EQ(told, 2);
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], i % 8 + 1) << "channel " << int(channel) << " word " << i;
    EXPECT_EQ(inp(0xD0) & 0x0F, 1 << (channel - 4)) << "terminal count bit of the channel";
    EXPECT_EQ(inp(0xD0) & 0x0F, 0) << "reading the status cleared it";
  }
}

TEST_F(DmaTest, AddressWrapsInsideIts128KPage) {
  constexpr uint32_t kBuffer = 0x3FFF8;  // four words below the 0x40000 boundary
  FillWords(kBuffer, 4, 1);
  FillWords(0x20000, 4, 101);
  FillWords(0x40000, 4, 201);
  ProgramDmaChannel(5, kBuffer, 8, kPlayMode);
  std::array<uint16_t, 8> got{};
  DmaReadWords(5, got);
  EXPECT_EQ(got, (std::array<uint16_t, 8>{1, 2, 3, 4, 101, 102, 103, 104}))
      << "after 0x3FFFE the channel reads 0x20000, not 0x40000";
}

TEST_F(DmaTest, RecordChannelWritesMemoryAndReadsBackItsCounters) {
  constexpr uint32_t kBuffer = 0x52000;
  ProgramDmaChannel(6, kBuffer, 4, kRecordMode);
  // Six words into a buffer of four: 11 to 14 fill it, then 15 and 16 overwrite the first two.
  const std::array<uint16_t, 6> in = {11, 12, 13, 14, 15, 16};
  const DmaResult r = DmaWriteWords(6, in);
  EXPECT_EQ(r.words, 6u);
  EXPECT_EQ(r.terminal_counts, 1u);
  EXPECT_EQ(WordAt(kBuffer), 15) << "auto-initialise started again at the buffer";
  EXPECT_EQ(WordAt(kBuffer + 2), 16);
  EXPECT_EQ(WordAt(kBuffer + 4), 13);
  EXPECT_EQ(WordAt(kBuffer + 6), 14);
  // Resets the byte order again, so that the first read of each pair below gives the low byte.
  outp(0xD8, 0);
  const int lo = inp(0xC8);
  const int hi = inp(0xC8);
  // The register holds 0x9002; doubled it is 0x12004, and with the page base 0x40000 it is
  // 0x52004.
  EXPECT_EQ((hi << 8 | lo) * 2 + 0x40000, kBuffer + 4) << "current address: two words in";
  const int clo = inp(0xCA);
  const int chi = inp(0xCA);
  EXPECT_EQ(chi << 8 | clo, 1) << "current count: two words left, less one";
}

TEST_F(DmaTest, WithoutAutoInitialiseTheTransferEndsAtTerminalCountAndMasksTheChannel) {
  constexpr uint32_t kBuffer = 0x31000;
  FillWords(kBuffer, 4);
  ProgramDmaChannel(7, kBuffer, 4, 0x48);  // single, memory to card, no auto-initialise
  std::array<uint16_t, 10> got{};
  const DmaResult r = DmaReadWords(7, got);
  EXPECT_EQ(r.words, 4u);
  EXPECT_EQ(r.terminal_counts, 1u);
  EXPECT_TRUE(DmaChannel(7).masked);
  // The terminal count masked the channel, so a further request is refused instead of returning
  // zero words as a success.
  EXPECT_TRUE(DmaReadWords(7, got).refused);
}

TEST_F(DmaTest, MaskedChannelsAndTransfersAgainstTheModeMoveNothingAndAreCounted) {
  constexpr uint32_t kBuffer = 0x31000;
  FillWords(kBuffer, 4);
  // Sevens appear nowhere in the buffer, so a refused read that still delivered something would
  // show.
  std::array<uint16_t, 4> words = {7, 7, 7, 7};

  ProgramDmaChannel(5, kBuffer, 4, kPlayMode);
  DmaResult r = DmaWriteWords(5, words);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.words, 0u);
  EXPECT_EQ(WordAt(kBuffer), 1) << "a play channel never writes memory";
  EXPECT_EQ(DmaChannel(5).refused_direction, 1u);

  outp(0xD4, 4 + 1);
  r = DmaReadWords(5, words);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(words[0], 7) << "a masked channel delivers nothing";
  EXPECT_EQ(DmaChannel(5).refused_masked, 1u);
  EXPECT_EQ(DmaChannel(5).current_address, kBuffer / 2 & 0xFFFF) << "and does not move";

  EXPECT_TRUE(DmaReadWords(4, words).refused) << "channel 4 is the cascade";
  EXPECT_TRUE(DmaReadWords(3, words).refused) << "not a channel of this controller";
}

TEST_F(DmaTest, MasterClearAndTheMaskRegisters) {
  ProgramDmaChannel(5, 0x31000, 4, kPlayMode);
  EXPECT_FALSE(DmaChannel(5).masked);
  // Master clear masks all four channels, and the write to 0xDC unmasks them all.
  outp(0xDA, 0);
  EXPECT_TRUE(DmaChannel(5).masked);
  outp(0xDC, 0);
  for (uint8_t c = 4; c <= 7; ++c) EXPECT_FALSE(DmaChannel(c).masked);
  // This register sets the four mask bits at once: 0x0A masks channels 5 and 7 and leaves 4 and 6
  // open.
  outp(0xDE, 0x0A);
  EXPECT_EQ(inp(0xDE) & 0x0F, 0x0A);
  EXPECT_EQ(inp(0xC1), 0xFF) << "odd ports are not the controller's";
}

}  // namespace
}  // namespace vyr::machine
