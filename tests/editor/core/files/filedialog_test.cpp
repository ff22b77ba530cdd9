/*
 * Drives the editor's file dialogs and text-input dialogs the way a user would, and checks the
 * path chosen, the message boxes shown, the remembered preferences and the files left on disk. A
 * test writes a script of keys, clicks and answers, then starts a dialog from the menu or by
 * posting a message to a small opener window. The dialog runs while the script is pumped, and a
 * result of the opener's dialogs comes back through one global. The fixture starts the editor in a
 * folder made for the test, so state passes from one dialog to the next only within a test.
 */
#include "core/files/filedialogs.h"

#include "core/files/peakfile.h"
#include "core/program/preferences.h"
#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "dos.h"
#include "harness/eventlog.h"
#include "harness/idle.h"
#include "harness/testapi.h"
#include "kernel/dosfs.h"
#include "kernel/task.h"
#include "machine/config.h"
#include "win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vyr::harness::ClickKind;
using vyr::harness::Script;

constexpr UINT WM_RUNFILEDLG = WM_USER + 40;  // wParam: the FILEDLGCMD
constexpr UINT WM_RUNINPUTDLG = WM_USER + 41;  // lParam: the template name

// Minus one is neither of the results the tests expect, 0 for cancelled and 1 for chosen, so a
// dialog that never ran or never ended cannot pass for either.
int LastResult = -1;

