// Mode set-up, the priming of the card buffers and the index exports, without interrupts.
#include "ringfixture.h"

namespace vyr::isr {
namespace {

// Eight blocks of 4096 bytes take 32768 bytes, which fits in either half of the ring, since each
// half is 65536 bytes.
constexpr uint16_t kBlock = 4096;
constexpr uint16_t kCount = 8;

using IsrTransportTest = IsrRingTest;

// The indexes, three counts, the last record address and the flags are all made non-zero or wrong
// first, so the values read at the end must come from the second ISRSETMODE.
TEST_F(IsrTransportTest, SetModeStartsFromZeroWhateverCameBefore) {
  testCard.start_flag = 1;
  ISRSETMODE(ISRMODE_PLAYRECORD, kBlock, kCount);
  ISRSETBUFFERHEAD(5);
  ISRSETBUFFERRECTAIL(3);
  ISRSETBUFFERTAIL(2);
  ISRSETBUFFERRECHEAD(4);
  Isr.IsrUnderrunCount = 7;
  Isr.IsrPlayedCount = 9;
  Isr.IsrRecordedCount = 11;
  Isr.lpIsrLastRecBlock = middle;
  // The opposite of start_flag, so the 1 expected later cannot be left over from the first set-up.
  Isr.IsrBufferFlag = 0;
  ISRSETPCMACTIVEFLAG();

  ISRSETMODE(ISRMODE_PLAY, 2048, 16);

  EXPECT_EQ(ISRGETBUFFERHEAD(), 0);
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0);
  EXPECT_EQ(ISRGETBUFFERRECHEAD(), 0);
  EXPECT_EQ(ISRGETBUFFERRECTAIL(), 0);
  EXPECT_EQ(ISRCHECKSTOPPLAYFLAG(), 0);
  EXPECT_EQ(ISRCHECKSTOPRECFLAG(), 0);
  EXPECT_EQ(ISRGETPLAYSTATUS(), 0);
  EXPECT_EQ(ISRGETRECSTATUS(), 0);
  EXPECT_EQ(ISRGETLASTRECBUFFADDR(), nullptr);
  EXPECT_EQ(ISRGETBUFFSTATUS(), 1) << "the card's start value";
  EXPECT_EQ(Isr.IsrPcmActive, 1) << "the mode set-up leaves the active flag alone";
  EXPECT_EQ(Isr.IsrBlockBytes, 2048);
  EXPECT_EQ(Isr.IsrBlockCount, 16);
}

TEST_F(IsrTransportTest, IndexExportsMoveOnlyTheirOwnIndex) {
  struct Case {
    const char* name;
    void (*set)(WORD);
    WORD (*get)();
  };
  const Case cases[] = {
      {"play head", ISRSETBUFFERHEAD, ISRGETBUFFERHEAD},
      {"play tail", ISRSETBUFFERTAIL, ISRGETBUFFERTAIL},
      {"record head", ISRSETBUFFERRECHEAD, ISRGETBUFFERRECHEAD},
      {"record tail", ISRSETBUFFERRECTAIL, ISRGETBUFFERRECTAIL},
  };
  for (const Case& c : cases) {
    ISRSETMODE(ISRMODE_PLAYRECORD, kBlock, kCount);
    c.set(6);
    EXPECT_EQ(c.get(), 6) << c.name;
    // The other three indexes start at 0 after the mode set-up, so a sum of 0 shows that none of
    // them moved.
    WORD others = 0;
    for (const Case& o : cases) {
      if (&o != &c) others = static_cast<WORD>(others + o.get());
    }
    EXPECT_EQ(others, 0) << c.name;
    EXPECT_EQ(Isr.lpIsrPlayPtr, ring) << c.name << ": the pointers stay";
    EXPECT_EQ(Isr.lpIsrRecPtr, middle) << c.name << ": the pointers stay";
  }
}

// With head 1 and tail 0 only slot 0 is queued. Slot 1 holds pattern 2 so that reading past the
// head would show up in the second card buffer.
TEST_F(IsrTransportTest, LoadWithOneBlockQueuedPrimesItThenSilence) {
  ISRSETMODE(ISRMODE_PLAY, kBlock, kCount);
  Fill(Slot(0, kBlock), kBlock, 1);
  Fill(Slot(1, kBlock), kBlock, 2);
  ISRSETBUFFERHEAD(1);
  // Non-zero counts make any change by the priming visible, whether it adds to them or clears
  // them.
  Isr.IsrUnderrunCount = 3;
  Isr.IsrPlayedCount = 4;

  ISRLOADPCMBUFFERS(cardPlay, cardRec);

  EXPECT_EQ(PatternOf(cardPlay, kBlock), 1);
  EXPECT_EQ(PatternOf(cardRec, kBlock), 0) << "the second buffer gets silence";
  // The fixture filled the buffer with 0x55 bytes, so the 12288 bytes after the first block still
  // read as 0x5555.
  EXPECT_EQ(PatternOf(cardRec + kBlock, kCardBufferBytes - kBlock), 0x5555) << "one block only";
  EXPECT_EQ(ISRGETBUFFERTAIL(), 1);
  EXPECT_EQ(Isr.lpIsrPlayPtr, Slot(1, kBlock));
  EXPECT_EQ(ISRCHECKSTOPPLAYFLAG(), 3) << "priming counts no underrun";
  EXPECT_EQ(ISRGETPLAYSTATUS(), 4) << "priming counts no period";
}

TEST_F(IsrTransportTest, LoadWrapsTheTailLikeThePlayStep) {
  ISRSETMODE(ISRMODE_PLAY, kBlock, 2);
  Fill(Slot(0, kBlock), kBlock, 1);
  Fill(Slot(1, kBlock), kBlock, 2);
  ISRSETBUFFERHEAD(1);
  ISRLOADPCMBUFFERS(cardPlay, cardRec);
  ISRSETBUFFERHEAD(0);  // slot 1 filled as well: with two slots the head wraps to 0
  // The buffers trade places so that pattern 2 must land where the first load left silence. The
  // tail goes from 1 to 2, which with two slots wraps to 0, and the play pointer returns to the
  // start of the ring with it.
  ISRLOADPCMBUFFERS(cardRec, cardPlay);
  EXPECT_EQ(PatternOf(cardRec, kBlock), 2);
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0);
  EXPECT_EQ(Isr.lpIsrPlayPtr, ring);
}

TEST_F(IsrTransportTest, StatusCountsReadOnceThenZero) {
  struct Case {
    const char* name;
    // A reference to the live counter, so storing 5 through the const case still changes Isr
    // itself.
    std::atomic<uint16_t>& count;
    WORD (*read)();
  };
  const Case cases[] = {
      {"played", Isr.IsrPlayedCount, ISRGETPLAYSTATUS},
      {"recorded", Isr.IsrRecordedCount, ISRGETRECSTATUS},
  };
  for (const Case& c : cases) {
    c.count = 5;
    EXPECT_EQ(c.read(), 5) << c.name;
    EXPECT_EQ(c.read(), 0) << c.name;
  }
}

TEST_F(IsrTransportTest, PcmActiveFlagFollowsSetAndClear) {
  ISRSETPCMACTIVEFLAG();
  // CardServiceInterrupt compares this flag with exactly 1, so another non-zero value would leave
  // its interrupts unclaimed.
  EXPECT_EQ(Isr.IsrPcmActive, 1);
  ISRCLEARPCMACTIVEFLAG();
  EXPECT_EQ(Isr.IsrPcmActive, 0);
}

}  // namespace
}  // namespace vyr::isr
