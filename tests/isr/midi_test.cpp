// The MIDI side of the library against a scripted MPU-style port pair: the ring the interrupt
// fills, the command exchange with its allowances, the vector and the library's exit.
#include "isrdata.h"
#include "mididata.h"
#include "vyrisr.h"

#include "machine/cpu.h"
#include "machine/machine.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "machine/vectors.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace vyr::isr {
namespace {

// Scripts a small MIDI card behind two emulated ports and checks the library's receive interrupt,
// command exchange and vector handling against it. Receive queues a byte in the fake card and
// raises the interrupt; the handler moves it into the library's ring, and ReadAll drains that ring
// through the exported calls. Commands written to the second port run the script in onCommand,
// which decides what the card answers. The fake card is a global shared by the port handlers and
// the tests, and SetUp replaces it before every test.
constexpr uint16_t kBase = 0x330;
constexpr uint8_t kIrq = 9, kVector = 0x71;

// The card as the tests script it: bytes it has for the data port, whether it takes bytes, and
// what it does with a command.
struct FakeMpu {
  std::deque<uint8_t> out;
  bool busy = false;
  std::vector<uint8_t> commands, data;
  std::function<void(uint8_t)> onCommand;
  int dataReads = 0;
};
FakeMpu mpu;

void PreviousMidi() { machine::CallAsInterrupt(machine::DefaultVector(kVector)); }

class IsrMidiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetMachine();
    IsrLibInit();
    mpu = FakeMpu{};
    // By default each command is acknowledged at once; tests that need another answer, or none,
    // replace the script.
    mpu.onCommand = [](uint8_t) { mpu.out.push_back(kMccAcknowledge); };
    machine::MapPorts(kBase, 2,
                      {[](uint16_t port) -> uint8_t {
                         if (port == kBase) {
                           // Counted before the empty check, so that a read with no byte waiting
                           // is noticed as well.
                           ++mpu.dataReads;
                           if (mpu.out.empty()) return 0xFF;
                           const uint8_t b = mpu.out.front();
                           mpu.out.pop_front();
                           return b;
                         }
                         // Both flags are set when the card cannot serve: busy when it takes no
                         // byte, empty when it has none to give.
                         return static_cast<uint8_t>((mpu.busy ? kMidiStatusBusy : 0) | (mpu.out.empty() ? kMidiStatusEmpty : 0));
                       },
                       [](uint16_t port, uint8_t v) {
                         if (port == kBase) {
                           mpu.data.push_back(v);
                           return;
                         }
                         mpu.commands.push_back(v);
                         if (mpu.onCommand) mpu.onCommand(v);
                       },
                       nullptr, nullptr});
    // Has to be in place before ISRSETMIDIVECTOR, which saves the handler it finds and restores it
    // later.
    machine::SetVector(kVector, PreviousMidi);
    ASSERT_EQ(ISRALLOCMIDIBUFFERS(), 0);
    ISRSETMIDIVECTOR(kVector, 0xA0, kBase);
  }
  void TearDown() override {
    // The vector goes back before the buffers are freed, so that no interrupt can store into a
    // ring that is gone.
    ISRRESETMIDIVECTOR();
    ISRDEALLOCMIDIBUFFERS();
  }
  // One byte from the card with its interrupt, taken at the next platform call.
  static void Receive(uint8_t byte) {
    // The byte is queued before the line is pulsed; the handler checks the status first and would
    // otherwise read nothing.
    mpu.out.push_back(byte);
    machine::PulseIrq(kIrq);
    machine::Preempt();
  }
  static std::vector<uint8_t> ReadAll() {
    // Whether a byte is waiting is told by the low byte of ISRCHKMIDIIN alone, hence the mask in
    // the loop.
    std::vector<uint8_t> bytes;
    while (ISRCHKMIDIIN() & 0xFF) bytes.push_back(ISRGETMIDIIN());
    return bytes;
  }
};

