// The MultiSound back-end against the card model on the bus: what start-up writes into the
// card's window and what shutdown puts back, the memory bases it accepts, the jobs a start
// queues, the rate sent to the DSP, and the gain and monitor words of the record entries.
#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "devices/multisoundcard.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "kernel/bytes.h"
#include "machine/physmem.h"
#include "vyrisr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kPort = 0x290;
// The linear address of the card's window: segment 0xD000 times 16.
constexpr uint32_t kWindow = 0xD0000;

// Installs the card model with the maker's driver present and sets preferences that match it.
// Start-up is left to the tests, because some change the settings or the card first.
class MultiSoundBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    vyr::harness::ClearEventLines();
    card_ = vyr::devices::InstallMultiSoundCard(kPort, kWindow, true, "null", "null");
    Prefs.CardPort = kPort;
    Prefs.CardMemSegment = 0xD000;
    Prefs.CardIrq = 4;
    Prefs.CardRateCode = 3;
    Prefs.RecordInput = 0;
    Prefs.MonitorFlag = 0;
  }
  // Shutdown has to come before the removal, since it writes the driver's tables back into the
  // card's window.
  void TearDown() override {
    CardShutdown();
    vyr::devices::RemoveMultiSoundCard();
  }
  uint16_t Word(uint32_t offset) { return card_->Word(0, offset); }
  vyr::devices::MultiSoundCard* card_ = nullptr;
};

TEST_F(MultiSoundBackend, StartUpWritesTheTablesAndShutdownPutsTheDriversBack) {
  // Read before start-up overwrites the window, to have the driver's own value for the comparison
  // after shutdown.
  const uint16_t driverDescriptor = Word(0x7F10);
  ASSERT_EQ(CardInitialize(), 0);
  EXPECT_EQ(SoundCardAccessFlag, 1);
  EXPECT_TRUE(vyr::harness::EventLines().empty());
  struct Want {
    uint32_t offset;
    uint16_t value;
  };
  // The play jobs at 0x6C00 and 0x6C10 lie 16 bytes apart, with the buffer's start at +0 and the
  // rate at +0x0A. Their starts differ by 0x1200, half the 0x2400 byte step of the load pointers
  // in the queue test below.
  const Want wants[] = {{0x7F00, 0x7600}, {0x7F02, 23}, {0x7F08, 0x7618}, {0x7F20, 0x7930}, {0x7F22, 31},
                        {0x6C00, 0x4000}, {0x6C02, 8192}, {0x6C0A, 44100}, {0x6C0C, 3}, {0x6C10, 0x5200},
                        {0x6C1C, 1},      {0x6C30, 0x8000}, {0x6C3C, 0x101}, {0x6C50, 0xA000}, {0x6C5C, 0x103},
                        {0x7F86, 44100},  {0x7F44, 0x7FFF},  {0x7F46, 0x7FFF}};
  for (const Want& w : wants) EXPECT_EQ(Word(w.offset), w.value) << std::hex << w.offset;
  // The preference holds a code and not the line number: code 4 is IRQ 10.
  EXPECT_EQ(card_->Irq(), 10);
  EXPECT_EQ(card_->Rate(), 44100u);
  CardShutdown();
  EXPECT_EQ(Word(0x7F00), 0x7600) << "the maker's descriptors";
  // The stronger check of the two: 0x7F00 holds 0x7600 while the editor runs too, whereas this
  // word is compared with the value saved before start-up.
  EXPECT_EQ(Word(0x7F10), driverDescriptor);
  EXPECT_EQ(Word(0x6C00), 0) << "the maker's job area";
  // Both level words, 0x7F44 and 0x7F46, packed into one 32-bit value.
  EXPECT_EQ(InitialPlayLevel, 0x7FFF7FFFu) << "the levels start-up found";
}

