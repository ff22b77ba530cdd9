// Each card's built library as the editor loads it: its card buffers and the card's part of the
// interrupt service, against a stand-in for the card's registers on the bus. The file is built
// once per card library; VYR_CARD names the card.
#include "vyrisr.h"

#include "isa.h"
#include "kernel/bytes.h"
#include "kernel/memory.h"
#include "machine/machine.h"
#include "machine/physmem.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "machine/vectors.h"
#include "win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Fixed at build time, so each test compares this name at run time and skips or branches where the
// cards differ. A name starting with "cardd" covers both CardD boards; "carddplus" picks out the
// one that plays and records in separate buffers.
constexpr std::string_view kCard = VYR_CARD;
constexpr uint16_t kBase = 0x220;
constexpr uint8_t kIrq = 5, kVector = 0x0D;
constexpr WORD kBlock = 2048, kSlots = 8;
constexpr WORD kBufferWords = 2 * kBlock;  // two slots of bytes: one slot per half

int previousCalls = 0;
// Stands where the vector pointed before the library hooked it. It counts the interrupts passed
// on, then chains to the machine's default handler for the same vector.
void PreviousHandler() {
  ++previousCalls;
  vyr::machine::CallAsInterrupt(vyr::machine::DefaultVector(kVector));
}

// The card's registers as the handlers see them: every access logged, reads answered from
// `status` (the SB16 mixer's interrupt status, the Pro Audio's interrupt status, the CardD's
// status register).
struct FakeCard {
  uint8_t status = 0;
  uint8_t mixerIndex = 0;
  std::vector<std::pair<uint16_t, int>> writes;  // offset, value
  std::vector<uint16_t> reads;
};
// Global because the port callbacks are plain functions with no context argument; SetUp replaces
// it, so no log or status carries over between tests.
FakeCard card;

uint8_t ReadCard(uint16_t port) {
  const uint16_t off = static_cast<uint16_t>(port - kBase);
  card.reads.push_back(off);
  // The SB16 status appears at +5 only after 0x82 was written to +4, so a handler that does not
  // select the mixer register first reads 0, as if the card had not interrupted.
  if (kCard == "sb16" && off == 5) return card.mixerIndex == 0x82 ? card.status : 0;
  if (kCard == "proaudio" && off == 0x801) return card.status;
  if (kCard.starts_with("cardd") && off == 0) return card.status;
  return 0;
}

void WriteCard(uint16_t port, uint8_t v) {
  const uint16_t off = static_cast<uint16_t>(port - kBase);
  card.writes.push_back({off, v});
  // The index is latched for every card, but only the SB16 branch of ReadCard uses it; on the
  // CardD a write to +4 is the acknowledge.
  if (off == 4) card.mixerIndex = v;
}

void PutWord(uint8_t* p, uint32_t bytes, uint16_t pattern) {
  for (uint32_t i = 0; i < bytes; i += 2) PutLe16(p + i, pattern);
}

// Gives the word that fills the whole range, or -1 if any word differs, so a half-copied block
// fails a comparison. The wider return type keeps -1 apart from the pattern 0xFFFF.
int32_t PatternOf(const uint8_t* p, uint32_t bytes) {
  const uint16_t first = GetLe16(p);
  for (uint32_t i = 2; i < bytes; i += 2)
    if (GetLe16(p + i) != first) return -1;
  return first;
}

class CardLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    vyr::machine::ResetMachine();
    vyr::kernel::ResetMemory();
    card = FakeCard{};
    previousCalls = 0;
    vyr::machine::PortDevice d;
    d.read = ReadCard;
    d.write = WriteCard;
    // The range must span 0x1000 ports because the Pro Audio's status register lies at +0x801, far
    // above the other registers used here.
    ports_ = vyr::machine::MapPorts(kBase, 0x1000, d);
    ASSERT_NE(ports_, 0u);
    ring_ = vyr::machine::PhysPtr(0x200000);
    ISRCLEARPCMACTIVEFLAG();
    // The play side starts at the ring's beginning and the record side 8 * 2048 / 2 = 8192 bytes
    // later, so up to four queued play slots stay clear of recorded data.
    ISRINITFIFOPTR(ring_, ring_ + kSlots * kBlock / 2);
    // Clears only bit 5 of the controller's mask, letting the card's line through and leaving the
    // other lines as they were.
    vyr::machine::PortWrite(vyr::machine::kMasterPicData,
                            vyr::machine::PortRead(vyr::machine::kMasterPicData) & ~(1u << kIrq));
    // Must come before ISRSETVECTOR, which can only take over as the previous handler what the
    // vector holds at that moment.
    vyr::machine::SetVector(kVector, PreviousHandler);
    ISRSETVECTOR(kVector, 0x20, kBase);
  }
  void TearDown() override {
    // Undone from the handler outwards: first inactive, then unhooked, and only then are the
    // buffers and ports it works on taken away.
    ISRCLEARPCMACTIVEFLAG();
    ISRRESETVECTOR();
    ISRDEALLOCPCMBUFFERS();
    vyr::machine::UnmapPorts(ports_);
  }

  void Interrupt() {
    // The logs are emptied first, so what a test finds in them afterwards was done by this one
    // interrupt.
    card.writes.clear();
    card.reads.clear();
    vyr::machine::PulseIrq(kIrq);
    vyr::machine::Preempt();
  }

  // Slots 0 .. n-1 of the play side hold 1 .. n, published.
  void QueuePlay(uint16_t n) {
    // Patterns start at 1, so a copied slot can be told from zeroed memory, and its number tells
    // which slot it came from.
    for (uint16_t i = 0; i < n; ++i) PutWord(ring_ + i * kBlock, kBlock, static_cast<uint16_t>(i + 1));
    ISRSETBUFFERHEAD(n);
  }

  uint8_t* Buffer1() { return static_cast<uint8_t*>(ISRGETBUFFER1WINADDR()); }
  uint8_t* Buffer2() { return static_cast<uint8_t*>(ISRGETBUFFER2WINADDR()); }

  vyr::machine::PortHandle ports_ = 0;
  uint8_t* ring_ = nullptr;
};

// 128 KB is the page a 16-bit ISA DMA channel cannot count across. The end is one past the last
// byte, so 0x2000 bytes at 0x1E000, ending exactly at 0x20000, count as crossing too.
bool Crosses128K(uint32_t linear, uint32_t bytes) { return (linear >> 17) != ((linear + bytes) >> 17); }

TEST_F(CardLibrary, BuffersLieWhereTheCardReachesThem) {
  ASSERT_EQ(ISRALLOCPCMBUFFERS(kBufferWords), 0);
  const uint32_t bytes = 2u * kBufferWords;
  if (kCard == "mmwave") {
    EXPECT_EQ(Buffer1(), nullptr);
    EXPECT_EQ(ISRGETBUFFER1LINEAR(), 0u);
    return;
  }
  if (kCard == "multisound") {
    std::vector<uint8_t> window(0x8000);
    ISRINITDSPBASEPTR(window.data());
    // Allocated again because the window is known only now: this card's two buffers are places in
    // its memory window, with no linear address of their own.
    ASSERT_EQ(ISRALLOCPCMBUFFERS(kBufferWords), 0);
    EXPECT_EQ(Buffer1(), window.data());
    EXPECT_EQ(Buffer2(), window.data() + 0x2400);
    EXPECT_EQ(ISRGETBUFFER1LINEAR(), 0u);
    // The window is a local vector, so the library must let go of its address before the vector is
    // destroyed.
    ISRINITDSPBASEPTR(nullptr);
    return;
  }
  const uint32_t l1 = ISRGETBUFFER1LINEAR(), l2 = ISRGETBUFFER2LINEAR();
  for (uint32_t l : {l1, l2}) {
    EXPECT_NE(l, 0u);
    EXPECT_LE(l + bytes, 0x100000u) << "below 1 MB";
    EXPECT_FALSE(Crosses128K(l, bytes));
  }
  uint32_t viaPointer = 0;
  // The pointer the program uses and the linear address given for the card must name the same
  // memory.
  ASSERT_TRUE(vyr::machine::LinearOf(Buffer1(), viaPointer));
  EXPECT_EQ(viaPointer, l1);
  const bool oneBuffer = kCard == "sb16" || kCard == "proaudio";
  EXPECT_EQ(Buffer1() == Buffer2(), oneBuffer);
  EXPECT_EQ(l1 == l2, oneBuffer);

  ISRDEALLOCPCMBUFFERS();
  EXPECT_EQ(ISRGETBUFFER1LINEAR(), 0u);
  // Everything was given back: the same blocks can be had again.
  ASSERT_EQ(ISRALLOCPCMBUFFERS(kBufferWords), 0);
  EXPECT_EQ(ISRGETBUFFER1LINEAR(), l1);
}

