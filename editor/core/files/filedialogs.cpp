/*
 * Implements the dialog procedures behind the open, save and one-line text dialogs. The open and
 * save variants share FileDialogProc and differ in their name buffer and in what OK does.
 * Selections in the directory, qualifier and drive lists are applied at once for the mouse, but
 * wait in nChangeFlag for OK while arrow keys are held. Every listing goes through szTempBuffer,
 * and the process's current drive and directory, which the listing calls change, serve as the
 * dialog's position. Accepting joins that directory and the typed name, and leaves the full path
 * in ofFileStructure.
 */
#include "core/files/filedialogs.h"

#include "core/popups/drawroutines.h"
#include "core/program/carried.h"
#include "dos.h"

#include <cctype>
#include <cstring>

// The order must match the kQual constants. Each text is also parsed: PatternOf takes it from the
// '*' and QualifierExtension from the first '.', so the description in front may contain neither.
const char* const kQualifierTexts[kQualifierCount] = {
    "All Files  *.*", "VYR Sound File  *.snd", "VYR EditList File  *.edl", "Wave File  *.wav",
    "VYR Archive File  *.ark",
};

char szDefaultQual[40] = "";
uint16_t nDefaultQualIndex = 0;
char szAppendExt[8] = "";
char szDefaultPath[128] = "";
// DefaultDriveOld is the last drive that could be listed, to return to after a failure.
// DefaultDriveOrg stays 0 until the first file dialog sets it from the start-up path.
char DefaultDrive = 'C', DefaultDriveOld = 'C', DefaultDriveOrg = 0;
char szOpenName[128] = "";
char szSaveName[128] = "";
uint16_t nDontOverwriteFlag = 0;
uint16_t nChangeFlag = ChangeNone;
uint16_t nErrorFlag = 0;
char szStringBuff[128] = "";
char szTempBuffer[160] = "";
OFSTRUCT ofFileStructure;

const char* PtrInputPrompt = "";
char InputBuffer[128] = "";
uint16_t MaxInput = 127;

char szLastSoundName[128] = "";

FILEDLGFORM FileDlgForm = {kQualifierTexts, kQualifierCount, MB_SYSTEMMODAL, "WARNING!", MB_ICONEXCLAMATION};

namespace {

constexpr int IDC_FILENAME = 101, IDC_DIRLIST = 102, IDC_DRIVES = 103, IDC_QUALIFIER = 104, IDC_CURPATH = 105,
              IDC_FILECOUNT = 106;
constexpr int IDC_PROMPT = 210, IDC_INPUT = 220;
constexpr size_t kNameField = 128;  // szOpenName, szSaveName and every path buffer
constexpr UINT kDriveListing = DDL_DRIVES | DDL_EXCLUSIVE;
constexpr UINT kDirectoryListing = DDL_DIRECTORY | DDL_EXCLUSIVE;

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }
// The directory list box moves with up and down only, while the combo boxes also react to left and
// right; hence two tests.
bool UpDownHeld() { return KeyDown(VK_UP) || KeyDown(VK_DOWN); }
bool ArrowHeld() { return UpDownHeld() || KeyDown(VK_LEFT) || KeyDown(VK_RIGHT); }

// Returns a pointer into the qualifier, not a copy: "Wave File  *.wav" gives "*.wav".
const char* PatternOf(const char* qualifier) {
  const char* star = std::strchr(qualifier, '*');
  return star ? star : "*.*";
}

// szTempBuffer = `path` + the pattern of the qualifier in force, never past its end.
void ComposeListRequest(const char* path) {
  lstrcpyn(szTempBuffer, path, sizeof szTempBuffer);
  const size_t used = std::strlen(szTempBuffer);
  // With an empty `path` the request is the pattern alone, which lists the current directory.
  lstrcpyn(szTempBuffer + used, PatternOf(szDefaultQual), static_cast<int>(sizeof szTempBuffer - used));
}

bool ListDrives(HWND hDlg, const char* path) {
  ComposeListRequest(path);
  nErrorFlag = static_cast<uint16_t>(DlgDirListComboBox(hDlg, szTempBuffer, IDC_DRIVES, 0, kDriveListing) ? 1 : 0);
  return nErrorFlag != 0;
}

