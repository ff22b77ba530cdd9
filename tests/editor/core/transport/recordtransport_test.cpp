// The record transports with the MultiMedia back-end on the virtual clock. The wave-in endpoint
// reads a file whose frame i holds i + 1, so every recorded frame tells where in the input it
// came from: a take must be runs of consecutive values, one run per recording pass.
#include "core/transport/recordtransport.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/popups/messagepopup.h"
#include "core/files/peakfile.h"
#include "core/pending/pending.h"
#include "core/record/recordwindow.h"
#include "core/record/remoterecordview.h"
#include "cards/cardrecord.h"
#include "core/views/viewgeometry.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "dos.h"
#include "editing/seqlist.h"
#include "editing/tables.h"
#include "harness/testapi.h"
#include "harness/eventlog.h"
#include "harness/faults.h"
#include "harness/idle.h"
#include "kernel/bytes.h"
#include "kernel/task.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "vyrisr.h"
#include "editor/multitrack/blank_track.h"
#include "win.h"
#include "editor/caption_fit.h"
#include "editor/pattern_wav.h"

#include "editor/wave_session.h"
#include "editor/sound_fixture.h"
#include "editor/sox_oracle.h"
#include "harness/faults.h"
#include "kernel/dosfs.h"
#include "core/record/takeheader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vyr::machine::kSecond;
using vyr::machine::Nanos;

// Twelve seconds of input, 529,200 frames numbered from 1. A frame is four bytes, so its number is
// read back as one little-endian 32-bit value. The takes whose runs are checked stay shorter than
// the input.
constexpr uint32_t kInputFrames = 44100 * 12;


// A run of consecutive frame values inside a take.
struct TakeRun {
  uint32_t first;   // the value of its first frame
  uint32_t frames;
};

// Cuts a take into runs by reading one frame at a time. The frames 1, 2, 3, 9, 10 give {1, 3} and
// {9, 2}. A lost frame and a repeated frame both begin a new run, so a single run proves that the
// take has neither. An empty take gives no runs, and one to three bytes left over at the end are
// not looked at.
std::vector<TakeRun> RunsOf(const std::vector<uint8_t>& take) {
  std::vector<TakeRun> runs;
  for (size_t k = 0; k + 4 <= take.size(); k += 4) {
    const uint32_t v = GetLe32(&take[k]);
    // The value after a run is its first value plus its length: {1, 3} goes on only with 4.
    if (!runs.empty() && runs.back().first + runs.back().frames == v)
      ++runs.back().frames;
    else
      runs.push_back({v, 1});
  }
  return runs;
}

// Starts the whole program anew for each test, with an input file and a take of the test's own.
// The take is opened directly, with no record window and no header, so byte 0 of TAKE.SND is the
// first recorded frame and RunsOf can read the file as it is.
class RecordTransportTest : public ::testing::Test {
 protected:
  void SetUp() override { Prepare('C', std::nullopt); }

  // The machine's configuration is set before InitializeProc and ChooseWaveDevices run, so that
  // the program starts with this input file and these drives. With no roomLeft the drives stay as
  // they are configured; with a value, the drive letter gets an emptied host folder and that many
  // bytes of capacity.
  void Prepare(char drive, std::optional<uint64_t> roomLeft) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A folder of the test's own, as tests run side by side on the shared drive C:.
    char unique[8];
    // Six hex digits and the terminator take seven of the eight bytes. With RT in front the folder
    // name has eight characters, the most a DOS name allows. The same test gets the same folder in
    // every run.
    std::snprintf(unique, sizeof unique, "%06zX", std::hash<std::string>{}(name) & 0xFFFFFF);
    folder_ = std::string(1, drive) + ":\\RT" + unique;
    const char* tmp = std::getenv("VYR_TEST_TMP");
    fs::create_directories(std::string(tmp ? tmp : "/tmp") + "/record");
    input_ = std::string(tmp ? tmp : "/tmp") + "/record/" + name + "-in.wav";
    WritePatternWav(input_, kInputFrames);
    vyr::machine::MachineConfig config = vyr::machine::Config();
    config.audio_out = "null";
    config.audio_in = "file:" + input_;
    if (roomLeft) {
      ownDrive_ = drive;
      // A drive of the test's own, so that nothing else writing fills it.
      const std::string host = std::string(tmp ? tmp : "/tmp") + "/record/drive-" + name;
      // Files left by an earlier run would take up part of the capacity that the test counts on.
      fs::remove_all(host);
      fs::create_directories(host);
      config.drives[drive].host_folder = host;
      config.drives[drive].capacity = *roomLeft;
    }
    vyr::machine::SetConfig(config);
    hInstMain = vyr::kernel::ProgramInstance();
    vyr::harness::PushAnswer("OK");
    ASSERT_EQ(InitializeProc(), InitOk);
    ASSERT_TRUE(ChooseWaveDevices());
    // Drives are numbered from 0 for A:, so 'C' gives 2 and 'E' gives 4.
    DosSelectDrive(static_cast<UINT>(drive - 'A'));
    // The result is not checked because the folder may be there from an earlier run. Changing into
    // it is what has to succeed, as OpenTake and ReadDosFile use names without a folder.
    DosMakeDirectory(folder_.c_str());
    ASSERT_EQ(DosChangeDirectory(folder_.c_str()), 0u);
    OpenTake();
    // What the start-up logged goes away, so a search through the event lines finds only what the
    // test itself caused.
    vyr::harness::ClearEventLines();
  }

  // Runs after a failed ASSERT as well, so the transport may still be going. It is stopped before
  // the take's files are closed, because stopping still writes to them.
  void TearDown() override {
    // Both conditions count: a recording that waits for its trigger is in TS_RECORD while
    // PcmActiveFlag is still 0.
    if (PcmActiveFlag || TransportState != TS_STOPPED) StopTransport();
    CloseTake();
    // Back to C: first, since a drive of the test's own is taken out of the configuration below
    // and must not be the current one by then.
    DosSelectDrive(2);
    ShutdownProc();
    if (ownDrive_) {
      vyr::machine::MachineConfig config = vyr::machine::Config();
      config.drives.erase(ownDrive_);
      vyr::machine::SetConfig(config);
    }
  }

  // Begins an empty take without a header. _lcreat cuts files of an earlier run to nothing, and
  // the position, length and marks go back to 0 to agree with that. Both a handle of 0 and
  // HFILE_ERROR fail the checks.
  void OpenTake() {
    HandleRecordFile = _lcreat("TAKE.SND", 0);
    HandleRecordPeakFile = _lcreat("TAKE.SPD", 0);
    ASSERT_GT(HandleRecordFile, 0);
    ASSERT_GT(HandleRecordPeakFile, 0);
    RecordHeaderSize = 0;
    ForgetTakeHeader();
    RecordPos = RecordLength = 0;
    TakeMarkBegin = TakeMarkEnd = 0;
  }

  // The handles are set to 0 after closing, which makes a second call harmless: FinishedTake
  // closes the take in the middle of a test and TearDown calls this again.
  void CloseTake() {
    if (HandleRecordFile > 0) _lclose(HandleRecordFile);
    if (HandleRecordPeakFile > 0) _lclose(HandleRecordPeakFile);
    HandleRecordFile = HandleRecordPeakFile = 0;
  }

  // Gives an empty vector when the file cannot be opened, so callers check the size before they
  // look at the content.
  static std::vector<uint8_t> ReadDosFile(const char* name) {
    std::vector<uint8_t> bytes;
    const HFILE f = _lopen(name, OF_READ);
    if (f <= 0) return bytes;
    uint8_t chunk[4096];
    for (;;) {
      const UINT got = _lread(f, reinterpret_cast<char*>(chunk), sizeof chunk);
      // A count of 0 is the end of the file. A failed read ends the loop too and leaves what was
      // read until then.
      if (got == 0 || got == HFILE_ERROR) break;
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    _lclose(f);
    return bytes;
  }

  static void RunFor(Nanos span) { RunTransportFor(span); }

  // The main loop for `span`, with `watch` after every idle pass.
  static void RunWatching(Nanos span, const std::function<void()>& watch) {
    const Nanos end = vyr::machine::Now() + span;
    MSG msg{};
    // The span is only an upper limit. The loop also ends when PcmActiveFlag drops, which is how a
    // transport that stops by itself brings the test on without waiting out the rest.
    while (PcmActiveFlag && vyr::machine::Now() < end) {
      if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      } else {
        // The transport is served only when no message waits, so the messages already posted by
        // the devices are handled before each pass.
        ServiceTransport();
        watch();
      }
    }
  }

  // What a transport that ended by itself has let go of.
  static void ExpectEndedCleanly() {
    EXPECT_EQ(TransportState, TS_STOPPED);
    EXPECT_EQ(PcmActiveFlag, 0);
    EXPECT_EQ(nRecordingFlag, 0);
    EXPECT_EQ(hWaveIn, 0);
    EXPECT_EQ(PtrWorkBuff2, nullptr);
    EXPECT_EQ(PtrPeakData, nullptr);
  }

  // Closes both files before reading, so the peak file can be read right afterwards as well.
  // RecordPos and RecordLength are not touched and can still be compared with the file.
  std::vector<uint8_t> FinishedTake() {
    CloseTake();
    return ReadDosFile("TAKE.SND");
  }

  // Computes the peaks again from the finished take and compares them byte for byte. Only whole
  // groups count: a take that ends inside a group has no entry for the rest. The group count is
  // held in 16 bits, so the take must stay below 65,536 groups.
  static void ExpectPeaksOf(const std::vector<uint8_t>& take, const std::vector<uint8_t>& peaks) {
    const uint16_t groups = static_cast<uint16_t>(take.size() / kPeakGroupBytes);
    std::vector<uint8_t> expected(size_t{groups} * kPeakEntryBytes);
    if (groups) ComputePeakEntries(take.data(), groups, expected.data());
    // The sizes are compared first and end the check when they differ. The comparison below prints
    // only its message, not the two byte vectors.
    ASSERT_EQ(peaks.size(), expected.size());
    EXPECT_TRUE(peaks == expected) << "the peak file differs from the take's own peaks";
  }

  std::string folder_, input_;
  // The letter of the drive Prepare set up for this test, or 0 if there is none. TearDown takes
  // the drive out of the configuration by it.
  char ownDrive_ = 0;
};