TEST_F(IsrMidiTest, TheInterruptPutsEachByteIntoTheRingAndEndsOnBothControllers) {
  Receive(0x90);
  Receive(0x3C);
  EXPECT_EQ(ReadAll(), (std::vector<uint8_t>{0x90, 0x3C}));
  EXPECT_EQ(machine::SlavePic().isr, 0) << "end of interrupt on the slave";
  EXPECT_EQ(machine::MasterPic().isr, 0) << "and on the master it is cascaded through";
  EXPECT_EQ(ISRCHKMIDIIN() & 0xFF, 0);
}

TEST_F(IsrMidiTest, AnInterruptWithNoByteWaitingReadsNothing) {
  machine::PulseIrq(kIrq);
  machine::Preempt();
  EXPECT_EQ(mpu.dataReads, 0);
  EXPECT_EQ(ISRCHKMIDIIN() & 0xFF, 0) << "no 0xFF from an empty data port";
}

TEST_F(IsrMidiTest, ReadingAnEmptyRingNeverPassesTheWriter) {
  Receive(0x11);
  EXPECT_EQ(ISRGETMIDIIN(), 0x11);
  EXPECT_EQ(ISRGETMIDIIN(), 0);
  EXPECT_EQ(ISRGETMIDIIN(), 0);
  // Had the two empty reads moved the read index, it would now be ahead of the writer and the ring
  // would return stale bytes instead of just 0x22.
  Receive(0x22);
  EXPECT_EQ(ReadAll(), (std::vector<uint8_t>{0x22})) << "the next byte is still found";
}

// Wherever the reader stands, a full ring drops the new byte, counts it and still holds 1023.
TEST_F(IsrMidiTest, AFullRingDropsAndCountsTheNewByteAtAnyReaderIndex) {
  for (uint16_t start : {uint16_t{0}, uint16_t{1}, uint16_t{500}, uint16_t{1023}}) {
    SCOPED_TRACE(start);
    ASSERT_EQ(ISRALLOCMIDIBUFFERS(), 0);
    // Storing and then reading start bytes brings both indexes to start with the ring empty. From
    // 1023 the very next store wraps.
    for (uint16_t i = 0; i < start; ++i) StoreMidiByte(0);
    ReadAll();
    IsrMidi.MidiDroppedCount = 0;
    // One byte more than fits: values 0 to 1022 are kept and the last is dropped. The newest byte
    // kept is therefore 1022 modulo 256 = 254.
    for (int i = 0; i < 1024; ++i) StoreMidiByte(static_cast<uint8_t>(i));
    EXPECT_EQ(IsrMidi.MidiDroppedCount.load(), 1);
    EXPECT_EQ(ISRCHKMIDIIN() & 0xFF, 1) << "a full ring does not look empty";
    const std::vector<uint8_t> bytes = ReadAll();
    ASSERT_EQ(bytes.size(), 1023u);
    EXPECT_EQ(bytes.front(), 0);
    EXPECT_EQ(bytes.back(), static_cast<uint8_t>(1022));
  }
}

TEST_F(IsrMidiTest, AllocatingAgainStartsAnEmptyRing) {
  Receive(0x33);
  ASSERT_EQ(ISRALLOCMIDIBUFFERS(), 0);
  EXPECT_EQ(ISRCHKMIDIIN() & 0xFF, 0);
  EXPECT_EQ(IsrMidi.MidiWriteIndex.load(), 0);
}

TEST_F(IsrMidiTest, MidiArrivingBeforeTheAcknowledgeGoesIntoTheRing) {
  mpu.onCommand = [](uint8_t) {
    // Two MIDI bytes come ahead of the acknowledge. The command call has to pass over them without
    // losing them, so it stores them in the ring, in order.
    mpu.out.insert(mpu.out.end(), {0x90, 0x40, kMccAcknowledge});
  };
  EXPECT_EQ(ISRSENDMCCCOMMAND(0x3B), ISR_MCC_ACKNOWLEDGED);
  EXPECT_EQ(mpu.commands, (std::vector<uint8_t>{0x3B}));
  EXPECT_EQ(ReadAll(), (std::vector<uint8_t>{0x90, 0x40}));
  EXPECT_TRUE(machine::InterruptsEnabled());
}

