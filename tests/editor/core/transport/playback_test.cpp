#include "core/transport/playback.h"

#include "cards/cardcaps.h"
#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/program/preferences.h"
#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "dos.h"
#include "editor/wave_session.h"
#include "editing/tables.h"
#include "harness/eventlog.h"
#include "harness/faults.h"
#include "harness/idle.h"
#include "host/audio.h"
#include "kernel/bytes.h"
#include "kernel/task.h"
#include "machine/clock.h"
#include "machine/config.h"
#include "mmsystem.h"
#include "win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace machine = vyr::machine;

// The MultiMedia build's two slot sizes: 8,192 words, and 2,048 under Windows paging.
struct Format {
  uint16_t rateCode;
  uint32_t rate;
  bool paging;
  uint16_t slotBytes;
};
const Format kFormats[] = {
    {2, 22050, false, 16384},
    {3, 44100, false, 16384},
    {2, 22050, true, 4096},
    {3, 44100, true, 4096},
};

std::string FormatName(const ::testing::TestParamInfo<Format>& info) {
  return std::to_string(info.param.rate) + (info.param.paging ? "Paging" : "Plain");
}

// Frame i of a test file holds i + 1, so a dropped, doubled or stale block shows at once.
std::vector<uint8_t> CountingFrames(uint32_t frames) {
  std::vector<uint8_t> bytes(size_t{frames} * 4);
  for (uint32_t i = 0; i < frames; ++i) PutLe32(&bytes[size_t{i} * 4], i + 1);
  return bytes;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, uint32_t from, uint32_t to) {
  return std::vector<uint8_t>(v.begin() + from, v.begin() + to);
}

