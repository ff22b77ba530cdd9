// What the card builds share: the capability table, rate codes, interrupt controller values,
// DMA channel programming, and the play drain of a transfer stop with a card that interrupts at
// the worst moments.
#include "cards/backend.h"
#include "cards/cardbuild.h"
#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "dos.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "isa.h"
#include "machine/clock.h"
#include "machine/irqforce.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "mmsystem.h"
#include "vyrisr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CardCaps, EveryBuildPublishesItsTableRow) {
  // One row of expected values. Some fields are checked against several globals: blockWords covers
  // play and record, preload and preloadMax cover preview and multitrack, and levelDefault covers
  // both the default and the current record level.
  struct Case {
    CARDBUILD build;
    uint16_t paging;
    uint16_t maker, halfDuplex, noDigital, latency, pcmWords, blockWords, preRoll, preload, preloadMax, levelDefault,
        levelMax;
  };
  // Smaller blocks are balanced by more of them: preload times blockWords is 163840 words in each
  // row, as in 4096 * 40 and 1024 * 160 for PA. preloadMax is six times preload. MS has the same
  // values with and without paging.
  const Case cases[] = {
      {CardBuildMS, 0, 21, 0, 1, 2, 4096, 4096, 40, 40, 240, 20, 50},
      {CardBuildMS, 1, 21, 0, 1, 2, 4096, 4096, 40, 40, 240, 20, 50},
      {CardBuildPA, 0, 3, 1, 1, 2, 8192, 4096, 40, 40, 240, 22, 31},
      {CardBuildPA, 1, 3, 1, 1, 2, 2048, 1024, 160, 160, 960, 22, 31},
      {CardBuildCP, 0, 10, 0, 0, 2, 8192, 4096, 40, 40, 240, 16, 31},
      {CardBuildCP, 1, 10, 0, 0, 2, 2048, 1024, 160, 160, 960, 16, 31},
      {CardBuildCD, 0, 10, 1, 0, 2, 4096, 4096, 40, 40, 240, 16, 31},
      {CardBuildCD, 1, 10, 1, 0, 2, 2048, 2048, 80, 80, 480, 16, 31},
      {CardBuildSB, 0, 2, 1, 1, 2, 8192, 4096, 40, 40, 240, 22, 31},
      {CardBuildSB, 1, 2, 1, 1, 2, 2048, 1024, 160, 160, 960, 22, 31},
      {CardBuildMM, 0, 0, 1, 1, 6, 8192, 8192, 20, 20, 120, 16, 31},
      {CardBuildMM, 1, 0, 1, 1, 6, 2048, 2048, 80, 80, 480, 16, 31},
  };
  for (const Case& c : cases) {
    // The paging flag selects the row, so it must be set before PublishCardCaps. The access flag
    // starts at 1 so that the 0 below proves the call cleared it.
    nPagingFlag = c.paging;
    SoundCardAccessFlag = 1;
    PublishCardCaps(c.build);
    const std::string at = std::to_string(c.build) + (c.paging ? " paging" : "");
    EXPECT_EQ(SoundCardAccessFlag, 0) << at;
    EXPECT_EQ(CardMakerId, c.maker) << at;
    EXPECT_EQ(HalfDuplexFlag, c.halfDuplex) << at;
    EXPECT_EQ(NoDigitalInputFlag, c.noDigital) << at;
    EXPECT_EQ(PlayLatencyBlocks, c.latency) << at;
    // Record latency is published for the MultiMedia build alone; the others must report 0.
    EXPECT_EQ(RecLatencyBlocks, c.build == CardBuildMM ? c.latency : 0) << at;
    EXPECT_EQ(PcmBufferWords, c.pcmWords) << at;
    EXPECT_EQ(PlayBlockWords, c.blockWords) << at;
    EXPECT_EQ(RecBlockWords, c.blockWords) << at;
    EXPECT_EQ(PreRollBlocks, c.preRoll) << at;
    EXPECT_EQ(PreviewPreLoadBlocks, c.preload) << at;
    EXPECT_EQ(PreviewPreLoadMax, c.preloadMax) << at;
    EXPECT_EQ(MultiTrkPreLoadBlocks, c.preload) << at;
    EXPECT_EQ(MultiTrkPreLoadMax, c.preloadMax) << at;
    EXPECT_EQ(RecordLevelDefault, c.levelDefault) << at;
    EXPECT_EQ(RecordLevel, c.levelDefault) << at;
    EXPECT_EQ(RecordLevelMax, c.levelMax) << at;
  }
  // The loop leaves paging on and the MultiMedia values in the globals, so paging is switched off
  // again before the SoundBlaster values are published.
  nPagingFlag = 0;
  PublishCardCaps(CardBuildSB);
  EXPECT_STREQ(szCardDescription, "For Creative Labs SoundBlaster 16\nAnd 16Asp");
}