// A window that opens the dialogs from its own messages, so that a script drives them from
// inside RunUntilIdle exactly as it drives a command of the menu.
LRESULT OPENERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RUNFILEDLG) {
    // The call returns only when the dialog has ended, so the steps of the script are carried out
    // inside it and the result is stored after the last of them.
    LastResult = RunFileDialog(static_cast<FILEDLGCMD>(wParam), szLastSoundName);
    return 0;
  }
  if (message == WM_RUNINPUTDLG) {
    // The template name travels as a bare pointer in lParam, so it must still be valid when the
    // posted message is handled. The callers pass string literals.
    LastResult = DialogBox(hInstMain, reinterpret_cast<LPCSTR>(lParam), hWndMain, &DLGINPUTTEXTPROC);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Each test runs in a process of its own, starts the editor once and keeps its files in a
// folder of its own on C: and on D:.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // a DOS name of its own for each test: tests run side by side on the same drives
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // "FD" and six hex digits make eight characters, the most a DOS name may have before its dot.
    // The mask keeps 24 bits of the hash, so the number can never grow past six digits.
    char unique[16];
    wsprintf(unique, "FD%06lX", static_cast<unsigned long>(std::hash<std::string>{}(name) & 0xFFFFFF));
    folder_ = unique;
    for (char drive : {'D', 'C'}) {
      const std::string root = std::string(1, drive) + ":\\" + folder_;
      // With an empty relative part Host gives the test's folder itself. Whatever an earlier run
      // left there is removed first, because a leftover file would change the lists and raise
      // overwrite questions.
      fs::remove_all(Host(drive, ""));
      DosMakeDirectory(root.c_str());
      ASSERT_EQ(DosChangeDirectory(root.c_str()), 0u);
    }
    hInstMain = vyr::kernel::ProgramInstance();
    // The answer has to be queued before InitializeProc, since the box comes up inside that call,
    // where no script is running yet.
    vyr::harness::PushAnswer("OK");  // a first start has no sound device chosen yet
    ASSERT_EQ(InitializeProc(), InitOk);
    WNDCLASS wc{};
    wc.lpfnWndProc = &OPENERPROC;
    wc.lpszClassName = "FILEDLGOPENER";
    RegisterClass(&wc);
    // The window is created without WS_VISIBLE, so it takes messages but never covers the points
    // that a test clicks.
    opener_ = CreateWindow("FILEDLGOPENER", "", WS_POPUP, 0, 0, 1, 1, 0, 0, hInstMain, nullptr);
    // All three remembered places start in the test's folder. A test that needs another place
    // overwrites one of them before it opens a dialog.
    lstrcpy(Prefs.szSoundPath, Dir('C').c_str());
    lstrcpy(Prefs.szRecordPath, Dir('C').c_str());
    lstrcpy(Prefs.szEditListPath, Dir('C').c_str());
    TakeSoundQualifier(kQualSound);
    // Drops what the start-up logged, its message box included, so that Boxes() counts only what
    // the test itself causes.
    vyr::harness::ClearEventLines();
  }
  void TearDown() override {
    DestroyWindow(opener_);
    ShutdownProc();
  }

  // "C:\NAME\" and the host path of a file below it.
  std::string Dir(char drive) const { return std::string(1, drive) + ":\\" + folder_ + "\\"; }
  std::string Host(char drive, const std::string& relative) const {
    return (fs::path(vyr::kernel::DriveFolder(drive)) / folder_ / relative).string();
  }
  // Headerless sound data: 2,048 frames.
  void MakeFile(char drive, const std::string& relative, size_t bytes = 8192) {
    // A relative name may hold folders, as in "Inner/Take2.Snd". They are created first, because
    // opening the stream does not create them. The case is kept as given, which lets a test put
    // mixed-case names on the host.
    fs::create_directories(fs::path(Host(drive, relative)).parent_path());
    std::ofstream(Host(drive, relative), std::ios::binary) << std::string(bytes, '\0');
  }
  bool Exists(char drive, const std::string& relative) const {
    UINT error = 0;
    // Asks through the kernel's own DOS path lookup rather than the host's file system, so the
    // answer follows the rules the editor's paths go through. A name that gives no full DOS path
    // counts as not existing.
    const auto full = vyr::kernel::FullDosPath(Dir(drive) + relative, error);
    return full && vyr::kernel::ResolveHost(*full).exists;
  }
  static void TakeSoundQualifier(uint16_t index) {
    // Index and text describe one choice and are stored separately, so they are set together here
    // to keep them in agreement.
    Prefs.nSoundQualIndex = index;
    lstrcpy(Prefs.szSoundQual, kQualifierTexts[index]);
  }

  bool Run(Script& s) {
    const bool ok = s.RunUntilIdle();
    // ADD_FAILURE records the script's error but does not stop the test. A caller whose next
    // checks depend on the script wraps the call in ASSERT_TRUE.
    if (!ok) ADD_FAILURE() << s.Error();
    return ok;
  }
  // Opens the file dialog for `command` and performs `steps` in it.
  int RunDialog(FILEDLGCMD command, Script& steps) {
    LastResult = -1;
    // The message is posted, not sent: it waits in the queue until Run pumps it. Sent directly, it
    // would open the modal dialog before the script had begun, and the call would not come back to
    // start it.
    PostMessage(opener_, WM_RUNFILEDLG, command, 0);
    Run(steps);
    return LastResult;
  }

  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    // The lines keep their logged order and reach back to the last ClearEventLines, so a test that
    // runs several dialogs either clears in between or counts the boxes of all of them.
    for (const std::string& l : vyr::harness::EventLines())
      if (l.rfind("messagebox", 0) == 0) out.push_back(l);
    return out;
  }

  // Screen points of the dialog's controls, measured on an instance made from the same
  // template: its place is fixed on the screen.
  struct Geometry {
    RECT files, dirs, drives;  // the file list inside combo 101, list 102, the face of 103
    int line = 0;              // height of one list line
  };
  Geometry Measure() {
    HWND dlg = CreateDialog(hInstMain, "FILEDLG", hWndMain, [](HWND, UINT m, WPARAM, LPARAM) -> BOOL {
      return m == WM_INITDIALOG;
    });
    EXPECT_NE(dlg, 0);
    Geometry g{};
    GetWindowRect(Child(GetDlgItem(dlg, 101), "LISTBOX"), &g.files);
    GetWindowRect(GetDlgItem(dlg, 102), &g.dirs);
    GetWindowRect(GetDlgItem(dlg, 103), &g.drives);
    // The height is taken from list 102 but also used for the file list and the dropped drive
    // list, so the click points rely on all three having lines of equal height.
    g.line = static_cast<int>(SendDlgItemMessage(dlg, 102, LB_GETITEMHEIGHT, 0, 0));
    DestroyWindow(dlg);
    return g;
  }
  // The list or the edit field inside the simple combo box.
  static HWND Child(HWND combo, const char* cls) {
    // A simple combo box keeps its edit field and its list as child windows, which have to be
    // found by class name. The comparison ignores case, and 0 comes back when no child matches.
    for (HWND h = GetWindow(combo, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
      char name[16] = {};
      GetClassName(h, name, sizeof name);
      if (lstrcmpi(name, cls) == 0) return h;
    }
    return 0;
  }
  // The middle of line `i` of a list with a one-pixel border.
  static POINT LineAt(const RECT& list, int line, int i) {
    return POINT{static_cast<int16_t>((list.left + list.right) / 2),
                 static_cast<int16_t>(list.top + 1 + i * line + line / 2)};
  }

  std::string folder_;
  HWND opener_ = 0;
};