std::vector<uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The editor started with the MultiMedia back-end on a wave-out device that captures to a file,
// and one sound file of counting frames behind an 8-byte header.
class PlaybackTest : public ::testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    const Format& f = GetParam();
    const char* tmp = std::getenv("VYR_TEST_TMP");
    capture_ = std::string(tmp ? tmp : "/tmp") + "/playback-" + Name() + ".wav";
    std::filesystem::remove(capture_);
    machine::MachineConfig config = machine::Config();
    config.clock = machine::ClockMode::Virtual;
    config.audio_out = "file:" + capture_;
    config.mode = f.paging ? machine::WinMode::Enhanced : machine::WinMode::Standard;
    config.paging = f.paging;
    machine::SetConfig(config);
    vyr::host::ResetAudioCaptures();

    folder_ = "C:\\PB" + std::to_string(std::hash<std::string>{}(Name()) % 100000);
    DosMakeDirectory(folder_.c_str());
    ASSERT_EQ(DosChangeDirectory(folder_.c_str()), 0u);
    WritePreferences(f.rateCode);
    hInstMain = vyr::kernel::ProgramInstance();
    ASSERT_TRUE(SetMessageQueue(32));
    nMsgQueueSize = 32;
    if (f.paging) vyr::harness::PushAnswer("OK");  // the paging notice
    ASSERT_EQ(InitializeProc(), InitOk);
    ASSERT_EQ(SampleRate, f.rate);
    ASSERT_EQ(PlayBlockWords * 2, f.slotBytes);
    ASSERT_EQ(PlayLatencyBlocks, 16);
  }

  void TearDown() override {
    StopTransport();
    if (HandleSoundFile) _lclose(HandleSoundFile);
    HandleSoundFile = 0;
    vyr::harness::ClearFaults();
    ShutdownProc();
  }

  static std::string Name() {
    std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(n.begin(), n.end(), '/', '_');
    return n;
  }

  void WritePreferences(uint16_t rateCode) {
    PREFERENCES p{};
    SetDefaultPreferences(p, CurrentPrefsLayout(), (folder_ + "\\").c_str());
    p.WaveOutDevice = 0;
    p.CardRateCode = rateCode;
    std::array<uint8_t, kPrefsRecordBytes> bytes{};
    PrefsToBytes(p, bytes);
    HFILE f = _lcreat(kPrefsFileName, 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lwrite(f, reinterpret_cast<LPCSTR>(bytes.data()), kPrefsFileBytes);
    _lclose(f);
  }

  // A sound file of `frames` counting frames, made current with the play position at 0.
  void OpenCountingFile(uint32_t frames, const char* name = "TAKE.SND") {
    data_ = CountingFrames(frames);
    HFILE f = _lcreat(name, 0);
    ASSERT_NE(f, HFILE_ERROR);
    uint8_t header[kSndFileHeaderBytes];
    BuildSndHeader(header, static_cast<uint16_t>(GetParam().rate));
    _lwrite(f, reinterpret_cast<LPCSTR>(header), sizeof header);
    // A DOS write moves at most 65,535 bytes.
    for (size_t at = 0; at < data_.size(); at += 32768) {
      const UINT n = static_cast<UINT>(std::min<size_t>(32768, data_.size() - at));
      ASSERT_EQ(_lwrite(f, reinterpret_cast<LPCSTR>(data_.data() + at), n), n);
    }
    _lclose(f);
    HandleSoundFile = _lopen(name, OF_READ);
    ASSERT_GT(HandleSoundFile, 0);
    SoundHeaderSize = kSndFileHeaderBytes;
    SoundFileLength = static_cast<uint32_t>(data_.size());
    SoundFilePos = PlayPos = 0;
  }

  // Stale audio in every slot, so a slot the reader forgot to complete shows in the capture.
  static void SoilRing() { std::memset(PtrFifoStart, 0x55, FifoSize); }

  // The program's main loop: messages first, the transport's tick when there are none.
  // `watch` runs after every tick.
  static void RunMainLoop(const std::function<bool()>& done, const std::function<void()>& watch = {},
                          machine::Nanos limit = 120 * machine::kSecond) {
    RunMainLoopUntil(done, limit, watch);
  }

  static void PlayToTheEnd(const std::function<void()>& watch = {}) {
    ASSERT_EQ(PcmActiveFlag, 1);
    RunMainLoop([] { return PcmActiveFlag == 0; }, watch);
    ASSERT_EQ(PcmActiveFlag, 0) << "the play did not end by itself";
    ASSERT_EQ(TransportState, TS_STOPPED);
  }

  std::vector<uint8_t> Captured() const {
    auto file = ReadHostFile(capture_);
    return file.size() < 44 ? std::vector<uint8_t>{} : std::vector<uint8_t>(file.begin() + 44, file.end());
  }

  // The capture is `expected` followed only by silence.
  void ExpectPlayed(const std::vector<uint8_t>& expected) const {
    const auto got = Captured();
    ASSERT_GE(got.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin())) << "audio differs";
    const auto stale = std::find_if(got.begin() + static_cast<long>(expected.size()), got.end(),
                                    [](uint8_t b) { return b != 0; });
    EXPECT_EQ(stale, got.end()) << "non-silent byte " << (stale - got.begin()) << " after the audio";
  }

  static uint32_t BytesPlayed() {
    MMTIME t{};
    t.wType = TIME_BYTES;
    waveOutGetPosition(hWaveOut, &t, sizeof t);
    return t.u.cb;
  }

  std::string folder_;
  std::string capture_;
  std::vector<uint8_t> data_;
};

TEST_P(PlaybackTest, WholeFileFollowedByThePositionHeard) {
  OpenCountingFile(25013);
  SoilRing();
  StartPlaySoundFile();
  const uint32_t slot = GetParam().slotBytes;
  const uint32_t period = GetParam().rate / 100 * 4;
  uint32_t last = 0;
  bool backwards = false, apart = false;
  PlayToTheEnd([&] {
    if (!PcmActiveFlag) return;
    if (PlayPos < last) backwards = true;
    last = PlayPos;
    // The stamps change once per slot, when the device hands a played slot back: the position
    // shown is the start of the slot being heard, give or take the device's 10 ms period.
    const uint32_t heard = std::min<uint32_t>(BytesPlayed(), SoundFileLength);
    if (PlayPos > heard || heard >= PlayPos + slot + period) apart = true;
  });
  EXPECT_FALSE(backwards);
  EXPECT_FALSE(apart) << "the play cursor did not follow the audio heard";
  EXPECT_EQ(PlayPos, SoundFileLength);
  EXPECT_EQ(SoundFilePos, SoundFileLength);
  ExpectPlayed(data_);
}

