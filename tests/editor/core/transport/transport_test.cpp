// The transport engine with the MultiMedia back-end on the virtual clock: a minimal play state of
// the test's own (in the Mix Region preview's row, whose own routines are not built) reads a source whose frame i holds i + 1,
// and the wave-out endpoint captures what is played to a file.
#include "core/transport/transport.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "cards/mmwave/mmwave.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "dos.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "kernel/bytes.h"
#include "kernel/task.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "vyrisr.h"
#include "win.h"

#include "editor/pattern_wav.h"

#include "editor/wave_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Byte positions within the source, not frames: gSourcePos is what has been handed out so far and
// gSourceEnd the total. Both are set by TestStart, so one source serves one play.
uint32_t gSourcePos = 0, gSourceEnd = 0;
uint32_t gShown = 0;
// Both are updated by TestTick and reset in SetUp, since globals outlive a single test. The -1
// means that no tick has filled a slot, which a fill with 0 queued could not be told from
// otherwise.
int gFillsAboveThreshold = 0;
int gMostQueuedAtAFill = -1;

// Delivers the next slot and returns its byte count: less than a full slot at the end of the
// source, then 0. A frame's value comes from its byte position, so position 16384 holds 16384 / 4
// + 1 = 4097, and no frame is 0, which is kept for silence. Totals must be multiples of 4, because
// the loop writes whole frames.
uint16_t ReadPattern(uint8_t* slot) {
  const uint32_t n = std::min<uint32_t>(BlockBytes, gSourceEnd - gSourcePos);
  for (uint32_t k = 0; k < n; k += 4) PutLe32(slot + k, (gSourcePos + k) / 4 + 1);
  gSourcePos += n;
  QueuedFilePos = gSourcePos;
  return static_cast<uint16_t>(n);
}

void Show(uint16_t, uint32_t pos) { gShown = pos; }

// Wraps PlayTick to record how full the ring was when a slot was read. The count and the old head
// are taken before the call because PlayTick may move them; a changed FifoHead afterwards means
// that a slot was filled.
uint16_t TestTick() {
  // FifoBlockCount is added before the subtraction so that a wrapped head gives no negative
  // number: head 2 and tail 120 of 128 give (2 + 128 - 120) % 128 = 10 queued slots.
  const uint16_t queued = static_cast<uint16_t>((ISRGETBUFFERHEAD() + FifoBlockCount - ISRGETBUFFERTAIL()) % FifoBlockCount);
  const uint16_t head = FifoHead;
  const uint16_t result = PlayTick(ReadPattern, Show);
  // With 128 slots and a latency of 16, a fill counts here from 109 queued slots upwards (109 + 16
  // + 3 = 128); 108 is still allowed.
  if (FifoHead != head && queued + PlayLatencyBlocks + 3 >= FifoBlockCount) ++gFillsAboveThreshold;
  if (FifoHead != head) gMostQueuedAtAFill = std::max<int>(gMostQueuedAtAFill, queued);
  return result;
}

// Returns 0 whether or not the play started, so tests look at PcmActiveFlag and TransportState.
// The checks come first so that a refused start leaves the running play's source and ring alone.
// The source range must be set before the preload, which already reads through ReadPattern, and
// the ring is filled before the card starts.
uint16_t TestStart(uint32_t bytes) {
  if (TransportState != TS_STOPPED || PcmActiveFlag) return 0;
  if (AcquireTransportCard(TS_MIXPREVIEW)) return 0;
  EnterTransportState(TS_MIXPREVIEW, TestTick);
  gSourcePos = 0;
  gSourceEnd = bytes;
  PreloadPlaySlots(0, PlayPreloadSlots(), ReadPattern);
  StartTransportCard();
  return 0;
}