// The plain case the others build on: start, record, stop, then compare the file with the input
// frame by frame.
TEST_F(RecordTransportTest, RecordedTakeIsByteExactWithMatchingPeaks) {
  ASSERT_EQ(StartRecord(), 0);
  ASSERT_EQ(TransportState, TS_RECORD);
  EXPECT_EQ(nRecordingFlag, 1);
  RunFor(3 * kSecond);
  StopTransport();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(hWaveIn, 0);
  EXPECT_EQ(nRecordingFlag, 0);
  EXPECT_EQ(PtrWorkBuff2, nullptr);
  // RecordPos counts bytes. Three seconds at 44,100 frames of four bytes come to at most about
  // 529,200, well above the two write-behind blocks asked for below. The take therefore holds
  // blocks written while recording as well as the rest written by the stop.
  const uint32_t recorded = RecordPos;
  EXPECT_GT(recorded, 2u * WriteBehindThreshold) << "more than one write-behind block";
  EXPECT_EQ(RecordLength, recorded);
  EXPECT_EQ(TakeMarkBegin, 0u);
  EXPECT_EQ(TakeMarkEnd, recorded);
  const std::vector<uint8_t> take = FinishedTake();
  ASSERT_EQ(take.size(), recorded);
  const std::vector<TakeRun> runs = RunsOf(take);
  // One run that begins with 1 shows that nothing is missing at the start, between the blocks or
  // where the stop wrote the rest.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 1u) << "the take begins with the first frame of the input";
  // Every 256 bytes of the take add one byte to the peak file: 512,000 recorded bytes would give
  // 2,000.
  EXPECT_EQ(RecordPeakPos, recorded / 256);
  ExpectPeaksOf(take, ReadDosFile("TAKE.SPD"));
}

TEST_F(RecordTransportTest, RecReadyDiscardsUntilThePunchIn) {
  ASSERT_EQ(StartRecordReady(), 0);
  ASSERT_EQ(TransportState, TS_RECREADY);
  RunFor(1 * kSecond);
  EXPECT_EQ(RecordPos, 0u) << "Rec Ready writes nothing";
  // Kept to show that StartRecord goes on with the device that Rec Ready opened, rather than
  // opening it again.
  const HWAVEIN device = hWaveIn;
  ASSERT_EQ(StartRecord(), 0);
  EXPECT_EQ(TransportState, TS_RECORD);
  EXPECT_EQ(hWaveIn, device) << "the punch-in keeps the card running";
  RunFor(1 * kSecond);
  StopTransport();
  const std::vector<uint8_t> take = FinishedTake();
  ASSERT_EQ(take.size(), RecordPos);
  const std::vector<TakeRun> runs = RunsOf(take);
  ASSERT_EQ(runs.size(), 1u);
  // About 44,100 frames came in during the second of Rec Ready. Asking for half of that leaves
  // room for the blocks that were under way at the punch-in.
  EXPECT_GT(runs[0].first, 44100u / 2) << "what came in during Rec Ready is not in the take";
}

// Goes through record, pause, record and stop. The take must then hold exactly two runs, with a
// jump between them as long as the pause.
TEST_F(RecordTransportTest, PauseAndResumeAppendASecondPass) {
  ASSERT_EQ(StartRecord(), 0);
  RunFor(1 * kSecond);
  ASSERT_EQ(StartRecordReady(), 0);
  ASSERT_EQ(TransportState, TS_RECREADY) << "Rec Ready while recording pauses";
  // The position at the pause is both the end of the first pass and the beginning of the second,
  // so the checks below compare against this one value.
  const uint32_t paused = RecordPos;
  EXPECT_EQ(TakeMarkEnd, paused);
  EXPECT_EQ(RecordLength, paused);
  EXPECT_EQ(nRecordingFlag, 0);
  RunFor(1 * kSecond);
  EXPECT_EQ(RecordPos, paused);
  ASSERT_EQ(StartRecord(), 0);
  EXPECT_EQ(TakeMarkBegin, paused);
  RunFor(1 * kSecond);
  StopTransport();
  const std::vector<uint8_t> take = FinishedTake();
  ASSERT_EQ(take.size(), RecordPos);
  const std::vector<TakeRun> runs = RunsOf(take);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].first, 1u);
  EXPECT_EQ(uint64_t{runs[0].frames} * 4, paused) << "the pause writes everything up to where it paused";
  // The first run's value plus its length is the frame that would have come next. With 44,000
  // frames in the first pass that is 44,001, and the second pass must then begin above 66,051,
  // half a second later.
  EXPECT_GT(runs[1].first, runs[0].first + runs[0].frames + 44100 / 2) << "the paused second is skipped";
  ExpectPeaksOf(take, ReadDosFile("TAKE.SPD"));
}

