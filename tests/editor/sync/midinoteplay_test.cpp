// Playback started by MIDI notes: regions and the play sequence, each note-off action, and the
// notes that must not start anything.
#include "editor/sync/midinote_fixture.h"

#include "core/transport/playback.h"
#include "editing/seqlist.h"
#include "editing/tables.h"

namespace vyr::midinotetest {
namespace {

constexpr uint8_t kNote = 60, kOther = 62;

struct ActionCase {
  const char* name;
  uint16_t action;
  bool offMidway;       // the note-off comes while the region plays, else before the note-on's play
  bool playedWhole;
};

// Each note-off action on one region note: none plays it all, Stop cuts it at the note-off,
// Start waits for the note-off and then plays it all, and a repeated note-off does not restart it.
TEST_F(NoteTrigger, TheNoteOffActions) {
  const ActionCase cases[] = {
      {"none", NOTEOFF_NONE, true, true},
      {"stop", NOTEOFF_STOP, true, false},
      {"start", NOTEOFF_START, false, true},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetAudioCaptures();
    ASSERT_TRUE(ChooseWaveDevices());
    std::filesystem::remove(capture_);
    MidiNoteRegion[kNote] = a_;
    MidiNoteOffAction[kNote] = c.action;
    NoteOn(kNote);
    Run([] { return TransportState != TS_STOPPED; });
    ASSERT_EQ(TransportState, TS_MIDITRIGGER);
    EXPECT_EQ(LineText(Regions(), SelectedListLine(Regions())), "Alpha") << "the region is selected";
    if (c.action == NOTEOFF_START) {
      RunFor(200 * machine::kMilli);
      EXPECT_EQ(PcmActiveFlag, 0) << "a Start note's note-on only preloads";
      NoteOff(kNote);
      Run([] { return PcmActiveFlag != 0; });
      ASSERT_EQ(PcmActiveFlag, 1);
      RunFor(100 * machine::kMilli);
      NoteOff(kNote);  // the key bounces
    } else {
      RunFor(100 * machine::kMilli);
      ASSERT_EQ(PcmActiveFlag, 1);
      NoteOff(kNote);
    }
    PlayOut();
    const auto heard = Heard();
    const auto whole = Audio(kA0, kA1);
    if (c.playedWhole) {
      EXPECT_EQ(heard.size(), whole.size());
      EXPECT_TRUE(heard == whole) << "the region's bytes, once";
    } else {
      EXPECT_LT(heard.size(), whole.size() / 2) << "the note-off stopped it";
      EXPECT_TRUE(std::equal(heard.begin(), heard.end(), whole.begin()));
    }
    EXPECT_EQ(MidiTriggerArmed, 0);
    EXPECT_EQ(GlobalFlags(hRegionTable) & GMEM_LOCKCOUNT, 0u) << "tables left locked";
  }
}

// A second note while the first one's region plays stops it and plays its own region.
TEST_F(NoteTrigger, ANewNoteStopsThePlayingRegionAndPlaysItsOwn) {
  MidiNoteRegion[kNote] = a_;
  MidiNoteRegion[kOther] = b_;
  NoteOn(kNote);
  Run([] { return PcmActiveFlag != 0; });
  RunFor(100 * machine::kMilli);
  NoteOn(kOther);
  Run([this] { return CurRegionSlot == b_ && PcmActiveFlag != 0; });
  PlayOut();
  const auto heard = Heard();
  const auto second = Audio(kB0, kB1);
  ASSERT_GT(heard.size(), second.size());
  EXPECT_TRUE(std::equal(second.begin(), second.end(), heard.end() - static_cast<long>(second.size())))
      << "the second region plays whole after the first was cut";
  const auto first = Audio(kA0, kA1);
  EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + 64, first.begin()));
  EXPECT_LT(heard.size(), first.size() + second.size());
  EXPECT_EQ(LineText(Regions(), SelectedListLine(Regions())), "Bravo");
}

// Notes that start nothing: unassigned, on another channel, with Receive Midi Trigger off, and
// a region whose file is lost (that one is still selected).
TEST_F(NoteTrigger, NotesThatPlayNothing) {
  MidiNoteRegion[kNote] = a_;
  Note(0x91, kNote, 100);  // channel 2
  NoteOn(kOther);          // unassigned
  RunFor(300 * machine::kMilli);
  EXPECT_EQ(TransportState, TS_STOPPED);
  ToggleMidiTrigger();
  NoteOn(kNote);
  RunFor(300 * machine::kMilli);
  EXPECT_EQ(TransportState, TS_STOPPED);
  ToggleMidiTrigger();

  auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  const uint16_t file = RegionRec(b_).file;
  const int16_t handle = FileRecHandle(FileRecord(files, file));
  SetFileRecHandle(FileRecord(files, file), LOST_FILE);
  GlobalUnlock(hFileTable);
  SelectLine(Regions(), RegionLine("Alpha"));
  MidiNoteRegion[kOther] = b_;
  NoteOn(kOther);
  Run([this] { return CurRegionSlot == b_; });
  EXPECT_EQ(TransportState, TS_STOPPED) << "the lost file was not started";
  RunFor(300 * machine::kMilli);
  EXPECT_EQ(PcmActiveFlag, 0);
  EXPECT_EQ(LineText(Regions(), SelectedListLine(Regions())), "Bravo");
  EXPECT_EQ(GlobalFlags(hRegionTable) & GMEM_LOCKCOUNT, 0u);
  files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  SetFileRecHandle(FileRecord(files, file), handle);
  GlobalUnlock(hFileTable);
  EXPECT_TRUE(Heard().empty());
}