// A missing file gives an empty vector, not an error; the callers' size checks catch it.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // "TR" and six letters of the test name make the eight characters of a DOS directory name.
    // Tests whose names share their first six letters would share a folder.
    std::string folder = "C:\\TR" + name.substr(0, 6);
    DosMakeDirectory(folder.c_str());
    ASSERT_EQ(DosChangeDirectory(folder.c_str()), 0u);
    const char* tmp = std::getenv("VYR_TEST_TMP");
    std::filesystem::create_directories(std::string(tmp ? tmp : "/tmp") + "/transport");
    out_ = std::string(tmp ? tmp : "/tmp") + "/transport/" + name + ".wav";
    // Without this, a test whose play writes nothing could pass on the capture of an earlier run.
    std::filesystem::remove(out_);
    vyr::machine::MachineConfig config = vyr::machine::Config();
    config.audio_out = "file:" + out_;
    config.audio_in = "null";
    vyr::machine::SetConfig(config);
    hInstMain = vyr::kernel::ProgramInstance();
    // A first start has no device chosen; the setup window's OK then restarts the card.
    vyr::harness::PushAnswer("OK");
    ASSERT_EQ(InitializeProc(), InitOk);
    ASSERT_TRUE(ChooseWaveDevices());
    // Start-up logs its own message box; clearing the lines lets a test expect an empty log, or
    // exactly one line, from its own actions.
    vyr::harness::ClearEventLines();
    gFillsAboveThreshold = 0;
    gMostQueuedAtAFill = -1;
  }
  void TearDown() override { ShutdownProc(); }

  static void RunWhileActive(vyr::machine::Nanos limit = 120 * vyr::machine::kSecond) { RunTransportFor(limit); }

  // Skips the 44 bytes of a plain WAV header. A shorter file yields no audio, which then fails the
  // size check in ExpectPatternThenSilence.
  std::vector<uint8_t> Captured() const {
    auto file = ReadBytes(out_);
    return file.size() < 44 ? std::vector<uint8_t>{} : std::vector<uint8_t>(file.begin() + 44, file.end());
  }

  // Stops at the first wrong frame, as one lost slot would otherwise report thousands. The size
  // check must come first because the loop and the silence test index up to bytes; when it fails
  // it leaves this helper, not the calling test.
  static void ExpectPatternThenSilence(const std::vector<uint8_t>& audio, uint32_t bytes) {
    ASSERT_GE(audio.size(), bytes);
    for (uint32_t k = 0; k < bytes; k += 4) {
      if (GetLe32(&audio[k]) != k / 4 + 1) {
        ADD_FAILURE() << "frame " << k / 4 << " holds " << GetLe32(&audio[k]);
        return;
      }
    }
    EXPECT_TRUE(std::all_of(audio.begin() + bytes, audio.end(), [](uint8_t b) { return b == 0; }));
  }

  std::string out_;
};

TEST_F(TransportTest, StartPreloadsLatencyPlusTwoSlotsAndPlaysEverySampleOnce) {
  // Holds the test to the latency its numbers are based on: 16 + 2 = 18 slots preloaded, out of
  // 128.
  ASSERT_EQ(PlayLatencyBlocks, 16);
  const uint32_t bytes = 40u * 16384 + 1000;
  TestStart(bytes);
  ASSERT_EQ(PcmActiveFlag, 1);
  EXPECT_EQ(FifoBlockCount, 128);
  EXPECT_EQ(FifoHead, PlayLatencyBlocks + 2);
  EXPECT_EQ(ISRGETBUFFERHEAD(), PlayLatencyBlocks + 2);
  RunWhileActive();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_EQ(hWaveOut, 0) << "the stop releases the device";
  EXPECT_EQ(gFillsAboveThreshold, 0) << "a slot was read with FifoBlockCount - 19 or more queued";
  EXPECT_GE(ISRCHECKSTOPPLAYFLAG(), PlayLatencyBlocks - PreloadSilentBlocks);
  EXPECT_EQ(gShown, bytes) << "the final position";
  auto audio = Captured();
  ExpectPatternThenSilence(audio, bytes);
  // The silence after the last frame must stay below 17 slots (16 + 1), so a play that runs on too
  // long fails even though its samples are right.
  EXPECT_LT(audio.size(), bytes + (uint32_t{PlayLatencyBlocks} + 1u) * BlockBytes);
}

// A source far longer than the ring: the ticks fill it up to the threshold and no further.
TEST_F(TransportTest, RefillsStopOneSlotBelowTheThreshold) {
  const uint32_t bytes = 3u * 128 * 16384;
  TestStart(bytes);
  ASSERT_EQ(FifoBlockCount, 128);
  RunWhileActive();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(gFillsAboveThreshold, 0) << "a slot was read with FifoBlockCount - 19 or more queued";
  // Together with the check above this pins the threshold from both sides: no slot was read at 109
  // or more queued, and at least one was read at 128 - 16 - 4 = 108.
  EXPECT_EQ(gMostQueuedAtAFill, FifoBlockCount - PlayLatencyBlocks - 4) << "the ring never filled to the threshold";
  ExpectPatternThenSilence(Captured(), bytes);
}