TEST_F(RecordTransportTest, RecMuteRecordsSilence) {
  ASSERT_EQ(ToggleRecMute(), 0);
  ASSERT_EQ(TransportState, TS_RECORD) << "Rec Mute when stopped starts a muted recording";
  EXPECT_EQ(RecIndicatorLook, RecordLook::Muted);
  RunFor(1 * kSecond);
  StopTransport();
  EXPECT_EQ(nRecMuteFlag, 0) << "the stop ends Rec Mute";
  const std::vector<uint8_t> take = FinishedTake();
  // An empty take would pass the count of zero bytes below, so it is ruled out first.
  ASSERT_GT(take.size(), 0u);
  EXPECT_EQ(std::count(take.begin(), take.end(), uint8_t{0}), static_cast<std::ptrdiff_t>(take.size()));
}

TEST_F(RecordTransportTest, RecMuteHoldsTheMetersAtZero) {
  struct Case {
    bool muted;
  };
  // The case without mute comes first and shows that this input does move the meters. Without it,
  // a level of 0 in the muted case would prove nothing. Each stop ends Rec Mute, so the toggle in
  // the second case switches it on.
  for (const Case& c : {Case{false}, Case{true}}) {
    ASSERT_EQ(c.muted ? ToggleRecMute() : StartRecord(), 0);
    ASSERT_EQ(TransportState, TS_RECORD);
    uint16_t most = 0;
    // The highest level of either channel over all idle passes is kept, as a look at the end alone
    // could miss a level that rose and fell again.
    RunWatching(kSecond, [&] { most = std::max({most, VuLeftLevel, VuRightLevel}); });
    StopTransport();
    if (c.muted) {
      EXPECT_EQ(most, 0) << "a muted input moved the meters";
    } else {
      EXPECT_GT(most, 0) << "the input never reached the meters";
    }
  }
}

// A pass that ends short of an earlier one (the take was relocated back) keeps the longer length.
TEST_F(RecordTransportTest, RecordLengthNeverShrinks) {
  struct Case {
    const char* name;
    bool pause;
  };
  for (const Case& c : {Case{"stop", false}, Case{"pause", true}}) {
    RecordPos = 0;
    // The length is only claimed, with no such data on disk: 50 seconds are 8,820,000 bytes. The
    // half second recorded from position 0 ends at about 88,200, far short of it.
    RecordLength = 50u * 176400;
    ASSERT_EQ(StartRecord(), 0);
    RunFor(kSecond / 2);
    // In the pause case the pass ends at StartRecordReady and the stop then comes from Rec Ready.
    // Neither of the two ways may set the length back to the position.
    if (c.pause) {
      ASSERT_EQ(StartRecordReady(), 0);
    }
    StopTransport();
    ASSERT_GT(RecordPos, 0u) << c.name;
    EXPECT_EQ(RecordLength, 50u * 176400) << c.name;
    EXPECT_EQ(TakeMarkEnd, RecordPos) << c.name;
  }
}

// A short write of the take ends the take by itself; what it holds is the input without a gap
// or a repeat, up to where the recording stopped.
TEST_F(RecordTransportTest, AShortTakeWriteEndsTheTakeCleanly) {
  vyr::harness::PushAnswer("OK");  // a message about the failed write, where there is one
  ASSERT_EQ(StartRecord(), 0);
  // Armed only after the start, so the count begins with the running take: "1" is the next file
  // write.
  vyr::harness::ArmFault("file.write", "1");
  RunFor(3 * kSecond);
  ExpectEndedCleanly();
  const uint32_t recorded = RecordPos;
  // 176,400 bytes are one second of sound. The run below the limit shows that the recording ended
  // at its first write instead of using up the three seconds.
  EXPECT_LT(recorded, 176400u) << "the recording went on after the failed write";
  const std::vector<uint8_t> take = FinishedTake();
  ASSERT_EQ(take.size(), recorded);
  const std::vector<TakeRun> runs = RunsOf(take);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 1u);
  ExpectPeaksOf(take, ReadDosFile("TAKE.SPD"));
}

// The same for the peak data, written once per 256 blocks.
TEST_F(RecordTransportTest, AShortPeakWriteEndsTheTakeCleanly) {
  vyr::harness::PushAnswer("OK");
  ASSERT_EQ(StartRecord(), 0);
  bool armed = false;
  // Armed once the peak buffer is full: the next write is the peak file's.
  RunWatching(60 * kSecond, [&] {
    // The fault is armed once. Arming it on each pass would start its count again and could hit a
    // write of the take instead.
    if (!armed && nRecordingFlag && PeakFlushCountdown == 0) {
      vyr::harness::ArmFault("file.write", "1");
      armed = true;
    }
  });
  // If the peak buffer never filled, no write failed, and the checks below would be about an
  // ordinary recording.
  ASSERT_TRUE(armed);
  ExpectEndedCleanly();
  // The stop has to come within ten blocks after the peak buffer fills.
  EXPECT_LT(RecordPos, uint32_t{kPeakFlushChunks + 10} * BlockBytes) << "the recording went on after the failed write";
  const std::vector<uint8_t> take = FinishedTake();
  EXPECT_EQ(take.size(), RecordPos);
  ExpectPeaksOf(take, ReadDosFile("TAKE.SPD"));
}

TEST_F(RecordTransportTest, OverrunWarnsWhenTheEditorStopsDrainingAndRecordingGoesOn) {
  // Emptied so that any text found later was written during this test.
  szOverrunText[0] = '\0';
  ASSERT_EQ(StartRecord(), 0);
  RunFor(kSecond / 2);
  EXPECT_EQ(szOverrunText[0], '\0');
  // The driver's blocks still arrive through the message loop, but nothing drains the ring
  // until it is about to overflow.
  auto queued = [] { return (ISRGETBUFFERRECHEAD() + FifoBlockCount - ISRGETBUFFERRECTAIL()) % FifoBlockCount; };
  const Nanos end = vyr::machine::Now() + 60 * kSecond;
  MSG msg;
  // Stops just before the ring is full, with RecLatencyBlocks + 1 or fewer blocks free. In a ring
  // of 16 with a latency of 3 the loop ends at 12 waiting blocks. The time limit turns a ring that
  // never fills into a failure at the ASSERT below instead of an endless loop.
  while (queued() + RecLatencyBlocks + 1 < FifoBlockCount && vyr::machine::Now() < end) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      vyr::machine::Idle(vyr::machine::kMilli);
    }
  }
  ASSERT_LT(vyr::machine::Now(), end);
  // One tick called by hand meets the nearly full ring. It must report the overrun and still say
  // that the transport is running.
  EXPECT_EQ(RecordTick(), TICK_RUNNING);
  EXPECT_NE(std::string(szOverrunText).find("RECORD BUFFER OVERRUN AT 0:00:00"), std::string::npos) << szOverrunText;
  EXPECT_EQ(TransportState, TS_RECORD);
  RunFor(kSecond);
  EXPECT_EQ(TransportState, TS_RECORD) << "recording goes on";
  StopTransport();
  // The stop also closes the overrun warning, so none is left on the screen.
  EXPECT_EQ(hWndWarning, 0);
}

TEST_F(RecordTransportTest, NoRecordStartWhileAPlayStateRuns) {
  for (const uint16_t state : {TS_PLAYFILE, TS_PLAYMARKED, TS_PLAYSEQUENCE, TS_PLAYTAKE, TS_MULTITRACK}) {
    // The state is set by hand, with no card running. Anything one of the three starts opens or
    // allocates therefore shows in the checks below.
    TransportState = state;
    StartRecord();
    StartRecordReady();
    ToggleRecMute();
    EXPECT_EQ(TransportState, state);
    EXPECT_EQ(PcmActiveFlag, 0);
    EXPECT_EQ(hWaveIn, 0) << "the card was left alone in state " << state;
    EXPECT_EQ(nRecMuteFlag, 0);
    EXPECT_EQ(PtrWorkBuff2, nullptr);
  }
  // No play was ever started, so the state is put back by hand; otherwise TearDown would try to
  // stop one.
  TransportState = TS_STOPPED;
}