TEST_F(CardLibrary, ABufferAcrossA128KBoundaryIsRetriedElsewhereAndFreed) {
  if (kCard == "mmwave" || kCard == "multisound") GTEST_SKIP() << "this card has no buffers of its own";
  const uint32_t bytes = 2u * kBufferWords;
  // With 8192 bytes this is 0x20000 - 0x1000 = 0x1F000, so the boundary falls in the middle of the
  // block.
  const uint32_t across = 0x20000 - bytes / 2;
  vyr::kernel::PlaceNextDosBlock(across);
  ASSERT_EQ(ISRALLOCPCMBUFFERS(kBufferWords), 0);
  EXPECT_NE(ISRGETBUFFER1LINEAR(), across);
  EXPECT_FALSE(Crosses128K(ISRGETBUFFER1LINEAR(), bytes));
  // The rejected block was freed before the call returned.
  vyr::kernel::PlaceNextDosBlock(across);
  // The low word of the result is the selector, whose base shows where the block landed; it can
  // land at the same place only if the library no longer holds it.
  const DWORD again = GlobalDosAlloc(bytes);
  ASSERT_NE(again, 0u);
  EXPECT_EQ(GetSelectorBase(LOWORD(again)), across);
  GlobalDosFree(LOWORD(again));
}

TEST_F(CardLibrary, AnInterruptNotTheCardsGoesToThePreviousHandlerAndChangesNothing) {
  if (kCard == "mmwave") GTEST_SKIP() << "no card interrupt";
  ASSERT_EQ(ISRALLOCPCMBUFFERS(kBufferWords), 0);
  ISRSETMODE(ISRMODE_PLAY, kBlock, kSlots);
  QueuePlay(2);
  ISRSETPCMACTIVEFLAG();
  card.status = 0;  // the SB16's and Pro Audio's status says "not my transfer"
  Interrupt();
  if (kCard == "sb16" || kCard == "proaudio") {
    EXPECT_EQ(previousCalls, 1);
    EXPECT_EQ(ISRGETBUFFERTAIL(), 0);
    EXPECT_EQ(ISRGETBUFFSTATUS(), 0) << "the half flag stays";
    // Only the Pro Audio acknowledges by writing +0x801. For the SB16 the comparison is with
    // 0xFFFF, an offset outside the mapped range, and its acknowledging read is checked on the
    // next line.
    for (auto [off, v] : card.writes) EXPECT_NE(kCard == "proaudio" ? 0x801 : 0xFFFF, off) << "acknowledged";
    for (uint16_t off : card.reads) EXPECT_NE(off, 0x0F) << "acknowledged";
  }
  // Inactive, every card's interrupt goes on.
  ISRCLEARPCMACTIVEFLAG();
  // All status bits are set, so the card claims the interrupt and only the cleared active flag can
  // send it on.
  card.status = 0xFF;
  // Counted afresh, since whether the first interrupt was passed on depends on the card.
  const int before = previousCalls;
  const WORD tail = ISRGETBUFFERTAIL();
  Interrupt();
  EXPECT_EQ(previousCalls, before + 1);
  EXPECT_EQ(ISRGETBUFFERTAIL(), tail);
  if (kCard.starts_with("cardd")) {
    EXPECT_TRUE(card.writes.empty()) << "the card is not asked";
  }
}