TEST_P(PlaybackTest, FromThePlayPosition) {
  OpenCountingFile(25013);
  SoundFilePos = PlayPos = 4 * 7001;
  StartPlaySoundFile();
  PlayToTheEnd();
  EXPECT_EQ(PlayPos, SoundFileLength);
  ExpectPlayed(Slice(data_, 4 * 7001, SoundFileLength));
}

TEST_P(PlaybackTest, PlayShorterThanOneSlotEndsByItself) {
  OpenCountingFile(250);
  SoilRing();
  StartPlaySoundFile();
  PlayToTheEnd();
  EXPECT_EQ(PlayPos, 1000u);
  ExpectPlayed(data_);
}

TEST_P(PlaybackTest, MarkedAreaOnce) {
  OpenCountingFile(25013);
  MarkBegin = 4 * 1234;
  MarkEnd = 4 * 19877;
  LoopOnPlayMrkFlag = LoopOnPlayMrkOption = 0;
  SoundFilePos = PlayPos = MarkBegin;
  SoilRing();
  StartPlayMarked();
  PlayToTheEnd();
  EXPECT_EQ(PlayPos, MarkEnd);
  ExpectPlayed(Slice(data_, MarkBegin, MarkEnd));
}

// Looping three times over a mark whose length divides no slot: every seam lands inside a slot.
TEST_P(PlaybackTest, MarkedAreaLoopsWithoutGapOrRepeat) {
  OpenCountingFile(25013);
  MarkBegin = 4 * 100;
  MarkEnd = 4 * 5333;
  LoopOnPlayMrkFlag = 1;
  LoopOnPlayMrkOption = 0;
  SoundFilePos = PlayPos = MarkBegin;
  StartPlayMarked();
  ASSERT_EQ(PcmActiveFlag, 1);
  const uint32_t length = MarkEnd - MarkBegin;
  bool steppedBack = false;
  uint32_t last = PlayPos;
  RunMainLoop([&] { return BytesPlayed() >= 3 * length + GetParam().slotBytes; },
              [&] {
                if (PlayPos < last) steppedBack = true;
                last = PlayPos;
                if (PlayPos < MarkBegin || PlayPos > MarkEnd) ADD_FAILURE() << "cursor outside the mark: " << PlayPos;
              });
  EXPECT_EQ(PcmActiveFlag, 1) << "a looping play ended by itself";
  EXPECT_TRUE(steppedBack) << "the play cursor never returned to the loop start";
  StopTransport();
  EXPECT_EQ(LoopOnPlayMrkFlag, 0) << "the option is restored at the stop";
  const auto got = Captured();
  ASSERT_GE(got.size(), 3 * length);
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != data_[MarkBegin + i % length]) {
      ADD_FAILURE() << "byte " << i << " breaks the loop (pass " << i / length << ")";
      break;
    }
}

// Started from an edit cursor inside the mark, the loop returns to the cursor.
TEST_P(PlaybackTest, LoopReturnsToWhereThePlayStarted) {
  OpenCountingFile(25013);
  MarkBegin = 4 * 100;
  MarkEnd = 4 * 2100;
  const uint32_t start = 4 * 1500;
  LoopOnPlayMrkFlag = 1;
  SoundFilePos = PlayPos = start;
  StartPlayMarked();
  RunMainLoop([&] { return BytesPlayed() >= 3 * (MarkEnd - MarkBegin); });
  StopTransport();
  const auto got = Captured();
  const uint32_t pass = MarkEnd - start;
  ASSERT_GE(got.size(), 3 * pass);
  for (size_t i = 0; i < 3 * pass; ++i)
    if (got[i] != data_[start + i % pass]) {
      ADD_FAILURE() << "byte " << i << " is not from the cursor's loop";
      break;
    }
}

