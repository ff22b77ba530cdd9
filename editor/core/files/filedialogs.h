// The file dialog FILEDLG (open and save variants) with its qualifiers and the places each
// command remembers, the one-line text dialogs, and the two delete commands of the File menu.
#pragma once

#include "win.h"

#include <cstdint>

constexpr int kQualifierCount = 5;
constexpr uint16_t kQualAll = 0, kQualSound = 1, kQualEditList = 2, kQualWave = 3, kQualArchive = 4;
// The qualifier texts of combo 104, in list order.
extern const char* const kQualifierTexts[kQualifierCount];

// What differs where another program carries the dialogs: the qualifiers of combo 104, the
// modality of the dialogs' messages, and the caption and icon of "File Not Found!". The
// editor's unless the program sets its own.
struct FILEDLGFORM {
  const char* const* qualifiers;
  uint16_t qualifierCount;
  UINT messageModal;            // MB_SYSTEMMODAL or 0
  const char* notFoundCaption;  // nullptr: the system's error caption
  UINT notFoundIcon;
};
extern FILEDLGFORM FileDlgForm;

// Dialog state shared between the dialog procedures and the commands that open them.
extern char szDefaultQual[40];
extern uint16_t nDefaultQualIndex;
extern char szAppendExt[8];  // also decides the header of a new sound file (soundfile.h)
extern char szDefaultPath[128];
extern char DefaultDrive, DefaultDriveOld, DefaultDriveOrg;
extern char szOpenName[128];
extern char szSaveName[128];
extern uint16_t nDontOverwriteFlag;
extern uint16_t nChangeFlag;  // a selection moved with the arrow keys and not yet applied
extern uint16_t nErrorFlag;   // result of the last drive listing (0 = failed)
extern char szStringBuff[128];
extern char szTempBuffer[160];
extern OFSTRUCT ofFileStructure;

// The pending selection kinds of nChangeFlag.
constexpr uint16_t ChangeNone = 0, ChangeDirectory = 1, ChangeQualifier = 2, ChangeDrive = 3;

// The one-line text dialogs INPUTTEXTDLG and INPUTFILENAMEDLG.
extern const char* PtrInputPrompt;
extern char InputBuffer[128];
extern uint16_t MaxInput;

BOOL DLGOPENPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGSAVEASPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINPUTTEXTPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
void UpdateOpenDlg(HWND hDlg);

// The drive letter of a path ("C:..."), else the current drive's.
char DriveOfPath(const char* path);

// The extension a qualifier forces onto typed names: from its first '.' on, or "" for ".*".
void QualifierExtension(const char* qualifier, char* ext);

// The commands that name a file through FILEDLG, each with its title, variant, qualifier,
// extension and remembered directory.
enum FILEDLGCMD : uint16_t {
  FileDlgOpenSound,
  FileDlgOpenRefreshSound,
  FileDlgDeleteSound,
  FileDlgRecordSound,
  FileDlgOpenEditList,
  FileDlgSaveEditList,
  FileDlgCreateArchive,
  FileDlgRestoreArchive,
  FileDlgDeleteEditList,
  FileDlgChangeEditListPaths,
  FileDlgChangeArchivePaths,
  FileDlgConvertEditListRate,
  FileDlgConvertArchiveRate,
  FileDlgCommandCount
};

// Runs FILEDLG for `command` with `preset` in the name field (may be ""): sets the dialog
// state from the command's remembered place, and afterwards, whatever the answer, stores the
// qualifier and the directory the dialog ended in back. Returns 1 with the full path in
// ofFileStructure.szPathName and the bare name in szOpenName (open) or szSaveName (save);
// 0 for Cancel.
int RunFileDialog(FILEDLGCMD command, const char* preset);

// The name chosen last time in the sound-file Open dialogs: their preset.
extern char szLastSoundName[128];

// Menu commands 1010, 1012, 1060 and 1070.
void OpenSoundFileDialog();
void OpenRefreshSoundFileDialog();
void DeleteSoundFile();
void DeleteEditListFile();