void SelectDriveEntry(HWND hDlg) {
  // Drive entries read "[-c-]", and CB_FINDSTRING compares beginnings without regard to case, so
  // "[-C" finds drive C. If there is no such entry, the selection stays as it was.
  const char prefix[4] = {'[', '-', DefaultDrive, '\0'};
  const LRESULT line = SendDlgItemMessage(hDlg, IDC_DRIVES, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(prefix));
  if (line >= 0) SendDlgItemMessage(hDlg, IDC_DRIVES, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

// SelectDrive is given 1 for A and 3 for C, whereas DriveOfPath counts the current drive from 0.
// The letter must be upper case.
void MakeDriveCurrent(char drive) { SelectDrive(static_cast<uint16_t>(drive - 'A' + 1)); }

// The name field accepts no more than still fits behind the current directory together with
// the forced extension, so the composed path always fits its 128 bytes.
void LimitNameField(HWND hDlg) {
  char path[kNameField];
  GetCurPath(path);
  // With "C:\SND\" and ".snd" this leaves 127 - 7 - 4 = 116 characters. The limit never drops to
  // 0, since CB_LIMITTEXT takes 0 as no real limit.
  const int room = static_cast<int>(kNameField - 1) - static_cast<int>(std::strlen(path)) -
                   static_cast<int>(std::strlen(szAppendExt));
  SendDlgItemMessage(hDlg, IDC_FILENAME, CB_LIMITTEXT, static_cast<WPARAM>(room > 0 ? room : 1), 0);
}

void ApplyDirectory(HWND hDlg) {
  if (SendDlgItemMessage(hDlg, IDC_DIRLIST, LB_GETCURSEL, 0, 0) >= 0) {
    // The entry "[SND]" arrives as "SND\", relative to the current directory, so the following
    // listing steps one level down.
    DlgDirSelectEx(hDlg, szDefaultPath, sizeof szDefaultPath, IDC_DIRLIST);
    UpdateOpenDlg(hDlg);
  }
  nChangeFlag = ChangeNone;
}

void ApplyQualifier(HWND hDlg) {
  const LRESULT sel = SendDlgItemMessage(hDlg, IDC_QUALIFIER, CB_GETCURSEL, 0, 0);
  if (sel >= 0 && sel < FileDlgForm.qualifierCount) {
    lstrcpyn(szDefaultQual, FileDlgForm.qualifiers[sel], sizeof szDefaultQual);
    nDefaultQualIndex = static_cast<uint16_t>(sel);
    // nChangeFlag must still be ChangeQualifier here, because UpdateOpenDlg then leaves the
    // directory list alone. Its LimitNameField call still counts the old extension, so the limit
    // is set again once the new one is known.
    UpdateOpenDlg(hDlg);
    QualifierExtension(szDefaultQual, szAppendExt);
    LimitNameField(hDlg);
  }
  nChangeFlag = ChangeNone;
}

void ApplyDrive(HWND hDlg) {
  char piece[kNameField] = "";
  DlgDirSelectComboBoxEx(hDlg, piece, sizeof piece, IDC_DRIVES);
  if (piece[0] && piece[1] == ':') {
    DefaultDrive = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
    MakeDriveCurrent(DefaultDrive);
    // Without a backslash, "D:" means the directory that is current on that drive, not its root.
    const char drivePath[3] = {DefaultDrive, ':', '\0'};
    lstrcpy(szDefaultPath, drivePath);
    if (ListDrives(hDlg, szDefaultPath)) {
      DefaultDriveOld = DefaultDrive;
      UpdateOpenDlg(hDlg);
    } else {
      // Choosing an unreadable D from C ends here: the letter and the current drive go back to C,
      // and the file and directory lists, not yet touched, still show C. SelectDriveEntry below
      // then moves the selection back as well.
      DefaultDrive = DefaultDriveOld;
      MakeDriveCurrent(DefaultDrive);
      // a listing that failed half-way may have emptied the drive list
      const char oldPath[3] = {DefaultDrive, ':', '\0'};
      ListDrives(hDlg, oldPath);
      nErrorFlag = 0;  // what counts is that the chosen drive could not be listed
    }
    SelectDriveEntry(hDlg);
  }
  nChangeFlag = ChangeNone;
}

// Each branch resets nChangeFlag, so the OK after this one accepts the name.
void ApplyPendingChange(HWND hDlg) {
  switch (nChangeFlag) {
    case ChangeDirectory: ApplyDirectory(hDlg); break;
    case ChangeQualifier: ApplyQualifier(hDlg); break;
    case ChangeDrive: ApplyDrive(hDlg); break;
    default: break;
  }
}

void RefocusName(HWND hDlg) {
  SetFocus(GetDlgItem(hDlg, IDC_FILENAME));
  // An end position of 0xFFFF, that is -1, selects the whole text, so typing replaces the rejected
  // name.
  SendDlgItemMessage(hDlg, IDC_FILENAME, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// Reads the name field into `name`, forces the qualifier's extension onto it and composes the
// full path in szTempBuffer. 0: the field is empty; -1: the path would not fit (the user was
// told); 1: composed.
int ComposeChosenPath(HWND hDlg, char* name) {
  GetDlgItemText(hDlg, IDC_FILENAME, name, static_cast<int>(kNameField));
  if (!name[0]) return 0;
  char path[kNameField];
  GetCurPath(path);
  size_t stem = std::strlen(name);
  if (szAppendExt[0]) {
    // Everything from the first dot on is replaced: with ".snd" in force, "KICK.WAV" has a stem of
    // 4 and becomes "KICK.snd". Without a forced extension the name is kept as typed.
    if (const char* dot = std::strchr(name, '.')) stem = static_cast<size_t>(dot - name);
  }
  // Checked before anything is appended. A total of at most 127 guarantees that both `name` and
  // szTempBuffer can take the result with its terminator.
  if (std::strlen(path) + stem + std::strlen(szAppendExt) > kNameField - 1) {
    MessageBox(0, "Path And FileName Too Long!\nChoose A Shorter Name Or Directory", "WARNING!",
               MB_OK | MB_ICONEXCLAMATION | FileDlgForm.messageModal);
    return -1;
  }
  if (szAppendExt[0]) {
    name[stem] = '\0';
    lstrcat(name, szAppendExt);
  }
  lstrcpy(szTempBuffer, path);
  lstrcat(szTempBuffer, name);
  return 1;
}

// OF_EXIST opens and closes the file again, filling ofFileStructure on the way; its szPathName is
// the result the commands read after the dialog.
bool ChosenFileExists() { return OpenFile(szTempBuffer, &ofFileStructure, OF_EXIST) != HFILE_ERROR; }

// Composes the chosen path; false when the dialog has already ended or is back at the name.
bool ComposeOrReturn(HWND hDlg, char* name) {
  const int composed = ComposeChosenPath(hDlg, name);
  // OK on an empty name counts as Cancel.
  if (composed == 0) EndDialog(hDlg, 0);
  if (composed < 0) RefocusName(hDlg);
  return composed > 0;
}

void AcceptOpen(HWND hDlg) {
  if (!ComposeOrReturn(hDlg, szOpenName)) return;
  if (ChosenFileExists()) {
    EndDialog(hDlg, 1);
    return;
  }
  if (MessageBox(0, "File Not Found!", FileDlgForm.notFoundCaption,
                 MB_RETRYCANCEL | FileDlgForm.notFoundIcon | FileDlgForm.messageModal) == IDRETRY) {
    RefocusName(hDlg);
  } else {
    EndDialog(hDlg, 0);
  }
}

void AcceptSave(HWND hDlg) {
  if (!ComposeOrReturn(hDlg, szSaveName)) return;
  // the existence test also leaves the full path in ofFileStructure for a new name; a name
  // DOS cannot take gets no path at all and must not end the dialog
  const bool exists = ChosenFileExists();
  if (!exists && ofFileStructure.nErrCode != DOSERR_FILE_NOT_FOUND) {
    MessageBox(0, "Invalid Path Or FileName!", "WARNING!", MB_OK | MB_ICONEXCLAMATION | FileDlgForm.messageModal);
    RefocusName(hDlg);
    return;
  }
  // With the flag at 0, as for recording, an existing file is accepted here without a question.
  if (nDontOverwriteFlag == 1 && exists &&
      MessageBox(0, "File Already Exists!\nOverWrite Existing File?", "WARNING!",
                 MB_OKCANCEL | MB_ICONQUESTION | FileDlgForm.messageModal) != IDOK) {
    RefocusName(hDlg);
    return;
  }
  EndDialog(hDlg, 1);
}

BOOL InitFileDialog(HWND hDlg) {
  for (uint16_t i = 0; i < FileDlgForm.qualifierCount; ++i)
    SendDlgItemMessage(hDlg, IDC_QUALIFIER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FileDlgForm.qualifiers[i]));
  SendDlgItemMessage(hDlg, IDC_QUALIFIER, CB_SETCURSEL, nDefaultQualIndex, 0);

  if (!DefaultDriveOrg) DefaultDriveOrg = DriveOfPath(szStartupPath);
  // The remembered directory may no longer be readable, for instance on a removed disk; the dialog
  // then starts on the drive the program was started from.
  if (!ListDrives(hDlg, szDefaultPath)) {
    DefaultDrive = DefaultDriveOrg;
    const char drivePath[3] = {DefaultDrive, ':', '\0'};
    lstrcpy(szDefaultPath, drivePath);
    MakeDriveCurrent(DefaultDrive);
    if (!ListDrives(hDlg, szDefaultPath)) {
      // not even the start-up drive can be read: there is nothing to choose from
      MessageBox(0, "No Drive Can Be Read!", "WARNING!", MB_OK | MB_ICONEXCLAMATION | FileDlgForm.messageModal);
      EndDialog(hDlg, 0);
      return FALSE;
    }
  }
  SelectDriveEntry(hDlg);
  DefaultDriveOld = DefaultDrive;

  // Needs szDefaultPath, so that is cleared only afterwards. From then on the current directory
  // says where the dialog stands.
  UpdateOpenDlg(hDlg);
  szDefaultPath[0] = '\0';
  return TRUE;
}

// Both variants share everything but what accepting means.
BOOL FileDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, char* name, void (*accept)(HWND)) {
  switch (message) {
    case WM_INITDIALOG:
      if (!InitFileDialog(hDlg)) return FALSE;
      // Picks the preset if the listing has an entry beginning with it; otherwise the name field
      // is left alone.
      if (name[0]) {
        SendDlgItemMessage(hDlg, IDC_FILENAME, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(name));
      }
      SetWindowText(hDlg, szStringBuff);
      RefocusName(hDlg);
      // FALSE tells Windows to keep the focus that RefocusName has just set.
      return FALSE;
    case WM_COMMAND: {
      // The control's id is wParam alone and the notification code sits in the high word of
      // lParam, as 16-bit Windows packs WM_COMMAND.
      const WORD code = HIWORD(static_cast<uint32_t>(lParam));
      switch (wParam) {
        case IDC_FILENAME:
          if (code == CBN_DBLCLK) accept(hDlg);
          break;
        case IDC_DIRLIST:
          if (code == LBN_SELCHANGE && KeyDown(VK_LBUTTON)) {
            // The second press of a double-click: its first click has already entered the
            // directory, and the line now under the mouse belongs to the new listing.
            SendDlgItemMessage(hDlg, IDC_DIRLIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
          } else if (code == LBN_SELCHANGE) {
            nChangeFlag = ChangeDirectory;
            // While up or down is held the choice only stays pending, so the user can move past
            // entries without entering each directory. OK or a double-click applies it later.
            if (!UpDownHeld()) ApplyDirectory(hDlg);
          } else if (code == LBN_DBLCLK && nChangeFlag == ChangeDirectory) {
            ApplyDirectory(hDlg);
          }
          break;
        case IDC_QUALIFIER:
          if (code == CBN_SELCHANGE) {
            nChangeFlag = ChangeQualifier;
            if (!ArrowHeld()) ApplyQualifier(hDlg);
          }
          break;
        case IDC_DRIVES:
          if (code == CBN_SELCHANGE) {
            nChangeFlag = ChangeDrive;
            if (!ArrowHeld()) ApplyDrive(hDlg);
          }
          break;
        case IDOK:
          // Enter after moving with the arrow keys arrives as IDOK and must apply the selection,
          // not close the dialog.
          if (nChangeFlag != ChangeNone) {
            ApplyPendingChange(hDlg);
          } else {
            accept(hDlg);
          }
          break;
        case IDCANCEL: EndDialog(hDlg, 0); break;
        default: return FALSE;
      }
      // A relative step such as "SND\" is already part of the current directory. Left in place, it
      // would make the next listing look for another SND inside SND.
      szDefaultPath[0] = '\0';
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

char DriveOfPath(const char* path) {
  // "c:\snd" gives 'C'. A path without a drive, such as "\SND" or an empty one, takes the current
  // drive, where 2 stands for C.
  if (path[0] && path[1] == ':') return static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  return static_cast<char>('A' + DosGetCurrentDrive());
}

void QualifierExtension(const char* qualifier, char* ext) {
  ext[0] = '\0';
  const char* dot = std::strchr(qualifier, '.');
  if (!dot || dot[1] == '*') return;
  // The copy is bounded by the size of szAppendExt, so `ext` must have room for 8 bytes whichever
  // buffer the caller passes.
  lstrcpyn(ext, dot, sizeof szAppendExt);
}

void UpdateOpenDlg(HWND hDlg) {
  ComposeListRequest(szDefaultPath);
  DlgDirListComboBox(hDlg, szTempBuffer, IDC_FILENAME, 0, DDL_READWRITE);
  // A new qualifier changes which files are shown but not the directory, so the directory list and
  // its selection can stay.
  if (nChangeFlag != ChangeQualifier) DlgDirList(hDlg, szTempBuffer, IDC_DIRLIST, IDC_CURPATH, kDirectoryListing);
  const auto count = static_cast<int16_t>(SendDlgItemMessage(hDlg, IDC_FILENAME, CB_GETCOUNT, 0, 0));
  SetDlgItemInt(hDlg, IDC_FILECOUNT, static_cast<UINT>(count), TRUE);
  // Comes after the listing, which may have changed the current directory and with it the room
  // left for a name.
  LimitNameField(hDlg);
}

BOOL DLGOPENPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // The buffer passed here is the one RunFileDialog fills with the preset and AcceptOpen
  // overwrites with the chosen name.
  return FileDialogProc(hDlg, message, wParam, lParam, szOpenName, &AcceptOpen);
}

BOOL DLGSAVEASPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return FileDialogProc(hDlg, message, wParam, lParam, szSaveName, &AcceptSave);
}

BOOL DLGINPUTTEXTPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  // InputBuffer holds at most 127 characters whatever the caller asks for
  const int limit = MaxInput > 0 && MaxInput < sizeof InputBuffer ? MaxInput : static_cast<int>(sizeof InputBuffer - 1);
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(hDlg, IDC_PROMPT, PtrInputPrompt ? PtrInputPrompt : "");
      SetDlgItemText(hDlg, IDC_INPUT, InputBuffer);
      SendDlgItemMessage(hDlg, IDC_INPUT, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      // The limit only holds back typing; a longer text already in InputBuffer is shown whole and
      // cut when OK reads it.
      SendDlgItemMessage(hDlg, IDC_INPUT, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
      SetFocus(GetDlgItem(hDlg, IDC_INPUT));
      return FALSE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        // The count includes the terminator, so a limit of 127 uses exactly the 128 bytes. Cancel
        // leaves InputBuffer as the caller set it.
        GetDlgItemText(hDlg, IDC_INPUT, InputBuffer, limit + 1);
        EndDialog(hDlg, 1);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(hDlg, 0);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}
