/*
 * Runs the region commands against the Regions list box and the region and file tables, then
 * checks that list, tables, tracks and MIDI notes agree. A test opens a sound, sets the marks and
 * the selected line, queues the answer a message box will need and only then runs the command.
 * Results come back through shared globals such as CurRegionSlot, CurFileIndex and MarkBegin, so
 * the order of these steps matters. One test makes random changes and compares list and table
 * after each; the others work through fixed cases.
 */
#include "editing/regions.h"

#include "core/program/mainwnd.h"
#include "editing/session.h"
#include "editor/editing/session_fixture.h"

#include <map>
#include <random>
#include <set>

namespace vyr::sessiontest {
namespace {

// Every Regions line shows the name of the region the map gives for it, every live region has
// exactly one line, and the lines stay sorted.
void ExpectListMatchesMap(const std::string& when) {
  const HWND list = RegionsList();
  std::set<uint16_t> mapped;
  const int lines = ListLineCount(list);
  auto* t = static_cast<uint8_t*>(GlobalLock(hRegionTable));
  for (int p = 0; p < lines; ++p) {
    const uint16_t region = RegionAtLine(p);
    ASSERT_LT(region, RegionRecMax) << when << " line " << p;
    const uint8_t* rec = RegionRecord(t, region);
    ASSERT_TRUE(IsLiveRecord(rec)) << when << " line " << p;
    char text[64] = "";
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(p), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, reinterpret_cast<const char*>(rec)) << when << " line " << p;
    // The set catches two lines that map to one record. Comparing texts would not show it, because
    // different regions may share a name.
    EXPECT_TRUE(mapped.insert(region).second) << when << ": region " << region << " on two lines";
    if (p > 0) {
      char before[64] = "";
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(p - 1), reinterpret_cast<LPARAM>(before));
      // lstrcmpi ignores case, so names such as aB and Ab count as equal and may stand in either
      // order.
      EXPECT_LE(lstrcmpi(before, text), 0) << when << " line " << p;
    }
  }
  int live = 0;
  for (uint16_t r = 0; r < RegionRecMax && GetLe16(RegionRecord(t, r)) != MARK_END; ++r)
    live += IsLiveRecord(RegionRecord(t, r)) ? 1 : 0;
  GlobalUnlock(hRegionTable);
  // The lines were shown to map to distinct live records, so equal counts mean that no live region
  // lacks a line.
  EXPECT_EQ(live, lines) << when;
}

TEST_F(SessionTest, RandomCreateUpdateDeleteAndClearKeepTheListOnTheMap) {
  const std::string a = MakeSoundFile("A.SND", 4000), b = MakeSoundFile("B.SND", 3000);
  OpenSound(a);
  std::mt19937 rng(20);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Few letters in both cases, so that names repeat and differ only in case.
  auto name = [&] {
    std::string n;
    // One to three characters over two letters leave 2 + 4 + 8 = 14 names once case is ignored, so
    // repeats come quickly.
    for (int i = 0, len = 1 + pick(3); i < len; ++i) n += "aBAb"[pick(4)];
    return n;
  };
  int most = 0;
  for (int step = 0; step < 90; ++step) {
    const int lines = ListLineCount(Regions());
    most = std::max(most, lines);
    // An empty list forces a create, because the update and delete branches call pick(lines) and a
    // remainder by zero is undefined. Otherwise creation gets half of the draws, which lets the
    // list grow.
    const int op = lines == 0 ? 0 : pick(10);
    std::string what = "step " + std::to_string(step);
    if (op < 5) {
      // The largest end is 3996 + 2000 = 5996 bytes, inside both files: at 4 bytes a unit they
      // hold 16000 and 12000.
      const uint32_t begin = 4u * pick(1000);
      CreateRegionNamed(begin, begin + 4u * (1 + pick(500)), name());
      what += " create";
    } else if (op < 7) {
      SelectLine(Regions(), pick(lines));
      if (pick(2)) OpenSound(pick(2) ? a : b);
      MarkBegin = 4u * pick(500);
      MarkEnd = MarkBegin + 4u * (1 + pick(400));
      Command(1220, pick(2) ? name() : "", "enter");
      what += " update";
    } else if (op < 9) {
      SelectLine(Regions(), pick(lines));
      harness::PushAnswer("OK");
      DeleteRegion();
      what += " delete";
    } else {
      harness::PushAnswer("OK");
      ClearAllRegions();
      OpenSound(a);
      what += " clear";
    }
    ExpectListMatchesMap(what);
    // An ASSERT in the helper returns from the helper alone, so the test has to look for the
    // failure itself to stop at the first bad step.
    if (HasFailure()) return;
  }
  // Guards against a run that passes because the list stayed nearly empty: some step must have
  // begun with at least 8 lines.
  EXPECT_GE(most, 8) << "the run never built a session worth the name";
}