TEST_F(RecordTransportTest, NoStartWithoutATake) {
  // Closing sets the handles to 0, and that is the condition under which StartRecord has to leave
  // the card alone.
  CloseTake();
  StartRecord();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(hWaveIn, 0);
}

TEST_F(RecordTransportTest, NothingToPlayRefusesSyncRecord) {
  vyr::tracktest::PutBlankTrack(0);
  // Set beforehand so that the check below shows the refusal clearing a pending request, not one
  // that was never there.
  SmpteTriggerRequest = 1;
  EXPECT_EQ(StartMultiTrackSyncRecord(), 1);
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(SmpteTriggerRequest, 0);
  EXPECT_EQ(hWaveIn, 0);
  EXPECT_EQ(hWaveOut, 0);
  EXPECT_EQ(PtrWorkBuff2, nullptr);
}

TEST_F(RecordTransportTest, SyncRecordFromRecReadyRecordsTheTakeInTheSecondHalfOfTheRing) {
  if (HalfDuplexFlag) GTEST_SKIP() << "the device pair cannot play and record together";
  // 1,764,000 bytes are ten seconds of track. The test plays about two, so the playback cannot
  // reach its end and stop the recording by itself.
  vyr::tracktest::PutBlankTrack(44100 * 4 * 10);
  // The cursor and SyncRecCursorPos begin equal. The cursor is moved further down, and the stop
  // has to bring it back to 4096 and clear the flag.
  MultiTrkCursor = 4096;
  nSyncRecCursorFlag = 1;
  SyncRecCursorPos = 4096;
  ASSERT_EQ(StartRecordReady(), 0);
  RunFor(kSecond / 2);
  ASSERT_EQ(StartMultiTrackSyncRecord(), 0);
  ASSERT_EQ(TransportState, TS_MULTITRACKREC);
  EXPECT_EQ(PtrFifoRecStart, PtrFifoHalf);
  EXPECT_EQ(nRecordingFlag, 1);
  // Nothing else starts while both halves of the ring are in use.
  StartRecordReady();
  PlayTake();
  // A return of 1 means refused. The attempt must also leave the running sync recording as it was.
  EXPECT_EQ(StartMultiTrackSyncRecord(), 1);
  EXPECT_EQ(TransportState, TS_MULTITRACKREC);
  RunFor(2 * kSecond);
  MultiTrkCursor = 123456;  // where the play left it
  StopTransport();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(hWaveIn, 0);
  EXPECT_EQ(hWaveOut, 0);
  EXPECT_EQ(MultiTrkCursor, 4096u) << "the cursor returns to where sync record started";
  EXPECT_EQ(nSyncRecCursorFlag, 0);
  const uint32_t recorded = RecordPos;
  EXPECT_GT(recorded, 44100u * 4);
  EXPECT_EQ(TakeMarkEnd, recorded);
  const std::vector<uint8_t> take = FinishedTake();
  ASSERT_EQ(take.size(), recorded);
  const std::vector<TakeRun> runs = RunsOf(take);
  ASSERT_EQ(runs.size(), 1u);
  // Half a second of Rec Ready lets about 22,050 frames go by. The take has to begin beyond half
  // of these, which leaves room for blocks under way.
  EXPECT_GT(runs[0].first, 44100u / 4) << "what came in during Rec Ready is not in the take";
  ExpectPeaksOf(take, ReadDosFile("TAKE.SPD"));
}

TEST_F(RecordTransportTest, PreloadQuestionGoesOnWithAKeyAndCancelsWithTheRightButton) {
  if (HalfDuplexFlag) GTEST_SKIP() << "the device pair cannot play and record together";
  struct Case {
    UINT message;
    uint16_t result;
    uint16_t state;
  };
  // A key lets the start go on, with result 0. A right click in the client area or on the frame
  // cancels it, with result 1 and the transport still stopped.
  for (const Case c : {Case{WM_KEYDOWN, 0, TS_MULTITRACKREC}, Case{WM_RBUTTONDOWN, 1, TS_STOPPED},
                       Case{WM_NCRBUTTONDOWN, 1, TS_STOPPED}}) {
    // What the devices posted meanwhile goes first, as the main loop would have taken it.
    MSG pending;
    while (PeekMessage(&pending, 0, 0, 0, PM_REMOVE)) DispatchMessage(&pending);
    vyr::tracktest::PutBlankTrack(44100 * 4);
    // Set again for each case, so that every start asks its question.
    PreloadWaitFlag = 1;
    // A click of the left button is not an answer.
    PostMessage(hWndMain, WM_LBUTTONDOWN, 0, 0);
    // The answer is posted before the start, because StartMultiTrackSyncRecord does not return
    // until the question is answered.
    ASSERT_TRUE(PostMessage(hWndMain, c.message, 0, 0)) << c.message;
    EXPECT_EQ(StartMultiTrackSyncRecord(), c.result) << c.message;
    EXPECT_EQ(TransportState, c.state) << c.message;
    EXPECT_EQ(hWndMessage, 0) << "the popup is closed";
    EXPECT_EQ(PcmActiveFlag, c.state == TS_STOPPED ? 0 : 1);
    StopTransport();
    EXPECT_EQ(hWaveIn, 0);
  }
}

// With the trigger on, the state changes to TS_RECORD at once but the card stays closed. Code that
// wants to know whether sound is coming in has to look at PcmActiveFlag, not at the state.
TEST_F(RecordTransportTest, TriggerModeArmsTheRecordingInsteadOfStartingTheCard) {
  SmpteTriggerFlag = 1;
  nCommandLockFlag = 1;  // as the record window holds it
  StartRecord();
  EXPECT_EQ(TransportState, TS_RECORD);
  EXPECT_EQ(SmpteTriggerRequest, 1);
  EXPECT_EQ(PcmActiveFlag, 0) << "the card waits for the trigger time";
  EXPECT_EQ(nCommandLockFlag, 1) << "the record window keeps the session until the start";
  SmpteTriggerFlag = 0;
  StopTransport();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(PtrWorkBuff2, nullptr);
}

// The drive holds 5,644,800 bytes, two seconds more than the thirty at which recording stops by
// itself. The low-disk stop is thus reached soon after the start. The input file lies outside this
// drive and takes none of its room.
class RecordLowDiskTest : public RecordTransportTest {
 protected:
  // Room for 32 seconds of recording on a drive E: of the test's own.
  void SetUp() override { Prepare('E', uint64_t{32} * 176400); }
};

TEST_F(RecordLowDiskTest, StopsBelowThirtySecondsAndKeepsWhatWasRecorded) {
  vyr::harness::PushAnswer("OK");
  ASSERT_EQ(StartRecord(), 0);
  // Ten seconds is a ceiling. The stop is expected after about two, and the limits of one and four
  // seconds below allow for the size of the writes.
  RunFor(10 * kSecond);
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_EQ(PtrWorkBuff2, nullptr);
  const uint32_t recorded = RecordPos;
  EXPECT_GE(recorded, 176400u) << "the stop came after about two seconds";
  EXPECT_LT(recorded, 4u * 176400);
  bool warned = false;
  for (const std::string& line : vyr::harness::EventLines())
    warned = warned || line.find("Record Auto Shutdown!") != std::string::npos;
  EXPECT_TRUE(warned);
  const std::vector<uint8_t> take = FinishedTake();
  ASSERT_EQ(take.size(), recorded) << "nothing recorded is lost";
  ASSERT_EQ(RunsOf(take).size(), 1u);
  ExpectPeaksOf(take, ReadDosFile("TAKE.SPD"));
}

