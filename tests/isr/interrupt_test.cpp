// The card interrupt as the machine delivers it: the card raises its line, the controller
// passes it to the vector the library installed, and the next preemption point runs it.
#include "ringfixture.h"

#include "machine/irqforce.h"

#include <vector>

namespace vyr::isr {
namespace {

// Runs the library's interrupt handler on the simulated machine and checks what card interrupts do
// to the ring, the card buffers and the library's counts. The fixture puts a counting handler on
// the vector and the library above it. Start then sets the mode and activates the library, Queue
// fills slots and moves the play head, and CardInterrupt delivers one period. Results are read
// back through the exported getters and as fill patterns in memory. The library's state outlives a
// single case, so tests that loop over cases set the mode anew in each pass.
constexpr uint16_t kBlock = 4096;
constexpr uint16_t kCount = 8;
constexpr uint16_t kBasePort = 0x250;

int previousCalls = 0;

// What was on the vector before the library: counts, then ends its interrupt as the BIOS
// default does.
template <uint8_t Vector>
void PreviousHandler() {
  // A handler takes no arguments, so the vector whose default it chains to is fixed as a template
  // parameter. The count has to be a global for the same reason.
  ++previousCalls;
  machine::CallAsInterrupt(machine::DefaultVector(Vector));
}

class IsrInterruptTest : public IsrRingTest {
 protected:
  void SetUp() override {
    IsrRingTest::SetUp();
    previousCalls = 0;
    // IRQ 5 arrives on vector 0x0D because the master controller's lines start at vector 8: 8 + 5
    // = 13.
    UseLine(5, 0x0D, kMasterPicPort, PreviousHandler<0x0D>);
  }

  void TearDown() override { ISRRESETVECTOR(); }

  // Puts the card on an IRQ line: unmasks it and installs the library on its vector.
  void UseLine(uint8_t irq, uint8_t vector, uint16_t eoiPort, INTERRUPTPROC previous) {
    // Releases the vector of an earlier call before another is taken. The call from SetUp comes
    // before this test has installed anything, so a reset with no vector held has to be harmless.
    ISRRESETVECTOR();
    irq_ = irq;
    if (irq < 8) {
      // A set mask bit blocks its line, so only this line's bit is cleared and the others keep
      // their state: IRQ 5 clears 0x20.
      machine::PortWrite(machine::kMasterPicData,
                         machine::PortRead(machine::kMasterPicData) & ~(1u << irq));
    } else {
      machine::PortWrite(machine::kMasterPicData,
                         machine::PortRead(machine::kMasterPicData) & ~(1u << 2));
      machine::PortWrite(machine::kSlavePicData,
                         machine::PortRead(machine::kSlavePicData) & ~(1u << (irq - 8)));
    }
    // The previous handler has to be on the vector before ISRSETVECTOR runs, since the library
    // passes interrupts it declines to whatever it found there.
    machine::SetVector(vector, previous);
    ISRSETVECTOR(vector, eoiPort, kBasePort);
  }

  // One card interrupt, taken at the next platform call as on the machine.
  void CardInterrupt() {
    machine::PulseIrq(irq_);
    machine::Preempt();
  }

  // Fills slots first .. first + n - 1 with patterns and publishes them.
  void Queue(uint16_t first, uint16_t n, uint16_t blockBytes, uint16_t count, uint16_t pattern) {
    // Ends one past the last filled slot, modulo count: first 3, n 3, count 4 fills slots 3, 0 and
    // 1 and leaves the head at 2. Nothing is checked against the tail, so the caller must keep one
    // slot free; a head that lands on the tail means an empty side.
    uint16_t head = first;
    for (uint16_t i = 0; i < n; ++i) {
      Fill(Slot(head, blockBytes), blockBytes, static_cast<uint16_t>(pattern + i));
      head = static_cast<uint16_t>((head + 1) % count);
    }
    // Moved once, after the filling, so that an interrupt cannot find a published slot without its
    // pattern.
    ISRSETBUFFERHEAD(head);
  }

