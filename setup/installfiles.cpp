// The directory panel's OK: the target directory, then the four files of the chosen card,
// each expanded through the file-expansion library.
#include "vyrsetup.h"

#include "core/popups/progresspopup.h"
#include "core/program/carried.h"
#include "dos.h"
#include "lzexpand.h"

#include <cctype>
#include <cstring>
#include <string>

const CARDROW CardTable[kCardCount] = {
    {"Digital Audio Labs CardD Plus",
     {{"VYRCP.EX_", "VYR.EXE"}, {"VYRCPISR.DLL", "VYRISR.DLL"}, {"KELD.EXE", "KELD.EXE"}, {"VYRINFO.WRI", "VYRINFO.WRI"}}},
    {"Digital Audio Labs CardD",
     {{"VYRCD.EX_", "VYR.EXE"}, {"VYRCDISR.DLL", "VYRISR.DLL"}, {"KELD.EXE", "KELD.EXE"}, {"VYRINFO.WRI", "VYRINFO.WRI"}}},
    {"Turtle Beach MS And Compatibles",
     {{"VYRMS.EX_", "VYR.EXE"}, {"VYRMSISR.DLL", "VYRISR.DLL"}, {"KELD.EXE", "KELD.EXE"}, {"VYRINFO.WRI", "VYRINFO.WRI"}}},
    {"SoundBlaster 16 / 16Asp",
     {{"VYRSB.EX_", "VYR.EXE"}, {"VYRSBISR.DLL", "VYRISR.DLL"}, {"KELD.EXE", "KELD.EXE"}, {"VYRINFO.WRI", "VYRINFO.WRI"}}},
    {"Media Vision Pro Audio 16",
     {{"VYRMV.EX_", "VYR.EXE"}, {"VYRMVISR.DLL", "VYRISR.DLL"}, {"KELD.EXE", "KELD.EXE"}, {"VYRINFO.WRI", "VYRINFO.WRI"}}},
    {"MultiMedia Windows Driver",
     {{"VYRMM.EX_", "VYR.EXE"}, {"VYRMMISR.DLL", "VYRISR.DLL"}, {"KELD.EXE", "KELD.EXE"}, {"VYRINFO.WRI", "VYRINFO.WRI"}}},
};

namespace {

constexpr size_t kPathField = 128;
// Room the target directory leaves for a backslash and the longest target name.
constexpr size_t kLongestTarget = 12;
// Each file is copied under this name in the target directory and takes its own name only
// when it is complete, so a failed copy never damages what an earlier install left.
constexpr const char* kPartialName = "VYRSETUP.$$$";

void AbortMessage(const char* path) {
  char text[kPathField + 48];
  wsprintf(text, "File %s\nNot Found... Aborting Install!", path);
  MessageBox(0, text, nullptr, MB_OK | MB_ICONSTOP);
  nAbortFlag = 1;
}

void Compose(char* out, const char* dir, const char* name) {
  lstrcpyn(out, dir, static_cast<int>(kPathField));
  lstrcpyn(out + std::strlen(out), name, static_cast<int>(kPathField - std::strlen(out)));
}

// The typed directory as a full path ("C:\\VYR") that leaves room for the file names; false
// when it cannot be one. A relative path is taken from the current drive and directory.
bool FullTargetPath(char* path) {
  std::string text = path;
  std::string full;
  if (text.size() >= 2 && text[1] == ':') {
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (text.size() >= 3 && text[2] == '\\') {
      full = text;
    } else {
      char dir[64] = "";
      if (!DosGetCurrentDirectory(static_cast<UINT>(drive - 'A' + 1), dir)) return false;
      full = std::string(1, drive) + ":\\" + dir + (dir[0] ? "\\" : "") + text.substr(2);
    }
  } else if (!text.empty() && text[0] == '\\') {
    full = std::string(1, static_cast<char>('A' + DosGetCurrentDrive())) + ":" + text;
  } else {
    char cur[kPathField];
    GetCurPath(cur);
    full = cur + text;
  }
  while (full.size() > 3 && full.back() == '\\') full.pop_back();
  if (full.size() < 3 || full.size() + 1 + kLongestTarget > kPathField - 1) return false;
  lstrcpy(path, full.c_str());
  AnsiUpper(path);
  return true;
}

}  // namespace