TEST_F(RecordLowDiskTest, PauseThatRunsIntoTheLowDiskStopLeavesTheTransportStopped) {
  vyr::harness::PushAnswer("OK");
  ASSERT_EQ(StartRecord(), 0);
  // Blocks pile up in the ring past the low-disk point; the pause's own ticks reach it.
  const Nanos end = vyr::machine::Now() + 5 * kSecond;
  MSG msg;
  while (vyr::machine::Now() < end) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      vyr::machine::Idle(vyr::machine::kMilli);
    }
  }
  // Nothing called ServiceTransport in the loop above, so none of the five seconds has reached the
  // take yet. The pause below is the first to drain the ring.
  ASSERT_EQ(RecordPos, 0u);
  // The call returns 0 although the transport ends up stopped, so the state has to be checked
  // apart from the result.
  ASSERT_EQ(StartRecordReady(), 0);
  EXPECT_EQ(TransportState, TS_STOPPED) << "no Rec Ready with the card stopped";
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_EQ(PtrWorkBuff2, nullptr);
  EXPECT_EQ(hWaveIn, 0);
  const uint32_t recorded = RecordPos;
  EXPECT_GT(recorded, 0u);
  const std::vector<uint8_t> take = FinishedTake();
  ASSERT_EQ(take.size(), recorded);
  ASSERT_EQ(RunsOf(take).size(), 1u);
  ExpectPeaksOf(take, ReadDosFile("TAKE.SPD"));
}

// ---- The Record SoundFile window ----

class RecordWindowTest : public RecordTransportTest {
 protected:
  // The base class opens a take without a header. It is closed here and replaced by a WAVE take
  // opened through OpenTakeFiles, as the record window expects it.
  void SetUp() override {
    RecordTransportTest::SetUp();
    CloseTake();
    path_ = folder_ + "\\TAKE.WAV";
    OFSTRUCT of;
    // A take left by an earlier run would be continued at its end instead of beginning empty, so
    // it and its peak file are deleted first.
    OpenFile(path_.c_str(), &of, OF_DELETE);
    OpenFile((folder_ + "\\TAKE.WPD").c_str(), &of, OF_DELETE);
    lstrcpy(szAppendExt, ".wav");
    ASSERT_TRUE(OpenTakeFiles(path_.c_str()));
    CreateRecordWindow();
    ASSERT_NE(hWndRecord, 0);
  }
  void TearDown() override {
    // Most tests leave through one of the window's exit buttons, and then there is no window left
    // to close.
    if (hWndRecord) CloseRecordWindow();
    CloseSoundFiles();
    RecordTransportTest::TearDown();
  }
  // Sent, not posted: the command has been carried out when this returns, and the next line can
  // check its effect. A command that opens a box needs its answer queued beforehand.
  static void Press(int id) { SendMessage(hWndRecord, WM_COMMAND, static_cast<WPARAM>(id), 0); }
  static bool Exists(const std::string& name) {
    OFSTRUCT of;
    // OF_EXIST closes the file again by itself, so there is no handle to release.
    return OpenFile(name.c_str(), &of, OF_EXIST) != HFILE_ERROR;
  }
  std::string path_;
};

// Follows a take through the window: record, rewind, play to the end, save. At the save the file
// passes from the Record variables to the Sound ones, and HandleRecordFile goes to 0.
TEST_F(RecordWindowTest, TakeIsPlayedBackAndKeptAsTheSoundFile) {
  EXPECT_EQ(nRecordWindowFlag, 1);
  EXPECT_EQ(nCommandLockFlag, 1);
  Press(kRecRecordButton);
  ASSERT_EQ(TransportState, TS_RECORD);
  RunFor(2 * kSecond);
  Press(kRecStopButton);
  ASSERT_EQ(TransportState, TS_STOPPED);
  const uint32_t recorded = RecordLength;
  ASSERT_GT(recorded, 0u);
  SendMessage(hWndRecord, WM_HSCROLL, SB_PAGELEFT, MAKELPARAM(0, GetDlgItem(hWndRecord, kRecPosBar)));
  EXPECT_EQ(RecordPos, 0u);
  Press(kRecPlayButton);
  ASSERT_EQ(TransportState, TS_PLAYTAKE);
  EXPECT_EQ(nTakePlayFlag, 1);
  // Far more than the two seconds recorded, so playback has to end by itself within the span.
  RunFor(10 * kSecond);
  EXPECT_EQ(TransportState, TS_STOPPED) << "take playback ends at the take's end";
  EXPECT_EQ(nTakePlayFlag, 0);
  EXPECT_EQ(RecordPos, recorded) << "the position is where playback was heard";
  EXPECT_EQ(RecordLength, recorded);
  Press(kRecSaveButton);
  EXPECT_EQ(hWndRecord, 0);
  EXPECT_EQ(nRecordWindowFlag, 0);
  EXPECT_EQ(nCommandLockFlag, 0);
  EXPECT_EQ(HandleRecordFile, 0);
  ASSERT_GT(HandleSoundFile, 0) << "the take is the current sound file";
  EXPECT_EQ(lstrcmpi(szSoundFileName, path_.c_str()), 0);
  EXPECT_EQ(SoundHeaderSize, 44u);
  // Both lengths count sound data only. The 44 bytes of the header are in neither of them.
  EXPECT_EQ(SoundFileLength, recorded) << "the header is in front of every recorded frame";
}

TEST_F(RecordWindowTest, RetakeStartsAgainBehindAFreshHeader) {
  Press(kRecRecordButton);
  RunFor(kSecond);
  Press(kRecStopButton);
  ASSERT_EQ(nTakeRateLockFlag, 1) << "recorded data locks the rate";
  // The answer is queued before the button is pressed, as the question comes up inside the call.
  vyr::harness::PushAnswer("OK");
  Press(kRecRetakeButton);
  EXPECT_EQ(RecordPos, 0u);
  EXPECT_EQ(RecordLength, 0u);
  EXPECT_EQ(nTakeRateLockFlag, 0) << "ReTake clears the rate lock";
  EXPECT_EQ(RecordHeaderSize, 44u) << "the new take keeps room for its header";
  Press(kRecRecordButton);
  RunFor(kSecond);
  Press(kRecStopButton);
  const uint32_t recorded = RecordLength;
  Press(kRecSaveButton);
  const std::vector<uint8_t> file = ReadDosFile(path_.c_str());
  // The file is exactly header plus second pass. A first pass left behind in the file would make
  // it longer.
  ASSERT_EQ(file.size(), 44u + recorded);
  // In a WAVE file with a 44-byte header, the last four bytes of the header, from offset 40, hold
  // the size of the data in bytes.
  EXPECT_EQ(GetLe32(&file[40]), recorded) << "the data chunk holds the second pass only";
  const std::vector<TakeRun> runs = RunsOf(std::vector<uint8_t>(file.begin() + 44, file.end()));
  ASSERT_EQ(runs.size(), 1u) << "the first pass is gone";
  EXPECT_EQ(uint64_t{runs[0].frames} * 4, recorded);
}

// Three tries: while recording the button does nothing, Cancel keeps the window and the take, and
// OK removes both files and closes the window.
TEST_F(RecordWindowTest, ExitDeleteAsksThenRemovesTakeAndPeakFile) {
  Press(kRecRecordButton);
  RunFor(kSecond);
  Press(kRecDeleteButton);
  EXPECT_NE(hWndRecord, 0) << "no exit while recording";
  Press(kRecStopButton);
  vyr::harness::PushAnswer("Cancel");
  Press(kRecDeleteButton);
  EXPECT_NE(hWndRecord, 0);
  vyr::harness::PushAnswer("OK");
  Press(kRecDeleteButton);
  EXPECT_EQ(hWndRecord, 0);
  EXPECT_FALSE(Exists(path_));
  EXPECT_FALSE(Exists(szRecordPeakName));
  EXPECT_EQ(HandleSoundFile, 0);
}

