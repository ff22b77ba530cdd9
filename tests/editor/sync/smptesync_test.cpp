// Sync play of the play sequence against incoming time code, on the card model with its tape
// machine: where the play is located from the received time, the held start of an entry whose
// cue lies ahead, and the single restart at a cued entry.
#include "sync/smptesync.h"
#include "sync/smptetools.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/files/soundheader.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "devices/tapemachine.h"
#include "editing/editlistfile.h"
#include "editing/edlimage.h"
#include "editing/regions.h"
#include "editing/tables.h"
#include "editor/sync/tape_fixture.h"
#include "sync/smptemodes.h"
#include "sync/smptetime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using vyr::devices::SmpteLabel;
using vyr::machine::kSecond;

constexpr uint32_t kSecondBytes = 44100u * 4u;
// Region 0 is two seconds of the file, region 1 the three after it, region 2 a Break.
constexpr uint32_t kRegion0Begin = 0, kRegion0End = 2 * kSecondBytes;
constexpr uint32_t kRegion1Begin = 2 * kSecondBytes, kRegion1End = 5 * kSecondBytes;

using vyr::miditest::Packed;

class SmpteSyncTest : public vyr::miditest::TapeFixture {
 protected:
  void SetUp() override {
    TapeFixture::SetUp();
    ASSERT_EQ(SampleRate, 44100u);
  }

  static void UseRate(uint16_t format) {
    SmpteFormat = format;
    SetSmpteRateFields();
    TrackingRateValid = 0;
    SetTrackingRate();
  }