void AdjUpdateBarCount(const char* path) {
  OFSTRUCT of;
  const HFILE h = LZOpenFile(path, &of, OF_READ);
  if (h < 0) return;
  const LONG length = LZSeek(h, 0, 2);
  LZClose(h);
  if (length > 0) UpdateBarSteps += (static_cast<uint32_t>(length) + CopyChunkSize - 1) / CopyChunkSize;
}

void CopyInstallFile(const COPYSLOT& slot) {
  auto* buffer = static_cast<char*>(GlobalLock(hCopyBuffer));
  char source[kPathField], target[kPathField], partial[kPathField];
  Compose(source, szSourcePath, slot.source);
  Compose(target, szTargetPath, slot.target);
  Compose(partial, szTargetPath, kPartialName);
  OFSTRUCT ofSource, ofTarget;
  HFILE in = LZOpenFile(source, &ofSource, OF_READ);
  HFILE out = in < 0 ? LZERROR_BADOUTHANDLE : LZOpenFile(partial, &ofTarget, OF_CREATE);
  bool ok = in >= 0 && out >= 0 && buffer != nullptr;
  if (!ok) {
    AbortMessage(in < 0 ? source : target);
  } else {
    char message[2 * kPathField + 16];
    wsprintf(message, "Copying: %s\nTo: %s", source, target);
    ShowBarDisplayMsg(message);
    for (;;) {
      const int n = LZRead(in, buffer, CopyChunkSize);
      if (n == 0) break;
      if (n < 0 || _lwrite(out, buffer, static_cast<UINT>(n)) != static_cast<UINT>(n)) {
        ok = false;
        break;
      }
      UpdateBarDisplay();
      if (n < CopyChunkSize) break;
    }
    if (!ok) AbortMessage(target);
  }
  if (buffer) GlobalUnlock(hCopyBuffer);
  ClearBarDisplayMsg();
  if (in >= 0) LZClose(in);
  if (out >= 0) LZClose(out);
  if (ok) {
    DosDeleteFile(target);
    if (DosRenameFile(partial, target) != 0) {
      ok = false;
      AbortMessage(target);
    }
  }
  if (!ok && out >= 0) DosDeleteFile(partial);
}

void InstallFiles() {
  GetWindowText(hWndDirEdit, szTargetPath, static_cast<int>(kPathField));
  char full[kPathField];
  lstrcpy(full, szTargetPath);
  // a relative directory is taken from the current one, and made full before anything is
  // copied or named in the group
  if (!FullTargetPath(full) || (DosChangeDirectory(full) != 0 && DosMakeDirectory(full) != 0)) {
    MessageBox(0, "Cannot Create Directory!", nullptr, MB_OK | MB_ICONSTOP);
    return;
  }
  lstrcpy(szTargetPath, full);
  DestroyPanel(hWndDirPanel);
  hWndDirEdit = 0;
  const size_t n = std::strlen(szTargetPath);
  if (szTargetPath[n - 1] != '\\') lstrcat(szTargetPath, "\\");

  for (int i = 0; i < kCopySlots; ++i) CopySlots[i] = CardTable[CardIndex].slots[i];
  UpdateBarSteps = 0;
  for (const COPYSLOT& slot : CopySlots) {
    char source[kPathField];
    Compose(source, szSourcePath, slot.source);
    AdjUpdateBarCount(source);
  }
  CreateBarDisplay();
  for (const COPYSLOT& slot : CopySlots) {
    CopyInstallFile(slot);
    if (nAbortFlag) {
      DestroyBarDisplay();
      InvalidateRect(hWndMain, nullptr, TRUE);
      UpdateWindow(hWndMain);
      return;
    }
  }
  DestroyBarDisplay();
  InvalidateRect(hWndMain, nullptr, TRUE);
  UpdateWindow(hWndMain);
  if (hProgman) {
    CreateGroupPanel();
  } else {
    NotDetectedNotice();
    CreateFinishPanel();
  }
}
