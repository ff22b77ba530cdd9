/*
 * Fills the global session tables, turns them into an edit list image in memory, and checks that
 * loading the image restores the session or, when the image is damaged, leaves it alone. Image and
 * Load carry the bytes out and back, and Take copies the tables so that two states can be
 * compared. Further tests write to disk through ReplaceFileWith or the save dialog, register
 * paths, and close the session. Boxes are answered from a queue, so PushAnswer comes before the
 * call that raises the box.
 */
#include "editing/editlistfile.h"

#include "editing/edlimage.h"
#include "editing/session.h"
#include "editor/editing/session_fixture.h"
#include "harness/faults.h"
#include "sync/smptetime.h"

#include <functional>

namespace vyr::sessiontest {
namespace {

// A session worth saving: two files (one lost), regions with a freed one before live ones, a
// Break, entries on all four tracks, MIDI notes and mixer steps.
class EditListFileTest : public SessionTest {
 protected:
  // Region numbers follow the order of creation: Gone is 0, Verse 1, Chorus 2 and the Stop break
  // 3, and the track entries and MIDI note 60 use these numbers. Deleting Gone frees record 0
  // while the higher numbers stay as they were. The event log is emptied last, so a test sees only
  // its own boxes.
  void SetUp() override {
    SessionTest::SetUp();
    a_ = MakeSoundFile("A.SND", 4000);
    OpenSound(a_);
    CreateRegionNamed(0, 400, "Gone");
    CreateRegionNamed(400, 4000, "Verse");
    CreateRegionNamed(8000, 12000, "Chorus");
    Command(1230, "Stop");
    RegisterRegionFile("C:\\MISSING\\LOST.SND");
    SelectLine(Regions(), RegionLine("Gone"));
    harness::PushAnswer("OK");
    DeleteRegion();
    SetTrack(0, {{1, 0}, {SEQ_BLANK, 1000}, {2, 0}, {3, 0}});
    SetTrack(1, {{2, 0}});
    SetTrack(3, {{SEQ_BLANK, 40}, {1, 0}});
    SetMix(0, {{60, 0}, {80, 4000}});
    SetMix(2, {{10, 400}});
    MidiNoteRegion[60] = 2;
    MidiNoteOffAction[60] = 1;
    MidiNoteRegion[61] = 0xFFFE;
    MidiReceiveChannel = 9;
    SmpteStartOffset = 0x01020304;
    SmpteFormat = SMPTE_25;
    harness::ClearEventLines();
  }
  // The defaulted comparison covers each field here, but the SMPTE offset and format are not among
  // them; a test that cares about those has to check them itself.
  struct Snapshot {
    std::vector<uint8_t> files, regions;
    std::vector<std::vector<Entry>> tracks, mixer;
    std::vector<uint16_t> notes, actions;
    uint16_t channel;
    std::vector<std::string> regionLines;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot Take() {
    Snapshot s;
    auto bytes = [](HGLOBAL h) {
      auto* p = static_cast<uint8_t*>(GlobalLock(h));
      std::vector<uint8_t> v(p, p + GlobalSize(h));
      GlobalUnlock(h);
      return v;
    };
    s.files = bytes(hFileTable);
    // Handles are the run's own; the paths and marks are what is saved.
    for (uint16_t i = 0; i < FileRecMax; ++i) s.files[i * FileRecSize + FileHandleOffset] = s.files[i * FileRecSize + FileHandleOffset + 1] = 0;
    s.regions = bytes(hRegionTable);
    for (int t = 0; t < 4; ++t) {
      s.tracks.push_back(Track(t));
      s.mixer.push_back(Mix(t));
    }
    s.notes.assign(MidiNoteRegion.begin(), MidiNoteRegion.end());
    s.actions.assign(MidiNoteOffAction.begin(), MidiNoteOffAction.end());
    s.channel = MidiReceiveChannel;
    s.regionLines = Lines(Regions());
    return s;
  }
  std::vector<uint8_t> Image() {
    std::vector<uint8_t> image(EdlReadBytes, 0);
    image.resize(BuildEditListImage(image.data()));
    return image;
  }
  bool Load(const std::vector<uint8_t>& image) {
    // The buffer has full size while the true length is passed beside it, so a shortened image is
    // recognised by its length. The image must not be longer than EdlReadBytes.
    std::vector<uint8_t> buffer(EdlReadBytes, 0);
    std::copy(image.begin(), image.end(), buffer.begin());
    return LoadEditListImage(buffer.data(), static_cast<uint32_t>(image.size()));
  }
  std::string a_;
};

TEST_F(EditListFileTest, SaveThenLoadGivesBackTheSameSession) {
  const Snapshot saved = Take();
  const auto image = Image();
  EXPECT_EQ(GetLe16(&image[EdlRateOffset]), SampleRate) << "the session's rate in file record 0";
  harness::PushAnswer("OK");
  ClearAllRegions();
  // Snapshot does not hold these two, so they are changed by hand; otherwise the checks after the
  // load would pass on values left from SetUp.
  SmpteStartOffset = 0;
  SmpteFormat = SMPTE_30;
  // Equality after the load means something only if the cleared session differs from the saved
  // one.
  ASSERT_NE(Take(), saved);
  harness::PushAnswer("OK");  // the lost file is reported
  ASSERT_TRUE(Load(image));
  EXPECT_TRUE(SawBox("The File C:\\MISSING\\LOST.SND\nReferenced In This EditList Cannot Be Found!\n"));
  Snapshot loaded = Take();
  // The end entry of track 1 carries the SMPTE offset in the file.
  EXPECT_EQ(loaded.tracks, saved.tracks);
  EXPECT_EQ(loaded.regions, saved.regions) << "a freed record keeps every later region's number";
  EXPECT_EQ(loaded.regionLines, saved.regionLines);
  EXPECT_EQ(loaded.mixer, saved.mixer);
  EXPECT_EQ(loaded.notes, saved.notes);
  EXPECT_EQ(loaded.actions, saved.actions);
  EXPECT_EQ(loaded.channel, saved.channel);
  // File record 0's bytes 122 and 123 hold the rate in the file; the paths are the same.
  EXPECT_EQ(FilePath(0), a_);
  EXPECT_EQ(FilePath(1), "C:\\MISSING\\LOST.SND");
  // The lost file keeps its slot, with LOST_FILE in place of a handle, so regions that name files
  // by index still point to the right record.
  EXPECT_EQ(FileHandle(1), LOST_FILE);
  EXPECT_GT(FileHandle(0), 0);
  EXPECT_EQ(FileHeaderSize[0], 8);
  EXPECT_EQ(SmpteStartOffset, 0x01020304u);
  EXPECT_EQ(SmpteFormat, SMPTE_25);
  EXPECT_EQ(Lines(Sequence()), (std::vector<std::string>{"Verse", "- - -", "Chorus", "** Stop **", "[End Of Sequence]"}));
}

TEST_F(EditListFileTest, AnEmptySessionSavesAs802Bytes) {
  harness::PushAnswer("OK");
  ClearAllRegions();
  const auto image = Image();
  EXPECT_EQ(image.size(), 802u);
  EXPECT_EQ(GetLe16(&image[EdlRateOffset]), SampleRate);
  harness::ClearEventLines();
  EXPECT_TRUE(Load(image));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(EditListFileTest, OlderFilesEndingAfterABlockLoad) {
  const auto image = Image();
  EDLLAYOUT l;
  ASSERT_EQ(ParseEditListImage(image.data(), static_cast<uint32_t>(image.size()), false, l), EdlOk);
  // The layout's count includes the end record: track 1 holds four entries and its end, so 5 x 6 =
  // 30 bytes lie between its start and track1End.
  const uint32_t track1End = l.tracks[0].at + l.tracks[0].count * SeqEntrySize;
  const uint32_t midiEnd = track1End + EdlMidiBlockBytes;
  const uint32_t tracksEnd = l.tracks[3].at + l.tracks[3].count * SeqEntrySize;
  struct Case {
    uint32_t length;
    bool midi, tracks, mixer;
  };
  const Case cases[] = {{track1End, false, false, false}, {midiEnd, true, false, false}, {tracksEnd, true, true, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> older(image.begin(), image.begin() + c.length);
    harness::PushAnswer("OK");  // the lost file
    ASSERT_TRUE(Load(older)) << c.length;
    EXPECT_EQ(Track(0).size(), 4u);
    // The load runs over a session that already has content, at first the one from SetUp, so a
    // block absent from the image must empty its tracks, mixer lists and notes and not leave the
    // old ones.
    EXPECT_EQ(Track(1).size(), c.tracks ? 1u : 0u) << c.length;
    EXPECT_EQ(Mix(0).size(), c.mixer ? 2u : 0u) << c.length;
    EXPECT_EQ(MidiNoteRegion[60], c.midi ? 2 : 0xFFFF) << c.length;
  }
  // The MIDI block may be missing while the tracks follow.
  std::vector<uint8_t> noMidi(image.begin(), image.begin() + track1End);
  // Joins the part before the MIDI block to the part after it. Nothing passed to the load says
  // that the block is gone, so the parser has to find that out from the bytes.
  noMidi.insert(noMidi.end(), image.begin() + midiEnd, image.end());
  harness::PushAnswer("OK");
  ASSERT_TRUE(Load(noMidi));
  EXPECT_EQ(Track(3).size(), 2u);
  EXPECT_EQ(Mix(2).size(), 1u);
  EXPECT_EQ(MidiNoteRegion[60], 0xFFFF);
}

TEST_F(EditListFileTest, CorruptImagesAreRefusedWithTheSessionUnchanged) {
  const auto image = Image();
  EDLLAYOUT l;
  ASSERT_EQ(ParseEditListImage(image.data(), static_cast<uint32_t>(image.size()), false, l), EdlOk);
  const uint32_t region1 = l.regions.at + 1 * RegionRecSize;
  const uint32_t entry0 = l.tracks[0].at;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    EDLCHECK check;
  };
  // Each case breaks one thing in its own copy of the image and names the check that must catch
  // it. Track 1 has entries 0 to 3, so its end record starts 4 x 6 = 24 bytes in: writing 1 there
  // leaves no end, and 0xFFFF in entry 0 ends the track too soon. The path case fills bytes 0 to
  // 121 of file record 0, so no NUL comes before the rate word.
  const Case cases[] = {
      {"truncated inside the regions", [&](auto& b) { b.resize(l.regions.at + 10); }, EdlTruncated},
      {"truncated inside the MIDI block", [&](auto& b) { b.resize(l.tracks[0].at + l.tracks[0].count * 6 + 100); },
       EdlTruncated},
      {"too many files", [](auto& b) { PutLe16(&b[0], 41); }, EdlBadCount},
      {"a record size", [&](auto& b) { PutLe16(&b[l.regions.at - 2], 42); }, EdlBadCount},
      {"a file index past the table", [&](auto& b) { PutLe16(&b[region1 + RegionFileOffset], 40); }, EdlBadFileIndex},
      {"an entry naming a freed region", [&](auto& b) { PutLe16(&b[entry0], 0); }, EdlBadRegion},
      {"an entry past the regions", [&](auto& b) { PutLe16(&b[entry0], 398); }, EdlBadRegion},
      {"a note naming no region", [&](auto& b) { PutLe16(&b[l.midiAt + 2 * 5], 300); }, EdlBadRegion},
      {"no end record", [&](auto& b) { PutLe16(&b[l.tracks[0].at + 4 * 6], 1); }, EdlNoEndRecord},
      {"an end record too early", [&](auto& b) { PutLe16(&b[entry0], 0xFFFF); }, EdlNoEndRecord},
      {"a name without NUL", [&](auto& b) { std::fill_n(&b[region1], RegionNameBytes, 'x'); }, EdlBadString},
      {"a path into the rate word", [&](auto& b) { std::fill_n(&b[4], 122, 'x'); }, EdlBadString},
      {"a mixer level", [&](auto& b) { PutLe16(&b[l.mixer[0].at], 101); }, EdlBadLevel},
  };
  const Snapshot before = Take();
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = image;
    c.damage(bad);
    EDLLAYOUT ignored;
    EXPECT_EQ(ParseEditListImage(bad.data(), static_cast<uint32_t>(bad.size()), false, ignored), c.check) << c.what;
    harness::ClearEventLines();
    harness::PushAnswer("OK");
    EXPECT_FALSE(Load(bad)) << c.what;
    // This stops the test on a mismatch because the next line reads the first box. One box also
    // shows that the image is refused without its lost file being reported.
    ASSERT_EQ(Boxes().size(), 1u) << c.what;
    EXPECT_NE(Boxes()[0].find("Not Proper EditList Format!"), std::string::npos) << c.what;
    EXPECT_EQ(Take(), before) << c.what << ": the session changed";
  }
  // An archive keeps each file's length in bytes 124 to 127: its paths end before them.
  std::vector<uint8_t> ark = image;
  // Record 1 is used because bytes 122 and 123 of record 0 hold the rate. With 124 characters and
  // no NUL the path runs into the length field, which an archive refuses; the same bytes pass as a
  // plain edit list.
  std::fill_n(&ark[4 + FileRecSize], 124, 'x');
  EDLLAYOUT al;
  EXPECT_EQ(ParseEditListImage(ark.data(), static_cast<uint32_t>(ark.size()), true, al), EdlBadString);
  EXPECT_EQ(ParseEditListImage(ark.data(), static_cast<uint32_t>(ark.size()), false, al), EdlOk);
}

TEST_F(EditListFileTest, AFullDiskLeavesThePreviousEditListAsItWas) {
  const auto image = Image();
  const std::string path = soundtest::TestFolder() + "\\SESSION.EDL";
  const std::vector<uint8_t> old = {1, 2, 3, 4, 5};
  soundtest::WriteDosFile(path.c_str(), old);
  harness::ArmFault("disk.full", "1");
  harness::PushAnswer("OK");
  EXPECT_FALSE(ReplaceFileWith(path.c_str(), image.data(), static_cast<uint32_t>(image.size())));
  EXPECT_TRUE(SawBox("The EditList File Could Not Be Written!\nThe Disk May Be Full.\nThe Previous File Is Unchanged."));
  EXPECT_EQ(soundtest::ReadDosFile(path.c_str()), old);
  EXPECT_FALSE(soundtest::DosFileExists((soundtest::TestFolder() + "\\SESSION.$$$").c_str()));
  harness::ClearFaults();
  EXPECT_TRUE(ReplaceFileWith(path.c_str(), image.data(), static_cast<uint32_t>(image.size())));
  EXPECT_EQ(soundtest::ReadDosFile(path.c_str()), image);
}

// A saved path has room for 116 characters before the rate and the archive lengths.
TEST_F(EditListFileTest, APathLongerThanAnEditListKeepsIsRefusedWhenRegistered) {
  // 3 characters of drive and backslash plus 113 make 116, the longest path accepted; one more D
  // makes 117.
  const std::string longest = "C:\\" + std::string(113, 'D'), longer = longest + "D";
  harness::PushAnswer("OK");
  EXPECT_EQ(RegisterRegionFile(longer.c_str()), 0);
  EXPECT_TRUE(SawBox("The Path Of This File Is Too Long For An EditList!\nAt Most 116 Characters Can Be Saved."));
  // SetUp used slots 0 and 1, so slot 2 must still be the end mark after the refusal, and the
  // accepted path then takes it.
  EXPECT_EQ(FileMark(2), MARK_END);
  EXPECT_NE(RegisterRegionFile(longest.c_str()), 0);
  EXPECT_EQ(CurFileIndex, 2);
}

TEST_F(EditListFileTest, CloseEditListClearsTheSessionAfterYes) {
  HandleEdlFile = 7;
  harness::PushAnswer("No");
  CloseEditList();
  EXPECT_EQ(ListLineCount(Regions()), 3);
  EXPECT_EQ(HandleEdlFile, 7);
  harness::PushAnswer("Yes");
  CloseEditList();
  EXPECT_EQ(ListLineCount(Regions()), 0);
  EXPECT_EQ(HandleEdlFile, 0);
  EXPECT_TRUE(Track(0).empty());
  EXPECT_EQ(FileMark(0), MARK_END);
}

// Saving in archive mode, as Create Session Archive does: the save dialog runs from a timer so
// that the test can answer it.
void CALLBACK SaveFromTimer(HWND hwnd, UINT, UINT id, DWORD) {
  // The timer is stopped first because the dialog runs its own message loop, in which a timer
  // still running would fire again and start a second save.
  KillTimer(hwnd, id);
  SaveEditListFile();
}

TEST_F(EditListFileTest, AnArchiveKeepsEachSentFileItsLengthAndHeaderSize) {
  lstrcpy(Prefs.szEditListPath, (soundtest::TestFolder() + "\\").c_str());
  const std::string edl = szEditListName;
  // The timer starts the save while the script runs, and the 50 ms wait gives the dialog time to
  // open before keys are sent.
  auto save = [](const char* typed, const char* keys) {
    SetTimer(hWndMain, 77, 1, SaveFromTimer);
    harness::Script s;
    s.Wait(50);
    if (typed[0]) s.Type(typed);
    s.Key(keys);
    return s.RunUntilIdle();
  };
  nArchiveFlag = 1;
  ASSERT_TRUE(save("", "escape"));
  EXPECT_EQ(nArchiveFlag, 1) << "a cancelled save leaves the flag set";
  ASSERT_TRUE(save("arch", "enter"));
  EXPECT_EQ(nArchiveFlag, 0);
  const std::string ark = soundtest::TestFolder() + "\\ARCH.ARK";
  EXPECT_EQ(lstrcmpi(szArchiveName, ark.c_str()), 0) << szArchiveName;
  EXPECT_EQ(szEditListName, edl) << "the edit list stays the session's";
  const auto bytes = soundtest::ReadDosFile(ark.c_str());
  EDLLAYOUT l;
  ASSERT_EQ(ParseEditListImage(bytes.data(), static_cast<uint32_t>(bytes.size()), true, l), EdlOk);
  // 8 header bytes and 4,000 frames of 4 bytes: 16,008.
  const uint32_t aLength = 8 + 4000 * 4;
  struct Case {
    uint16_t slot;
    uint32_t length;
    uint16_t header;
  };
  // The lost file in slot 1 still gets the header tag, but its length and header size are 0, and
  // it adds nothing to the total.
  for (const Case& c : {Case{0, aLength, 8}, Case{1, 0, 0}}) {
    const uint8_t* rec = &bytes[l.files.at + c.slot * FileRecSize];
    EXPECT_EQ(GetLe32(rec + ArkLengthOffset), c.length) << c.slot;
    EXPECT_EQ(GetLe16(rec + ArkHeaderTagOffset), ArkHeaderTag) << c.slot;
    EXPECT_EQ(GetLe16(rec + ArkHeaderSizeOffset), c.header) << c.slot;
  }
  EXPECT_EQ(GetLe16(&bytes[EdlRateOffset]), SampleRate);
  EXPECT_EQ(FilePath(0), a_) << "the paths are whole";
  EXPECT_EQ(ArchiveTotalBytes, aLength);
}

}  // namespace
}  // namespace vyr::sessiontest