TEST_F(FileDialogTest, TypedNameOpensTheSoundFileWithTheQualifiersExtension) {
  MakeFile('C', "TAKE1.SND");
  Script s;
  s.Menu({"File", "Open SoundFile"}).Type("take1").Key("enter");
  ASSERT_TRUE(Run(s));
  EXPECT_STRCASEEQ(szSoundFileName, (Dir('C') + "TAKE1.SND").c_str());
  EXPECT_NE(HandleSoundFile, 0) << "the sound file became current";
  // Opening the sound file is what builds the peak file. Its name keeps the first letter of the
  // extension, so SND becomes SPD.
  EXPECT_TRUE(Exists('C', "TAKE1.SPD")) << "its peak file was built";
  EXPECT_STRCASEEQ(szLastSoundName, "take1.snd") << "remembered for the next dialog";
  EXPECT_STRCASEEQ(Prefs.szSoundPath, Dir('C').c_str());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(FileDialogTest, ExtensionRuleOfEachQualifier) {
  struct Case {
    uint16_t qualifier;
    const char* typed;
    const char* chosen;
  };
  // A qualifier with an extension replaces everything from the first dot on, so "a.b.c" becomes
  // "a.snd" and "x." becomes "x.ark". The qualifier for all files leaves the name as typed, with
  // or without an extension.
  const Case cases[] = {
      {kQualSound, "new.wav", "new.snd"}, {kQualAll, "new.wav", "new.wav"}, {kQualWave, "take", "take.wav"},
      {kQualSound, "a.b.c", "a.snd"},     {kQualAll, "plain", "plain"},     {kQualArchive, "x.", "x.ark"},
  };
  for (const Case& c : cases) {
    // The record dialog has a qualifier pair of its own in the preferences, apart from the one
    // TakeSoundQualifier sets.
    Prefs.nRecordQualIndex = c.qualifier;
    lstrcpy(Prefs.szRecordQual, kQualifierTexts[c.qualifier]);
    Script s;
    s.Type(c.typed).Key("enter");
    // The folder holds no files, so no overwrite question comes up and the dialog ends at the
    // first Enter.
    EXPECT_EQ(RunDialog(FileDlgRecordSound, s), 1) << c.typed;
    EXPECT_STREQ(szSaveName, c.chosen) << c.typed;
    EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + c.chosen).c_str()) << c.typed;
    EXPECT_EQ(Prefs.nRecordQualIndex, c.qualifier) << "stored back";
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(FileDialogTest, ChangingTheQualifierChangesListAndExtension) {
  // Both files exist, so either extension would open something. Only the full path checked below
  // tells whether the changed qualifier was applied.
  MakeFile('C', "SONG.WAV");
  MakeFile('C', "SONG.SND");
  // the qualifier combo is reached with Tab from the name field; Down moves to "Wave File"
  // while held and Enter applies it, so the typed name gets ".wav"
  Script s;
  s.Key("shift+tab down down").Key("enter").Key("tab").Type("song").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgOpenSound, s), 1);
  EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + "SONG.WAV").c_str());
  EXPECT_EQ(Prefs.nSoundQualIndex, kQualWave) << "the sound-file qualifier is remembered";
  EXPECT_STREQ(Prefs.szSoundQual, "Wave File  *.wav");
}

