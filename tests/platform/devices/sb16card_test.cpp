// The SoundBlaster 16 model at its ports, driven by the command sequences the back-end sends:
// the DSP reset, the mixer's index and data pair, and 16-bit auto-initialise transfers in both
// directions through the DMA controller, with an interrupt per block on the jumpered line.
#include "devices/sb16card.h"

#include "host/audio.h"
#include "kernel/bytes.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/physmem.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "machine/vectors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vyr::devices {
namespace {

// The tests act as the program that uses the card: they write to its ports, let simulated time
// pass and look at what came out. The fixture resets the machine, hooks and unmasks the interrupt
// line, then builds a card whose output is captured in a WAV file. A transfer needs the DMA
// channel programmed first and the DSP command sent second, because the command starts the
// converter. Results are read from the interrupt counter, the capture file, the DMA buffer and the
// card's own accessors.
constexpr uint16_t kBase = 0x220;
constexpr uint8_t kIrq = 5, kVector = 0x0D, kDma = 5;
constexpr uint32_t kBuffer = 0x40000;  // linear, below 1 MB
constexpr uint16_t kBlockWords = 512;

int interrupts = 0;
void CountingHandler() {
  ++interrupts;
  // This read acknowledges the 16-bit interrupt on the card; the write of 0x20 then ends it at the
  // controller, which would otherwise hold back further interrupts on this line.
  machine::PortRead(kBase + 0x0F);
  machine::PortWrite(0x20, 0x20);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Sb16Model : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMachine();
    host::ResetAudioCaptures();
    const char* tmp = std::getenv("VYR_TEST_TMP");
    dir_ = std::string(tmp ? tmp : "/tmp") + "/sb16";
    std::filesystem::create_directories(dir_);
    out_ = dir_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
    // A capture left by an earlier run must not be able to satisfy the test.
    std::filesystem::remove(out_);
    interrupts = 0;
    machine::SetVector(kVector, CountingHandler);
    machine::PortWrite(0x21, machine::PortRead(0x21) & ~(1u << kIrq));
    card_ = std::make_unique<Sb16Card>(kBase, kIrq, kDma, "file:" + out_, "null");
  }
  void TearDown() override {
    card_.reset();
    machine::ResetMachine();
  }

  void Out(uint16_t off, uint8_t v) { machine::PortWrite(static_cast<uint16_t>(kBase + off), v); }
  uint8_t In(uint16_t off) { return machine::PortRead(static_cast<uint16_t>(kBase + off)); }
  void Dsp(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) Out(0x0C, b);
  }
  // Channel 5, auto-initialise, over two blocks at kBuffer.
  void ProgramDma(uint8_t mode, uint8_t channel = kDma) {
    // Only channels 5 to 7 work here: k becomes 1 to 3 and the port tables are indexed by k - 1.
    const uint8_t k = static_cast<uint8_t>(channel - 4);
    // The channel stays masked while its address and count are half written; the last write
    // unmasks it.
    machine::PortWrite(0xD4, 4 + k);
    // Clears the byte flip-flop, so that the next write is taken as a low byte.
    machine::PortWrite(0xD8, 0);
    const uint16_t ports[] = {0xC4, 0xC8, 0xCC}, counts[] = {0xC6, 0xCA, 0xCE}, pages[] = {0x8B, 0x89, 0x8A};
    // 16-bit channels count in words: 0x40000 / 2 = 0x20000, whose low 16 bits are zero. The page
    // register supplies 0x04.
    machine::PortWrite(ports[k - 1], (kBuffer / 2) & 0xFF);
    machine::PortWrite(ports[k - 1], ((kBuffer / 2) >> 8) & 0xFF);
    machine::PortWrite(pages[k - 1], (kBuffer >> 16) & 0xFE);
    machine::PortWrite(0xD8, 0);
    // The controller takes the count less one: 1,024 words give 0x3FF, sent as 0xFF and then 0x03.
    machine::PortWrite(counts[k - 1], (2 * kBlockWords - 1) & 0xFF);
    machine::PortWrite(counts[k - 1], (2 * kBlockWords - 1) >> 8);
    machine::PortWrite(0xD6, mode + k);
    machine::PortWrite(0xD4, k);
  }
  void RunFor(machine::Nanos t) {
    const machine::Nanos end = machine::Now() + t;
    while (machine::Now() < end) machine::Idle(end - machine::Now());
  }
  uint8_t* Buffer() { return machine::PhysPtr(kBuffer); }

  std::string dir_, out_;
  std::unique_ptr<Sb16Card> card_;
};

TEST_F(Sb16Model, ResetAnswersWithAaAndStopsATransfer) {
  EXPECT_EQ(In(0x0E) & 0x80, 0) << "nothing to read before a reset";
  ProgramDma(0x58);
  // The rate goes high byte first (0x5622 = 22,050), the block length low byte first and less one
  // (511 = 0x01FF).
  Dsp({0x41, 0x56, 0x22, 0xB6, 0x30, (kBlockWords - 1) & 0xFF, (kBlockWords - 1) >> 8});
  EXPECT_TRUE(card_->Converter().Running());
  Out(6, 1);
  EXPECT_TRUE(card_->Converter().Running()) << "the reset acts on the write of 0";
  Out(6, 0);
  EXPECT_FALSE(card_->Converter().Running());
  EXPECT_NE(In(0x0E) & 0x80, 0);
  EXPECT_EQ(In(0x0A), 0xAA);
  EXPECT_EQ(In(0x0E) & 0x80, 0);
  EXPECT_EQ(In(0x0C) & 0x80, 0) << "ready for a command";
}