// An unknown code falls back to the build's 44100 code: 0 becomes 3 on MM, and 3 becomes 128 on
// CD. RateOfCode gets the raw code, not the corrected one, so it must make the same fallback
// itself. A code can be good on one build and not on another: 4 is 32000 on PA but falls back to 3
// on MS.
TEST(CardCaps, RateCodesOfEachBuild) {
  struct Case {
    CARDBUILD build;
    uint16_t code, valid, rate;
  };
  for (const Case& c : {Case{CardBuildMS, 4, 3, 44100}, Case{CardBuildSB, 1, 1, 11025}, Case{CardBuildPA, 4, 4, 32000},
                        Case{CardBuildMM, 5, 5, 48000}, Case{CardBuildMM, 0, 3, 44100}, Case{CardBuildCP, 64, 64, 48000},
                        Case{CardBuildCD, 192, 192, 32000}, Case{CardBuildCD, 3, 128, 44100}}) {
    EXPECT_EQ(ValidRateCode(c.build, c.code), c.valid) << c.build << " " << c.code;
    EXPECT_EQ(RateOfCode(c.build, c.code), c.rate) << c.build << " " << c.code;
  }
}

TEST(CardInterrupt, SettingsAndControllerValues) {
  struct Setting {
    CARDBUILD build;
    uint16_t setting;
    int irq;  // -1: refused
  };
  for (const Setting& s : {Setting{CardBuildMS, 1, 5}, Setting{CardBuildMS, 7, 15}, Setting{CardBuildMS, 0, -1},
                           Setting{CardBuildPA, 12, 12}, Setting{CardBuildPA, 9, -1}, Setting{CardBuildSB, 10, 10},
                           Setting{CardBuildSB, 11, -1}, Setting{CardBuildCD, 24, 3}, Setting{CardBuildCP, 8, 10},
                           Setting{CardBuildCP, 4, -1}}) {
    const auto irq = IrqOfSetting(s.build, s.setting);
    EXPECT_EQ(irq ? int{*irq} : -1, s.irq) << s.build << " " << s.setting;
  }
  struct Values {
    uint16_t irq, maskPort, eoiPort, vector, unmask, eoi;
  };
  for (const Values& v : {Values{2, 0x21, 0x20, 0x0A, 0xFB, 0x62}, Values{7, 0x21, 0x20, 0x0F, 0x7F, 0x67},
                          Values{10, 0xA1, 0xA0, 0x72, 0xFB, 0x62}, Values{15, 0xA1, 0xA0, 0x77, 0x7F, 0x67}}) {
    // A refused line must end the test here, since the checks below would otherwise read the
    // values of the line before.
    ASSERT_TRUE(SetIrqValues(v.irq));
    EXPECT_EQ(PicMaskPort, v.maskPort) << v.irq;
    EXPECT_EQ(EoiPort, v.eoiPort) << v.irq;
    EXPECT_EQ(IrqVector, v.vector) << v.irq;
    EXPECT_EQ(PicUnmaskMask, v.unmask) << v.irq;
    EXPECT_EQ(EoiCommand, v.eoi) << v.irq;
  }
  EXPECT_FALSE(SetIrqValues(16));
  EXPECT_EQ(IrqVector, 0x77) << "a refused line changes nothing";
}

// Returns the port accesses since the last call and empties the log, so each comparison sees just
// its own accesses.
std::vector<std::string> Logged() {
  std::vector<std::string> lines;
  for (const auto& a : vyr::machine::PortLog()) lines.push_back(vyr::machine::FormatPortAccess(a));
  vyr::machine::ClearPortLog();
  return lines;
}