TEST_F(FileDialogTest, SaveAsksBeforeOverwritingAndCancelStaysWithTheName) {
  MakeFile('C', "SESSION.EDL", 10);
  Script s;
  // An answer is queued ahead of the step that raises its box. After Cancel the second Enter is
  // pressed with nothing typed in between, so the second question can only come from a name that
  // stayed in the field.
  s.Answer("Cancel").Type("session").Key("enter").Answer("OK").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgSaveEditList, s), 1);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"File Already Exists!\\nOverWrite Existing File?\" -> Cancel");
  EXPECT_EQ(boxes[1], "messagebox \"WARNING!\" \"File Already Exists!\\nOverWrite Existing File?\" -> OK");
  EXPECT_STREQ(szSaveName, "session.EDL") << "the command's extension, as typed before it";
  EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + "SESSION.EDL").c_str());

  vyr::harness::ClearEventLines();
  Script fresh;
  // "waytoolongname" has 14 characters where DOS allows eight. The refusal leaves the dialog open,
  // and the next name typed takes the place of the refused one.
  fresh.Answer("OK").Type("waytoolongname").Key("enter").Type("other").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgSaveEditList, fresh), 1);
  ASSERT_EQ(Boxes().size(), 1u) << "a new name is not asked about; one DOS cannot take is refused";
  EXPECT_EQ(Boxes()[0], "messagebox \"WARNING!\" \"Invalid Path Or FileName!\" -> OK");
  EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + "OTHER.EDL").c_str());
}

TEST_F(FileDialogTest, OpenRefusesANameThatDoesNotExist) {
  MakeFile('C', "REAL.SND");
  Script s;
  // Retry returns to the dialog with the name still there, so a bare Enter asks again. Cancel at
  // this box ends the dialog with 0, unlike Cancel at the overwrite question, which keeps it open.
  s.Answer("Retry").Type("missing").Key("enter").Answer("Cancel").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgOpenSound, s), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"File Not Found!\" -> Retry");
  EXPECT_EQ(boxes[1], "messagebox \"WARNING!\" \"File Not Found!\" -> Cancel");

  Script retry;
  retry.Answer("Retry").Type("missing").Key("enter").Type("real").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgOpenSound, retry), 1) << "Retry keeps the dialog open for another name";
  EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + "REAL.SND").c_str());
}

TEST_F(FileDialogTest, CancelAndAnEmptyNameChangeNothingButThePlace) {
  // Escape and Enter on an empty name field both end the dialog with 0. Nothing has been opened in
  // this test, so there is no last name to be preset.
  for (const char* steps : {"key escape\n", "key enter\n"}) {
    Script s;
    s.Lines(steps);
    EXPECT_EQ(RunDialog(FileDlgOpenSound, s), 0) << steps;
  }
  EXPECT_EQ(szDefaultPath[0], '\0') << "emptied after the command";
  EXPECT_STRCASEEQ(Prefs.szSoundPath, Dir('C').c_str());
}

TEST_F(FileDialogTest, ArrowsOnlyMarkADirectoryAndEnterEntersIt) {
  MakeFile('C', "Inner/Take2.Snd");
  // The same name exists in the outer folder too, so a dialog that failed to enter "inner" would
  // still open a file, and only the path would show it.
  MakeFile('C', "TAKE2.SND");
  // from the name field Tab reaches the directory list: "[..]" then "[inner]"; stepping down
  // over the parent must not leave the folder, Enter enters "inner" and stays in the dialog
  Script s;
  s.Key("tab down down enter").Key("shift+tab").Type("take2").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgOpenSound, s), 1);
  EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + "INNER\\TAKE2.SND").c_str())
      << "mixed-case host names are found whatever the case typed";
  EXPECT_STRCASEEQ(Prefs.szSoundPath, (Dir('C') + "INNER\\").c_str());
}

