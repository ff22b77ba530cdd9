/*
 * Checks the preferences record at three levels: its byte layout, the check that puts unusable
 * values back to defaults, and the reading and saving of VYR.PRF. The first group of tests works
 * on records and files without starting the editor, each file test in a folder of its own.
 * Expected records are built by SetDefaultPreferences and turned into bytes, so a single field can
 * be changed by its offset. The later group starts the editor to follow values between the file,
 * the live flags and the menu.
 */
#include "core/program/preferences.h"

#include "core/program/prefscheck.h"
#include "core/program/startup.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "harness/faults.h"
#include "editor/sound_fixture.h"

#include "dos.h"
#include "kernel/bytes.h"
#include "win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>
#include <string>

namespace {

// Fixed sizes for frames, captions and bitmaps with a free choice of screen, so that the expected
// window places can be worked out by hand and do not depend on the machine.
PREFSLAYOUT Layout(int16_t w, int16_t h) {
  PREFSLAYOUT l{};
  l.ScreenW = w;
  l.ScreenH = h;
  l.FrameW = 4;
  l.MenuH = 18;
  l.CaptionH = 20;
  l.BorderW = 1;
  l.BorderH = 1;
  l.TimeBit = {180, 116};
  l.MixerBit = {290, 210};
  l.RemoteBit = {300, 98};
  l.RecRemoteBit = {340, 124};
  return l;
}

std::array<uint8_t, kPrefsRecordBytes> Bytes(const PREFERENCES& p) {
  std::array<uint8_t, kPrefsRecordBytes> b{};
  PrefsToBytes(p, b);
  return b;
}

// Every test reads and writes VYR.PRF in a folder of its own on drive C:.
void EnterOwnFolder(const char* name) {
  std::string path = std::string("C:\\") + name;
  DosMakeDirectory(path.c_str());
  ASSERT_EQ(DosChangeDirectory(path.c_str()), 0u);
}

void WritePrefsFile(const uint8_t* bytes, UINT count) {
  // The name has no path, so the file lands in the current directory; EnterOwnFolder has to run
  // first.
  HFILE f = _lcreat("VYR.PRF", 0);
  ASSERT_NE(f, HFILE_ERROR);
  ASSERT_EQ(_lwrite(f, reinterpret_cast<LPCSTR>(bytes), count), count);
  _lclose(f);
}

TEST(Preferences, FieldsSitAtTheirOffsets) {
  PREFERENCES p{};
  SetDefaultPreferences(p, Layout(1024, 768), "C:\\VYR\\");
  p.CardPort = 0x0220;
  p.WaveInDevice = 0x1234;
  p.MidiCardIrq = 5;
  p.MainWindowStyle = 0x01000000;
  p.wpMain = {-5, 6, 700, 500};
  p.wpRecord = {11, 12, 550, 270};
  p.MtcMidiOutFlag = 1;
  auto b = Bytes(p);
  struct Case {
    size_t offset;
    uint32_t value;
    int size;
  };
  // Each row is an offset, the value expected there and its size in bytes. The x of -5 appears at
  // 546 as 0xFFFB, its two's complement form, and the window style at 542 is the one entry of four
  // bytes.
  const Case cases[] = {
      {34, 0x0220, 2},      {44, 0x1234, 2}, {40, BuildDefaults.CardIrq, 2}, {230, 1, 2},
      {276, 5, 2},          {278, 100, 2},   {542, 0x01000000, 4},          {546, 0xFFFB, 2},
      {548, 6, 2},          {550, 700, 2},   {552, 500, 2},                 {618, 11, 2},
      {624, 270, 2},        {626, 1, 2},     {628, 1, 2},                   {758, 1, 2},
  };
  for (const Case& c : cases) {
    uint32_t got = c.size == 2 ? GetLe16(&b[c.offset]) : GetLe32(&b[c.offset]);
    EXPECT_EQ(got, c.value) << "offset " << c.offset;
  }
  // The header is padded with blanks to 31 characters, which with the terminator fills bytes 0 to
  // 31.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0])), "VYR PREFERENCES STRUCT         ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[62])), "C:\\VYR\\");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[190])), "VYR Sound File  *.snd");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[414])), "C:\\VYR\\");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[760])), "VYR END STRUCT ");
}

TEST(Preferences, BytesRoundTrip) {
  std::array<uint8_t, kPrefsRecordBytes> image{};
  // Neighbouring bytes differ in this pattern, so a field read from the wrong place or with its
  // bytes swapped would not compare equal.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  PREFERENCES p{};
  PrefsFromBytes(image, p);
  auto back = Bytes(p);
  // Text fields come back terminated at their last byte; everything else is unchanged.
  const size_t text_ends[] = {31, 189, 229, 271, 413, 541, 757, 775};
  for (size_t e : text_ends) image[e] = 0;
  EXPECT_EQ(back, image);
}

TEST(Preferences, WindowDefaultsFollowTheScreenHeight) {
  struct Case {
    int16_t h;
    int16_t full_y, full_h, sound_y;
  };
  // The layout changes just above a height of 480: the gap goes from 2 to 4 and the Full View gets
  // taller. The next view starts below it after another gap, so 2 + 88 + 2 = 92 for 480 and 4 +
  // 102 + 4 = 110 for 481.
  const Case cases[] = {{480, 2, 22 + 66, 2 + 88 + 2}, {481, 4, 22 + 80, 4 + 102 + 4}};
  for (const Case& c : cases) {
    PREFERENCES p{};
    SetDefaultPreferences(p, Layout(640, c.h), "C:\\");
    EXPECT_EQ(p.wpFull.y, c.full_y) << c.h;
    EXPECT_EQ(p.wpFull.h, c.full_h) << c.h;
    EXPECT_EQ(p.wpSoundFile.y, c.sound_y) << c.h;
    EXPECT_EQ(p.wpFull.w, 640 - 8 - 2);
    // 0x8000 is CW_USEDEFAULT in 16-bit Windows, which leaves the place of the main window to the
    // system.
    EXPECT_EQ(p.wpMain.x, static_cast<int16_t>(0x8000));
  }
  PREFERENCES p{};
  SetDefaultPreferences(p, Layout(1024, 768), "C:\\");
  // Centred across the screen: (1024 - 550) / 2 = 237.
  EXPECT_EQ(p.wpRecord.x, (1024 - 550) / 2);
  EXPECT_EQ(p.wpRecord.y, 768 - 300);
  EXPECT_EQ(p.wpRecord.h, 20 + 250);
  EXPECT_EQ(p.wpMixer.w, 2 + 290);
  EXPECT_EQ(p.wpMixer.x, (1024 - 292) / 2);
  EXPECT_EQ(p.wpTime.x, p.wpEditList.x + p.wpEditList.w + 8);
}

TEST(Preferences, ShortFileChangesOnlyWhatItHolds) {
  EnterOwnFolder("PRFSHORT");
  PREFERENCES defaults{};
  SetDefaultPreferences(defaults, Layout(1024, 768), "C:\\PRFSHORT\\");
  auto image = Bytes(defaults);
  PutLe16(&image[34], 0x0330);  // CardPort
  PutLe16(&image[60], 1);       // MonitorFlag, the last card field
  PutLe16(&image[278], 55);     // beyond the 62 bytes written: must stay at its default
  // 62 bytes cover offsets 0 to 61, so MonitorFlag at 60 is the last field to arrive whole, and
  // the 55 put at 278 is cut off.
  WritePrefsFile(image.data(), 62);
  ReadPreferences();
  EXPECT_EQ(Prefs.CardPort, 0x0330);
  EXPECT_EQ(Prefs.MonitorFlag, 1);
  EXPECT_EQ(Prefs.SmpteTrackingPct, 100);
  EXPECT_STREQ(Prefs.szSoundQual, "VYR Sound File  *.snd");
}

int WarningsShown() {
  int n = 0;
  for (const std::string& line : vyr::harness::EventLines())
    n += line.find("messagebox \"WARNING!\" \"The Preferences File VYR.PRF Holds Settings") == 0 ? 1 : 0;
  return n;
}

TEST(Preferences, CorruptTextStaysInsideItsField) {
  EnterOwnFolder("PRFBAD");
  std::array<uint8_t, kPrefsRecordBytes> image{};
  // With no zero byte anywhere, an unterminated copy would run on into the next field. The header
  // must stop at 31 characters and the mixer path at 127.
  image.fill('A');
  WritePrefsFile(image.data(), kPrefsFileBytes);
  vyr::harness::ClearEventLines();
  // The corrupt values bring up a warning box, which needs its answer queued beforehand.
  vyr::harness::PushAnswer("OK");
  ReadPreferences();
  EXPECT_EQ(std::strlen(Prefs.szHeader), 31u);
  EXPECT_EQ(std::strlen(Prefs.szInputMixerPath), 127u);
  EXPECT_STREQ(Prefs.szEndMarker, "VYR END STRUCT ") << "a 760-byte file leaves the end marker";
  // Texts that are no directory and no qualifier go back to their defaults, told once.
  EXPECT_STREQ(Prefs.szSoundPath, "C:\\PRFBAD\\");
  EXPECT_STREQ(Prefs.szSoundQual, "VYR Sound File  *.snd");
  EXPECT_EQ(WarningsShown(), 1);
}

// Each value out of its range, or a window off the screen, goes back to its default; the rest of
// the file stands.
TEST(Preferences, ValuesOutOfRangeFallBackToTheirDefaults) {
  const PREFSLAYOUT l = Layout(1024, 768);
  PREFERENCES defaults{};
  SetDefaultPreferences(defaults, l, "C:\\VYR\\");
  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // The bytes are laid over a record of defaults, low byte first: {0x88, 0x13} is an x of 5000 on
  // a screen 1024 wide, {0x00, 0x80} is a y of -32768, and {0, 0, 0, 0x08} is the style bit
  // WS_DISABLED.
  const Case cases[] = {
      {"tracking 0", 278, {0, 0}},
      {"tracking 201", 278, {201, 0}},
      {"MIDI card interrupt 4", 276, {4, 0}},
      {"loop flag 2", 282, {2, 0}},
      {"mono flag 0xFFFF", 54, {0xFF, 0xFF}},
      {"a disabled main window", 542, {0, 0, 0, 0x08}},
      {"main window far right", 546, {0x88, 0x13}},
      {"record window of no width", 622, {0, 0}},
      {"Full View above the screen", 556, {0x00, 0x80}},
      {"sound path not a directory", 62, {'S', 'N', 'D', 0}},
      {"sound qualifier index 7", 230, {7, 0}},
      {"record qualifier text", 232, {'x', 0}},
      {"mixer path with a control byte", 630, {'A', 1, 0}},
  };
  for (const Case& c : cases) {
    auto image = Bytes(defaults);
    // The port differs from its default and must survive the check, which shows that one bad value
    // does not reset the record as a whole.
    PutLe16(&image[34], 0x0330);  // a card field the back-end checks: it stays
    std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + static_cast<long>(c.offset));
    PREFERENCES p{};
    PrefsFromBytes(image, p);
    // The result counts what was put back. One bad coordinate costs a window its place once, so
    // each row gives 1.
    EXPECT_EQ(CheckPreferences(p, defaults, l), 1) << c.what;
    auto expected = Bytes(defaults);
    PutLe16(&expected[34], 0x0330);
    EXPECT_EQ(Bytes(p), expected) << c.what;
  }
  // What the format allows is kept: no wave device chosen, a maximised main window saved.
  PREFERENCES p = defaults;
  p.WaveOutDevice = p.WaveInDevice = 0xFFFF;
  p.wpMain = {0, 0, 1024 - 4, 768 - 4};
  p.MainWindowStyle = 0;
  EXPECT_EQ(CheckPreferences(p, defaults, l), 0);
  EXPECT_EQ(CheckPreferences(defaults, defaults, Layout(640, 480)), 0) << "the defaults of a small screen";
}

