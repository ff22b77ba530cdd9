// The two timed tests: 102 whole blocks of 49,152 bytes through the buffer below 1 MB, timed
// with the system's millisecond counter.
#include "keld.h"

#include "core/files/filedialogs.h"
#include "core/popups/progresspopup.h"
#include "core/program/carried.h"
#include "dos.h"

#include <algorithm>
#include <cctype>

// Zero means no file is open. A failed open is turned from HFILE_ERROR into 0 so that this holds
// on every way out.
HFILE HandleReadFile = 0, HandleWriteFile = 0;
char szNameReadFile[128] = "", szNameWriteFile[128] = "";
char szLastNameReadFile[128] = "", szLastNameWriteFile[128] = "";
uint16_t SectPerCluster = 0, AvailClusters = 0, BytesPerSect = 0;
char szTempBuffer2[192] = "";

namespace {

// The file calls report failure as a 16-bit -1. A full block of 49,152 bytes lies below it, so the
// two can't be confused.
constexpr UINT kFailedCount = 0xFFFF;

// Runs FILEDLG for a sound file with `preset`; true with the full path in `path`.
bool ChooseTestFile(const char* title, const char* preset, bool save, char* path) {
  // The dialog procedures take their input from globals, so filter, preset name, title and path
  // must all be set before DialogBox runs.
  lstrcpy(szDefaultQual, FileDlgForm.qualifiers[1]);
  nDefaultQualIndex = 1;
  QualifierExtension(szDefaultQual, szAppendExt);
  lstrcpyn(save ? szSaveName : szOpenName, preset, 128);
  lstrcpyn(szStringBuff, title, sizeof szStringBuff);
  szDefaultPath[0] = '\0';
  nDontOverwriteFlag = 0;
  nChangeFlag = ChangeNone;
  const int result = DialogBox(hInstMain, "FILEDLG", hWndMain, save ? &DLGSAVEASPROC : &DLGOPENPROC);
  // Any result but 1 counts as cancelled, and path is then left as it was.
  if (result != 1) return false;
  lstrcpyn(path, ofFileStructure.szPathName, 128);
  return true;
}

void OpenBar(const char* verb, const char* path) {
  // One step for each block, matching the single UpdateBarDisplay call per transfer in TimedPass.
  UpdateBarSteps = kPassBlocks;
  CreateBarDisplay();
  wsprintf(szTempBuffer2, "%s%s", verb, path);
  ShowBarDisplayMsg(szTempBuffer2);
}

// One pass over `file`, started again from the file's start when the millisecond counter
// wrapped meanwhile. A failed or short transfer is an error: false.
bool TimedPass(HFILE file, bool writing, uint32_t& total, uint32_t& duration) {
  for (;;) {
    if (writing) WriteVerifyOff();
    // Reset inside the outer loop, so a pass that is repeated does not count the blocks of the one
    // thrown away.
    total = 0;
    // Read after the verify call, which keeps that call out of the measured time.
    const DWORD start = GetTickCount();
    bool last = false;
    do {
      const UINT got = writing ? _lwrite(file, reinterpret_cast<LPCSTR>(PtrMemWrite), BufferWriteSize)
                               : _lread(file, PtrMemRead, BufferReadSize);
      if (got == kFailedCount || got < BufferReadSize) return false;
      total += got;
      // The total grows by whole blocks, so it can end above TempBytesTotal. The last transfer is
      // as large as the others.
      last = total >= TempBytesTotal;
      UpdateBarDisplay();
    } while (!last);
    const DWORD end = GetTickCount();
    // An end below the start means that the 32-bit counter wrapped, for example from 4294966995 to
    // 719. The pass is then repeated, not corrected.
    if (end >= start) {
      // a pass quicker than the counter's step still gives a rate
      duration = std::max<uint32_t>(end - start, 1);
      return true;
    }
    // Both the file position and the bar must go back to the start, or the repeat would read past
    // the data and overfill the bar.
    _llseek(file, 0, 0);
    ClearBarDisplayBar();
  }
}

void ShowResults(const char* format, const char* caption, uint32_t total, uint32_t duration) {
  char text[256];
  // Bytes per millisecond equal thousands of bytes per second: 5,013,504 / 1020 gives 4915.
  // TimedPass reports at least 1 ms on success, so the division has no zero divisor.
  wsprintf(text, format, total, duration, total / duration);
  MessageBox(0, text, caption, MB_OK | MB_ICONINFORMATION);
}

// Runs after good and failed passes alike, before any result or error box. The handle comes by
// reference so that the global is cleared too, and the main window is repainted where the bar
// stood.
void EndPass(HFILE& handle) {
  _lclose(handle);
  handle = 0;
  DestroyBarDisplay();
  InvalidateRect(hWndMain, nullptr, TRUE);
  UpdateWindow(hWndMain);
}

}  // namespace

void WriteVerifyOff() {
  DOSREGS regs;
  // DOS function 2Eh with AL = 0 turns write verification off, so that the rereading it causes
  // does not count in the write time.
  regs.ax = 0x2E00;
  regs.dx = 0;
  DOS3Call(regs);
}