TEST_F(FileDialogTest, MouseDoubleClicksThroughDriveDirectoryAndFile) {
  MakeFile('D', "Inner/Take2.Snd");
  ASSERT_EQ(DosChangeDirectory(("D:\\" + folder_).c_str()), 0u) << "drive D: opens in the test's folder";
  ASSERT_EQ(DosChangeDirectory(("C:\\" + folder_).c_str()), 0u);
  const Geometry g = Measure();
  ASSERT_GT(g.line, 0);
  const std::vector<char> drives = vyr::kernel::DosDrives();
  // The position in the kernel's drive list is used as the line number in the drive combo. When D
  // is missing, find returns the end and the index equals the size, which the next check catches.
  const int d = static_cast<int>(std::find(drives.begin(), drives.end(), 'D') - drives.begin());
  ASSERT_LT(d, static_cast<int>(drives.size()));
  // The dropped list is taken to hang directly below the combo's face. LineAt reads only its top
  // and its sides, so the 200 pixels of height do not affect the result.
  const RECT dropped{g.drives.left, g.drives.bottom, g.drives.right, static_cast<int16_t>(g.drives.bottom + 200)};
  const POINT face{static_cast<int16_t>((g.drives.left + g.drives.right) / 2),
                   static_cast<int16_t>((g.drives.top + g.drives.bottom) / 2)};
  const POINT driveLine = LineAt(dropped, g.line, d);
  const POINT innerLine = LineAt(g.dirs, g.line, 1);  // "[..]" then "[inner]"
  const POINT fileLine = LineAt(g.files, g.line, 0);

  Script s;
  // The first click drops the drive list and the second picks the line for D:.
  s.Click(face.x, face.y).Click(driveLine.x, driveLine.y);
  s.Click(innerLine.x, innerLine.y, ClickKind::Double);
  s.Click(fileLine.x, fileLine.y, ClickKind::Double);
  // The command waits in the queue until Run starts pumping. The script has no menu step, so this
  // message is what brings up the dialog it clicks in.
  PostMessage(hWndMain, WM_COMMAND, 1010, 0);
  ASSERT_TRUE(Run(s));
  EXPECT_STRCASEEQ(szSoundFileName, ("D:\\" + folder_ + "\\INNER\\TAKE2.SND").c_str());
  EXPECT_NE(HandleSoundFile, 0);
  EXPECT_STRCASEEQ(Prefs.szSoundPath, ("D:\\" + folder_ + "\\INNER\\").c_str());

  // the next sound-file dialog opens where this one ended, with the last name preset
  CloseSoundFiles();
  Script again;
  // Enter alone is enough only if both the folder and the name were carried over from the first
  // dialog.
  again.Key("enter");
  PostMessage(hWndMain, WM_COMMAND, 1010, 0);
  ASSERT_TRUE(Run(again));
  EXPECT_STRCASEEQ(szSoundFileName, ("D:\\" + folder_ + "\\INNER\\TAKE2.SND").c_str());
  EXPECT_NE(HandleSoundFile, 0);
}

TEST_F(FileDialogTest, EachCommandKeepsItsOwnPlace) {
  MakeFile('C', "Sounds/A.SND");
  MakeFile('C', "Lists/B.EDL", 10);
  Script toSounds;
  toSounds.Key("tab down down down enter escape");  // "[..]", "[lists]", "[sounds]"
  // The dialog is left with Escape, so a place reached by browsing has to be stored even when no
  // file is chosen. The results of these two runs are therefore not checked.
  RunDialog(FileDlgOpenSound, toSounds);
  Script toLists;
  toLists.Key("tab down down enter escape");
  RunDialog(FileDlgDeleteEditList, toLists);
  EXPECT_STRCASEEQ(Prefs.szSoundPath, (Dir('C') + "SOUNDS\\").c_str());
  EXPECT_STRCASEEQ(Prefs.szEditListPath, (Dir('C') + "LISTS\\").c_str());

  Script sound;
  sound.Type("a").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgOpenSound, sound), 1);
  EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + "SOUNDS\\A.SND").c_str());
  Script list;
  list.Answer("Cancel").Type("b").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgRestoreArchive, list), 0) << "B.ARK does not exist";
  // The folder reached in the delete dialog serves the open dialog as well, because both edit-list
  // commands share one remembered path.
  Script edl;
  edl.Type("b").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgOpenEditList, edl), 1);
  EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + "LISTS\\B.EDL").c_str());
}