// 4000 bytes are 1000 frames, less than one slot. One data slot and 15 silent ones bring the head
// to 16, where a long source would have brought it to 18.
TEST_F(TransportTest, PlayShorterThanOneSlotCountsSilentSlotsAndEndsByItself) {
  const uint32_t bytes = 4000;
  TestStart(bytes);
  EXPECT_EQ(PreloadSilentBlocks, PlayLatencyBlocks - 1);
  EXPECT_EQ(FifoHead, PlayLatencyBlocks) << "the data slot and latency - 1 silent ones";
  RunWhileActive();
  EXPECT_EQ(TransportState, TS_STOPPED);
  ExpectPatternThenSilence(Captured(), bytes);
}

// The ring never holds more of the card's smallest slots than the stamp tables have entries.
TEST_F(TransportTest, TheRingIsCappedAt2200TimesTheCardBufferWords) {
  struct Case {
    uint16_t words;
    uint32_t size;
  };
  const uint16_t saved = PcmBufferWords;
  // At 512 words the cap is 2200 * 512 = 1,126,400 bytes, which is 1100 slots of 1024 bytes; 953
  // words give 2,096,600 bytes and again 1100 slots. At 8192 words the start size itself applies.
  for (const Case& c : {Case{512, 2200u * 512}, Case{953, 2200u * 953}, Case{8192, kFifoStartSize}}) {
    GlobalPageUnlock(hFifoBuff);
    GlobalUnlock(hFifoBuff);
    GlobalFree(hFifoBuff);
    hFifoBuff = 0;
    PcmBufferWords = c.words;
    // AllocFifoBuffer leaves the size it settled on in FifoSize, so each case has to start again
    // from the full size.
    FifoSize = kFifoStartSize;
    ASSERT_EQ(AllocFifoBuffer(), 0);
    EXPECT_EQ(FifoSize, c.size) << c.words;
    EXPECT_LE(FifoSize / (2u * c.words), kFifoStampSlots) << c.words;
  }
  PcmBufferWords = saved;
}

TEST_F(TransportTest, StopWhileStoppedOrWhileATriggerWaitIsArmedChangesNothing) {
  StopTransport();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_TRUE(vyr::harness::EventLines().empty());

  TestStart(100u * 16384);
  ASSERT_EQ(PcmActiveFlag, 1);
  const HWAVEOUT device = hWaveOut;
  // The wait is armed by hand while the play runs. The same StopTransport call is ignored now and
  // works once the flag is cleared; the unchanged handle shows that the device was not closed in
  // between.
  SmpteTriggerWait = 1;
  StopTransport();
  EXPECT_EQ(TransportState, TS_MIXPREVIEW);
  EXPECT_EQ(PcmActiveFlag, 1);
  EXPECT_EQ(hWaveOut, device);
  SmpteTriggerWait = 0;
  StopTransport();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(PcmActiveFlag, 0);
}

TEST_F(TransportTest, StartWhileATransportRunsTouchesNothing) {
  TestStart(100u * 16384);
  ASSERT_EQ(PcmActiveFlag, 1);
  // A copy of the whole ring, since a start that got as far as the preload would overwrite its
  // first slots. The second TestStart returns at its first check, before asking for the card, so
  // the access flag stays 1 and no message appears.
  const std::vector<uint8_t> ring(PtrFifoStart, PtrFifoStart + FifoSize);
  const uint16_t head = ISRGETBUFFERHEAD(), tail = ISRGETBUFFERTAIL();
  const HWAVEOUT device = hWaveOut;
  TestStart(5000);
  EXPECT_TRUE(std::equal(ring.begin(), ring.end(), PtrFifoStart));
  EXPECT_EQ(ISRGETBUFFERHEAD(), head);
  EXPECT_EQ(ISRGETBUFFERTAIL(), tail);
  EXPECT_EQ(hWaveOut, device);
  EXPECT_EQ(SoundCardAccessFlag, 1);
  EXPECT_TRUE(vyr::harness::EventLines().empty()) << "no access message";
  StopTransport();
}

TEST_F(TransportTest, HeaderCountFollowsTheMessageQueue) {
  struct Case {
    int16_t queue;
    uint16_t headers;
  };
  // The count is chosen in CardInitialize, so each queue size needs a fresh shutdown and start.
  // Both latencies follow the header count, which is where the 16 in the play tests comes from.
  for (const Case& c : {Case{8, 6}, Case{16, 6}, Case{24, 16}, Case{32, 16}}) {
    nMsgQueueSize = c.queue;
    CardShutdown();
    CardInitialize();
    EXPECT_EQ(WaveHeaderCount, c.headers) << c.queue;
    EXPECT_EQ(PlayLatencyBlocks, c.headers) << c.queue;
    EXPECT_EQ(RecLatencyBlocks, c.headers) << c.queue;
  }
}