  // One sound file, the three regions and track 1's entries, saved to an edit list image and
  // loaded back from it, as cue points reach a session.
  void BuildSession(const std::vector<std::pair<uint16_t, SMPTETIME>>& entries) {
    std::vector<uint8_t> audio(kRegion1End);
    for (uint32_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<uint8_t>(i * 7 + 1);
    HFILE f = _lcreat("SYNC.SND", 0);
    ASSERT_NE(f, HFILE_ERROR);
    uint8_t header[kSndFileHeaderBytes];
    BuildSndHeader(header, 44100);
    _lwrite(f, reinterpret_cast<LPCSTR>(header), sizeof header);
    for (size_t at = 0; at < audio.size(); at += 32768) {
      const UINT n = static_cast<UINT>(std::min<size_t>(32768, audio.size() - at));
      ASSERT_EQ(_lwrite(f, reinterpret_cast<LPCSTR>(audio.data() + at), n), n);
    }
    _lclose(f);
    const HFILE h = _lopen("SYNC.SND", OF_READ);
    ASSERT_GT(h, 0);

    auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
    auto* regions = static_cast<uint8_t*>(GlobalLock(hRegionTable));
    auto* seq = static_cast<uint8_t*>(GlobalLock(hSeqTable));
    std::strcpy(reinterpret_cast<char*>(FileRecord(files, 0)), (vyr::soundtest::TestFolder() + "\\SYNC.SND").c_str());
    SetFileRecHandle(FileRecord(files, 0), h);
    FileHeaderSize[0] = kSndFileHeaderBytes;
    SetRegionRecRange(RegionRecord(regions, 0), kRegion0Begin, kRegion0End, 0);
    SetRegionRecRange(RegionRecord(regions, 1), kRegion1Begin, kRegion1End, 0);
    SetRegionRecRange(RegionRecord(regions, 2), 0, 0, BREAK_FILE);
    for (uint16_t r = 0; r < 3; ++r)
      std::snprintf(reinterpret_cast<char*>(RegionRecord(regions, r)), RegionNameBytes, "R%u", r);
    uint16_t i = 0;
    for (const auto& [region, cue] : entries) SetSeqEntry(SeqEntry(seq, i++), region, cue);
    SetSeqEntry(SeqEntry(seq, i), MARK_END, 0);
    GlobalUnlock(hSeqTable);
    GlobalUnlock(hRegionTable);
    GlobalUnlock(hFileTable);

    std::vector<uint8_t> image(EdlReadBytes);
    const uint32_t length = BuildEditListImage(image.data());
    seq = static_cast<uint8_t*>(GlobalLock(hSeqTable));
    std::memset(seq, 0xFF, uint32_t{SeqEntryMax} * SeqEntrySize);
    GlobalUnlock(hSeqTable);
    ASSERT_TRUE(LoadEditListImage(image.data(), length)) << Events();

    list_ = PlaySequenceList();
    ASSERT_NE(list_, 0);
    SendMessage(list_, LB_RESETCONTENT, 0, 0);
    for (size_t n = 0; n <= entries.size(); ++n) SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
  }

  void Roll(const SmpteLabel& from, uint8_t rate, uint32_t frames) {
    tape_->Stop();
    tape_->Stripe(from, rate, frames);
    tape_->Play();
  }

  LRESULT Selection() const { return SendMessage(list_, LB_GETCURSEL, 0, 0); }

  HWND list_ = 0;
};

struct LocateCase {
  const char* name;
  uint16_t format;
  SMPTETIME offset;
  std::vector<std::pair<uint16_t, SMPTETIME>> entries;
  SMPTETIME received;  // the label as the card reports it
  bool playable;
  uint16_t line;
  SMPTETIME pending;
  uint32_t into;  // how far into the located region the read starts
};

TEST_F(SmpteSyncTest, ThePlayIsLocatedTwoSecondsAheadOfTheReceivedTime) {
  const LocateCase cases[] = {
      {"no cues: the entry holding the time, entered at the matching point", SMPTE_25, 0,
       {{0, 0}, {1, 0}}, Packed(0, 0, 1, 0), true, 1, Packed(0, 0, 3, 0), kSecondBytes},
      {"a cue past the target waits for its time", SMPTE_25, 0,
       {{0, 0}, {1, Packed(0, 0, 8, 0)}}, Packed(0, 0, 1, 0), true, 1, Packed(0, 0, 8, 0), 0},
      {"a blank adds no time", SMPTE_25, 0,
       {{0, 0}, {SEQ_BLANK, 5 * kSecondBytes}, {1, 0}}, Packed(0, 0, 1, 0), true, 2, Packed(0, 0, 3, 0), kSecondBytes},
      {"the start offset comes before the first entry", SMPTE_25, Packed(0, 0, 10, 0),
       {{0, 0}, {1, 0}}, Packed(0, 0, 10, 1), true, 1, Packed(0, 0, 12, 1), kSecondBytes / 25},
      {"past the last region the end of the sequence is located", SMPTE_25, 0,
       {{0, 0}}, Packed(0, 0, 5, 0), false, 1, 0, 0},
      {"a drop-frame label is compared as its count", SMPTE_30DROP, 0,
       {{1, Packed(0, 1, 0, 0)}}, Packed(0, 1, 0, 2), true, 0, Packed(0, 1, 2, 0), 2 * kSecondBytes},
  };
  for (const LocateCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuildSession(c.entries);
    UseRate(c.format);
    SmpteStartOffset = c.offset;
    SmpteRcvPacked = c.received;
    LockSequenceTables();
    EXPECT_EQ(LocateSmpteSequenceEntry(), c.playable);
    UnlockSequenceTables();
    EXPECT_EQ(CurSeqEntry, c.line);
    EXPECT_EQ(Selection(), c.line);
    EXPECT_EQ(SmptePendingStart, c.pending);
    if (c.playable) EXPECT_EQ(SeqRegionPos - (c.entries[c.line].first ? kRegion1Begin : kRegion0Begin), c.into);
    SmptePendingStart = 0;
    SmpteStartOffset = 0;
  }
}

// The tape's first frame starts the play at the first region; at its end the next entry's cue
// ends the stretch, and once that is heard the play restarts once, located anew, and plays the
// cued region to the end of the sequence.
TEST_F(SmpteSyncTest, ACuedEntryRestartsThePlayOnceAndTheSequenceEnds) {
  BuildSession({{1, 0}, {0, Packed(0, 0, 5, 0)}});
  UseRate(SMPTE_25);
  // Reading left on, as the multitrack stop in Chase mode leaves it.
  SendMccCommand(MCC_SMPTE_ON);
  SendMccCommand(MCC_TIMECODE_ON);
  Roll({0, 0, 0, 0}, vyr::devices::kSmpte25, 25 * 20);
  int starts = 0;
  bool held = false;
  SMPTETIME firstRelease = 0;
  std::vector<LRESULT> lines;
  RunMainLoopUntil([&] { return starts > 0 && TransportState == TS_STOPPED; }, 12 * kSecond, [&] {
    if (SmptePendingStart && !held) ++starts;
    if (held && !SmptePendingStart && !firstRelease) firstRelease = SmpteRcvPacked;
    held = SmptePendingStart != 0;
    if (TransportState == TS_SMPTESYNC && (lines.empty() || lines.back() != Selection())) lines.push_back(Selection());
  });
  EXPECT_EQ(starts, 2) << "the first frame and the cued entry";
  EXPECT_GE(firstRelease, Packed(0, 0, 2, 2));
  EXPECT_LE(firstRelease, Packed(0, 0, 2, 6));
  EXPECT_EQ(lines, (std::vector<LRESULT>{0, 1}));
  EXPECT_EQ(TransportState, TS_STOPPED) << "the sequence's end stops the play";
  EXPECT_EQ(SmpteSyncFlag, 0);
  EXPECT_GE(SmpteRcvPacked, Packed(0, 0, 6, 0)) << "the cued region played to its end";
  EXPECT_EQ(GlobalFlags(hSeqTable) & GMEM_LOCKCOUNT, 0u) << "tables left locked";
  tape_->Stop();
}

// The start gives back a play output the record window's monitor muted.
TEST_F(SmpteSyncTest, TheStartUnmutesThePlayOutput) {
  BuildSession({{1, 0}});
  UseRate(SMPTE_25);
  SmpteRcvPacked = Packed(0, 0, 1, 0);
  const DWORD level = SavedPlayLevel;
  waveOutSetVolume(0, 0);
  nPlayOutputFlag = 0;
  StartSmpteSyncPlay();
  EXPECT_EQ(TransportState, TS_SMPTESYNC);
  EXPECT_EQ(nPlayOutputFlag, 1);
  DWORD now = 0;
  waveOutGetVolume(0, &now);
  EXPECT_EQ(now, level);
}

// Tape code with no mode on starts nothing while the time editor or the write-to-tape window is
// open: both take the card's time code for themselves.
TEST_F(SmpteSyncTest, NothingStartsWhileATimeCodeWindowIsOpen) {
  BuildSession({{1, 0}});
  UseRate(SMPTE_25);
  SendMccCommand(MCC_SMPTE_ON);
  SendMccCommand(MCC_TIMECODE_ON);
  struct Case {
    const char* what;
    uint16_t* flag;
  };
  for (const Case& c : {Case{"time editor", &LiveCueActiveFlag}, Case{"write to tape", &WriteSmpteActiveFlag}}) {
    SCOPED_TRACE(c.what);
    *c.flag = 1;
    SmpteRunningFlag = 0;
    Roll({0, 0, 0, 0}, vyr::devices::kSmpte25, 25 * 2);
    bool started = false;
    RunMainLoopUntil([] { return false; }, kSecond, [&] { started = started || TransportState == TS_SMPTESYNC; });
    tape_->Stop();
    StopTransport();
    *c.flag = 0;
    EXPECT_FALSE(started);
    EXPECT_EQ(SmpteSyncFlag, 0);
  }
}

}  // namespace