TEST_F(CardLibrary, HalvesAlternateFromTheFirstAfterEveryModeSetUp) {
  if (kCard != "sb16" && kCard != "proaudio") GTEST_SKIP() << "plays in halves of one buffer only here";
  ASSERT_EQ(ISRALLOCPCMBUFFERS(kBufferWords), 0);
  // The first round ends with the flag at 1 and three slots taken. The second passes only if
  // ISRSETMODE starts again at the first half and at slot 0.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ISRCLEARPCMACTIVEFLAG();
    ISRSETMODE(ISRMODE_PLAY, kBlock, kSlots);
    QueuePlay(3);
    ISRSETPCMACTIVEFLAG();
    card.status = kCard == "sb16" ? 0x02 : 0x08;
    std::vector<int> flags, first, second;
    for (int i = 0; i < 3; ++i) {
      Interrupt();
      flags.push_back(ISRGETBUFFSTATUS());
      first.push_back(PatternOf(Buffer1(), kBlock));
      second.push_back(PatternOf(Buffer1() + kBlock, kBlock));
      // Acknowledged: SB16 by a read of +0x0F, Pro Audio by 0 written to +0x801.
      if (kCard == "sb16")
        EXPECT_NE(std::find(card.reads.begin(), card.reads.end(), 0x0F), card.reads.end());
      else
        EXPECT_NE(std::find(card.writes.begin(), card.writes.end(), std::pair<uint16_t, int>{0x801, 0}),
                  card.writes.end());
    }
    // Interrupt 1 puts slot 1 in the first half and leaves the flag at 1, interrupt 2 puts slot 2
    // in the second half and leaves 0, and interrupt 3 comes back to the first half with slot 3.
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(second[1], 2);
    EXPECT_EQ(first[2], 3);
  }
}

TEST_F(CardLibrary, CardDStatusChoosesTheBuffersOrHalves) {
  if (!kCard.starts_with("cardd")) GTEST_SKIP() << "CardD boards only";
  ASSERT_EQ(ISRALLOCPCMBUFFERS(kBufferWords), 0);
  const bool plus = kCard == "carddplus";
  for (uint8_t status : {uint8_t{0x00}, uint8_t{0x04}}) {
    SCOPED_TRACE(status);
    // Refilled for each status, so a play block left by the previous pass cannot satisfy the
    // checks below.
    std::memset(Buffer1(), 0x55, 2u * kBufferWords);
    std::memset(Buffer2(), 0x55, 2u * kBufferWords);
    card.status = status;
    ISRCLEARPCMACTIVEFLAG();
    ISRSETMODE(ISRMODE_PLAYRECORD, kBlock, kSlots);
    QueuePlay(1);
    const bool bit2 = (status & 0x04) != 0;
    // Where the card left its recorded block.
    uint8_t* recSource = plus ? Buffer2() + (bit2 ? kBlock : 0) : (bit2 ? Buffer2() : Buffer1());
    // On the plain CardD bit 2 picks one of two buffers, used both ways, so the recorded block
    // must be copied out before the play block overwrites it. On the plus, Buffer1 plays, Buffer2
    // records and bit 2 picks the half of each.
    uint8_t* playDest = plus ? Buffer1() + (bit2 ? kBlock : 0) : recSource;
    PutWord(recSource, kBlock, 0x0A0A);
    ISRSETPCMACTIVEFLAG();
    Interrupt();
    EXPECT_EQ(ISRGETBUFFSTATUS(), bit2 ? 0 : 1);
    EXPECT_EQ(PatternOf(ring_ + kSlots * kBlock / 2, kBlock), 0x0A0A) << "recorded from the card's buffer";
    EXPECT_EQ(PatternOf(playDest, kBlock), 1) << "played into the card's buffer";
    EXPECT_EQ(card.writes.front(), (std::pair<uint16_t, int>{4, 0})) << "acknowledged";
  }
}