  // The mode goes first: with the flag already set, an interrupt could be serviced with the old
  // block size and count.
  void Start(uint16_t mode, uint16_t blockBytes = kBlock, uint16_t count = kCount) {
    ISRSETMODE(mode, blockBytes, count);
    ISRSETPCMACTIVEFLAG();
  }

  // The line CardInterrupt pulses, as last set by UseLine.
  uint8_t irq_ = 0;
};

TEST_F(IsrInterruptTest, ModeDecidesWhichSidesMoveAndWhereRecordingStarts) {
  struct Case {
    uint16_t mode;
    bool plays;
    bool records;
    bool recordsAtMiddle;
  };
  const Case cases[] = {
      {ISRMODE_PLAY, true, false, false},
      {ISRMODE_RECORD, false, true, false},
      {ISRMODE_PLAYRECORD, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // 0x55 bytes read back as pattern 0x5555, which differs from silence (0) and from the queued
    // block (1), so an untouched buffer can be told from both.
    std::memset(cardPlay, 0x55, kBlock);
    std::memset(ring, 0x55, kRingBytes);
    Fill(cardRec, kBlock, 0x0A0A);
    // The previous pass left the library active; it is switched off while the mode and the ring
    // change.
    ISRCLEARPCMACTIVEFLAG();
    ISRSETMODE(c.mode, kBlock, kCount);
    // A block is queued in record mode too, so a tail still at 0 there shows that the play side is
    // off and not merely empty.
    Queue(0, 1, kBlock, kCount, 1);
    ISRSETPCMACTIVEFLAG();

    CardInterrupt();

    uint8_t* recordSide = c.recordsAtMiddle ? middle : ring;
    EXPECT_EQ(ISRGETLASTRECBUFFADDR(), c.records ? recordSide : nullptr);
    EXPECT_EQ(ISRGETBUFFERRECHEAD(), c.records ? 1 : 0);
    EXPECT_EQ(ISRGETRECSTATUS(), c.records ? 1 : 0);
    if (c.records) {
      EXPECT_EQ(PatternOf(recordSide, kBlock), 0x0A0A);
    }
    EXPECT_EQ(ISRGETBUFFERTAIL(), c.plays ? 1 : 0);
    EXPECT_EQ(ISRGETPLAYSTATUS(), c.plays ? 1 : 0);
    EXPECT_EQ(PatternOf(cardPlay, kBlock), c.plays ? 1 : 0x5555);
  }
}

TEST_F(IsrInterruptTest, EmptyPlaySideGivesSilenceUntilABlockComes) {
  Start(ISRMODE_PLAY);
  CardInterrupt();
  EXPECT_EQ(PatternOf(cardPlay, kBlock), 0);
  EXPECT_EQ(ISRCHECKSTOPPLAYFLAG(), 1);
  // Wipes out the first silence, so that the zeros found next must have been written by the second
  // interrupt.
  Fill(cardPlay, kBlock, 0x5555);
  CardInterrupt();
  EXPECT_EQ(PatternOf(cardPlay, kBlock), 0);
  // Reading this count does not clear it: it goes from 1 to 2 across two reads, and falls to 0
  // only when a block is played further down.
  EXPECT_EQ(ISRCHECKSTOPPLAYFLAG(), 2);
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0) << "the tail stays on an empty side";
  EXPECT_EQ(ISRGETPLAYSTATUS(), 0) << "silence is not a played block";

  Queue(0, 1, kBlock, kCount, 7);
  CardInterrupt();
  EXPECT_EQ(PatternOf(cardPlay, kBlock), 7);
  EXPECT_EQ(ISRCHECKSTOPPLAYFLAG(), 0);
  EXPECT_EQ(ISRGETPLAYSTATUS(), 1);
  EXPECT_EQ(ISRGETBUFFERTAIL(), 1);
}

TEST_F(IsrInterruptTest, PlayTailWrapsToTheRingStart) {
  constexpr uint16_t kSlots = 4;
  Start(ISRMODE_PLAY, kBlock, kSlots);
  // Four slots hold at most three blocks, because head equal to tail means empty. The six blocks
  // are therefore queued in two batches, the second once the first has been played.
  Queue(0, kSlots - 1, kBlock, kSlots, 1);
  std::vector<int32_t> heard;
  std::vector<uint16_t> tails;
  for (int i = 0; i < 3; ++i) {
    CardInterrupt();
    heard.push_back(PatternOf(cardPlay, kBlock));
    tails.push_back(ISRGETBUFFERTAIL());
  }
  Queue(3, 3, kBlock, kSlots, 4);  // slots 3, 0, 1: the head wraps too
  for (int i = 0; i < 3; ++i) {
    CardInterrupt();
    heard.push_back(PatternOf(cardPlay, kBlock));
    tails.push_back(ISRGETBUFFERTAIL());
  }
  EXPECT_EQ(heard, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(tails, (std::vector<uint16_t>{1, 2, 3, 0, 1, 2}));
}

TEST_F(IsrInterruptTest, RecordHeadWrapsToTheStartOfTheRecordSide) {
  struct Case {
    uint16_t mode;
    bool fromMiddle;
  };
  for (const Case& c : {Case{ISRMODE_RECORD, false}, Case{ISRMODE_PLAYRECORD, true}}) {
    SCOPED_TRACE(c.mode);
    constexpr uint16_t kSlots = 3;
    ISRCLEARPCMACTIVEFLAG();
    Start(c.mode, kBlock, kSlots);
    uint8_t* side = c.fromMiddle ? middle : ring;
    std::vector<uint8_t*> filled;
    // One block more than there are slots, so the fourth has to wrap: the slots filled are 0, 1, 2
    // and 0 again.
    for (uint16_t i = 0; i < kSlots + 1; ++i) {
      Fill(cardRec, kBlock, static_cast<uint16_t>(0x100 + i));
      CardInterrupt();
      filled.push_back(static_cast<uint8_t*>(ISRGETLASTRECBUFFADDR()));
      // Tail set to head empties the record side. Without it the third block would find the side
      // full and be dropped, and the wrap would not be reached.
      ISRSETBUFFERRECTAIL(ISRGETBUFFERRECHEAD());  // the editor takes each block
    }
    EXPECT_EQ(filled, (std::vector<uint8_t*>{side, side + kBlock, side + 2 * kBlock, side}));
    EXPECT_EQ(ISRGETBUFFERRECHEAD(), 1);
    EXPECT_EQ(PatternOf(side, kBlock), 0x103) << "the fourth block went where the taken first was";
    EXPECT_EQ(PatternOf(side + kBlock, kBlock), 0x101);
    EXPECT_EQ(ISRGETRECSTATUS(), kSlots + 1);
    EXPECT_EQ(ISRCHECKSTOPRECFLAG(), 0) << "the library never raises the record stop count";
  }
}

// A record side the editor has stopped taking from is never lapped: a block that finds it full
// is dropped and counted, and recording goes on once the editor takes a block again.
TEST_F(IsrInterruptTest, FullRecordSideDropsTheBlockAndCountsTheOverrun) {
  constexpr uint16_t kSlots = 3;
  Start(ISRMODE_RECORD, kBlock, kSlots);
  // Blocks 0x100 and 0x101 are stored; 0x102 and 0x103 would each move the head from 2 to 0, onto
  // the tail, and are dropped.
  for (uint16_t i = 0; i < 4; ++i) {
    Fill(cardRec, kBlock, static_cast<uint16_t>(0x100 + i));
    CardInterrupt();
  }
  EXPECT_EQ(ISRGETBUFFERRECHEAD(), 2) << "two of the three slots hold blocks; a third would empty the side";
  EXPECT_EQ(ISRCHECKSTOPRECFLAG(), 2);
  EXPECT_EQ(ISRGETRECSTATUS(), 2);
  EXPECT_EQ(PatternOf(ring, kBlock), 0x100) << "the oldest block is still there";
  EXPECT_EQ(PatternOf(ring + kBlock, kBlock), 0x101);
  // Frees slot 0. The next block goes into slot 2 and the head moves to 0, which no longer meets
  // the tail at 1.
  ISRSETBUFFERRECTAIL(1);
  Fill(cardRec, kBlock, 0x200);
  CardInterrupt();
  EXPECT_EQ(ISRGETBUFFERRECHEAD(), 0);
  EXPECT_EQ(PatternOf(ring + 2 * kBlock, kBlock), 0x200);
  // A stored block leaves the overrun count alone, unlike the play side, where a played block
  // resets the underrun count.
  EXPECT_EQ(ISRCHECKSTOPRECFLAG(), 2);
  ISRSETMODE(ISRMODE_RECORD, kBlock, kSlots);
  EXPECT_EQ(ISRCHECKSTOPRECFLAG(), 0) << "a new transport starts counting again";
}

TEST_F(IsrInterruptTest, BlockEndingAtA64KBoundaryIsFollowedByTheNextSegment) {
  constexpr uint16_t kBig = 16384;
  constexpr uint16_t kSlots = 8;  // 128 KB: slot 4 starts the second 64 KB
  Start(ISRMODE_RECORD, kBig, kSlots);
  // Four blocks of 16384 bytes fill exactly 65536, so the fifth starts at ring + 0x10000. Seven of
  // the eight slots can be filled, so none is dropped although the tail stays put.
  for (uint16_t i = 0; i < 5; ++i) {
    Fill(cardRec, kCardBufferBytes, static_cast<uint16_t>(i + 1));
    CardInterrupt();
  }
  EXPECT_EQ(ISRGETLASTRECBUFFADDR(), ring + 0x10000);
  EXPECT_EQ(PatternOf(ring + 0x10000, kBig), 5);
  // The fourth block ends right at the boundary; its intact pattern shows that the fifth did not
  // wrap back within the first 64 KB.
  EXPECT_EQ(PatternOf(ring + 0x10000 - kBig, kBig), 4);
}

TEST_F(IsrInterruptTest, RecordedBlockLeavesASharedBufferBeforeThePlayBlockFillsIt) {
  // One buffer serves both directions. If the play block were copied in first, the record side
  // would receive 0x0B0B instead of the recorded 0x0A0A.
  testCard.blocks = CardBlocks{cardRec, cardRec};
  Start(ISRMODE_PLAYRECORD);
  Queue(0, 1, kBlock, kCount, 0x0B0B);
  Fill(cardRec, kBlock, 0x0A0A);
  CardInterrupt();
  EXPECT_EQ(PatternOf(middle, kBlock), 0x0A0A);
  EXPECT_EQ(PatternOf(cardRec, kBlock), 0x0B0B);
}

TEST_F(IsrInterruptTest, BufferStatusReportsWhatTheCardChose) {
  testCard.buffer_flag = 1;
  Start(ISRMODE_PLAY);
  // Still 0 although the card already reports 1: the value is picked up during the interrupt, not
  // when it is asked for.
  EXPECT_EQ(ISRGETBUFFSTATUS(), 0);
  CardInterrupt();
  EXPECT_EQ(ISRGETBUFFSTATUS(), 1);
}

// Everything of the library an interrupt could change.
struct Snapshot {
  uint16_t playHead, playTail, recHead, recTail, underruns, recStops, played, recorded, bufferFlag;
  uint8_t* playPtr;
  uint8_t* recPtr;
  uint8_t* lastRec;
  std::vector<uint8_t> memory;

  static Snapshot Take(const uint8_t* ring, uint32_t ringBytes, const uint8_t* card,
                       uint32_t cardBytes) {
    // The values follow the declaration order of the members. The nine counters share one type, so
    // two swapped entries would still compile.
    Snapshot s{Isr.IsrPlayHead,
               Isr.IsrPlayTail,
               Isr.IsrRecHead,
               Isr.IsrRecTail,
               Isr.IsrUnderrunCount,
               Isr.IsrRecStopCount,
               Isr.IsrPlayedCount,
               Isr.IsrRecordedCount,
               Isr.IsrBufferFlag,
               Isr.lpIsrPlayPtr,
               Isr.lpIsrRecPtr,
               Isr.lpIsrLastRecBlock,
               {}};
    s.memory.assign(ring, ring + ringBytes);
    s.memory.insert(s.memory.end(), card, card + cardBytes);
    return s;
  }
  // Compares member by member, the memory by content, so a single changed byte in the ring or card
  // buffers makes two snapshots differ.
  bool operator==(const Snapshot&) const = default;
};

TEST_F(IsrInterruptTest, InterruptNotForTheLibraryGoesToThePreviousHandlerAndChangesNothing) {
  struct Case {
    const char* name;
    bool active;
    bool cardClaims;
  };
  const Case cases[] = {
      {"inactive", false, true},
      {"the card's step declines it", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ISRCLEARPCMACTIVEFLAG();
    ISRSETMODE(ISRMODE_PLAYRECORD, kBlock, kCount);
    // With blocks waiting and both sides on, an interrupt serviced by mistake would move indexes
    // and copy data, which the snapshot would show.
    Queue(0, 2, kBlock, kCount, 1);
    if (c.active) ISRSETPCMACTIVEFLAG();
    testCard.claims = c.cardClaims;
    testCard.buffer_flag = 1;
    Fill(cardRec, kBlock, 0x0A0A);
    const int callsBefore = previousCalls;
    // Taken after the last setup step, so that any difference comes from the interrupt alone.
    const Snapshot before = Snapshot::Take(ring, kRingBytes, cardRec, 2 * kCardBufferBytes);

    CardInterrupt();

    EXPECT_EQ(previousCalls, callsBefore + 1);
    EXPECT_TRUE(Snapshot::Take(ring, kRingBytes, cardRec, 2 * kCardBufferBytes) == before);
    EXPECT_EQ(machine::MasterPic().isr, 0) << "the previous handler ended the interrupt";
  }
}

TEST_F(IsrInterruptTest, EndOfInterruptReachesEveryControllerOnTheWay) {
  struct Case {
    uint8_t irq;
    uint8_t vector;
    uint16_t eoiPort;
  };
  const Case cases[] = {
      {5, 0x0D, kMasterPicPort},
      {10, 0x72, kSlavePicPort},
      {2, 0x71, kSlavePicPort},  // a card on the bus's IRQ 2 arrives as IRQ 9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.irq));
    UseLine(c.irq, c.vector, c.eoiPort, machine::DefaultVector(c.vector));
    Start(ISRMODE_PLAY);
    // Two interrupts, because an in-service bit left set by the first would hold back the second.
    // Nothing is queued, so each one taken adds 1 to the underrun count checked below.
    for (int i = 0; i < 2; ++i) CardInterrupt();
    EXPECT_EQ(ISRCHECKSTOPPLAYFLAG(), 2) << "the second interrupt was taken as well";
    EXPECT_EQ(machine::MasterPic().isr, 0);
    EXPECT_EQ(machine::SlavePic().isr, 0);
  }
}

TEST_F(IsrInterruptTest, ServicedInterruptIsNotPassedOn) {
  Start(ISRMODE_PLAY);
  CardInterrupt();
  EXPECT_EQ(previousCalls, 0);
  // The card's step was consulted once and claimed the interrupt, so the previous handler had no
  // part in it.
  EXPECT_EQ(testCard.asked, 1);
}

TEST_F(IsrInterruptTest, PeriodArrivingAsTheEditorReadsTheCountIsNotLost) {
  Start(ISRMODE_PLAY);
  Queue(0, 3, kBlock, kCount, 1);
  CardInterrupt();
  // Places a second period inside the call that reads and clears the count. The results 2, 1, 0
  // add up to the three periods; one lost between the read and the clear would leave the sum
  // short.
  machine::ForceIrqAfterCall("ISRGETPLAYSTATUS", 0, irq_);
  EXPECT_EQ(ISRGETPLAYSTATUS(), 2) << "the period taken at the call's own point is in its result";
  CardInterrupt();
  EXPECT_EQ(ISRGETPLAYSTATUS(), 1);
  EXPECT_EQ(ISRGETPLAYSTATUS(), 0);
}

}  // namespace
}  // namespace vyr::isr