TEST_F(SessionTest, FileRegistrationCases) {
  const std::string a = MakeSoundFile("A.SND", 100);
  OpenSound(a);
  std::string lower = a;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const HFILE first = RegisterRegionFile(a.c_str());
  ASSERT_GT(first, 0);
  EXPECT_EQ(CurFileIndex, 0);
  EXPECT_EQ(FileHeaderSize[0], 8);
  struct Case {
    std::string path;
    uint16_t slot;
    bool lost;
  };
  // The same path in another case is the same file; a path that fails to open takes a slot as a
  // lost file with no header size.
  const Case cases[] = {{lower, 0, false}, {"C:\\NOWHERE\\GONE.SND", 1, true}, {a, 0, false}};
  // The last case returns to A after the lost file took slot 1, so CurFileIndex must go back to 0
  // instead of staying on the newest slot.
  for (const Case& c : cases) {
    const HFILE h = RegisterRegionFile(c.path.c_str());
    // Zero means a refusal. A file that cannot be opened yields LOST_FILE instead, which is not
    // zero, and still takes its slot.
    EXPECT_NE(h, 0) << c.path;
    EXPECT_EQ(CurFileIndex, c.slot) << c.path;
    EXPECT_EQ(h == LOST_FILE, c.lost) << c.path;
    if (c.lost) {
      EXPECT_EQ(FileHeaderSize[c.slot], 0);
    } else {
      EXPECT_EQ(h, first) << "the stored handle is returned unchanged";
    }
  }
  // Up to 39 files; the 40th path is refused with the message and takes nothing.
  for (int i = 2; i < FilesUsable; ++i) {
    // The cases above filled slots 0 and 1, so counting starts at 2. Each path must differ,
    // because a known path would get its old slot back.
    const std::string p = "C:\\MISSING\\F" + std::to_string(i) + ".SND";
    ASSERT_NE(RegisterRegionFile(p.c_str()), 0) << p;
    ASSERT_EQ(CurFileIndex, i);
  }
  harness::ClearEventLines();
  harness::PushAnswer("OK");
  EXPECT_EQ(RegisterRegionFile("C:\\MISSING\\ONEMORE.SND"), 0);
  EXPECT_TRUE(SawBox("Maximum Number Of Files Opened!"));
  EXPECT_EQ(FileMark(FilesUsable), MARK_END) << "the last slot is never used";
  // A slot freed below the last one is the next new file's.
  ReleaseRegionFile(7);
  EXPECT_EQ(FileMark(7), MARK_FREED);
  EXPECT_NE(RegisterRegionFile("C:\\MISSING\\ONEMORE.SND"), 0);
  EXPECT_EQ(CurFileIndex, 7);
  EXPECT_EQ(FilePath(7), "C:\\MISSING\\ONEMORE.SND");
}