TEST_F(RecordWindowTest, ExitAddMarksTheLastPass) {
  Press(kRecRecordButton);
  RunFor(kSecond);
  Press(kRecReadyButton);
  ASSERT_EQ(TransportState, TS_RECREADY);
  Press(kRecRecordButton);
  RunFor(kSecond);
  Press(kRecStopButton);
  // Copied before the exit, so that the region can be compared with the marks as the recording
  // left them. The first pass is not part of the region, which is why the beginning must be above
  // 0.
  const uint32_t begin = TakeMarkBegin, end = TakeMarkEnd;
  ASSERT_GT(begin, 0u);
  ASSERT_GT(end, begin);
  // The take's last pass becomes a region by the name typed, and is put on the active track.
  PostMessage(hWndRecord, WM_COMMAND, kRecAddButton, 0);
  vyr::harness::PushAnswer("OK");  // for the question that follows the name
  vyr::harness::Script name;
  name.ClickIn("Input Text", 5, 5).Type("Take One").Key("enter");
  ASSERT_TRUE(name.RunUntilIdle()) << name.Error();
  EXPECT_EQ(hWndRecord, 0);
  ASSERT_GT(HandleSoundFile, 0);
  EXPECT_EQ(MarkBegin, begin);
  EXPECT_EQ(MarkEnd, end);
  ASSERT_EQ(SendMessage(RegionsList(), LB_GETCOUNT, 0, 0), 1);
  auto* regions = static_cast<uint8_t*>(GlobalLock(hRegionTable));
  EXPECT_STREQ(reinterpret_cast<const char*>(RegionRecord(regions, 0)), "Take One");
  EXPECT_EQ(RegionRecBegin(RegionRecord(regions, 0)), begin);
  EXPECT_EQ(RegionRecEnd(RegionRecord(regions, 0)), end);
  GlobalUnlock(hRegionTable);
  auto* seq = static_cast<uint8_t*>(GlobalLock(hSeqTable));
  // The sequence now has one entry, which refers to region 0, and MARK_END after it closes the
  // list.
  EXPECT_EQ(SeqEntryRegion(SeqEntry(seq, 0)), 0);
  EXPECT_EQ(SeqEntryRegion(SeqEntry(seq, 1)), MARK_END);
  GlobalUnlock(hSeqTable);
}

// ---- The take on disk when writes fail ----

std::string HostPathOf(const std::string& dos) {
  UINT error = 0;
  const auto full = vyr::kernel::FullDosPath(dos, error);
  // A name that does not make a full DOS path gives an empty string.
  return full ? vyr::kernel::ResolveHost(*full).path : std::string();
}

// A warning box with `text` was shown.
bool Warned(const std::string& text) {
  const std::string box = vyr::harness::Quote("WARNING!") + " " + vyr::harness::Quote(text);
  for (const std::string& line : vyr::harness::EventLines())
    if (line.find(box) != std::string::npos) return true;
  return false;
}

// The WAVE take as another program finds it: its header's sizes agree with the file's, sox reads
// every frame the header counts, and the frames are one pass of the input.
void ExpectTrueWaveTake(const std::string& host, uint32_t samples) {
  // Opened by its host path, past the program's own file functions, so what counts is what really
  // reached the disk.
  std::ifstream in(host, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(file.size(), 44u);
  EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own eight-byte start. Two write-behind blocks, 98,304 bytes, make
  // a file of 98,348 and a RIFF size of 98,340. Here `samples` is a number of bytes, so sox has to
  // find a quarter of it, 24,576 frames.
  EXPECT_EQ(GetLe32(&file[4]), file.size() - 8);
  EXPECT_EQ(GetLe32(&file[40]), samples);
  EXPECT_EQ(SoxFrames(host), std::optional<uint64_t>(samples / 4)) << "sox reads the frames the header counts";
  const std::vector<TakeRun> runs = RunsOf(std::vector<uint8_t>(file.begin() + 44, file.begin() + 44 + samples));
  EXPECT_EQ(runs.size(), 1u) << "one pass, nothing doubled or lost";
}

// Writes counted from the first take write of a pass: the take's 49,152-byte writes each followed
// by a rewrite of its header's sizes, so the 5th write is the third take write, the 4th a header.
TEST_F(RecordWindowTest, WriteFailureStopsWithAMessageAndKeepsATrueTake) {
  struct Case {
    const char* fault;
    const char* spec;
    const char* text;
    bool allKept;  // the stop's final write kept every recorded frame
  };
  // "5" fails once, so the stop's final write can still save the rest. "5+" goes on failing, and
  // only the two blocks written before it remain. "4" hits a header, when the samples themselves
  // are already on disk.
  const Case cases[] = {
      {"disk.full", "5", kTakeWriteFailedText, true},
      {"disk.full", "5+", kTakeWriteFailedText, false},
      {"file.write", "5", kTakeWriteFailedText, true},
      {"disk.full", "4", kHeaderWriteFailedText, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + " = " + c.spec);
    vyr::harness::PushAnswer("OK");
    // Each case begins with an empty take behind a fresh header. The fault is armed afterwards,
    // because the retake writes a header too and would shift the count.
    Press(kRecRetakeButton);
    ASSERT_EQ(RecordHeaderSize, 44u);
    vyr::harness::ClearEventLines();
    vyr::harness::ArmFault(c.fault, c.spec);
    vyr::harness::PushAnswer("OK");
    Press(kRecRecordButton);
    RunFor(2 * kSecond);
    vyr::harness::ClearFaults();
    EXPECT_EQ(TransportState, TS_STOPPED) << "the failure stopped the recording";
    EXPECT_TRUE(Warned(c.text)) << "the failure is told";
    const uint32_t kept = RecordLength;
    if (c.allKept) {
      EXPECT_GT(kept, 2u * WriteBehindThreshold);
    } else {
      // The first and the third write each put 49,152 bytes on disk, so the take must end at
      // 98,304, although more had been recorded by then.
      EXPECT_EQ(kept, 2u * WriteBehindThreshold) << "the take ends where its samples on disk end";
    }
    ExpectTrueWaveTake(HostPathOf(path_), kept);
  }
}

// What a process killed while recording leaves: the header counts every sample up to its last
// refresh, at most one write behind the file.
TEST_F(RecordWindowTest, HeaderStaysTrueWhileTheTakeGrows) {
  Press(kRecRecordButton);
  RunFor(3 * kSecond);
  ASSERT_EQ(TransportState, TS_RECORD);
  const std::string host = HostPathOf(path_);
  std::ifstream in(host, std::ios::binary);
  // The file is read while the recording still holds it open. No stop has run that could have put
  // the header right.
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), 44u + 2 * WriteBehindThreshold);
  const uint32_t counted = GetLe32(&file[40]);
  const uint32_t written = static_cast<uint32_t>(file.size() - 44);
  // Each block is written first and counted in the header afterwards. With 147,456 bytes on disk
  // the header says either 147,456 or, between the two writes, 98,304. It never counts samples
  // that are not there.
  EXPECT_TRUE(counted == written || counted + WriteBehindThreshold == written) << counted << " of " << written;
  EXPECT_EQ(SoxFrames(host), std::optional<uint64_t>(counted / 4));
}