TEST(CardDma, ChannelIsProgrammedInTheControllersOrder) {
  vyr::machine::SetPortLogging(true);
  vyr::machine::ClearPortLog();
  // The channel is masked first and unmasked last, so it can't run half programmed. Word channels
  // take the address halved: 0x32340 / 2 = 0x191A0, whose low 16 bits go out as 0xA0, 0x91, while
  // the page is 0x03 with bit 0 dropped, 0x02. The count is sent less one, 0x1FFF. Port 0xD8
  // resets the byte order before each low and high pair.
  ProgramDmaChannel(5, 0x32340, 0x2000, 0x58);
  auto lines = Logged();
  const std::vector<std::string> expected = {
      "outp 0x00D4 0x05", "outp 0x00D8 0x00", "outp 0x00C4 0xA0", "outp 0x00C4 0x91", "outp 0x008B 0x02",
      "outp 0x00D8 0x00", "outp 0x00C6 0xFF", "outp 0x00C6 0x1F", "outp 0x00D6 0x59", "outp 0x00D4 0x01"};
  EXPECT_EQ(lines, expected);

  ResetDmaChannel(7);
  // Mask value 0x07 is the mask bit 4 plus input 3 of the controller. No unmask follows, so a
  // reset channel stays masked.
  const std::vector<std::string> reset = {"outp 0x00D4 0x07", "outp 0x00D6 0x43", "outp 0x00D8 0x00",
                                          "outp 0x00CC 0x00", "outp 0x00CC 0x00", "outp 0x00D8 0x00",
                                          "outp 0x00CE 0x00", "outp 0x00CE 0x00", "outp 0x008A 0x00"};
  EXPECT_EQ(Logged(), reset);
  ProgramDmaChannel(4, 0x10000, 16, 0x58);
  EXPECT_TRUE(Logged().empty()) << "only the word channels 5 to 7";
  vyr::machine::SetPortLogging(false);
}

// A card model for the drain: each period plays the slot at the tail, or finds the ring empty
// and reports the empty period through the library, as the MultiMedia service counts them.
constexpr uint8_t kIrq = 5;
constexpr WORD kBlock = 1024, kSlots = 8;
WAVEHDR gStarved{};
int gPeriods = 0;
int gSlotsPlayed = 0;

// The interrupt handler of the model. Equal head and tail mean an empty ring, so eight slots can
// hold seven queued ones at most. The tail wraps from 7 to 0.
void CardPeriod() {
  ++gPeriods;
  const WORD tail = ISRGETBUFFERTAIL();
  if (tail != ISRGETBUFFERHEAD()) {
    ISRSETBUFFERTAIL(static_cast<WORD>((tail + 1) % kSlots));
    ++gSlotsPlayed;
  } else
    ISRDRIVERCALLBACK(0, MM_WOM_DONE, 0, reinterpret_cast<LPARAM>(&gStarved), 0);
  // 0x65 ends interrupt 5 by number at the first controller, which would otherwise hold back
  // further interrupts on that line.
  outp(0x20, 0x60 + kIrq);
}

// Joins a ring of eight 1024-byte slots, the interrupt library and CardPeriod. Tests that call
// StartPeriods have a working card; without it the card stays silent and the ring isn't emptied.
class CardDrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ring_.assign(size_t{kBlock} * kSlots, 0);
    ISRINITFIFOPTR(ring_.data(), ring_.data() + ring_.size() / 2);
    DosSetVector(0x08 + kIrq, &CardPeriod);
    ASSERT_TRUE(SetIrqValues(kIrq));
    UnmaskCardInterrupt();
    _enable();
  }
  void TearDown() override {
    periodic_ = false;
    ISRCLEARPCMACTIVEFLAG();
  }

  // The card interrupts every millisecond from now on.
  void StartPeriods() {
    periodic_ = true;
    Next();
  }
  // Each event pulses the line and then schedules its successor, so periods follow as the machine
  // clock moves on.
  void Next() {
    vyr::machine::ScheduleAfter(vyr::machine::kMilli, [this] {
      if (!periodic_) return;
      vyr::machine::PulseIrq(kIrq);
      Next();
    });
  }

  // Six slots queued and playing.
  static void QueueSix() {
    ISRSETMODE(ISRMODE_PLAY, kBlock, kSlots);
    ISRSETBUFFERHEAD(6);
    ISRSETPCMACTIVEFLAG();
  }

  std::vector<uint8_t> ring_;
  bool periodic_ = false;
};