// Whatever the bytes, one check leaves a record that passes the check.
TEST(Preferences, AnyBytesGiveUsableSettings) {
  const PREFSLAYOUT l = Layout(1024, 768);
  PREFERENCES defaults{};
  SetDefaultPreferences(defaults, l, "C:\\");
  // The seed is fixed, so a round that fails fails again in the next run.
  std::mt19937 random(18);
  for (int round = 0; round < 200; ++round) {
    std::array<uint8_t, kPrefsRecordBytes> image{};
    // Round 0 is all 0xFF bytes, which sets each flag, size and text out of bounds together; the
    // other rounds are random.
    for (auto& b : image) b = static_cast<uint8_t>(round == 0 ? 0xFF : random());
    PREFERENCES p{};
    PrefsFromBytes(image, p);
    EXPECT_GT(CheckPreferences(p, defaults, l), 0) << round;
    // A second check that finds nothing proves that the replacements themselves pass, so repeated
    // loading cannot go on changing the record.
    EXPECT_EQ(CheckPreferences(p, defaults, l), 0) << round;
  }
}

TEST(Preferences, AllowedValuesAndShortFilesAreNotTold) {
  EnterOwnFolder("PRFOK");
  PREFERENCES defaults{};
  // ReadPreferences judges the windows against the real screen, so the defaults must be made for
  // that screen, or their places could be reported as wrong.
  SetDefaultPreferences(defaults, CurrentPrefsLayout(), "C:\\PRFOK\\");
  auto image = Bytes(defaults);
  PutLe16(&image[42], 0xFFFF);
  PutLe16(&image[44], 2);
  vyr::harness::ClearEventLines();
  // The lengths are a single byte, the 62 bytes up to the card fields, and the usual file. A short
  // file is no error, so none of them may bring up the warning.
  for (const UINT bytes : {UINT{1}, UINT{62}, UINT{kPrefsFileBytes}}) {
    WritePrefsFile(image.data(), bytes);
    ReadPreferences();
  }
  EXPECT_EQ(Prefs.WaveInDevice, 2);
  EXPECT_EQ(WarningsShown(), 0);
}

