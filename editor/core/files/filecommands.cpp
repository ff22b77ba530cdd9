/*
 * Runs the file-naming commands over one shared dialog. Each command is a row of a table, and
 * RunFileDialog turns that row into the global dialog state, runs the dialog modally and stores
 * the directory, and a preference-based qualifier, back into Prefs. The commands below it then
 * work from the global results, ofFileStructure.szPathName for the full path and szOpenName for
 * the bare name. These globals are overwritten by the next dialog, so the delete commands copy the
 * path before they do anything else.
 */
#include "core/files/filedialogs.h"

#include "core/files/peakfile.h"
#include "core/files/soundfile.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"

#include <cstring>

namespace {

constexpr size_t kNameField = 128;  // szOpenName, szSaveName and every path buffer

// Says which pair of Prefs fields, text and index, supplies the qualifier and receives it back;
// QualFixed takes the row's own index and stores nothing.
enum QUALSOURCE : uint16_t { QualFromSoundPrefs, QualFromRecordPrefs, QualFixed };

struct FILEDLGPLACE {
  FILEDLGCMD command;
  const char* title;
  uint16_t save;               // 1: DLGSAVEASPROC
  uint16_t overwriteQuestion;  // nDontOverwriteFlag
  QUALSOURCE qualifier;
  uint16_t fixedQualIndex;
  const char* fixedExt;  // nullptr: by the qualifier's extension rule
  char (PREFERENCES::*directory)[128];
};

// RunFileDialog finds a row by position, using the command's value as index, so the rows must
// stand in the order of FILEDLGCMD. The assertion below compares only the number of rows and would
// not notice two that were swapped.
constexpr FILEDLGPLACE kFileDlgPlaces[] = {
    {FileDlgOpenSound, "Open SoundFile", 0, 0, QualFromSoundPrefs, 0, nullptr, &PREFERENCES::szSoundPath},
    {FileDlgOpenRefreshSound, "Open And Refresh SoundFile", 0, 0, QualFromSoundPrefs, 0, nullptr,
     &PREFERENCES::szSoundPath},
    {FileDlgDeleteSound, "Delete SoundFile", 0, 0, QualFromSoundPrefs, 0, nullptr, &PREFERENCES::szSoundPath},
    {FileDlgRecordSound, "Record SoundFile", 1, 0, QualFromRecordPrefs, 0, nullptr, &PREFERENCES::szRecordPath},
    {FileDlgOpenEditList, "Open EditListFile", 0, 0, QualFixed, kQualEditList, ".EDL", &PREFERENCES::szEditListPath},
    {FileDlgSaveEditList, "Save EditListFile", 1, 1, QualFixed, kQualEditList, ".EDL", &PREFERENCES::szEditListPath},
    {FileDlgCreateArchive, "Create Archive", 1, 1, QualFixed, kQualArchive, ".ARK", &PREFERENCES::szEditListPath},
    {FileDlgRestoreArchive, "Restore Archive", 0, 0, QualFixed, kQualArchive, ".ARK", &PREFERENCES::szEditListPath},
    {FileDlgDeleteEditList, "Delete EditListFile", 0, 0, QualFixed, kQualEditList, ".EDL",
     &PREFERENCES::szEditListPath},
    {FileDlgChangeEditListPaths, "Change EditList File Paths", 0, 0, QualFixed, kQualEditList, ".EDL",
     &PREFERENCES::szEditListPath},
    {FileDlgChangeArchivePaths, "Change Archive File Paths", 0, 0, QualFixed, kQualArchive, ".ARK",
     &PREFERENCES::szEditListPath},
    {FileDlgConvertEditListRate, "Convert EditList Sample Rate", 0, 0, QualFixed, kQualEditList, ".EDL",
     &PREFERENCES::szEditListPath},
    {FileDlgConvertArchiveRate, "Convert Archive Sample Rate", 0, 0, QualFixed, kQualArchive, ".ARK",
     &PREFERENCES::szEditListPath},
};
static_assert(sizeof kFileDlgPlaces / sizeof kFileDlgPlaces[0] == FileDlgCommandCount);

// QualFixed has no field of its own and would fall through to the record field here and in
// QualIndexField, so callers test for it first.
char* QualTextField(QUALSOURCE source) {
  return source == QualFromSoundPrefs ? Prefs.szSoundQual : Prefs.szRecordQual;
}
uint16_t& QualIndexField(QUALSOURCE source) {
  return source == QualFromSoundPrefs ? Prefs.nSoundQualIndex : Prefs.nRecordQualIndex;
}

// The qualifier text always follows its index, so a preferences file whose two disagree (or
// whose index is out of range) still gives a qualifier of the list.
void TakeQualifier(uint16_t index) {
  nDefaultQualIndex = index < kQualifierCount ? index : kQualAll;
  lstrcpyn(szDefaultQual, kQualifierTexts[nDefaultQualIndex], sizeof szDefaultQual);
}

// The sound file in szSoundFileName stops being current: its files are closed and both views
// show no file.
void CloseCurrentSoundFile() {
  if (PcmActiveFlag) StopTransport();
  CloseSoundFiles();
  for (HWND view : {hWndFull, hWndSoundFile}) {
    if (!view) continue;
    SetWindowText(view, view == hWndFull ? "Full View" : "SoundFile View");
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
  }
}

// OF_PARSE only expands a name to its full path and opens nothing, so a relative and an absolute
// spelling of one file compare equal, as do names that differ in case. An empty or unparsable name
// matches nothing.
bool SamePath(const char* a, const char* b) {
  if (!a[0] || !b[0]) return false;
  OFSTRUCT fa, fb;
  if (OpenFile(a, &fa, OF_PARSE) == HFILE_ERROR || OpenFile(b, &fb, OF_PARSE) == HFILE_ERROR) return false;
  return lstrcmpi(fa.szPathName, fb.szPathName) == 0;
}

// "Delete SoundFile " + path + "\nAre You Sure?" and its edit-list twin.
bool ConfirmDelete(const char* what, const char* path) {
  // The longest question fits: 7 for "Delete ", 12 for "EditListFile", a space, a path of 127, 14
  // for the second line and the terminator make 162 of 176 bytes.
  char question[kNameField + 48];
  wsprintf(question, "Delete %s %s\nAre You Sure?", what, path);
  return MessageBox(0, question, "WARNING!", MB_OKCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDOK;
}

void DeleteNamedFile(const char* path) {
  // A local structure keeps the dialog's result in ofFileStructure from being overwritten.
  OFSTRUCT of;
  OpenFile(path, &of, OF_DELETE);
}

void RunSoundFileOpen(FILEDLGCMD command, bool refresh) {
  if (!RunFileDialog(command, szLastSoundName)) {
    if (!refresh) RefreshPeaksFlag = 0;
    return;
  }
  lstrcpyn(szSoundFileName, ofFileStructure.szPathName, sizeof szSoundFileName);
  // Only a confirmed choice becomes the next preset, and both sound-file Open commands share it.
  lstrcpyn(szLastSoundName, szOpenName, sizeof szLastSoundName);
  if (refresh) RefreshPeaksFlag = 1;
  OpenSoundFile();
  if (hWndSoundFile) BringWindowToTop(hWndSoundFile);
}

}  // namespace

int RunFileDialog(FILEDLGCMD command, const char* preset) {
  if (command >= FileDlgCommandCount) return 0;
  const FILEDLGPLACE& place = kFileDlgPlaces[command];

  TakeQualifier(place.qualifier == QualFixed ? place.fixedQualIndex : QualIndexField(place.qualifier));
  if (place.fixedExt) {
    lstrcpyn(szAppendExt, place.fixedExt, sizeof szAppendExt);
  } else {
    QualifierExtension(szDefaultQual, szAppendExt);
  }
  // Points into Prefs itself, so the GetCurPath call after the dialog writes straight into the
  // remembered setting.
  char* directory = Prefs.*place.directory;
  lstrcpyn(szDefaultPath, directory, sizeof szDefaultPath);
  // the pattern goes right behind the directory, so a directory read without its final
  // backslash gets one
  const size_t n = std::strlen(szDefaultPath);
  // "C:\SND" becomes "C:\SND\", ready for "*.snd". A bare "C:" stays as it is, because a backslash
  // would turn the drive's current directory into its root. The last test leaves room for both the
  // backslash and the terminator.
  if (n && szDefaultPath[n - 1] != '\\' && szDefaultPath[n - 1] != ':' && n + 1 < sizeof szDefaultPath) {
    szDefaultPath[n] = '\\';
    szDefaultPath[n + 1] = '\0';
  }
  DefaultDrive = DriveOfPath(szDefaultPath);
  lstrcpyn(place.save ? szSaveName : szOpenName, preset ? preset : "", static_cast<int>(kNameField));
  lstrcpyn(szStringBuff, place.title, sizeof szStringBuff);
  nDontOverwriteFlag = place.overwriteQuestion;
  // A selection left pending would make the first OK apply it instead of accepting the name.
  nChangeFlag = ChangeNone;

  const int result = DialogBox(hInstMain, "FILEDLG", hWndMain, place.save ? &DLGSAVEASPROC : &DLGOPENPROC);

  // A fixed qualifier is not remembered, even if the user picked another one in the dialog.
  if (place.qualifier != QualFixed) {
    lstrcpyn(QualTextField(place.qualifier), szDefaultQual, sizeof Prefs.szSoundQual);
    QualIndexField(place.qualifier) = nDefaultQualIndex;
  }
  GetCurPath(directory);
  szDefaultPath[0] = '\0';
  nChangeFlag = ChangeNone;
  // DialogBox gives -1 when the dialog cannot be created; callers see that as Cancel.
  return result == 1 ? 1 : 0;
}

void OpenSoundFileDialog() { RunSoundFileOpen(FileDlgOpenSound, false); }

void OpenRefreshSoundFileDialog() { RunSoundFileOpen(FileDlgOpenRefreshSound, true); }

void DeleteSoundFile() {
  // The dialog comes back after each deletion, so several files can go in one run; Cancel in the
  // dialog or in the question ends it.
  while (RunFileDialog(FileDlgDeleteSound, "")) {
    char path[kNameField];
    lstrcpyn(path, ofFileStructure.szPathName, sizeof path);
    if (!ConfirmDelete("SoundFile", path)) return;
    // Must come before the deletion, while the current sound file may still be held open.
    if (SamePath(path, szSoundFileName)) CloseCurrentSoundFile();
    SetCursor(LoadCursor(0, IDC_WAIT));
    DeleteNamedFile(path);
    // Without a peak name of its own the sound file has no peak file, and nothing else goes.
    char peak[kNameField];
    if (MakePeakFileName(path, peak)) DeleteNamedFile(peak);
    SetCursor(LoadCursor(0, IDC_ARROW));
  }
}

void DeleteEditListFile() {
  while (RunFileDialog(FileDlgDeleteEditList, "")) {
    char path[kNameField];
    lstrcpyn(path, ofFileStructure.szPathName, sizeof path);
    if (!ConfirmDelete("EditListFile", path)) return;
    DeleteNamedFile(path);
  }
}