TEST_F(SessionTest, BreakRegionNamesAndTheNameCounter) {
  OpenSound(MakeSoundFile("A.SND", 1000));
  // Each region made uses up one number, Breaks included. With a counter of 1 the two Breaks take
  // 1 and 2, the cancelled name takes none, and the next two are Region #3 and Region #4, that is
  // counter + 2 and counter + 3.
  const uint16_t counter = RegionNameCounter;
  struct Case {
    UINT command;
    std::string typed, keys, expected;
  };
  // An emptied name keeps the preset; a Break name is cut at 16 characters; a cancelled name
  // does not count.
  const Case cases[] = {
      {1230, "", "delete enter", "** Break **"},
      {1230, "abcdefghijklmnopqrst", "enter", "** abcdefghijklmnop **"},
      {1210, "", "escape", ""},
      {1210, "", "enter", "Region #" + std::to_string(counter + 2)},
      {1210, "", "delete enter", "Region #" + std::to_string(counter + 3)},
  };
  // Command 1210 needs a marked area that is not empty. The Break cases run with the same marks
  // and must ignore them, storing 0 to 0.
  MarkBegin = 0;
  MarkEnd = 400;
  for (const Case& c : cases) {
    const int before = ListLineCount(Regions());
    Command(c.command, c.typed, c.keys);
    if (c.expected.empty()) {
      EXPECT_EQ(ListLineCount(Regions()), before);
      continue;
    }
    ASSERT_EQ(ListLineCount(Regions()), before + 1) << c.expected;
    const Region r = RegionRec(CurRegionSlot);
    EXPECT_EQ(r.name, c.expected);
    EXPECT_EQ(LineText(Regions(), SelectedListLine(Regions())), c.expected) << "the new line is selected";
    if (c.command == 1230) {
      EXPECT_EQ(r.file, BREAK_FILE);
      EXPECT_EQ(r.begin, 0u);
      EXPECT_EQ(r.end, 0u);
    } else {
      EXPECT_EQ(r.file, 0);
      EXPECT_EQ(r.end, 400u);
    }
  }
  // The counter counts on across a cleared session.
  harness::PushAnswer("OK");
  ClearAllRegions();
  EXPECT_EQ(ListLineCount(Regions()), 0);
  Command(1210);
  EXPECT_EQ(RegionRec(CurRegionSlot).name, "Region #" + std::to_string(counter + 4));
}

TEST_F(SessionTest, RefusalsOfTheRegionCommands) {
  OpenSound(MakeSoundFile("A.SND", 1000));
  struct Case {
    void (*command)();
    const char* text;
  };
  // Equal marks make an empty area, and no region exists either. UpdateRegion is still expected to
  // complain about the marks, so that check has to come first.
  MarkBegin = MarkEnd = 0;
  const Case cases[] = {
      {CreateNewRegion, "No Currently Marked Area!"},
      {UpdateRegion, "No Currently Marked Area!"},
      {DeleteRegion, "Regions List Is Currently Empty!"},
      {[] { GotoRegion(); }, "No Region Currently Selected!"},
  };
  for (const Case& c : cases) {
    harness::ClearEventLines();
    harness::PushAnswer("OK");
    c.command();
    EXPECT_TRUE(SawBox(c.text)) << c.text;
    EXPECT_EQ(ListLineCount(Regions()), 0);
  }
}