// The board cannot say whether it interrupted: an interrupt whose line the controller does not
// have in service (a spurious one) is passed on and moves nothing; the card's next real one does.
TEST_F(CardLibrary, ACardDInterruptTheControllerDidNotServiceMovesNoBlock) {
  if (!kCard.starts_with("cardd")) GTEST_SKIP() << "CardD boards only";
  ASSERT_EQ(ISRALLOCPCMBUFFERS(kBufferWords), 0);
  ISRSETMODE(ISRMODE_PLAY, kBlock, kSlots);
  QueuePlay(3);
  ISRSETPCMACTIVEFLAG();
  card.writes.clear();
  // Calls the hooked handler directly, without raising the line, so the controller has nothing in
  // service. The log is cleared by hand above because Interrupt() is not used.
  vyr::machine::CallAsInterrupt(vyr::machine::GetVector(kVector));
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0) << "a spurious interrupt moved a block";
  EXPECT_EQ(previousCalls, 1);
  for (auto [off, v] : card.writes) EXPECT_NE(off, 4) << "the card was acknowledged";
  Interrupt();
  EXPECT_EQ(ISRGETBUFFERTAIL(), 1);
  EXPECT_EQ(previousCalls, 1);
}

TEST_F(CardLibrary, MultiSoundDrainsTheQueueInTheWindow) {
  if (kCard != "multisound") GTEST_SKIP() << "MultiSound only";
  std::vector<uint8_t> window(0x8000, 0);
  // Given before the allocation, so that the buffers are laid in this window.
  ISRINITDSPBASEPTR(window.data());
  ASSERT_EQ(ISRALLOCPCMBUFFERS(kBufferWords), 0);
  ISRSETMODE(ISRMODE_PLAYRECORD, kBlock, kSlots);
  QueuePlay(1);
  ISRSETPCMACTIVEFLAG();
  // An empty queue: only the acknowledge, the bank and the end of interrupt.
  PutLe16(window.data() + 0x7F22, 3);
  Interrupt();
  EXPECT_EQ(ISRGETBUFFERTAIL(), 0);
  EXPECT_EQ(ISRGETBUFFERRECHEAD(), 0);
  EXPECT_EQ(card.reads, (std::vector<uint16_t>{7}));
  // Two entries: record buffer 3 full, play buffer 2 wants data.
  PutWord(window.data() + 0x4000, kBlock, 0x0C0C);
  PutLe16(window.data() + 0x7260, 0x0103);
  PutLe16(window.data() + 0x7262, 0x0002);
  PutLe16(window.data() + 0x7F24, 0);
  // Head 0 and tail 2 count entries, not bytes: the two words at 0x7260 and 0x7262 are both
  // pending, and one interrupt must handle both.
  PutLe16(window.data() + 0x7F26, 2);
  Interrupt();
  EXPECT_EQ(GetLe16(window.data() + 0x7F24), 2) << "the head follows the entries";
  EXPECT_EQ(GetLe16(window.data() + 0x7F0E), 16) << "record job tail";
  EXPECT_EQ(GetLe16(window.data() + 0x7F06), 16) << "play job tail";
  EXPECT_EQ(PatternOf(ring_ + kSlots * kBlock / 2, kBlock), 0x0C0C);
  EXPECT_EQ(PatternOf(window.data() + 0x2400, kBlock), 1);
  EXPECT_EQ(ISRGETLASTRECBUFFADDR(), nullptr) << "this build keeps no last block";
  EXPECT_EQ(card.writes.back(), (std::pair<uint16_t, int>{0x0C, 0})) << "left on the play bank";
  // Made inactive before the window is withdrawn, so no later interrupt works on a window that is
  // gone.
  ISRCLEARPCMACTIVEFLAG();
  ISRINITDSPBASEPTR(nullptr);
}

}  // namespace