// A loop whose pass can read nothing (started at or past the mark's end, or a mark reaching
// past the end of the file) plays what there is once and ends.
TEST_P(PlaybackTest, LoopThatCannotReadEndsByItself) {
  struct Case {
    uint32_t start, markBegin, markEnd, playedFrom, playedTo;
  };
  const uint32_t length = 4 * 3000;
  const Case cases[] = {
      {4 * 900, 4 * 100, 4 * 900, 0, 0},            // at the mark's end
      {4 * 950, 4 * 100, 4 * 900, 0, 0},            // past it
      {4 * 2500, 4 * 2000, 4 * 9000, 4 * 2500, length},  // the file ends inside the mark
  };
  OpenCountingFile(3000);
  for (const Case& c : cases) {
    vyr::host::ResetAudioCaptures();
    MarkBegin = c.markBegin;
    MarkEnd = c.markEnd;
    LoopOnPlayMrkFlag = 1;
    SoundFilePos = PlayPos = c.start;
    StartPlayMarked();
    PlayToTheEnd();
    ExpectPlayed(Slice(data_, c.playedFrom, c.playedTo));
  }
}

// A read that comes back short, or fails outright, ends the audio at that slot; the rest of it
// is silence and the play drains and stops.
TEST_P(PlaybackTest, ReadFailingMidPlayEndsThePlay) {
  OpenCountingFile(60000);
  SoilRing();
  // The second 60,000-byte refill comes back with half its bytes.
  vyr::harness::ArmFault("file.read", "2");
  StartPlaySoundFile();
  PlayToTheEnd();
  ExpectPlayed(Slice(data_, 0, 90000));
}

TEST_P(PlaybackTest, FailedReadEndsThePlay) {
  OpenCountingFile(200000);
  SoilRing();
  StartPlaySoundFile();
  // The next refill of the read-ahead block finds its handle gone.
  const uint32_t read = (SoundFilePos + ReadAheadChunk - 1) / ReadAheadChunk * ReadAheadChunk;
  _lclose(HandleSoundFile);
  PlayToTheEnd();
  HandleSoundFile = 0;
  // The slot the failure falls into keeps nothing of what the block still held.
  const uint32_t played = read - read % GetParam().slotBytes;
  EXPECT_EQ(SoundFilePos, played);
  ExpectPlayed(Slice(data_, 0, played));
}

// ---- Sequence play ----

class SequenceTest : public PlaybackTest {
 protected:
  // One file, regions 0 and 1 over it, a Break region 2, and the shown track's entries.
  void BuildSession(const std::vector<std::pair<uint16_t, uint32_t>>& entries, uint32_t frames = 25013) {
    OpenCountingFile(frames, "SEQ.SND");
    auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
    auto* regions = static_cast<uint8_t*>(GlobalLock(hRegionTable));
    auto* seq = static_cast<uint8_t*>(GlobalLock(hSeqTable));
    std::strcpy(reinterpret_cast<char*>(FileRecord(files, 0)), (folder_ + "\\SEQ.SND").c_str());
    SetFileRecHandle(FileRecord(files, 0), HandleSoundFile);
    FileHeaderSize[0] = kSndFileHeaderBytes;
    std::strcpy(reinterpret_cast<char*>(FileRecord(files, 1)), "C:\\GONE.SND");
    SetFileRecHandle(FileRecord(files, 1), LOST_FILE);
    SetRegionRecRange(RegionRecord(regions, 0), kRegion0Begin, kRegion0End, 0);
    SetRegionRecRange(RegionRecord(regions, 1), kRegion1Begin, kRegion1End, 0);
    SetRegionRecRange(RegionRecord(regions, 2), 0, 0, BREAK_FILE);
    SetRegionRecRange(RegionRecord(regions, 3), 4 * 10, 4 * 20, 1);
    // Named, as every region in use is: a record whose first word is the end mark counts as unused.
    for (uint16_t r = 0; r < 4; ++r) std::snprintf(reinterpret_cast<char*>(RegionRecord(regions, r)), RegionNameBytes, "R%u", r);
    uint16_t i = 0;
    for (const auto& [region, value] : entries) SetSeqEntry(SeqEntry(seq, i++), region, value);
    SetSeqEntry(SeqEntry(seq, i), MARK_END, 0);
    GlobalUnlock(hSeqTable);
    GlobalUnlock(hRegionTable);
    GlobalUnlock(hFileTable);

    list_ = GetDlgItem(hWndEditList, kPlaySequenceListId);
    ASSERT_NE(list_, 0);
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
    for (size_t n = 0; n <= entries.size(); ++n) SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
  }