// Only the setup window's bases are taken; any other gets the board message and the memory
// there is not touched.
TEST_F(MultiSoundBackend, AMemoryBaseOutsideTheListIsRefusedAndNothingIsWritten) {
  for (uint16_t segment : {uint16_t{0}, uint16_t{0x0800}, uint16_t{0xA000}, uint16_t{0xF000}}) {
    SCOPED_TRACE(segment);
    vyr::harness::ClearEventLines();
    Prefs.CardMemSegment = segment;
    const uint32_t linear = uint32_t{segment} * 16;
    // A copy of the 32 KB a window at this base would cover, taken before start-up, to show
    // afterwards that no byte was changed.
    std::vector<uint8_t> before(vyr::machine::PhysPtr(linear), vyr::machine::PhysPtr(linear) + 0x8000);
    vyr::harness::PushAnswer("OK");
    EXPECT_EQ(CardInitialize(), 1);
    EXPECT_EQ(SoundCardAccessFlag, 0);
    ASSERT_EQ(vyr::harness::EventLines().size(), 1u);
    EXPECT_EQ(vyr::harness::EventLines()[0],
              "messagebox \"WARNING!\" \"Invalid Turtle Beach Board Address!\\nCheck Setup Options\" -> OK");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), vyr::machine::PhysPtr(linear))) << "memory was written";
    CardShutdown();
  }
  // These bases are on the list but the card sits at 0xD0000, so the result of CardInitialize is
  // not checked; only the message about an invalid address must not appear. The queued answer
  // serves any other box.
  for (uint16_t segment : {uint16_t{0xC800}, uint16_t{0xE800}}) {
    vyr::harness::ClearEventLines();
    Prefs.CardMemSegment = segment;
    vyr::harness::PushAnswer("OK");
    CardInitialize();
    for (const std::string& line : vyr::harness::EventLines())
      EXPECT_EQ(line.find("Invalid Turtle Beach"), std::string::npos) << line;
    CardShutdown();
  }
}

TEST_F(MultiSoundBackend, WithoutTheMakersDriverStartUpRefuses) {
  vyr::devices::RemoveMultiSoundCard();
  // card_ has to be set again, because the card it pointed to has just been removed. The third
  // argument, false, leaves the maker's driver out.
  card_ = vyr::devices::InstallMultiSoundCard(kPort, kWindow, false, "null", "null");
  vyr::harness::PushAnswer("OK");
  EXPECT_EQ(CardInitialize(), 1);
  EXPECT_EQ(SoundCardAccessFlag, 0);
  ASSERT_EQ(vyr::harness::EventLines().size(), 1u);
  EXPECT_EQ(vyr::harness::EventLines()[0],
            "messagebox \"WARNING!\" \"MultiMedia Device Driver Must Be Installed To Run VYR!\" -> OK");
  EXPECT_EQ(Word(0x6C00), 0) << "no job was written";
}

TEST_F(MultiSoundBackend, APlayStartQueuesTheTwoJobsFromTheDspsHead) {
  ASSERT_EQ(CardInitialize(), 0);
  struct Case {
    uint16_t head, tail;
    uint32_t first, second;
  };
  // Jobs are 8 units apart in a ring of three, so the tail is (head + 16) modulo 24 and a job's
  // buffer starts at head / 8 * 0x2400. Head 16 gives the buffers at 0x4800 and, after the wrap,
  // 0, with the tail at 8.
  const Case cases[] = {{0, 16, 0x0000, 0x2400}, {8, 0, 0x2400, 0x4800}, {16, 8, 0x4800, 0x0000}};
  uint8_t* window = vyr::machine::PhysPtr(kWindow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    card_->SetWord(0, 0x7F04, c.head);
    // Different values at 0x7F24 and 0x7F26 make a message queue with entries waiting; it counts
    // as emptied once the first has caught up with the second, at 5.
    card_->SetWord(0, 0x7F24, 3);
    card_->SetWord(0, 0x7F26, 5);
    CardPreparePlayBuffers();
    EXPECT_EQ(Word(0x7F06), c.tail);
    EXPECT_EQ(Word(0x7F24), 5) << "the message queue emptied";
    EXPECT_EQ(PlayLoadPtr1, window + c.first);
    EXPECT_EQ(PlayLoadPtr2, window + c.second);
  }
}

