// The CardD Plus back-end against the card model on the bus: a transfer runs only the channels
// of its directions, each over the two halves of its card buffer, with the block size given.
#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "devices/carddcard.h"
#include "editor/backends/cardd_fixture.h"
#include "harness/eventlog.h"
#include "machine/dma.h"
#include "vyrisr.h"

#include <gtest/gtest.h>

namespace {

class CardDPlusBackend : public vyr::carddtest::CardDFixture {
 protected:
  CardDPlusBackend() : CardDFixture(true) {}
  void SetUp() override {
    CardDFixture::SetUp();
    Prefs.CardIrq = 16;
    Prefs.CardDma = 2;
  }
};

TEST_F(CardDPlusBackend, EachDirectionRunsItsOwnChannelOfThePair) {
  ASSERT_EQ(CardInitialize(), 0);
  struct Case {
    uint16_t play, record;
    bool playChannel, recordChannel;
    uint8_t selects;
  };
  // Pair 6 & 7: play on DMA 6 (select 2), record on DMA 7 (select 0xC0); IRQ 15 (code 16).
  const Case cases[] = {{0, 2, false, true, 0xC0}, {1, 0, true, false, 0x02}, {1, 2, true, true, 0xC2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selects);
    PlayModeFlag = c.play;
    RecordModeFlag = c.record;
    CardStartTransport(c.play, c.record);
    EXPECT_EQ(vyr::machine::DmaChannel(6).masked, !c.playChannel);
    EXPECT_EQ(vyr::machine::DmaChannel(7).masked, !c.recordChannel);
    if (c.playChannel) {
      EXPECT_EQ(vyr::machine::DmaChannel(6).base_count + 1, 2 * PlayDmaWords);
    }
    if (c.recordChannel) {
      EXPECT_EQ(vyr::machine::DmaChannel(7).base_count + 1, 2 * RecordDmaWords);
    }
    EXPECT_EQ(card_->DmaControl(), c.selects | 16 | 0x24);
    EXPECT_EQ(card_->BlockSize(), BlockBytes / 512 - 1);
    EXPECT_EQ(card_->PlayConverter().Running(), c.playChannel);
    EXPECT_EQ(card_->RecordConverter().Running(), c.recordChannel);
    // No interrupt service runs here: the stop does not wait for the play side to drain.
    PlayModeFlag = 0;
    CardStopTransport();
    EXPECT_EQ(card_->DmaControl(), 0xC2 | 16) << "idle: both selects, not running";
  }
  CardShutdown();
  EXPECT_EQ(card_->BlockSize(), 7);
}

}  // namespace