  LRESULT Selection() const { return SendMessage(list_, LB_GETCURSEL, 0, 0); }
  void Select(int line) const { SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(line), 0); }

  static constexpr uint32_t kRegion0Begin = 4 * 1000, kRegion0End = 4 * 5321;
  static constexpr uint32_t kRegion1Begin = 4 * 12000, kRegion1End = 4 * 20123;
  HWND list_ = 0;
};

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_P(SequenceTest, TwoRegionsAroundABlankPlayBackToBack) {
  BuildSession({{0, 0}, {SEQ_BLANK, 5000}, {1, 0}});
  Select(0);
  SoilRing();
  StartPlaySequence();
  std::vector<LRESULT> seen;
  PlayToTheEnd([&] {
    if (seen.empty() || seen.back() != Selection()) seen.push_back(Selection());
  });
  // The blank is passed over, the selection follows the entries heard, and the play ends on the
  // end of the sequence.
  EXPECT_EQ(seen, (std::vector<LRESULT>{0, 2, 3}));
  EXPECT_EQ(TimeDisplayPos, (kRegion0End - kRegion0Begin) + (kRegion1End - kRegion1Begin));
  ExpectPlayed(Joined({Slice(data_, kRegion0Begin, kRegion0End), Slice(data_, kRegion1Begin, kRegion1End)}));
  EXPECT_EQ(GlobalFlags(hSeqTable) & GMEM_LOCKCOUNT, 0u) << "tables left locked";
  EXPECT_EQ(GlobalFlags(hRegionTable) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(GlobalFlags(hFileTable) & GMEM_LOCKCOUNT, 0u);
}

TEST_P(SequenceTest, StartOnABlankAndStopAtABreakRegion) {
  BuildSession({{SEQ_BLANK, 800}, {1, 0}, {3, 0}, {2, 0}, {0, 0}});
  Select(0);
  StartPlaySequence();
  PlayToTheEnd();
  // Region 3's file is lost and skipped; the Break region ends the play and keeps the selection.
  EXPECT_EQ(Selection(), 3);
  ExpectPlayed(Slice(data_, kRegion1Begin, kRegion1End));
}

// Started on a leading blank, the selection moves to the first region at the start itself,
// before anything is heard.
TEST_P(SequenceTest, ALeadingBlankMovesTheSelectionAtOnce) {
  BuildSession({{SEQ_BLANK, 800}, {SEQ_BLANK, 800}, {1, 0}});
  Select(0);
  StartPlaySequence();
  ASSERT_EQ(PcmActiveFlag, 1);
  EXPECT_EQ(Selection(), 2);
  StopTransport();
}

// Started on a Break region, the sequence time begins again after it: only what follows the
// Break counts.
TEST_P(SequenceTest, ABreakBeforeTheFirstRegionRestartsTheSequenceTime) {
  BuildSession({{0, 0}, {2, 0}, {1, 0}});
  Select(1);
  StartPlaySequence();
  PlayToTheEnd();
  EXPECT_EQ(TimeDisplayPos, kRegion1End - kRegion1Begin) << "the time before the Break still counts";
  ExpectPlayed(Slice(data_, kRegion1Begin, kRegion1End));
}

TEST_P(SequenceTest, RegionsOfLostFilesOnlyPlayNothingAndStop) {
  BuildSession({{3, 0}, {SEQ_BLANK, 100}, {3, 0}});
  Select(0);
  SoilRing();
  StartPlaySequence();
  PlayToTheEnd();
  ExpectPlayed({});
  EXPECT_EQ(Selection(), 3);
}

// A file index that names a freed or never-used slot is a lost file: never used as a handle.
TEST_P(SequenceTest, RegionsOfFreedOrUnusedFileSlotsAreSkippedAsLost) {
  BuildSession({{4, 0}, {3, 0}, {1, 0}});
  auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  std::memset(FileRecord(files, 1), 0xFE, FileRecSize);
  GlobalUnlock(hFileTable);
  auto* regions = static_cast<uint8_t*>(GlobalLock(hRegionTable));
  SetRegionRecRange(RegionRecord(regions, 4), 4 * 10, 4 * 20, 7);
  GlobalUnlock(hRegionTable);
  Select(0);
  StartPlaySequence();
  PlayToTheEnd();
  ExpectPlayed(Slice(data_, kRegion1Begin, kRegion1End));
}

TEST_P(SequenceTest, RefusalsLeaveTheTransportStopped) {
  BuildSession({{0, 0}});
  vyr::harness::ClearEventLines();
  Select(-1);
  vyr::harness::PushAnswer("OK");
  StartPlaySequence();
  EXPECT_EQ(TransportState, TS_STOPPED);
  const auto& lines = vyr::harness::EventLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("\"WARNING!\" \"No Sequence Start Position Currently Selected!\""), std::string::npos)
      << lines.back();
  Select(1);  // the end line
  StartPlaySequence();
  EXPECT_EQ(TransportState, TS_STOPPED);
  EXPECT_EQ(PcmActiveFlag, 0);
}