TEST(Preferences, MissingFileKeepsDefaults) {
  EnterOwnFolder("PRFNONE");
  // There is no file in the new folder, so the defaults must stand, with the paths taken from the
  // current directory.
  ReadPreferences();
  EXPECT_EQ(Prefs.MainWindowStyle, 0x01000000u);
  EXPECT_STREQ(Prefs.szSoundPath, "C:\\PRFNONE\\");
  EXPECT_STREQ(Prefs.szEditListPath, "C:\\PRFNONE\\");
}

// The save renames the old file aside, the new one in, then deletes the old: a refused rename at
// either step leaves the old file whole under its own name, and nothing else behind.
TEST(Preferences, SaveWhoseRenameFailsKeepsTheOldFile) {
  EnterOwnFolder("PRFKEEP");
  // The editor is not started here, so the directory in which the save puts its file has to be set
  // by hand.
  lstrcpy(szStartupPath, "C:\\PRFKEEP\\");
  struct Case {
    const char* fault;  // which rename is refused
    bool saved;
  };
  for (const Case& c : {Case{"1", false}, Case{"2", false}, Case{"never", true}}) {
    // Filled with 0x5A, which is not the 'V' that a real record starts with, so one look at the
    // first byte tells the old file from the new.
    const std::vector<uint8_t> old(kPrefsFileBytes, 0x5A);
    WritePrefsFile(old.data(), static_cast<UINT>(old.size()));
    SetDefaultPreferences(Prefs, Layout(1024, 768), "C:\\PRFKEEP\\");
    // The fault names the rename that is refused: "1" is the first step, "2" the second, and
    // "never" lets both through as the control case.
    vyr::harness::ArmFault("file.rename", c.fault);
    vyr::harness::ClearEventLines();
    // A failed save shows an error box and needs this answer.
    vyr::harness::PushAnswer("OK");
    SavePreferences();
    vyr::harness::ClearFaults();
    const std::vector<uint8_t> now = vyr::soundtest::ReadDosFile("VYR.PRF");
    if (c.saved) {
      ASSERT_EQ(now.size(), size_t{kPrefsFileBytes});
      EXPECT_NE(now, old) << c.fault;
      EXPECT_EQ(now[0], 'V') << "the new record";
    } else {
      EXPECT_EQ(now, old) << "rename " << c.fault << " refused: the old file is back";
      ASSERT_FALSE(vyr::harness::EventLines().empty());
      EXPECT_EQ(vyr::harness::EventLines().back().find("Problem Writing Preferences File!") != std::string::npos, true)
          << vyr::harness::EventLines().back();
    }
    // These are the working names used during the save; neither may be left in the folder,
    // whichever step was refused.
    EXPECT_FALSE(vyr::soundtest::DosFileExists("VYR.$PR")) << c.fault;
    EXPECT_FALSE(vyr::soundtest::DosFileExists("VYR.$PB")) << c.fault;
  }
}

}  // namespace