TEST_F(RecordWindowTest, NoRecordingWhenTheHeaderCannotBeReserved) {
  // The retake empties the file and then cannot write the new header. RecordHeaderSize therefore
  // stays 0, and that is what the refusal below goes by.
  vyr::harness::ArmFault("disk.full", "always");
  vyr::harness::PushAnswer("OK");
  Press(kRecRetakeButton);
  EXPECT_EQ(RecordHeaderSize, 0u);
  vyr::harness::ClearEventLines();
  vyr::harness::PushAnswer("OK");
  Press(kRecRecordButton);
  EXPECT_EQ(TransportState, TS_STOPPED) << "recording is refused";
  EXPECT_TRUE(Warned(kNoHeaderRoomText));
  vyr::harness::ClearFaults();
  EXPECT_EQ(std::filesystem::file_size(HostPathOf(path_)), 0u) << "no part of a header is left";
  // No second retake is needed: once the drive takes writes again, the start itself reserves the
  // header.
  Press(kRecRecordButton);
  ASSERT_EQ(TransportState, TS_RECORD) << "with room on the drive the header is reserved at the start";
  EXPECT_EQ(RecordHeaderSize, 44u);
  RunFor(kSecond);
  Press(kRecStopButton);
  ExpectTrueWaveTake(HostPathOf(path_), RecordLength);
}

// A take deep in a copied tree whose peak file's name would not fit 127 characters is refused
// before any file is made: no empty take, and no peak file in another folder.
TEST_F(RecordTransportTest, ATakeWithNoRoomForItsPeakFileNameIsRefusedBeforeAnyFileIsMade) {
  struct Case {
    size_t folder;
    const char* name;
    bool taken;
  };
  // In a folder of 120 characters, ABCD.PD makes a path of exactly 127 and is still taken. The
  // path of BB in the folder of 125 is 127 long by itself, so a longer peak name cannot fit.
  for (const Case& c : {Case{125, "BB", false}, Case{120, "ABCD.W", false}, Case{120, "ABCD", true}}) {
    CloseTake();
    const std::string folder = vyr::soundtest::DeepDosFolder(folder_, c.folder);
    const std::string path = folder + c.name;
    SCOPED_TRACE(path);
    // Listed after the deep folder was made, so the comparison below sees only what OpenTakeFiles
    // adds.
    const std::vector<std::string> before = vyr::soundtest::TreeOf(folder_);
    vyr::harness::ClearEventLines();
    // The warning comes only with a refusal. An answer queued for the case that succeeds would be
    // left over.
    if (!c.taken) vyr::harness::PushAnswer("OK");
    EXPECT_EQ(OpenTakeFiles(path.c_str()), c.taken);
    const std::string text = "The Sound Peak Data File Of\n" + path +
                             "\nWould Need A Path Longer Than 127 Characters!\nUse A Shorter Path For The SoundFile";
    EXPECT_EQ(Warned(text), !c.taken);
    if (c.taken) {
      EXPECT_GT(HandleRecordPeakFile, 0);
      EXPECT_EQ(szRecordPeakName, folder + "ABCD.PD");
    } else {
      EXPECT_EQ(HandleRecordFile, 0);
      EXPECT_EQ(HandleRecordPeakFile, 0);
      EXPECT_EQ(vyr::soundtest::TreeOf(folder_), before) << "no file is made";
    }
  }
}

TEST_F(RecordWindowTest, AFailedHeaderWriteAtTheExitIsTold) {
  Press(kRecRecordButton);
  RunFor(kSecond);
  Press(kRecStopButton);
  vyr::harness::ClearEventLines();
  // Armed after the stop, so the recording itself is complete and only the exit's own write of the
  // header fails.
  vyr::harness::ArmFault("disk.full", "always");
  vyr::harness::PushAnswer("OK");
  Press(kRecSaveButton);
  vyr::harness::ClearFaults();
  char text[256];
  wsprintf(text, kExitHeaderFailedText, path_.c_str());
  EXPECT_TRUE(Warned(text));
  EXPECT_EQ(hWndRecord, 0) << "the exit goes on";
}

// A headerless file that already holds samples keeps them where they are, and keeps no header.
TEST_F(RecordWindowTest, ExistingHeaderlessSamplesAreNeverOverwritten) {
  CloseRecordWindow();
  // The files are closed by hand because the take is replaced through its host path below, and
  // OpenTakeFiles then has to find it as an existing file.
  _lclose(HandleRecordFile);
  _lclose(HandleRecordPeakFile);
  HandleRecordFile = HandleRecordPeakFile = 0;
  std::vector<uint8_t> before(8192);
  // 2,048 frames numbered from 0xA00000, which is 10,485,760. The input goes only up to 529,200,
  // so an old frame can never be taken for a recorded one.
  for (size_t k = 0; k < before.size(); k += 4) PutLe32(&before[k], 0xA00000u + static_cast<uint32_t>(k / 4));
  {
    std::ofstream out(HostPathOf(path_), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
  }
  ASSERT_TRUE(OpenTakeFiles(path_.c_str()));
  EXPECT_EQ(RecordHeaderSize, 0u);
  // The position is put behind the samples found, so the recording is added after them.
  EXPECT_EQ(RecordPos, before.size());
  CreateRecordWindow();
  Press(kRecRecordButton);
  RunFor(kSecond);
  Press(kRecStopButton);
  const uint32_t length = RecordLength;
  Press(kRecSaveButton);
  const std::vector<uint8_t> file = ReadDosFile(path_.c_str());
  ASSERT_EQ(file.size(), length);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), file.begin())) << "the samples that were there are untouched";
  EXPECT_EQ(RunsOf(std::vector<uint8_t>(file.begin() + 8192, file.end())).size(), 1u);
  // The peaks must cover the whole file, including the 8,192 bytes that were there before the take
  // was opened.
  ExpectPeaksOf(file, ReadDosFile(szPeakFileName));
}

// With "All Files  *.*" no extension is forced: the take's own decides its header.
TEST_F(RecordWindowTest, TheTakesExtensionDecidesItsHeader) {
  struct Case {
    const char* name;
    const char* appendExt;
    uint16_t header;
  };
  // WAV gets 44 bytes, SND 8, and an extension that is neither gets none. The last case has .wav
  // as the extension to append while the name already ends in it.
  for (const Case& c : {Case{"TAKE1.WAV", "", 44}, Case{"TAKE2.SND", "", 8}, Case{"TAKE3.PCM", "", 0},
                        Case{"TAKE4.wav", ".wav", 44}}) {
    SCOPED_TRACE(c.name);
    CloseRecordWindow();
    // After a save the handle is already 0. On the first pass the take opened by SetUp is still
    // there and has to be closed.
    if (HandleRecordFile) _lclose(HandleRecordFile);
    if (HandleRecordPeakFile) _lclose(HandleRecordPeakFile);
    HandleRecordFile = HandleRecordPeakFile = 0;
    lstrcpy(szAppendExt, c.appendExt);
    const std::string path = folder_ + "\\" + c.name;
    // Room for a DOS path of 127 characters and its terminator.
    char peak[128];
    MakePeakFileName(path.c_str(), peak);
    OFSTRUCT of;
    OpenFile(path.c_str(), &of, OF_DELETE);
    OpenFile(peak, &of, OF_DELETE);
    ASSERT_TRUE(OpenTakeFiles(path.c_str()));
    EXPECT_EQ(RecordHeaderSize, c.header) << "reserved at the start";
    CreateRecordWindow();
    Press(kRecRecordButton);
    RunFor(kSecond / 2);
    Press(kRecStopButton);
    const uint32_t length = RecordLength;
    vyr::harness::ClearEventLines();
    Press(kRecSaveButton);
    EXPECT_EQ(SoundHeaderSize, c.header) << "the same header at the exit";
    for (const std::string& line : vyr::harness::EventLines())
      EXPECT_EQ(line.find("Standby..."), std::string::npos) << "the take's own peak file is used: " << line;
    const std::vector<uint8_t> file = ReadDosFile(path.c_str());
    // Whatever the header's size, the file holds it once, followed by the recorded bytes and
    // nothing else.
    ASSERT_EQ(file.size(), c.header + length);
    if (c.header == 44) {
      ExpectTrueWaveTake(HostPathOf(path), length);
    } else if (c.header == 8) {
      EXPECT_EQ(std::memcmp(file.data(), "VYR ", 4), 0);
    } else {
      EXPECT_EQ(RunsOf(file).size(), 1u);
    }
  }
}