TEST_F(FileDialogTest, ARememberedDirectoryWithoutItsBackslashStillOpensThere) {
  MakeFile('C', "Sub/A.SND");
  // Joined without a separator, this path and the typed name would run together as "suba". The
  // path is stored back with its backslash when the dialog ends.
  lstrcpy(Prefs.szSoundPath, (Dir('C') + "sub").c_str());
  Script s;
  s.Type("a").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgOpenSound, s), 1);
  EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + "SUB\\A.SND").c_str());
  EXPECT_STRCASEEQ(Prefs.szSoundPath, (Dir('C') + "SUB\\").c_str());
}

TEST_F(FileDialogTest, ADriveThatCannotBeListedIsNotTaken) {
  // drive A: is mapped to something that is no folder: like a drive with no disk in it
  const std::string noDisk = Host('C', "NODISK");
  // A plain file stands where the drive's folder should be, so the drive is configured but nothing
  // on it can be listed.
  std::ofstream(noDisk) << "x";
  vyr::machine::MachineConfig config = vyr::machine::Config();
  config.drives['A'] = vyr::machine::DriveConfig{noDisk, std::nullopt};
  // The configuration is a copy, so the new drive counts only from this call on, and the call must
  // come before the dialog fills its drive list.
  vyr::machine::SetConfig(config);
  MakeFile('C', "TAKE1.SND");
  // Up in the drive combo marks A:, Enter tries it, and the name still opens from C:
  Script s;
  // Two steps back from the name field lead over the qualifier combo to the drive combo, and two
  // Tabs lead forward again.
  s.Key("shift+tab shift+tab up enter").Key("tab tab").Type("take1").Key("enter");
  EXPECT_EQ(RunDialog(FileDlgOpenSound, s), 1);
  EXPECT_STRCASEEQ(ofFileStructure.szPathName, (Dir('C') + "TAKE1.SND").c_str());
  EXPECT_EQ(DefaultDrive, 'C');
  // DOS counts drives from 0 for A:, so 2 is C:. The failed attempt must leave the current drive
  // as it was.
  EXPECT_EQ(DosGetCurrentDrive(), 2u);
}

TEST_F(FileDialogTest, StartsOnTheStartUpDriveWhenTheRememberedPlaceIsGone) {
  lstrcpy(Prefs.szSoundPath, "Q:\\NOWHERE\\");
  Script s;
  s.Key("escape");
  EXPECT_EQ(RunDialog(FileDlgOpenSound, s), 0);
  // Only the drive letters are compared, since the fallback promises the drive and not a
  // particular folder on it.
  EXPECT_EQ(Prefs.szSoundPath[0], szStartupPath[0]) << "the dialog fell back to the start-up drive";
  EXPECT_TRUE(Boxes().empty());

  // with not even the start-up drive readable there is nothing to show
  DefaultDriveOrg = 'Q';
  // Set again because the first dialog replaced it with the place it fell back to. Now neither the
  // remembered drive nor the start-up drive can be read, and the command gives 0.
  lstrcpy(Prefs.szSoundPath, "Q:\\NOWHERE\\");
  vyr::harness::PushAnswer("OK");  // the notice comes before the script's first step
  Script none;
  EXPECT_EQ(RunDialog(FileDlgOpenSound, none), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "messagebox \"WARNING!\" \"No Drive Can Be Read!\" -> OK");
}

