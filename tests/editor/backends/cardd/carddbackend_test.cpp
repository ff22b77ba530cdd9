// The CardD back-end against the card model on the bus: start-up's calibration and digital I/O
// test, the ping-pong pair of a transfer and the buffer toggle the first play load follows, and
// the monitor modes of the record window's entries.
#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "devices/carddcard.h"
#include "editor/backends/cardd_fixture.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "machine/dma.h"
#include "vyrisr.h"

#include <gtest/gtest.h>

namespace {

// Picks the plain CardD by passing false for plus. CardInitialize is left to the tests, as some
// need another card or an answer queued first.
class CardDBackend : public vyr::carddtest::CardDFixture {
 protected:
  CardDBackend() : CardDFixture(false) {}
  // The base SetUp goes first: it makes the main window needed by the calibration's timer and
  // installs the card, and only then are this card's own settings added.
  void SetUp() override {
    CardDFixture::SetUp();
    Prefs.CardIrq = 8;
    // Code 0 stands for the channel pair 5 and 6, which the record test below checks.
    Prefs.CardDma = 0;
    Prefs.RecordInput = 0;
    Prefs.MonitorFlag = 0;
  }
};

TEST_F(CardDBackend, StartUpCalibratesAndTestsTheDigitalIoCardBelowTheBoard) {
  struct Case {
    uint16_t port;
    vyr::devices::DIGITALIO dio;
    uint16_t ready;
    bool message;
  };
  // A missing digital card and a faulty one both leave DigitalIoReady at 0 and let start-up
  // succeed; only the faulty one is reported with a box.
  const Case cases[] = {{0x1C8, vyr::devices::DIGITALIO::Present, 1, false},
                        {0x1D8, vyr::devices::DIGITALIO::Present, 1, false},
                        {0x1D8, vyr::devices::DIGITALIO::None, 0, false},
                        {0x1C8, vyr::devices::DIGITALIO::Faulty, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    // The card model in use is shut down before Install puts another in its place, beginning with
    // the one from SetUp.
    CardShutdown();
    vyr::harness::ClearEventLines();
    Install(c.port, c.dio);
    // Queued beforehand, because the box comes up inside CardInitialize.
    if (c.message) vyr::harness::PushAnswer("OK");
    ASSERT_EQ(CardInitialize(), 0);
    EXPECT_EQ(SoundCardAccessFlag, 1);
    EXPECT_EQ(card_->Calibrations(), 1u);
    EXPECT_EQ(DigitalIoReady, c.ready);
    EXPECT_EQ(NoDigitalInputFlag, c.ready ? 0 : 1);
    EXPECT_EQ(vyr::harness::EventLines().size(), c.message ? 1u : 0u);
    if (c.ready) {
      EXPECT_EQ(card_->DigitalRegister(0x24), 0) << "the echo registers set back";
      EXPECT_EQ(card_->DigitalRegister(0x23), 0x29);
      EXPECT_EQ(card_->DigitalRegister(0x22), 0x83);
      EXPECT_EQ(card_->DigitalRegister(0x2B), 0) << "44100 Hz";
      // The rate register follows a later change as well: 0 at 44100 becomes 2 at 48000.
      EXPECT_EQ(CardSetSampleRate(48000), 0);
      EXPECT_EQ(card_->DigitalRegister(0x2B), 2);
    }
  }
}

TEST_F(CardDBackend, ARecordStartProgramsBothChannelsOneSlotEachAndTheFirstLoadFollowsTheToggle) {
  ASSERT_EQ(CardInitialize(), 0);
  RecordModeFlag = 2;
  CardStartTransport(0, 2);
  for (uint8_t channel : {uint8_t{5}, uint8_t{6}}) {
    const vyr::machine::DmaChannelState s = vyr::machine::DmaChannel(channel);
    EXPECT_FALSE(s.masked) << int(channel);
    // A DMA controller's count register holds one less than the number of transfers, hence the +
    // 1.
    EXPECT_EQ(s.base_count + 1, RecordDmaWords) << int(channel);
    // The mask leaves out the channel number bits, so one value fits both channels. 0x54 is single
    // mode (0x40), auto-initialize (0x10) and writing to memory (0x04), the direction of a
    // recording.
    EXPECT_EQ(s.mode & 0x5C, 0x54) << int(channel);
  }
  EXPECT_TRUE(card_->RecordConverter().Running());
  EXPECT_EQ(card_->DmaControl() & 0x07, 0x05) << "run bit and channel pair 5 & 6";
  CardStopTransport();
  EXPECT_TRUE(vyr::machine::DmaChannel(5).masked);
  EXPECT_TRUE(vyr::machine::DmaChannel(6).masked);
  EXPECT_FALSE(card_->RecordConverter().Running());

  // The first play load goes first into the buffer the card takes first.
  static uint8_t bufferA[16], bufferB[16];
  PtrPcmBuffer1 = bufferA;
  PtrPcmBuffer2 = bufferB;
  for (bool onFirst : {true, false}) {
    SCOPED_TRACE(onFirst);
    // If the card is on its first buffer, the load order is A then B; otherwise it is B then A.
    card_->SetOnFirst(onFirst);
    CardPreparePlayBuffers();
    EXPECT_EQ(PlayLoadPtr1, onFirst ? bufferA : bufferB);
    EXPECT_EQ(PlayLoadPtr2, onFirst ? bufferB : bufferA);
  }
  // The pointers are globals, so they are cleared before TearDown shuts the card down and before
  // another test sees this test's buffers.
  PtrPcmBuffer1 = PtrPcmBuffer2 = nullptr;
}

TEST_F(CardDBackend, MonitorModesFollowTheTransportAndTheInput) {
  ASSERT_EQ(CardInitialize(), 0);
  EXPECT_EQ(card_->Control() & 3, 1) << "the play output after start-up";
  // With the transport state at 1, monitoring gives mode 3 and clears the play output flag; at 0
  // the same call gives mode 1 and sets it.
  TransportState = 1;
  CardMonitorOn();
  EXPECT_EQ(MonitorMode, 3);
  EXPECT_EQ(nPlayOutputFlag, 0);
  EXPECT_EQ(card_->Control() & 3, 3);
  TransportState = 0;
  CardMonitorOn();
  EXPECT_EQ(MonitorMode, 1);
  EXPECT_EQ(nPlayOutputFlag, 1);
  RecordInput = 1;
  CardMonitorOff();
  EXPECT_EQ(MonitorMode, 0);
  EXPECT_EQ(MonitorDigitalBit, 8) << "mode 0 with the digital input";
  EXPECT_EQ(card_->InputRegister() & 0x09, 0x09);
  // RecordInput is still 1 here, yet the digital bit is cleared: it goes with mode 0 and not with
  // the input alone.
  CardUnmutePlayOutput();
  EXPECT_EQ(MonitorMode, 1);
  EXPECT_EQ(MonitorDigitalBit, 0);
  RecordInput = 0;
  vyr::harness::PushAnswer("OK");
  CardSetRecordLevel();
  ASSERT_FALSE(vyr::harness::EventLines().empty());
  EXPECT_EQ(vyr::harness::EventLines().back(),
            "messagebox \"NOTICE!\" \"The CardD Plus Does Not Support This Feature!\" -> OK");
}

}  // namespace