TEST_F(SessionTest, DeletingARegionRemovesItsEntriesFromEveryTrackAndReleasesItsFile) {
  const std::string a = MakeSoundFile("A.SND", 4000), b = MakeSoundFile("B.SND", 4000);
  OpenSound(a);
  CreateRegionNamed(0, 4000, "Keep");
  OpenSound(b);
  CreateRegionNamed(400, 1400, "Gone");
  const uint16_t gone = CurRegionSlot;
  ASSERT_EQ(gone, 1);
  EXPECT_EQ(FilePath(1), b);
  SetTrack(0, {{0, 0}, {SEQ_BLANK, 3000}, {gone, 0}, {SEQ_BLANK, 5000}, {0, 0}, {gone, 0}});
  SetTrack(2, {{gone, 0}, {0, 0}});
  SetMix(0, {{60, 1000}, {80, 9000}});
  MidiNoteRegion[60] = gone;
  MidiNoteOffAction[60] = 2;
  // Note 61 is tied to region 0, a valid number that must not be taken for an empty assignment; a
  // note without a region holds 0xFFFF.
  MidiNoteRegion[61] = 0;
  MidiNoteOffAction[61] = 1;
  SelectLine(Regions(), RegionLine("Gone"));
  harness::PushAnswer("OK");
  DeleteRegion();
  EXPECT_EQ(RegionMark(gone), MARK_FREED);
  EXPECT_EQ(RegionRec(0).name, "Keep") << "the other regions keep their numbers";
  // The blanks that became neighbours stay two entries; the mixer steps stay where they were.
  EXPECT_EQ(Track(0), (std::vector<Entry>{{0, 0}, {SEQ_BLANK, 3000}, {SEQ_BLANK, 5000}, {0, 0}}));
  EXPECT_EQ(Track(2), (std::vector<Entry>{{0, 0}}));
  EXPECT_EQ(Lines(Sequence()), (std::vector<std::string>{"Keep", "- - -", "- - -", "Keep", "[End Of Sequence]"}));
  EXPECT_EQ(Mix(0), (std::vector<Entry>{{60, 1000}, {80, 9000}}));
  EXPECT_EQ(MidiNoteRegion[60], 0xFFFF);
  EXPECT_EQ(MidiNoteOffAction[60], 0);
  EXPECT_EQ(MidiNoteRegion[61], 0);
  EXPECT_EQ(MidiNoteOffAction[61], 1);
  EXPECT_EQ(FileMark(1), MARK_FREED) << "no region refers to B any more";
  EXPECT_NE(FileMark(0), MARK_FREED);
  // The last line deleted leaves no line selected; Cancel changes nothing.
  SelectLine(Regions(), 0);
  harness::PushAnswer("Cancel");
  // Cancel must leave the selection alone too, since the next DeleteRegion acts on the same line
  // without selecting it again.
  DeleteRegion();
  EXPECT_EQ(ListLineCount(Regions()), 1);
  harness::PushAnswer("OK");
  DeleteRegion();
  EXPECT_EQ(ListLineCount(Regions()), 0);
  EXPECT_EQ(SelectedListLine(Regions()), -1);
  EXPECT_EQ(FileMark(0), MARK_FREED);
}

TEST_F(SessionTest, UpdateRegionRegistersTheFileBeforeMovingAnything) {
  const std::string a = MakeSoundFile("A.SND", 4000), b = MakeSoundFile("B.SND", 4000);
  OpenSound(a);
  CreateRegionNamed(0, 400, "Verse");
  SetTrack(0, {{0, 0}, {SEQ_BLANK, 1000}, {0, 0}});
  // Fill the files table with other files up to its limit.
  for (int i = 1; i < FilesUsable; ++i) RegisterRegionFile(("C:\\MISSING\\F" + std::to_string(i) + ".SND").c_str());
  // B has no slot yet, and A and the missing files hold all the usable ones, so the update fails
  // when it tries to register B.
  OpenSound(b);
  MarkBegin = 0;
  MarkEnd = 800;
  SelectLine(Regions(), 0);
  harness::ClearEventLines();
  harness::PushAnswer("OK");
  Command(1220, "Longer");
  EXPECT_TRUE(SawBox("Maximum Number Of Files Opened!"));
  EXPECT_EQ(Track(0), (std::vector<Entry>{{0, 0}, {SEQ_BLANK, 1000}, {0, 0}})) << "the blank kept its length";
  EXPECT_EQ(RegionRec(0).name, "Verse");
  EXPECT_EQ(RegionRec(0).end, 400u);
  // With room, the update goes through: the blank after the region shrinks by its growth, the
  // region refers to B and A, which no region uses any more, is released.
  ReleaseRegionFile(5);
  // Selection and marks are still those of the refused attempt. Growing from 400 to 800 bytes cuts
  // the blank from 1000 to 600, so the second entry still starts at 400 + 1000 = 800 + 600 = 1400.
  Command(1220, "Longer");
  EXPECT_EQ(Track(0), (std::vector<Entry>{{0, 0}, {SEQ_BLANK, 600}, {0, 0}}));
  EXPECT_EQ(RegionRec(0).name, "Longer");
  // B gets the slot just freed and not slot 0, which A holds until the region has let go of it.
  EXPECT_EQ(RegionRec(0).file, 5);
  EXPECT_EQ(FileMark(0), MARK_FREED);
  EXPECT_EQ(Lines(Sequence()), (std::vector<std::string>{"Longer", "- - -", "Longer", "[End Of Sequence]"}));
  EXPECT_EQ(Lines(Regions()), (std::vector<std::string>{"Longer"}));
}