TEST_F(FileDialogTest, NameFieldIsLimitedAndATooLongPathIsRefusedWithAMessage) {
  // The dialog is created directly instead of through RunFileDialog, so the settings its procedure
  // reads are filled in by hand first.
  szDefaultPath[0] = '\0';
  lstrcpy(szDefaultQual, kQualifierTexts[kQualSound]);
  lstrcpy(szAppendExt, ".snd");
  nDefaultQualIndex = kQualSound;
  szSaveName[0] = '\0';
  nDontOverwriteFlag = 0;
  // A modeless dialog returns at once, which lets the test send it single messages and look at its
  // fields in between.
  HWND dlg = CreateDialog(hInstMain, "FILEDLG", hWndMain, &DLGSAVEASPROC);
  ASSERT_NE(dlg, 0);
  char cur[128];
  GetCurPath(cur);
  // A full path may have 127 characters, with the directory and the extension taken off first. A
  // directory text of 12 characters leaves 127 - 12 - 4 = 111 for the name.
  const size_t room = 127 - std::strlen(cur) - std::strlen(".snd");
  HWND edit = Child(GetDlgItem(dlg, 101), "EDIT");
  ASSERT_NE(edit, 0);
  // the field is narrow, so a pasted name shows the limit best
  const std::string pasted(200, 'a');
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(pasted.c_str()));
  char typed[256] = {};
  GetDlgItemText(dlg, 101, typed, sizeof typed);
  EXPECT_EQ(std::strlen(typed), room) << "the field takes no more than fits behind the directory";

  // text put there by other means is not cut to fit either: it is refused
  const std::string tooLong(127, 'b');
  // An edit control's text limit applies to typing and pasting but not to text that is set, so
  // this name gets in whole and meets the length check at OK.
  SetDlgItemText(dlg, 101, tooLong.c_str());
  // The fill holds no zero byte, so the length check below passes only if the dialog itself ended
  // the text inside the buffer.
  std::memset(szSaveName, 0x55, sizeof szSaveName);
  vyr::harness::PushAnswer("OK");
  SendMessage(dlg, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(IsWindow(dlg)) << "the dialog stays open";
  EXPECT_LT(std::strlen(szSaveName), sizeof szSaveName);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("messagebox \"WARNING!\" \"Path And FileName Too Long!", 0), 0u) << boxes[0];
  DestroyWindow(dlg);
}

TEST_F(FileDialogTest, DeletingTheCurrentSoundFileClosesItAndRemovesItsPeakFile) {
  MakeFile('C', "TAKE1.SND");
  MakeFile('C', "KEEP.SND");
  lstrcpy(szSoundFileName, (Dir('C') + "take1.snd").c_str());
  OpenSoundFile();
  ASSERT_NE(HandleSoundFile, 0);
  ASSERT_TRUE(Exists('C', "TAKE1.SPD"));
  Script s;
  // Cancel at the question keeps everything; then the file is deleted, and the dialog comes
  // back until it is cancelled
  s.Answer("Cancel").Menu({"File", "Delete SoundFile"}).Type("take1").Key("enter");
  s.Answer("OK").Menu({"File", "Delete SoundFile"}).Type("take1").Key("enter").Key("escape");
  ASSERT_TRUE(Run(s));
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  std::string expected =
      "messagebox \"WARNING!\" " + vyr::harness::Quote("Delete SoundFile " + Dir('C') + "TAKE1.SND\nAre You Sure?");
  std::string upper0 = boxes[0], upper1 = boxes[1];
  // The typed part of the path may come back in either case, so all three texts are raised to
  // upper case. That is why the answer is compared as "CANCEL".
  for (std::string* t : {&upper0, &upper1, &expected}) AnsiUpper(t->data());
  EXPECT_EQ(upper0, expected + " -> CANCEL");
  EXPECT_EQ(upper1, expected + " -> OK");
  EXPECT_FALSE(Exists('C', "TAKE1.SND"));
  EXPECT_FALSE(Exists('C', "TAKE1.SPD")) << "the peak file goes with it";
  EXPECT_TRUE(Exists('C', "KEEP.SND"));
  EXPECT_EQ(HandleSoundFile, 0);
  EXPECT_EQ(HandlePeakFile, 0);
  char title[64] = {};
  GetWindowText(hWndFull, title, sizeof title);
  EXPECT_STREQ(title, "Full View");
  GetWindowText(hWndSoundFile, title, sizeof title);
  EXPECT_STREQ(title, "SoundFile View");
}