TEST_F(IsrMidiTest, TimeOutsGiveUpWithInterruptsEnabledAgain) {
  mpu.onCommand = nullptr;  // never acknowledged
  EXPECT_EQ(ISRSENDMCCCOMMAND(0xFF), ISR_MCC_TIMEOUT);
  EXPECT_TRUE(machine::InterruptsEnabled()) << "no acknowledge";
  EXPECT_EQ(ISRSENDMCCCOMMANDR(0xAD, 1), ISR_MCC_TIMEOUT);
  EXPECT_TRUE(machine::InterruptsEnabled()) << "no acknowledge with a response";
  mpu.busy = true;
  EXPECT_EQ(ISRSENDMCCCOMMAND(0xFF), ISR_MCC_TIMEOUT);
  EXPECT_TRUE(machine::InterruptsEnabled()) << "never ready for the command";
  // The two are the earlier 0xFF and 0xAD, which were sent but not acknowledged; the third call
  // gave up before writing.
  EXPECT_EQ(mpu.commands.size(), 2u) << "a busy card gets no command";
  ISRSENDMIDIOUT(0x90);
  EXPECT_TRUE(mpu.data.empty()) << "a MIDI byte the card never takes is lost";
  mpu.busy = false;
  mpu.onCommand = [](uint8_t) { mpu.out.push_back(kMccAcknowledge); };  // acknowledged, no response
  EXPECT_EQ(ISRSENDMCCCOMMANDR(0xAD, 1), ISR_MCC_TIMEOUT);
  EXPECT_TRUE(machine::InterruptsEnabled()) << "acknowledged but the response never came";
}

TEST_F(IsrMidiTest, TheResponseIsReadFromTheStartOfItsBuffer) {
  mpu.onCommand = [](uint8_t) { mpu.out.insert(mpu.out.end(), {kMccAcknowledge, 0x04, 0x07}); };
  EXPECT_EQ(ISRSENDMCCCOMMANDR(0xAD, 2), ISR_MCC_ACKNOWLEDGED);
  // The index is back at 0 after the exchange, and each ISRGETMCCRESPONSE call takes the next byte
  // from there.
  EXPECT_EQ(IsrMidi.MccResponseIndex, 0);
  EXPECT_EQ(ISRGETMCCRESPONSE(), 0x04);
  EXPECT_EQ(ISRGETMCCRESPONSE(), 0x07);
  ISRSENDMIDIOUT(0x5A);
  EXPECT_EQ(mpu.data, (std::vector<uint8_t>{0x5A}));
}

TEST_F(IsrMidiTest, SettingUpTwiceKeepsTheVectorFoundFirstAndExitPutsItBack) {
  // The vector now holds the library's own handler. Saving that as the previous one would make the
  // handler chain to itself and leave nothing to restore.
  ISRSETMIDIVECTOR(kVector, 0xA0, kBase);
  EXPECT_EQ(IsrMidi.lpfnOldMidiVector, PreviousMidi) << "never its own entry";
  EXPECT_EQ(machine::GetVector(kVector), _ISRMIDIINTHANDLER);
  WEP(0);
  EXPECT_EQ(machine::GetVector(kVector), PreviousMidi) << "the exit leaves no vector in the library";
  // WEP has already given the vector back, so this second reset must leave it as it is.
  ISRRESETMIDIVECTOR();
  EXPECT_EQ(machine::GetVector(kVector), PreviousMidi);
}

TEST_F(IsrMidiTest, MovingToAnotherVectorRestoresTheFirst) {
  machine::SetVector(0x0F, PreviousMidi);
  // Vector 0x0F is IRQ 7 on the master, so the end-of-interrupt port changes to 0x20 along with
  // the vector.
  ISRSETMIDIVECTOR(0x0F, 0x20, kBase);
  EXPECT_EQ(machine::GetVector(kVector), PreviousMidi);
  EXPECT_EQ(machine::GetVector(0x0F), _ISRMIDIINTHANDLER);
}

}  // namespace
}  // namespace vyr::isr