TEST_F(SessionTest, GotoRegionClampsItsMarksToTheFile) {
  const std::string a = MakeSoundFile("A.SND", 1000), b = MakeSoundFile("B.SND", 500);
  OpenSound(a);
  CreateRegionNamed(400, 3600, "Whole");
  CreateRegionNamed(2800, 3200, "Tail");
  // B is current; the regions are of A, which has since become shorter than they reach.
  MakeSoundFile("A.SND", 750);
  // A shrank from 4000 to 3000 bytes, below the end of both regions but above both beginnings, so
  // the end marks alone are cut.
  OpenSound(b);
  struct Case {
    const char* name;
    uint32_t begin, end;
  };
  const Case cases[] = {{"Whole", 400, 3000}, {"Tail", 2800, 3000}};
  for (const Case& c : cases) {
    SelectLine(Regions(), RegionLine(c.name));
    // The first case has to switch from B to A, while the second finds A already current. A return
    // of 0 means the region was reached, 1 a refusal.
    EXPECT_EQ(GotoRegion(), 0u) << c.name;
    EXPECT_EQ(std::string(szSoundFileName), a);
    EXPECT_EQ(SoundFileLength, 3000u);
    EXPECT_EQ(MarkBegin, c.begin) << c.name;
    EXPECT_EQ(MarkEnd, c.end) << c.name;
    EXPECT_EQ(EditCursorPos, c.begin);
    EXPECT_EQ(SoundFilePos, c.begin);
  }
}

TEST_F(SessionTest, RegionsWhoseFileIndexNamesNoFileAreRefused) {
  OpenSound(MakeSoundFile("A.SND", 1000));
  // File slots: 0 is A, 1 a lost file, 2 freed, 3 never used.
  auto* f = static_cast<uint8_t*>(GlobalLock(hFileTable));
  std::strcpy(reinterpret_cast<char*>(FileRecord(f, 1)), "C:\\GONE.SND");
  SetFileRecHandle(FileRecord(f, 1), LOST_FILE);
  std::memset(FileRecord(f, 2), 0xFE, FileRecSize);
  GlobalUnlock(hFileTable);
  struct Case {
    const char* name;
    uint16_t file;
    const char* text;
  };
  // A lost file is reported with the path its slot still holds. A freed slot, an unused one and an
  // index past the usable slots have no path to show and share one message.
  const Case cases[] = {
      {"Lost", 1, "The File C:\\GONE.SND\nReferenced By This Region Cannot Be Found!\n"},
      {"Freed", 2, "This Region Refers To No File Of The Session!"},
      {"Never", 3, "This Region Refers To No File Of The Session!"},
      {"Beyond", 41, "This Region Refers To No File Of The Session!"},
  };
  for (const Case& c : cases) {
    // CreateRegionNamed takes no file index, so the region is first made on A and its index is
    // then overwritten in the table.
    CreateRegionNamed(0, 400, c.name);
    auto* t = static_cast<uint8_t*>(GlobalLock(hRegionTable));
    SetRegionRecRange(RegionRecord(t, CurRegionSlot), 0, 400, c.file);
    GlobalUnlock(hRegionTable);
  }
  for (const Case& c : cases) {
    harness::ClearEventLines();
    SelectLine(Regions(), RegionLine(c.name));
    harness::PushAnswer("OK");
    EXPECT_EQ(GotoRegion(), 1u) << c.name;
    EXPECT_TRUE(SawBox(c.text)) << c.name;
    // Reading the record must give the same verdict through the globals: LOST_FILE and header size
    // 0, the pair that a file which fails to open gets.
    GetRegionRecord(CurRegionSlot);
    EXPECT_EQ(HandleSourceFile, LOST_FILE) << c.name;
    EXPECT_EQ(SourceHeaderSize, 0) << c.name;
  }
}

}  // namespace
}  // namespace vyr::sessiontest