struct SequenceCase {
  const char* name;
  bool breakNote;  // the note names the Break region, else "Sequence Play/Continue"
  int selected;    // the Play Sequence line selected before the note, -1 for none
};

// A sequence note plays from the selected entry (the first when none is selected); a Break
// region's note plays from that Break entry on.
TEST_F(NoteTrigger, SequenceNotes) {
  const uint16_t brk = CreateBreak();
  SetTrack(ActiveTrack, {{a_, 0}, {brk, 0}, {b_, 0}});
  const SequenceCase cases[] = {
      {"sequence, none selected", false, -1},
      {"sequence, from the Break", false, 1},
      {"break note", true, -1},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetAudioCaptures();
    ASSERT_TRUE(ChooseWaveDevices());
    std::filesystem::remove(capture_);
    SelectLine(Sequence(), c.selected);
    MidiNoteRegion[kNote] = c.breakNote ? brk : kNoteSequencePlay;
    NoteOn(kNote);
    Run([] { return TransportState == TS_PLAYSEQUENCE; });
    ASSERT_EQ(TransportState, TS_PLAYSEQUENCE);
    EXPECT_EQ(hWndListFocus, Sequence());
    PlayOut();
    const bool fromStart = !c.breakNote && c.selected < 0;
    // From the start the sequence plays Alpha and ends at the Break; from the Break, Bravo.
    EXPECT_TRUE(Heard() == (fromStart ? Audio(kA0, kA1) : Audio(kB0, kB1)));
  }
}

// After the user stopped a Start note's play (of the sequence or of a region), the note-offs of
// that note and of another Start note that was never armed start nothing.
TEST_F(NoteTrigger, AStoppedArmedPlayIsNotStartedByANoteOff) {
  SetTrack(ActiveTrack, {{a_, 0}});
  MidiNoteOffAction[kNote] = NOTEOFF_START;
  MidiNoteOffAction[kOther] = NOTEOFF_START;
  for (const uint16_t assigned : {kNoteSequencePlay, b_}) {
    SCOPED_TRACE(assigned);
    MidiNoteRegion[kNote] = assigned;
    NoteOn(kNote);
    Run([] { return TransportState != TS_STOPPED; });
    ASSERT_EQ(MidiTriggerArmed, 1);
    StopTransport();
    NoteOff(kOther);
    NoteOff(kNote);
    RunFor(500 * machine::kMilli);
    EXPECT_EQ(PcmActiveFlag, 0);
    EXPECT_EQ(TransportState, TS_STOPPED);
  }
  EXPECT_TRUE(Heard().empty());
}

// In Generate mode a Start note's note-off starts the generator for the sequence (its preload
// loaded the time already, so only the start command goes), and leaves it alone for a region;
// a sequence note without Start starts it at once.
TEST_F(NoteTrigger, GenerateModeStartsTheGeneratorOnlyForTheSequence) {
  SetTrack(ActiveTrack, {{a_, 0}});
  SmpteGenerateFlag = 1;
  MidiNoteOffAction[kNote] = NOTEOFF_START;
  const std::pair<uint16_t, std::vector<uint8_t>> cases[] = {{kNoteSequencePlay, {MCC_GENSTART}}, {b_, {}}};
  for (const auto& [assigned, sent] : cases) {
    SCOPED_TRACE(assigned);
    MidiNoteRegion[kNote] = assigned;
    NoteOn(kNote);
    Run([] { return MidiTriggerArmed != 0; });
    ASSERT_EQ(MidiTriggerArmed, 1);
    const size_t before = card_->Commands().size();
    NoteOff(kNote);
    Run([] { return PcmActiveFlag != 0; });
    RunFor(50 * machine::kMilli);
    EXPECT_EQ(std::vector<uint8_t>(card_->Commands().begin() + static_cast<long>(before), card_->Commands().end()), sent);
    StopTransport();
  }
  // A sequence note without a Start action starts the generator with the output.
  MidiNoteOffAction[kNote] = NOTEOFF_NONE;
  MidiNoteRegion[kNote] = kNoteSequencePlay;
  const size_t before = card_->Commands().size();
  NoteOn(kNote);
  Run([] { return PcmActiveFlag != 0; });
  RunFor(50 * machine::kMilli);
  ASSERT_GT(card_->Commands().size(), before);
  EXPECT_EQ(card_->Commands().back(), MCC_GENSTART);
}

}  // namespace
}  // namespace vyr::midinotetest