TEST_F(TransportTest, NoDeviceChosenRefusesWithTheAccessMessage) {
  Prefs.WaveOutDevice = 0xFFFF;
  vyr::harness::PushAnswer("OK");
  TestStart(5000);
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_EQ(TransportState, TS_STOPPED);
  const auto& lines = vyr::harness::EventLines();
  ASSERT_EQ(lines.size(), 1u);
  // The log writes the box's line break as a backslash and an n, hence the doubled backslash.
  EXPECT_EQ(lines[0], "messagebox \"WARNING!\" \"SoundCard Access Denied!\\nCheck Setup Options!\" -> OK");
}

}  // namespace

namespace {

TEST_F(TransportTest, QuietWaveOutVolumeIsRaisedToThreeQuarters) {
  struct Case {
    DWORD found, used;
  };
  // The low word is the left channel and the high word the right. In the second case left is full
  // and right is 0x3FFF, yet both end at 0xC000, so one quiet channel is enough to replace the
  // pair; 0x8000 on both is left alone.
  for (const Case& c : {Case{0x20003000, 0xC000C000}, Case{0x3FFFFFFF, 0xC000C000}, Case{0x80008000, 0x80008000}}) {
    waveOutSetVolume(0, c.found);
    CardInitMixer();
    EXPECT_EQ(InitialPlayLevel, c.found);
    EXPECT_EQ(SavedPlayLevel, c.used);
    DWORD now = 0;
    waveOutGetVolume(0, &now);
    EXPECT_EQ(now, c.used);
  }
}

TEST_F(TransportTest, FullDuplexNeedsBothDevicesToOpen) {
  EXPECT_EQ(HalfDuplexFlag, 0) << "both devices chosen and free";
  EXPECT_EQ(hWaveOut, 0);
  EXPECT_EQ(hWaveIn, 0);
  Prefs.WaveInDevice = 0xFFFF;
  CardTestFullDuplex();
  EXPECT_EQ(HalfDuplexFlag, 1);
  EXPECT_EQ(hWaveOut, 0);
  EXPECT_EQ(hWaveIn, 0);
}

TEST_F(TransportTest, HalfDuplexOpenClosesTheOtherDirectionFirst) {
  HalfDuplexFlag = 1;
  ASSERT_EQ(CardOpenRecordDevice(), 0);
  EXPECT_NE(hWaveIn, 0);
  ASSERT_EQ(CardOpenPlayDevice(), 0);
  EXPECT_NE(hWaveOut, 0);
  EXPECT_EQ(hWaveIn, 0);
  EXPECT_EQ(SoundCardAccessFlag, 1);
  CardClosePlayDevice();
}

TEST_F(TransportTest, FilledSlotResubmitsOnlyTheLowestStarvedHeader) {
  ASSERT_EQ(AcquireTransportCard(TS_MIXPREVIEW), 0);
  // No tick routine, so nothing refills the ring behind the test's back; the test moves the head
  // itself.
  EnterTransportState(TS_MIXPREVIEW, nullptr);
  CardStartTransport(PlayModeFlag, RecordModeFlag);  // nothing queued: every header starves
  for (uint16_t i = 0; i < WaveHeaderCount; ++i) EXPECT_EQ(PtrPlayWaveHdr[i]->dwUser, 1u) << i;
  // Makes slot 0 look filled. One submit should hand it to header 0, pointing straight into the
  // ring, and advance the tail to 1; head and tail are then equal, which means empty.
  ISRSETBUFFERHEAD(1);
  CardSubmitPlayBuffers();
  EXPECT_EQ(PtrPlayWaveHdr[0]->dwUser, 0u);
  EXPECT_EQ(PtrPlayWaveHdr[1]->dwUser, 1u);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(PtrPlayWaveHdr[0]->lpData), PtrFifoStart);
  EXPECT_EQ(ISRGETBUFFERTAIL(), 1);
  CardSubmitPlayBuffers();
  EXPECT_EQ(PtrPlayWaveHdr[1]->dwUser, 1u) << "the ring is empty again: the header stays marked";
  StopTransport();
  EXPECT_EQ(hWaveOut, 0);
}

TEST_F(TransportTest, StopAfterAFailedOpenOnlyClearsTheModeFlags) {
  ASSERT_EQ(CardOpenPlayDevice(), 0);
  const HWAVEOUT device = hWaveOut;
  // Sets up by hand the state of an open device without card access. CardStopTransport must then
  // leave the handle alone, so the test closes it itself at the end.
  SoundCardAccessFlag = 0;
  PcmActiveFlag = 1;
  PlayModeFlag = 1;
  RecordModeFlag = 2;
  CardStopTransport();
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_EQ(PlayModeFlag, 0);
  EXPECT_EQ(RecordModeFlag, 0);
  EXPECT_EQ(hWaveOut, device) << "the device is the caller's to close";
  CardClosePlayDevice();
}

