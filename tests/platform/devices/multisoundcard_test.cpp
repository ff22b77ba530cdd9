// The MultiSound model at its ports and in its window, driven by the sequences the back-end
// sends: the bank register, the job queues the DSP plays and records by with its messages and
// interrupts, and the DSP's rate, level and peak commands.
#include "devices/multisoundcard.h"

#include "host/audio.h"
#include "kernel/bytes.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/physmem.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "machine/vectors.h"
#include "mm/wavedevices.h"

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

constexpr uint16_t kBase = 0x290;
constexpr uint32_t kWindow = 0xD0000;
constexpr uint8_t kIrqIndex = 4, kIrq = 10, kVector = 0x72;
constexpr uint16_t kBlockBytes = 0x400;
// The converters move frames every 5 ms: a wait ends one period past the frames it waits for.
constexpr machine::Nanos kPeriod = 6 * machine::kMilli;

int interrupts = 0;
void CountingHandler() {
  ++interrupts;
  machine::PortWrite(0xA0, 0x20);
  machine::PortWrite(0x20, 0x20);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 44100 Hz stereo WAV file whose frame i holds (i, -2 i), as the card's input.
void WriteRampWav(const std::string& path, uint32_t frames) {
  std::vector<uint8_t> w(44 + frames * 4);
  const char* tags[] = {"RIFF", "WAVE", "fmt ", "data"};
  std::memcpy(w.data(), tags[0], 4);
  PutLe32(w.data() + 4, static_cast<uint32_t>(w.size() - 8));
  std::memcpy(w.data() + 8, tags[1], 4);
  std::memcpy(w.data() + 12, tags[2], 4);
  PutLe32(w.data() + 16, 16);
  PutLe16(w.data() + 20, 1);
  PutLe16(w.data() + 22, 2);
  PutLe32(w.data() + 24, 44100);
  PutLe32(w.data() + 28, 44100 * 4);
  PutLe16(w.data() + 32, 4);
  PutLe16(w.data() + 34, 16);
  std::memcpy(w.data() + 36, tags[3], 4);
  PutLe32(w.data() + 40, frames * 4);
  for (uint32_t i = 0; i < frames; ++i) {
    PutLe16(w.data() + 44 + 4 * i, static_cast<uint16_t>(i));
    PutLe16(w.data() + 46 + 4 * i, static_cast<uint16_t>(-2 * static_cast<int32_t>(i)));
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(w.data()), static_cast<std::streamsize>(w.size()));
}

class MultiSoundModel : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMachine();
    host::ResetAudioCaptures();
    const char* tmp = std::getenv("VYR_TEST_TMP");
    dir_ = std::string(tmp ? tmp : "/tmp") + "/multisound";
    std::filesystem::create_directories(dir_);
    out_ = dir_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
    std::filesystem::remove(out_);
    interrupts = 0;
    machine::SetVector(kVector, CountingHandler);
    machine::PortWrite(0xA1, machine::PortRead(0xA1) & ~(1u << (kIrq - 8)));
    card_ = InstallMultiSoundCard(kBase, kWindow, true, "file:" + out_, "null");
  }
  void TearDown() override {
    RemoveMultiSoundCard();
    machine::ResetMachine();
  }

  void Out(uint16_t off, uint8_t v) { machine::PortWrite(static_cast<uint16_t>(kBase + off), v); }
  uint8_t In(uint16_t off) { return machine::PortRead(static_cast<uint16_t>(kBase + off)); }
  uint8_t* Window(uint32_t offset) { return machine::PhysPtr(kWindow + offset); }
  uint16_t W(uint32_t offset) { return GetLe16(Window(offset)); }
  void SetW(uint32_t offset, uint16_t v) { PutLe16(Window(offset), v); }
  void Dsp(uint8_t n) {
    Out(5, 0);
    Out(6, 0);
    Out(7, n);
    Out(1, 0x9C);
  }
  // The three jobs of a table and its queue descriptor, as the back-end writes them.
  void WriteQueue(uint32_t descriptor, uint16_t start, uint32_t table, const uint16_t (&addresses)[3],
                  const uint16_t (&ids)[3]) {
    const uint16_t words[4] = {start, 23, 0, 0};
    for (uint32_t i = 0; i < 4; ++i) SetW(descriptor + 2 * i, words[i]);
    for (uint32_t j = 0; j < 3; ++j) {
      const uint16_t job[8] = {addresses[j], kBlockBytes, 1, 16, 2, 11025, ids[j], 0};
      for (uint32_t i = 0; i < 8; ++i) SetW(table + 16 * j + 2 * i, job[i]);
    }
  }
  void Prepare() {
    WriteQueue(0x7F00, 0x7600, 0x6C00, {0x4000, 0x5200, 0x6400}, {3, 1, 2});
    WriteQueue(0x7F08, 0x7618, 0x6C30, {0x8000, 0x9000, 0xA000}, {0x101, 0x102, 0x103});
    const uint16_t messages[4] = {0x7930, 31, 0, 0};
    for (uint32_t i = 0; i < 4; ++i) SetW(0x7F20 + 2 * i, messages[i]);
    Out(9, kIrqIndex);
    Out(0, 1);
  }
  // The messages the DSP posted since the last call, the head moved up to the tail.
  std::vector<uint16_t> TakeMessages() {
    std::vector<uint16_t> m;
    while (W(0x7F24) != W(0x7F26)) {
      m.push_back(W(0x7260 + 2u * W(0x7F24)));
      SetW(0x7F24, W(0x7F24) >= 31 ? 0 : static_cast<uint16_t>(W(0x7F24) + 1));
    }
    return m;
  }
  void RunFor(machine::Nanos t) {
    const machine::Nanos end = machine::Now() + t;
    while (machine::Now() < end) machine::Idle(end - machine::Now());
  }

  std::string dir_, out_;
  MultiSoundCard* card_ = nullptr;
};