TEST_F(Sb16Model, MixerRegistersAndTheInterruptStatus) {
  struct Step {
    uint8_t reg;
    uint8_t write;
    uint8_t read;
  };
  // 0x82 is the interrupt status: read only, nothing pending at rest.
  const Step steps[] = {{0x30, 0xE0, 0xE0}, {0x33, 0x12, 0x12}, {0x3D, 0x10, 0x10}, {0x82, 0xFF, 0x00}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.reg);
    Out(4, s.reg);
    Out(5, s.write);
    Out(4, s.reg);
    EXPECT_EQ(In(5), s.read);
    EXPECT_EQ(card_->MixerRegister(s.reg), s.reg == 0x82 ? 0 : s.write);
  }
}

TEST_F(Sb16Model, PlaysTheBufferBitExactWithAnInterruptPerBlock) {
  // Words run from 1 to 1,024, so neither silence nor a shifted sample can pass for the right one.
  for (uint32_t i = 0; i < 2u * kBlockWords; ++i) PutLe16(Buffer() + 2 * i, static_cast<uint16_t>(i + 1));
  ProgramDma(0x58);
  Dsp({0x41, 0x56, 0x22, 0xB6, 0x30, (kBlockWords - 1) & 0xFF, (kBlockWords - 1) >> 8});
  EXPECT_EQ(card_->OutputRate(), 22050u);
  // Two blocks of 256 frames at 22,050 Hz, and a little.
  RunFor(2 * 256 * machine::kSecond / 22050 + 6 * machine::kMilli);
  // Two blocks take about 23.2 ms and the wait is about 29.2 ms; a third would end near 34.8 ms,
  // so the count is exact.
  EXPECT_EQ(interrupts, 2);
  Out(4, 0x82);
  EXPECT_EQ(In(5) & 0x02, 0) << "the handler's read of +0x0F acknowledged it";
  Dsp({0xD9});
  RunFor(40 * machine::kMilli);
  EXPECT_FALSE(card_->Converter().Running()) << "D9 ends the transfer at the block's end";
  const auto wav = ReadBytes(out_);
  ASSERT_GE(wav.size(), 44u + 3 * 2 * kBlockWords);
  EXPECT_EQ(GetLe32(wav.data() + 24), 22050u);
  // The third block wraps to the start of the buffer: word 1,024 must be 1 again.
  for (uint32_t i = 0; i < 3u * kBlockWords; ++i)
    ASSERT_EQ(GetLe16(wav.data() + 44 + 2 * i), (i % (2 * kBlockWords)) + 1) << "word " << i;
}

TEST_F(Sb16Model, RecordsTheInputOnlyWithAnInputSwitchedOn) {
  // The input: a WAV file of constant frames.
  const std::string in = dir_ + "/in.wav";
  {
    std::vector<uint8_t> f(44 + 4 * 22050, 0x11);
    std::memcpy(f.data(), "RIFF", 4);
    PutLe32(f.data() + 4, static_cast<uint32_t>(f.size() - 8));
    std::memcpy(f.data() + 8, "WAVEfmt ", 8);
    PutLe32(f.data() + 16, 16);
    PutLe16(f.data() + 20, 1);
    PutLe16(f.data() + 22, 2);
    PutLe32(f.data() + 24, 22050);
    PutLe32(f.data() + 28, 22050 * 4);
    PutLe16(f.data() + 32, 4);
    PutLe16(f.data() + 34, 16);
    std::memcpy(f.data() + 36, "data", 4);
    PutLe32(f.data() + 40, 4 * 22050);
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), static_cast<long>(f.size()));
  }
  // The old card goes before its successor is built, so that two cards do not exist on the same
  // ports.
  card_.reset();
  card_ = std::make_unique<Sb16Card>(kBase, kIrq, kDma, "null", "file:" + in);
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    // 0x55 matches neither expected value, so a byte the transfer skipped fails in both passes.
    std::memset(Buffer(), 0x55, 4u * kBlockWords);
    Out(4, 0x3D);
    Out(5, on ? 0x10 : 0x00);
    ProgramDma(0x54);
    Dsp({0x42, 0x56, 0x22, 0xBE, 0x30, (kBlockWords - 1) & 0xFF, (kBlockWords - 1) >> 8});
    interrupts = 0;
    RunFor(2 * 256 * machine::kSecond / 22050 + 6 * machine::kMilli);
    EXPECT_EQ(interrupts, 2);
    const uint8_t want = on ? 0x11 : 0x00;
    for (uint32_t i = 0; i < 4u * kBlockWords; ++i) ASSERT_EQ(Buffer()[i], want) << "byte " << i;
    // The transfer would repeat endlessly; a reset ends it before the next pass reprograms the
    // channel.
    Out(6, 1);
    Out(6, 0);
  }
}

TEST_F(Sb16Model, AChannelOtherThanTheJumperedOneMovesNothingAndRaisesNothing) {
  ProgramDma(0x58, 6);  // the program's setting says channel 6; the card's jumper is 5
  Dsp({0x41, 0x56, 0x22, 0xB6, 0x30, (kBlockWords - 1) & 0xFF, (kBlockWords - 1) >> 8});
  // Two blocks would need only about 23 ms, so the silence is not a matter of waiting too briefly.
  RunFor(100 * machine::kMilli);
  EXPECT_EQ(interrupts, 0);
  EXPECT_GT(card_->Converter().Stalls(), 0u);
  EXPECT_EQ(card_->Converter().Blocks(), 0u);
}

}  // namespace
}  // namespace vyr::devices