TEST_F(RecordWindowTest, TakePlaybackMetersTheSlotBeingHeard) {
  // Block k of the take holds the level 10 (k + 1) on the left: rising, so the meter shows the
  // last block scanned, and the block tells which slot was scanned.
  const uint32_t block = 2u * PlayBlockWords;
  constexpr uint32_t kBlocks = 200;
  std::vector<uint8_t> take(size_t{block} * kBlocks, 0);
  for (uint32_t k = 0; k < kBlocks; ++k)
    for (uint32_t at = 0; at < block; at += 4) PutLe16(&take[size_t{k} * block + at], static_cast<uint16_t>(10 * (k + 1)));
  // The samples go directly into the file, behind the header. RecordLength then has to be set by
  // hand, as no recording did it.
  _llseek(HandleRecordFile, RecordHeaderSize, 0);
  for (size_t at = 0; at < take.size(); at += block)
    ASSERT_EQ(_lwrite(HandleRecordFile, reinterpret_cast<const char*>(take.data() + at), static_cast<UINT>(block)), block);
  RecordLength = static_cast<uint32_t>(take.size());
  RecordPos = 0;
  Press(kRecPlayButton);
  ASSERT_EQ(TransportState, TS_PLAYTAKE);
  // The levels were laid out for this block size. With another one, a slot would not match a
  // single level.
  ASSERT_EQ(BlockBytes, block);
  RunFor(4 * kSecond);
  ASSERT_EQ(TransportState, TS_PLAYTAKE);
  // The position shown is the end of the block being heard: the meter shows that same block.
  const uint32_t shownBlocks = TakePlayPos / block;
  ASSERT_GT(shownBlocks, 2u);
  EXPECT_EQ(VuLeftLevel, 10 * shownBlocks) << "the meter leads the position shown by "
                                           << (int(VuLeftLevel) / 10 - int(shownBlocks)) << " slots";
  Press(kRecStopButton);
}

TEST_F(RecordWindowTest, TheWidestCaptionOfTheWindowAndOfItsRemoteFitsItsButton) {
  // The button's caption changes while the program runs, so its off text is put in before the
  // widths are measured.
  SetWindowText(GetDlgItem(hWndRecord, kRecMonitorButton), kMonitorOffText);
  ShowWindow(hWndRecord, SW_SHOW);
  vyr::captiontest::ExpectWidestCaptionFits(hWndRecord, "Record SoundFile window");
  ASSERT_NE(hWndRecRemote, 0);
  ShowWindow(hWndRecord, SW_HIDE);  // so that nothing covers the remote
  ShowWindow(hWndRecRemote, SW_SHOW);
  UpdateWindow(hWndRecRemote);
  vyr::captiontest::ExpectWidestCaptionFits(hWndRecRemote, "Remote Record View");
}

TEST_F(RecordWindowTest, CaptionCloseIsRefused) {
  SendMessage(hWndRecord, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(hWndRecord));
}

TEST_F(RecordWindowTest, PositionThumbOfShortTakes) {
  struct Case {
    uint32_t length, pos;
    int16_t thumb;
  };
  // The thumb goes from 0 to 100. An empty take puts it at 100 without dividing by its length.
  // Takes under 100 bytes are the delicate ones: one hundredth of 40 is 0 in whole numbers, yet
  // position 20 still has to give 50.
  for (const Case& c : {Case{0, 0, 100}, Case{4, 0, 0}, Case{40, 20, 50}, Case{99, 99, 100}, Case{400, 200, 50},
                        Case{176400, 176400, 100}}) {
    RecordLength = c.length;
    EXPECT_EQ(RecordThumbOf(c.pos), c.thumb) << c.length << " " << c.pos;
  }
  // Two frames, with the position behind the first. A step to the right of any usual size would go
  // past the end, so it has to stop at 8.
  RecordLength = 8;
  RecordPos = 4;
  SendMessage(hWndRecord, WM_HSCROLL, SB_LINERIGHT, MAKELPARAM(0, GetDlgItem(hWndRecord, kRecPosBar)));
  EXPECT_EQ(RecordPos, 8u) << "a step never passes the take's end";
  EXPECT_EQ(GetScrollPos(GetDlgItem(hWndRecord, kRecPosBar), SB_CTL), 100);
  RecordLength = RecordPos = 0;
}

}  // namespace

namespace {

LRESULT PlainWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// A stand-in record window for the warning to sit above.
HWND MakeOverrunOwner() {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainWindowProc;
  wc.hInstance = hInstMain;
  wc.lpszClassName = "OVERRUNOWNER";
  // The result is ignored: if the class is already registered, the call fails and the window is
  // made from the existing one.
  RegisterClass(&wc);
  return CreateWindow("OVERRUNOWNER", "Record", WS_POPUP | WS_VISIBLE, 100, 200, 400, 100, 0, 0, hInstMain, nullptr);
}

TEST_F(RecordTransportTest, OverrunWarningRepaintsItsText) {
  const HWND saved = hWndRecord;
  hWndRecord = MakeOverrunOwner();
  ShowRecordOverrun();
  ASSERT_NE(hWndWarning, 0);
  // Counts the pure black pixels of the warning's client area, which stand for its text.
  auto dark = [] {
    RECT client;
    GetClientRect(hWndWarning, &client);
    HDC dc = GetDC(hWndWarning);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x)
        if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++count;
    ReleaseDC(hWndWarning, dc);
    return count;
  };
  EXPECT_GT(dark(), 0);
  // Something covered it: the erase leaves the background, the paint puts the text back.
  InvalidateRect(hWndWarning, nullptr, TRUE);
  // Paints at once. Without it the invalid area would wait for a paint message, and the count
  // could see the old pixels.
  UpdateWindow(hWndWarning);
  EXPECT_GT(dark(), 0);
  // The warning is closed before the window it sits above is destroyed.
  CloseRecordOverrun();
  DestroyWindow(hWndRecord);
  hWndRecord = saved;
}

TEST_F(RecordTransportTest, OverrunWarningClosedByTheUserReopensAtTheNextOverrun) {
  const HWND saved = hWndRecord;
  hWndRecord = MakeOverrunOwner();
  ShowRecordOverrun();
  // Kept in a local variable, because closing the warning sets hWndWarning to 0 and the old window
  // still has to be checked.
  const HWND first = hWndWarning;
  ASSERT_NE(first, 0);
  SendMessage(first, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(hWndWarning, 0) << "the closed warning is forgotten";
  // This works only because the close cleared hWndWarning; an old handle left in it would look
  // like a warning still on the screen.
  ShowRecordOverrun();
  EXPECT_NE(hWndWarning, 0) << "the next overrun shows the warning again";
  EXPECT_TRUE(IsWindow(hWndWarning) && IsWindowVisible(hWndWarning));
  CloseRecordOverrun();
  DestroyWindow(hWndRecord);
  hWndRecord = saved;
}

}  // namespace