TEST_F(MultiSoundModel, TheWindowShowsTheBankTheRegisterSelects) {
  ASSERT_TRUE(card_->Mapped());
  EXPECT_EQ(machine::UpperWindowOwner(kWindow), card_);
  SetW(0x0100, 0x1111);
  Out(0x0C, 1);
  EXPECT_EQ(W(0x0100), 0) << "bank 1 is its own memory";
  SetW(0x0100, 0x2222);
  EXPECT_EQ(card_->Word(0, 0x0100), 0x1111) << "the DSP still sees bank 0";
  Out(0x0C, 0);
  EXPECT_EQ(W(0x0100), 0x1111);
  EXPECT_EQ(card_->Word(1, 0x0100), 0x2222);
  // The maker's driver is listed among the wave-out devices while the card is there.
  bool listed = false;
  for (UINT i = 0; i < mm::OutDeviceCount(); ++i) listed = listed || mm::OutDevice(i)->manufacturer_id == 21;
  EXPECT_TRUE(listed);
  RemoveMultiSoundCard();
  card_ = nullptr;
  for (UINT i = 0; i < mm::OutDeviceCount(); ++i) EXPECT_NE(mm::OutDevice(i)->manufacturer_id, 21);
}

TEST_F(MultiSoundModel, PlayJobsRunInQueueOrderAndPostTheirIds) {
  Prepare();
  // Jobs 0 and 1 queued (tail 16); each buffer holds its own pattern.
  const uint32_t buffers[3] = {0x0000, 0x2400, 0x4800};
  for (uint32_t j = 0; j < 3; ++j)
    for (uint32_t i = 0; i < kBlockBytes; i += 2) SetW(buffers[j] + i, static_cast<uint16_t>(0x100 * (j + 1) + i / 2));
  SetW(0x7F06, 16);
  Out(1, 0x92);
  EXPECT_TRUE(card_->Playing());
  // 44100 Hz at power-on: a job of 0x400 bytes is 256 frames.
  RunFor(machine::kSecond * 256 / 44100 + kPeriod);
  EXPECT_EQ(TakeMessages(), (std::vector<uint16_t>{0x0003}));
  EXPECT_EQ(interrupts, 1);
  EXPECT_EQ(W(0x7F04), 8) << "the head moved to the next job";
  // The handler queues job 2 behind job 1.
  SetW(0x7F06, 0);
  RunFor(2 * machine::kSecond * 256 / 44100 + kPeriod);
  EXPECT_EQ(TakeMessages(), (std::vector<uint16_t>{0x0001, 0x0002}));
  // Nothing more queued: the card plays silence and posts nothing.
  RunFor(10 * machine::kMilli);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_GT(card_->PlayStarvedPeriods(), 0u);
  Out(1, 0x93);
  EXPECT_FALSE(card_->Playing());
  const auto wav = ReadBytes(out_);
  ASSERT_GE(wav.size(), 44u + 3 * kBlockBytes);
  for (uint32_t j = 0; j < 3; ++j)
    EXPECT_TRUE(std::equal(Window(buffers[j]), Window(buffers[j]) + kBlockBytes, wav.begin() + 44 + j * kBlockBytes))
        << "job " << j;
}