TEST_F(CardDrainTest, InterruptBetweenAnyTwoCallsStillStopsWithNothingQueued) {
  StartPeriods();
  for (uint32_t nth = 0; nth < 6; ++nth) {
    QueueSix();
    // Head 6 and tail 3 leave three slots for the drain to drop. If an interrupt moved the tail to
    // 4 just after the head was set back to 3, the ring would seem to hold seven slots and play
    // old data. The loop forces the interrupt after a different tail read each time.
    ISRSETBUFFERTAIL(3);
    vyr::machine::ForceIrqAfterCall("ISRGETBUFFERTAIL", nth, kIrq);
    const int before = gPeriods;
    gSlotsPlayed = 0;
    EXPECT_TRUE(DrainPlayRing()) << nth;
    // A forced interrupt still pending would mean the drain never made that many tail reads, and
    // the pass would have tested nothing.
    EXPECT_EQ(vyr::machine::PendingForcedIrqs(), 0u) << nth;
    EXPECT_GT(gPeriods, before) << nth;
    EXPECT_EQ(gSlotsPlayed, 0) << "dropped slots played (the whole ring replays) with the interrupt at " << nth;
    EXPECT_EQ(ISRGETBUFFERHEAD(), ISRGETBUFFERTAIL()) << nth;
    // CardPeriod reports empty periods through the driver callback, and the library's count must
    // have reached two by the time the drain returns.
    EXPECT_GE(ISRCHECKSTOPPLAYFLAG(), 2) << nth;
  }
}

TEST_F(CardDrainTest, SilentCardEndsTheWaitAtItsLimitWithTheTransferStopped) {
  // StartPeriods isn't called, so no period comes to report an empty ring and the time limit has
  // to end the wait.
  QueueSix();
  TransferRunning = 1;
  PlayModeFlag = 1;
  // A static counter can be raised by a lambda without a capture.
  static int stops = 0;
  const CARDBUILDSTEPS steps{CardBuildSB, "", true, nullptr, nullptr, [] { ++stops; }, nullptr, nullptr, nullptr};
  const DWORD start = GetTickCount();
  CardBuildStopTransfer(steps);
  EXPECT_GE(GetTickCount() - start, kCardDrainLimitMs);
  // Staying under twice the limit shows that the stop waits once, not twice in a row.
  EXPECT_LT(GetTickCount() - start, 2 * kCardDrainLimitMs);
  EXPECT_EQ(stops, 1) << "the card's own stop still runs";
  EXPECT_EQ(TransferRunning, 0);
  EXPECT_EQ(ISRGETBUFFERHEAD(), ISRGETBUFFERTAIL());
  CardBuildStopTransfer(steps);
  EXPECT_EQ(stops, 1) << "no transfer: nothing to stop";
  PlayModeFlag = 0;
}

TEST_F(CardDrainTest, SecondStopDoesNothingAndARefusedStartStopsAgain) {
  static int quiets = 0;
  const CARDBUILDSTEPS steps{CardBuildPA, "", false, nullptr, [] { ++quiets; }, nullptr, nullptr, nullptr, nullptr};
  SoundCardAccessFlag = 1;
  // These flags and the pending start imitate a running transport. The first stop must clear them
  // and call the quiet step once; the second finds them clear and must not call it again.
  PcmActiveFlag = 1;
  PlayModeFlag = 1;
  SmptePendingStart = 0x01020304;
  CardBuildStopTransport(steps);
  EXPECT_EQ(quiets, 1);
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_EQ(PlayModeFlag, 0);
  EXPECT_EQ(SmptePendingStart, 0u);
  CardBuildStopTransport(steps);
  EXPECT_EQ(quiets, 1);

  // With no access to the card, the start must return 0 and take the state from TS_MIXPREVIEW back
  // to TS_STOPPED, not leave it as the caller set it.
  SoundCardAccessFlag = 0;
  TransportState = TS_MIXPREVIEW;
  vyr::harness::ClearEventLines();
  vyr::harness::PushAnswer("OK");
  EXPECT_EQ(CardBuildStartTransport(steps, 1, 0), 0);
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(PcmActiveFlag, 0);
  // The size is asserted first because the next check indexes the list.
  ASSERT_EQ(vyr::harness::EventLines().size(), 1u);
  EXPECT_EQ(vyr::harness::EventLines()[0],
            "messagebox \"WARNING!\" \"SoundCard Access Denied!\\nCheck Setup Options!\" -> OK");
}

}  // namespace