TEST_F(FileDialogTest, DeletingAnotherSoundFileLeavesTheCurrentOneOpen) {
  MakeFile('C', "TAKE1.SND");
  MakeFile('C', "OLD.SND");
  // This file was never opened and so has no peak file yet. One is made by hand to show that
  // deleting the sound takes it along.
  MakeFile('C', "OLD.SPD", 8);
  lstrcpy(szSoundFileName, (Dir('C') + "TAKE1.SND").c_str());
  OpenSoundFile();
  ASSERT_NE(HandleSoundFile, 0);
  Script s;
  s.Answer("OK").Menu({"File", "Delete SoundFile"}).Type("old").Key("enter").Key("escape");
  ASSERT_TRUE(Run(s));
  EXPECT_FALSE(Exists('C', "OLD.SND"));
  EXPECT_FALSE(Exists('C', "OLD.SPD"));
  EXPECT_NE(HandleSoundFile, 0);
  EXPECT_TRUE(Exists('C', "TAKE1.SPD"));
}

TEST_F(FileDialogTest, DeleteEditListFileTakesItsExtensionAndRepeats) {
  MakeFile('C', "ONE.EDL", 10);
  MakeFile('C', "TWO.EDL", 10);
  MakeFile('C', "ONE.SND");
  Script s;
  s.Answer("OK").Menu({"File", "Delete EditListFile"}).Type("one").Key("enter");
  // No menu step is needed, as the dialog has come back after the first deletion. The typed ".snd"
  // is replaced by the command's extension, so TWO.EDL is the file deleted.
  s.Answer("OK").Type("two.snd").Key("enter").Key("escape");
  ASSERT_TRUE(Run(s));
  EXPECT_FALSE(Exists('C', "ONE.EDL"));
  EXPECT_FALSE(Exists('C', "TWO.EDL"));
  EXPECT_TRUE(Exists('C', "ONE.SND"));
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(FileDialogTest, InputTextDialogsReturnTheTextWithinTheirLimit) {
  struct Case {
    const char* dialog;
    const char* typed;
    uint16_t max;
    const char* expected;
  };
  const std::string overlong(200, 'z');
  const Case cases[] = {
      {"INPUTTEXTDLG", "Verse Two", 20, "Verse Two"},
      {"INPUTTEXTDLG", "abcdefghijklmno", 10, "abcdefghij"},
      {"INPUTFILENAMEDLG", "c:\\takes\\new.snd", 127, "C:\\TAKES\\NEW.SND"},
      {"INPUTTEXTDLG", overlong.c_str(), 0, nullptr},
  };
  for (const Case& c : cases) {
    PtrInputPrompt = "Region Name:";
    lstrcpy(InputBuffer, "Region 1");
    MaxInput = c.max;
    Script s;
    s.Type(c.typed).Key("enter");  // the preset is selected, so typing replaces it
    LastResult = -1;
    PostMessage(opener_, WM_RUNINPUTDLG, 0, reinterpret_cast<LPARAM>(c.dialog));
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(LastResult, 1) << c.typed;
    if (c.expected) {
      EXPECT_STREQ(InputBuffer, c.expected);
    } else {
      EXPECT_EQ(std::strlen(InputBuffer), 127u) << "never past the buffer";
    }
  }
  lstrcpy(InputBuffer, "kept");
  MaxInput = 20;
  // LastResult is still 1 from the last case, so the 0 expected below can only come from this
  // cancelled dialog.
  Script cancel;
  cancel.Type("lost").Key("escape");
  PostMessage(opener_, WM_RUNINPUTDLG, 0, reinterpret_cast<LPARAM>("INPUTTEXTDLG"));
  ASSERT_TRUE(Run(cancel));
  EXPECT_EQ(LastResult, 0);
  EXPECT_STREQ(InputBuffer, "kept");
}

}  // namespace