std::vector<uint8_t> gRecorded;
int gTakenTooEarly = 0;

// Takes at most one slot per tick. The bytes are copied before ReleaseRecordSlot gives the slot
// back, and the queue is checked before the release as well. With a latency of 16, a slot handed
// out at 18 or fewer queued is too early.
uint16_t RecordPatternTick() {
  if (uint8_t* slot = NextRecordSlot(nullptr)) {
    if (RecQueuedBlocks <= RecLatencyBlocks + 2) ++gTakenTooEarly;
    gRecorded.insert(gRecorded.end(), slot, slot + BlockBytes);
    ReleaseRecordSlot();
  }
  return TICK_RUNNING;
}

TEST_F(TransportTest, RecordSideDeliversTheInputInOrderAndKeepsLatencyPlusTwoSlotsBack) {
  // 122,880 frames, or 491,520 bytes. As slots are held back, the last of them arrive only after
  // more input has followed, so the loop below runs on past the end of the pattern.
  const uint32_t frames = 30u * 8192 / 4 * 2;
  const std::string in = out_ + "-in.wav";
  WritePatternWav(in, frames);
  vyr::machine::MachineConfig config = vyr::machine::Config();
  config.audio_in = "file:" + in;
  vyr::machine::SetConfig(config);

  gRecorded.clear();
  ASSERT_EQ(AcquireTransportCard(TS_RESTORE), 0);
  EnterTransportState(TS_RESTORE, RecordPatternTick);
  CardPrepareRecord();
  StartTransportCard();
  // A limit on the virtual clock, so that a record side that delivers nothing ends in a failed
  // size check, not an endless loop.
  const vyr::machine::Nanos end = vyr::machine::Now() + 30 * vyr::machine::kSecond;
  int shortQueue = 0;
  MSG msg;
  while (gRecorded.size() < size_t{frames} * 4 && vyr::machine::Now() < end) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      ServiceTransport();
      if (RecQueuedBlocks < RecLatencyBlocks) ++shortQueue;
    }
  }
  vyr::harness::PushAnswer("OK");  // the restore's stop reports a restore that did not finish
  StopTransport();
  EXPECT_EQ(shortQueue, 0) << "the slots handed to the driver always count as waiting";
  EXPECT_EQ(gTakenTooEarly, 0);
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(hWaveIn, 0);
  ASSERT_GE(gRecorded.size(), size_t{frames} * 4);
  for (uint32_t i = 0; i < frames; ++i) {
    if (GetLe32(&gRecorded[size_t{i} * 4]) != i + 1) {
      ADD_FAILURE() << "frame " << i << " holds " << GetLe32(&gRecorded[size_t{i} * 4]);
      break;
    }
  }
}

// Start-up with extended memory cut into 384 KB pieces: every table fits, the ring at no size
// above 384 KB does.
TEST(TransportRing, CappedTo384KBByFailedAllocationsEndsStartUp) {
  DosMakeDirectory("C:\\TRRING");
  ASSERT_EQ(DosChangeDirectory("C:\\TRRING"), 0u);
  hInstMain = vyr::kernel::ProgramInstance();
  std::vector<HGLOBAL> pieces;
  // Each 384 KB piece is followed by a 16-byte block that is not freed. When the pieces are
  // released below, these blocks keep neighbouring holes from joining into a larger one.
  for (;;) {
    const HGLOBAL piece = GlobalAlloc(GMEM_FIXED, kFifoMinSize);
    if (!piece) break;
    pieces.push_back(piece);
    if (!GlobalAlloc(GMEM_FIXED, 16)) break;
  }
  ASSERT_GT(pieces.size(), 8u);
  for (HGLOBAL piece : pieces) GlobalFree(piece);
  vyr::harness::PushAnswer("OK");  // no device chosen yet
  vyr::harness::PushAnswer("OK");
  vyr::harness::ClearEventLines();
  EXPECT_EQ(WinMain(hInstMain, 0, const_cast<LPSTR>(""), SW_SHOWNORMAL), 0);
  // The search for a ring came down to the smallest size and still kept none: the handle is 0 and
  // start-up ends with the error box.
  EXPECT_EQ(FifoSize, kFifoMinSize);
  EXPECT_EQ(hFifoBuff, 0);
  const auto& lines = vyr::harness::EventLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "messagebox \"Error\" \"Memory Allocation Error!\" -> OK"),
            lines.end());
}

}  // namespace