TEST_F(MultiSoundModel, RecordJobsFillTheirBank1BuffersAndTheInputGainsGateTheInput) {
  const std::string input = dir_ + "/ramp.wav";
  WriteRampWav(input, 4096);
  for (uint8_t gain : {uint8_t{20}, uint8_t{0}}) {
    SCOPED_TRACE(int(gain));
    card_ = InstallMultiSoundCard(kBase, kWindow, true, "null", "file:" + input);
    Prepare();
    SetW(0x7F0E, 16);
    Window(0x7F78)[0] = gain;
    Window(0x7F79)[0] = gain;
    Dsp(2);
    Out(1, 0x96);
    RunFor(machine::kSecond * 256 / 44100 + kPeriod);
    EXPECT_EQ(TakeMessages(), (std::vector<uint16_t>{0x0101}));
    EXPECT_EQ(card_->RecordJobsDone(), 1u);
    Out(1, 0x97);
    // The first job's buffer in bank 1 holds the first 256 frames; the peaks are theirs and more.
    EXPECT_EQ(card_->Word(1, 4 * 255), gain ? 255 : 0);
    EXPECT_EQ(card_->Word(1, 4 * 255 + 2), gain ? static_cast<uint16_t>(-510) : 0);
    Dsp(1);
    EXPECT_GE(W(0x7F70), gain ? 255 : 0);
    EXPECT_EQ(W(0x7F72) >= 510, gain != 0);
    EXPECT_EQ(W(0x7F70) == 0, gain == 0);
  }
  EXPECT_FALSE(card_->Recording());
  EXPECT_EQ(W(0x7F0C), 8);
  // A job whose queue is empty is not taken: the DSP waits for the host's tail.
  SetW(0x7F0E, 8);
  Out(1, 0x96);
  RunFor(20 * machine::kMilli);
  EXPECT_TRUE(TakeMessages().empty());
  Out(1, 0x97);
}

TEST_F(MultiSoundModel, TheRateIsTakenUpAtTheRateCommandOnly) {
  Prepare();
  SetW(0x7F86, 22050);
  EXPECT_EQ(card_->Rate(), 44100u) << "a rate word alone changes nothing";
  SetW(0x7F6C, 1);
  Dsp(4);
  EXPECT_EQ(card_->Rate(), 22050u);
  EXPECT_EQ(W(0x7F6C), 0);
  SetW(0x7F74, 0xFFFF);
  Dsp(5);
  EXPECT_EQ(W(0x7F74), 0) << "the status word reads idle";
  // A rate the converters cannot run is ignored.
  SetW(0x7F86, 8000);
  Dsp(4);
  EXPECT_EQ(card_->Rate(), 22050u);
  EXPECT_EQ(card_->DspCommands(), (std::vector<uint8_t>{4, 5, 4}));
}

TEST_F(MultiSoundModel, NoInterruptUntilTheBoardEnablesIt) {
  Prepare();
  Out(0, 0);
  SetW(0x7F06, 16);
  Out(1, 0x92);
  RunFor(machine::kSecond * 256 / 44100 + kPeriod);
  EXPECT_EQ(TakeMessages().size(), 1u) << "the message is posted all the same";
  EXPECT_EQ(interrupts, 0);
  Out(1, 0x93);
}

}  // namespace
}  // namespace vyr::devices