TEST_P(SequenceTest, EditListPreviewStartsThePreRollBeforeTheRegionEnd) {
  BuildSession({{0, 0}, {1, 0}}, 90000);
  const uint32_t preRoll = uint32_t{PreRollBlocks} * GetParam().slotBytes;
  struct Case {
    uint32_t begin, end, playedFrom;
  };
  // A region longer than the pre-roll, and shorter ones: the pre-roll then reaches before the
  // file's start, which must not wrap around; the region plays from its start.
  const Case cases[] = {
      {4 * 100, 4 * 100 + preRoll + 4 * 777, 4 * 100 + 4 * 777},
      {4 * 50, 4 * 900, 4 * 50},
      {0, 4 * 900, 0},
  };
  ASSERT_LT(cases[0].end, 4u * 85000);
  for (const Case& c : cases) {
    vyr::host::ResetAudioCaptures();
    auto* regions = static_cast<uint8_t*>(GlobalLock(hRegionTable));
    SetRegionRecRange(RegionRecord(regions, 0), c.begin, c.end, 0);
    SetRegionRecRange(RegionRecord(regions, 1), 4 * 85000, 4 * 85100, 0);
    GlobalUnlock(hRegionTable);
    Select(0);
    nEditListPreviewFlag = 1;
    StartPlaySequence();
    EXPECT_EQ(nEditListPreviewFlag, 0);
    PlayToTheEnd();
    ExpectPlayed(Joined({Slice(data_, c.playedFrom, c.end), Slice(data_, 4 * 85000, 4 * 85100)}));
  }
}

INSTANTIATE_TEST_SUITE_P(MultiMediaBlocks, PlaybackTest, ::testing::ValuesIn(kFormats), FormatName);
INSTANTIATE_TEST_SUITE_P(MultiMediaBlocks, SequenceTest, ::testing::ValuesIn(kFormats), FormatName);

}  // namespace