// Asks again while the chosen file is too short. Cancelling the dialog or failing to open the file
// ends the command without a message.
void TestSoundFileRead() {
  for (;;) {
    if (!ChooseTestFile("Select SoundFile For Read Test", szLastNameReadFile, false, szNameReadFile)) return;
    HandleReadFile = _lopen(szNameReadFile, OF_READ);
    if (HandleReadFile == HFILE_ERROR) {
      HandleReadFile = 0;
      return;
    }
    // Seeking to the end returns the length. A failed seek gives a negative number, which the
    // length check below also turns away.
    const LONG length = _llseek(HandleReadFile, 0, 2);
    _llseek(HandleReadFile, 0, 0);
    // a pass reads whole blocks, so the file must hold all of them
    if (length < static_cast<LONG>(kPassBytes)) {
      // Closed before the dialog comes back, because the next choice overwrites the global handle.
      _lclose(HandleReadFile);
      HandleReadFile = 0;
      MessageBox(0, "File Length Needs To Be At Least 5,013,504 Bytes!", nullptr, MB_OK | MB_ICONSTOP);
      continue;
    }
    break;
  }
  // Remembered once the file has passed the checks, so a refused name does not become the preset
  // of the next run.
  lstrcpy(szLastNameReadFile, szOpenName);
  OpenBar("Reading: ", szNameReadFile);
  uint32_t total = 0, duration = 0;
  const bool ok = TimedPass(HandleReadFile, false, total, duration);
  EndPass(HandleReadFile);
  if (!ok) {
    MessageBox(0, "Disk Read Error... Test Aborted!", nullptr, MB_OK | MB_ICONSTOP);
    return;
  }
  ShowResults(
      "Total Bytes Read = %lu\n\nTotal Time In Milliseconds = %lu\n\nActual Transfer Rate = %lu KBytes/Sec",
      "Disk Read Test Results", total, duration);
}

void TestSoundFileWrite() {
  if (!ChooseTestFile("Select SoundFile For Write Test", szLastNameWriteFile, true, szNameWriteFile)) return;
  // Asked before the file is opened or created, so Cancel leaves the disk untouched.
  if (MessageBox(0,
                 "This Is A Destructive Test!\nThe File You Selected Should Not Contain\nImportant Data... "
                 "Continue With Test?",
                 "WARNING!", MB_OKCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL) != IDOK)
    return;
  lstrcpy(szLastNameWriteFile, szSaveName);
  // an existing file is overwritten from its start, never truncated
  HandleWriteFile = _lopen(szNameWriteFile, OF_READWRITE);
  // Creating would empty an existing file, so it is tried only after opening has failed.
  if (HandleWriteFile == HFILE_ERROR) HandleWriteFile = _lcreat(szNameWriteFile, 0);
  if (HandleWriteFile == HFILE_ERROR) {
    HandleWriteFile = 0;
    return;
  }
  // A failed seek returns -1. Raising it to 0 treats the file as empty and keeps the unsigned sum
  // below from going wrong.
  const LONG existing = std::max<LONG>(_llseek(HandleWriteFile, 0, 2), 0);
  _llseek(HandleWriteFile, 0, 0);

  DOSFREESPACE space;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(szNameWriteFile[0])));
  // Drives are numbered from 1 here, so 'D', character 68, becomes 4.
  const bool known = DosGetFreeSpace(static_cast<UINT>(letter - 64), &space);
  SectPerCluster = space.sectorsPerCluster;
  AvailClusters = space.availClusters;
  BytesPerSect = space.bytesPerSector;
  // the whole pass must fit: what it adds past the file's end, and the margin
  const uint64_t freeBytes = uint64_t{SectPerCluster} * BytesPerSect * AvailClusters;
  // Limiting the existing length to a full pass keeps the subtraction from going below zero. A
  // file of 6,000,000 bytes needs the margin alone, while one of 100 bytes needs 5,013,404 more
  // and the margin.
  const uint64_t needed = kPassBytes - std::min<uint64_t>(static_cast<uint64_t>(existing), kPassBytes) + kFreeSpaceMargin;
  // Free space equal to the need is refused as well; there must be at least one byte more.
  if (!known || freeBytes <= needed) {
    char text[96];
    wsprintf(text, "Not Enough Disk Space On Drive %c:\nTo Write Test File!", static_cast<int>(letter));
    _lclose(HandleWriteFile);
    HandleWriteFile = 0;
    MessageBox(0, text, "WARNING", MB_OK | MB_ICONSTOP);
    return;
  }
  OpenBar("Writing: ", szNameWriteFile);
  uint32_t total = 0, duration = 0;
  const bool ok = TimedPass(HandleWriteFile, true, total, duration);
  EndPass(HandleWriteFile);
  if (!ok) {
    MessageBox(0, "Disk Write Error... Test Aborted!", nullptr, MB_OK | MB_ICONSTOP);
    return;
  }
  ShowResults(
      "Total Bytes Written = %lu\n\nTotal Time In Milliseconds = %lu\n\nActual Transfer Rate = %lu KBytes/Sec",
      "Disk Write Test Results", total, duration);
}