// The DSP converts at the rate of its last rate command: a file's rate reaches it as the rate
// button's does, and a rate the card lacks changes nothing.
TEST_F(MultiSoundBackend, SetSampleRateSendsTheRateToTheDsp) {
  ASSERT_EQ(CardInitialize(), 0);
  // 44100 comes last, so the refused rate below has a known value to leave in place.
  for (uint16_t rate : {uint16_t{22050}, uint16_t{11025}, uint16_t{44100}}) {
    EXPECT_EQ(CardSetSampleRate(rate), 0);
    EXPECT_EQ(card_->Rate(), rate);
    EXPECT_EQ(Word(0x6C0A), rate) << "the play jobs";
    EXPECT_EQ(Word(0x6C5A), rate) << "the record jobs";
  }
  vyr::harness::PushAnswer("OK");
  // 32000 is refused with a box, hence the queued answer, and a result of 1.
  EXPECT_EQ(CardSetSampleRate(32000), 1);
  EXPECT_EQ(card_->Rate(), 44100u);
}

TEST_F(MultiSoundBackend, GainAndMonitorWordsOfTheRecordEntries) {
  ASSERT_EQ(CardInitialize(), 0);
  uint8_t* window = vyr::machine::PhysPtr(kWindow);
  struct Case {
    uint16_t input, level, monitor;
    uint8_t gain;
    uint16_t monitorLevel;
  };
  // With input 0 the level is used as the gain unchanged, 20 for 20; with input 2 the level 50
  // becomes 159. The monitor level depends on MonitorFlag alone: 0x7FFF when set, otherwise 0.
  const Case cases[] = {{0, 20, 0, 20, 0}, {2, 50, 0, 159, 0}, {0, 50, 1, 50, 0x7FFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    RecordInput = c.input;
    RecordLevel = c.level;
    MonitorFlag = c.monitor;
    // Start-up has already sent commands, so the update is counted from here.
    const size_t before = card_->DspCommands().size();
    CardRecordInputOn();
    EXPECT_EQ(window[0x7F78], c.gain);
    EXPECT_EQ(window[0x7F79], c.gain);
    EXPECT_EQ(Word(0x7F48), c.monitorLevel);
    EXPECT_EQ(card_->DspCommands().size(), before + 1) << "one level update";
    EXPECT_EQ(card_->DspCommands().back(), 2);
    // Switching the input off clears the gain and the monitor level, so the next case starts from
    // zero.
    CardRecordInputOff();
    EXPECT_EQ(window[0x7F78], 0);
    EXPECT_EQ(Word(0x7F48), 0);
  }
  // The level bar sets the monitor levels whatever the Monitor button says.
  MonitorFlag = 0;
  CardSetRecordLevel();
  EXPECT_EQ(Word(0x7F48), 0x7FFF);
  EXPECT_EQ(Word(0x7F4A), 0x7FFF);
}

// The meters show the card's peak words of the previous request, then ask for the next.
TEST_F(MultiSoundBackend, TheMetersReadTheCardsPeakWordsAndAskForTheNext) {
  ASSERT_EQ(CardInitialize(), 0);
  // Cleared so that the values checked below can only come from the card's words.
  VuLeftLevel = VuRightLevel = PeakMax = 0;
  card_->SetWord(0, 0x7F70, 1200);
  card_->SetWord(0, 0x7F72, 3400);
  const size_t before = card_->DspCommands().size();
  CardUpdatePeakMeters();
  EXPECT_EQ(VuLeftLevel, 1200);
  EXPECT_EQ(VuRightLevel, 3400);
  // PeakMax takes the louder channel, 3400 rather than 1200.
  EXPECT_EQ(PeakMax, 3400);
  ASSERT_EQ(card_->DspCommands().size(), before + 1);
  // Command 1 asks for the peaks, as opposed to the 2 sent for a level update.
  EXPECT_EQ(card_->DspCommands().back(), 1);
  EXPECT_EQ(card_->HostCommands().back(), 0x9C);
  EXPECT_EQ(Word(0x7F70), 0) << "the card answered with the peaks since: none while nothing records";
}

}  // namespace