// ---- With the editor started ----

#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "editor/sound_fixture.h"

namespace {

using vyr::soundtest::ReadDosFile;

class SavedPreferences : public vyr::soundtest::StartedEditor {
 protected:
  void Save() {
    vyr::harness::PushAnswer("OK");
    SavePreferences();
    std::string unused;
    // A save that shows no box leaves its answer in the queue. It is taken out here so that it
    // cannot answer a later, unrelated box.
    while (vyr::harness::TakeAnswer(unused)) {
    }
  }
  // The full path is used because a test may have changed the current directory before reading the
  // file back.
  std::vector<uint8_t> SavedFile() const { return ReadDosFile((Folder() + "\\VYR.PRF").c_str()); }
  static std::string Folder() { return vyr::soundtest::TestFolder(); }
};

TEST_F(SavedPreferences, GoIntoTheStartUpDirectoryAfterTheCurrentOneChanged) {
  const std::string other = Folder() + "\\OTHER";
  DosMakeDirectory(other.c_str());
  // The save must now ignore the current directory: the file is expected in the folder where the
  // editor started, and none in OTHER.
  ASSERT_EQ(DosChangeDirectory(other.c_str()), 0u);
  Save();
  EXPECT_EQ(SavedFile().size(), kPrefsFileBytes);
  EXPECT_FALSE(vyr::soundtest::DosFileExists((other + "\\VYR.PRF").c_str()));
}

TEST_F(SavedPreferences, TakeTheLiveValuesAtSave) {
  struct Case {
    size_t offset;
    uint16_t value;
    const char* name;
  };
  // The working flags are changed, not the record. Prefs still holds the old values, as the two
  // ASSERT lines show, so the save has to gather the live ones itself; TrackingPercent, for
  // instance, arrives at offset 278 as 57.
  MonitorFlag = 1;
  TrackingPercent = 57;
  PlaybackTrackingFlag = 1;
  LoopOnPlayMrkFlag = 1;
  GamePortTriggerFlag = 1;
  const Case cases[] = {{60, 1, "MonitorFlag"},           {278, 57, "SmpteTrackingPct"},
                        {280, 1, "PlaybackTrackingFlag"}, {282, 1, "LoopOnPlayMrkFlag"},
                        {284, 1, "GamePortTriggerFlag"}};
  ASSERT_EQ(Prefs.MonitorFlag, 0);  // the record still holds the defaults
  ASSERT_EQ(Prefs.SmpteTrackingPct, 100);
  Save();
  const std::vector<uint8_t> file = SavedFile();
  ASSERT_EQ(file.size(), kPrefsFileBytes);
  for (const Case& c : cases) EXPECT_EQ(GetLe16(&file[c.offset]), c.value) << c.name;
}

// A file of the full record's length: the three options come from it into their working flags
// and menu checks, and the end marker is read too.
TEST(StartedPreferences, OptionsAndTheWholeRecordComeFromTheFile) {
  // A plain TEST rather than the fixture, because the file must be in place before InitializeProc
  // reads it.
  EnterOwnFolder("PRFSTART");
  PREFERENCES p{};
  SetDefaultPreferences(p, CurrentPrefsLayout(), "C:\\PRFSTART\\");
  p.PlaybackTrackingFlag = 1;
  p.LoopOnPlayMrkFlag = 1;
  p.GamePortTriggerFlag = 1;
  // Sixteen bytes are the fifteen characters and the terminator, which is the whole field from 760
  // to 775.
  std::memcpy(p.szEndMarker, "OTHER END TEXT!", 16);
  auto image = Bytes(p);
  // Written at the full record length, not the 760 bytes of the usual file, so that the end marker
  // is included.
  WritePrefsFile(image.data(), kPrefsRecordBytes);
  hInstMain = vyr::kernel::ProgramInstance();
  vyr::harness::PushAnswer("OK");  // no wave device chosen
  ASSERT_EQ(InitializeProc(), InitOk);
  EXPECT_STREQ(Prefs.szEndMarker, "OTHER END TEXT!") << "bytes 760 to 775 of the file were not read";
  EXPECT_EQ(PlaybackTrackingFlag, 1);
  EXPECT_EQ(LoopOnPlayMrkFlag, 1);
  EXPECT_EQ(LoopOnPlayMrkOption, 1);
  EXPECT_EQ(GamePortTriggerFlag, 1);
  // The menu items must agree with the flags from the start, because each of these commands
  // toggles its option.
  for (UINT id : {1730u, 1732u, 1740u})
    EXPECT_EQ(GetMenuState(hMenuMain, id, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED) << id;
  ShutdownProc();
}

}  // namespace
