/*
 * Saves the area a process is about to change as a header, samples and peaks in one disk file, and
 * copies them back on request. The process fills the Undo globals, calls SaveUndoInfo, changes the
 * sound file and then reports its new length through NoteUndoLengthAfter. RestoreUndoInfo checks
 * the file against those globals and UndoSaved, shows the area, asks the user and lets WriteBack
 * do the copying. UndoSaved.valid tells whether there is anything to restore.
 */
#include "editing/undo.h"

#include "core/files/peakfile.h"
#include "core/files/soundfile.h"
#include "core/pending/pending.h"
#include "core/popups/progresspopup.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "dos.h"
#include "editing/rewrite.h"
#include "kernel/bytes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// The directory that holds the undo file, empty until a first save has succeeded. It stays set
// after the undo is dropped, so UndoSaved.valid has to be tested as well.
char szUndoPath[128] = "";
char szUndoText[64] = "";
uint32_t UndoStart = 0, UndoLength = 0, UndoPeakOffset = 0, UndoPeakLength = 0;
uint16_t UndoHorzZoom = 0, UndoVertZoom = 0, UndoHorzZoomSaved = 0;
UNDOSAVED UndoSaved{};

namespace {

constexpr char kSavingText[] = "\nSaving Undo Information...";
constexpr char kRestoringText[] = "\nRestoring Undo Information...";
constexpr char kNewUndoFileName[] = "VYR.UDN";
constexpr char kUndoDamagedText[] = "The Undo File Is Damaged Or Could Not Be Read!\nNothing Was Restored.";
constexpr char kUndoStaleText[] =
    "The SoundFile Has Changed Length Since The Undo Information Was Saved!\nNothing Was Restored.";
constexpr char kRestorePartlyText[] =
    "The Undo Information Could Not Be Written Back Completely!\nThe Area Is Only Partly Restored;\nUndo Stays "
    "Available.";
// The room a save wants beyond its data, as DOS rounds files up to clusters.
constexpr uint32_t kUndoSlackBytes = 256;

// The layout is packed: 64 bytes of caption, 128 of path, four 32-bit values and three 16-bit
// ones, 214 in all. The assertions below tie it to the arrays that BuildUndoHeader copies whole.
constexpr uint16_t kCaptionOffset = 0, kPathOffset = 64, kStartOffset = 192, kLengthOffset = 196,
                   kPeakOffsetOffset = 200, kPeakLengthOffset = 204, kZoomOffset = 208, kVZoomOffset = 210,
                   kStoredZoomOffset = 212;
static_assert(kStoredZoomOffset + 2 == kUndoHeaderBytes);
static_assert(sizeof szUndoText == kPathOffset - kCaptionOffset && sizeof szSoundFileName == kStartOffset - kPathOffset);

void Warn(const char* text) { MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL); }

void EnableUndoCommand(bool on) {
  EnableMenuItem(hMenuMain, kUndoMenuCommand, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}

// Nothing is put between the two parts, so the directory must already end in its separator.
void UndoFilePath(const char* dir, const char* name, char* out) { wsprintf(out, "%s%s", dir, name); }

void DeleteFileAt(const char* dir, const char* name) {
  char path[160];
  UndoFilePath(dir, name, path);
  OFSTRUCT of;
  OpenFile(path, &of, OF_DELETE);
}

// Leaves the file at its start, which RestoreUndoInfo relies on when it reads the header straight
// afterwards.
LONG FileSize(HFILE f) {
  const LONG size = _llseek(f, 0, 2);
  _llseek(f, 0, 0);
  return size;
}

// Bytes a save gets back by replacing the old undo file, when that lies on the current drive.
uint64_t OldUndoFileBytes() {
  // Drives are counted from 0 for A, so current drive 2 matches a path that begins with C or c.
  if (!szUndoPath[0] || std::toupper(static_cast<unsigned char>(szUndoPath[0])) != 'A' + static_cast<int>(DosGetCurrentDrive()))
    return 0;
  char path[160];
  UndoFilePath(szUndoPath, kUndoFileName, path);
  const HFILE f = _lopen(path, OF_READ);
  if (f == HFILE_ERROR) return 0;
  const LONG size = FileSize(f);
  _lclose(f);
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

uint64_t FreeDiskBytes() {
  DOSFREESPACE space{};
  // A failed query counts as no free space.
  if (!DosGetFreeSpace(0, &space)) return 0;
  // The first factor is widened so that the whole product is computed in 64 bits and a large disk
  // does not wrap it.
  return uint64_t{space.bytesPerSector} * space.availClusters * space.sectorsPerCluster;
}

// UndoStart counts from the start of the sample data, so the sound header is added; UndoPeakOffset
// is already an offset in the peak file.
void PositionAtArea() {
  _llseek(HandleSoundFile, static_cast<LONG>(SoundHeaderSize + UndoStart), 0);
  _llseek(HandlePeakFile, static_cast<LONG>(UndoPeakOffset), 0);
}

// Writes header, samples and peaks into `file`; the counts saved, or false on a failure. The
// file is given its whole length first, so a disk without room for it fails the save before a
// byte is copied, and the copy then fills space it already holds.
bool WriteUndoFile(HFILE file, uint8_t* chunk, uint32_t& samples, uint32_t& peaks) {
  const uint32_t whole = kUndoHeaderBytes + UndoLength + UndoPeakLength;
  if (!SizeFileTo(file, whole) || _llseek(file, 0, 0) != 0) return false;
  BuildUndoHeader(chunk);
  if (!WriteWhole(file, chunk, kUndoHeaderBytes)) return false;
  // CopyFileBytes takes no offset, so both sources must stand at the area before the copies start.
  PositionAtArea();
  const int64_t s = CopyFileBytes(HandleSoundFile, file, UndoLength, chunk, true);
  if (s < 0) return false;
  const int64_t p = CopyFileBytes(HandlePeakFile, file, UndoPeakLength, chunk, false);
  if (p < 0) return false;
  // Fewer bytes than asked for is not an error. If 100000 sample bytes were wanted and 60000 came,
  // with 400 peak bytes, the file is cut from 100614 to 60614, and the smaller counts are what a
  // restore later uses.
  samples = static_cast<uint32_t>(s);
  peaks = static_cast<uint32_t>(p);
  // An area that ran past the end of the sound file saved less than it made room for.
  if (kUndoHeaderBytes + samples + peaks < whole) TruncateFileAt(file, kUndoHeaderBytes + samples + peaks);
  return true;
}

// The header read back must describe what this program saved: anything else is another file.
bool HeaderMatches(const uint8_t* h) {
  // The comparison is with the Undo globals in memory, so changing these four after a save makes
  // the restore refuse the file.
  return GetLe32(h + kStartOffset) == UndoStart && GetLe32(h + kLengthOffset) == UndoLength &&
         GetLe32(h + kPeakOffsetOffset) == UndoPeakOffset && GetLe32(h + kPeakLengthOffset) == UndoPeakLength;
}

// Moves the view to the area before the user is asked, so that the question is about something
// visible. The zoom globals must have been refilled from the header first.
void ShowSavedArea() {
  MarkBegin = UndoStart;
  MarkEnd = std::min(UndoStart + UndoLength, SoundFileLength);
  PlayPos = EditCursorPos = SoundFilePos = SoundViewStart = UndoStart;
  HorzZoom = UndoHorzZoom;
  VertZoom = UndoVertZoom;
  HorzZoomSaved = UndoHorzZoomSaved;
  nRestoreViewFlag = 1;
  ShowPlayPosition();
  nRestoreViewFlag = 0;
  RedrawMarkedAreas();
  CenterSoundView();
  ActivateView(hWndSoundFile);
}

// Writes the saved bytes back, and cuts a file the process lengthened back to its old length;
// false when not all of it could be done.
bool WriteBack(HFILE undo, uint8_t* chunk) {
  if (_llseek(undo, kUndoHeaderBytes, 0) == HFILE_ERROR) return false;
  PositionAtArea();
  // A short copy fails just as an error does, since part of the area would keep the changed data.
  if (CopyFileBytes(undo, HandleSoundFile, UndoSaved.sampleBytes, chunk, true) != UndoSaved.sampleBytes) return false;
  if (CopyFileBytes(undo, HandlePeakFile, UndoSaved.peakBytes, chunk, true) != UndoSaved.peakBytes) return false;
  // If the process grew the data from 400000 to 500000 bytes, the sound file is cut to its header
  // plus 400000 and the peak file to its own old length.
  if (UndoSaved.lengthAfter > UndoSaved.lengthBefore) {
    TruncateFileAt(HandleSoundFile, SoundHeaderSize + UndoSaved.lengthBefore);
    TruncateFileAt(HandlePeakFile, UndoSaved.peakLengthBefore);
    RefreshSoundHeader();
    SoundFileLength = UndoSaved.lengthBefore;
    PeakFileLength = UndoSaved.peakLengthBefore;
    // ShowSavedArea limited the mark to the longer file, so it is limited again after the cut.
    MarkEnd = std::min(MarkEnd, SoundFileLength);
  }
  return true;
}

}  // namespace

void BuildUndoHeader(uint8_t* out) {
  std::memcpy(out + kCaptionOffset, szUndoText, sizeof szUndoText);
  std::memcpy(out + kPathOffset, szSoundFileName, sizeof szSoundFileName);
  PutLe32(out + kStartOffset, UndoStart);
  PutLe32(out + kLengthOffset, UndoLength);
  PutLe32(out + kPeakOffsetOffset, UndoPeakOffset);
  PutLe32(out + kPeakLengthOffset, UndoPeakLength);
  PutLe16(out + kZoomOffset, UndoHorzZoom);
  PutLe16(out + kVZoomOffset, UndoVertZoom);
  PutLe16(out + kStoredZoomOffset, UndoHorzZoomSaved);
}

void DropUndoInfo() {
  if (szUndoPath[0]) DeleteFileAt(szUndoPath, kUndoFileName);
  UndoSaved.valid = false;
  EnableUndoCommand(false);
}

// To be called after SaveUndoInfo, which sets this field back to the length before the process.
void NoteUndoLengthAfter(uint32_t length) { UndoSaved.lengthAfter = length; }

uint16_t SaveUndoInfo() {
  SetCursor(LoadCursor(0, IDC_WAIT));
  EnableUndoCommand(false);
  SetCursor(LoadCursor(0, IDC_ARROW));
  char dir[128];
  GetCurPath(dir);
  // For 1000000 sample and 4000 peak bytes this is 1004470, summed in 64 bits so that it cannot
  // wrap.
  const uint64_t need = uint64_t{UndoLength} + UndoPeakLength + kUndoSlackBytes + kUndoHeaderBytes;
  const uint64_t free = FreeDiskBytes();
  // Remembered so that a refusal can give the menu item back its state; the old undo is still
  // intact then.
  const bool hadUndo = UndoSaved.valid;
  // Refuses when even the removal of the old undo file would not make enough room.
  if (need >= free + OldUndoFileBytes()) {
    EnableUndoCommand(hadUndo);
    return 1;
  }
  // Both files fit only once the old one is gone: it goes first, as it is to be replaced.
  if (need >= free) DropUndoInfo();

  char path[160];
  UndoFilePath(dir, kNewUndoFileName, path);
  const HFILE file = _lcreat(path, 0);
  if (file == HFILE_ERROR) {
    EnableUndoCommand(UndoSaved.valid);
    return 1;
  }
  ClearBarDisplayMsg();
  ShowBarDisplayMsg(kSavingText);
  auto* chunk = static_cast<uint8_t*>(GlobalLock(hPeakBuff));
  uint32_t samples = 0, peaks = 0;
  // A failed lock gives a null chunk and is handled like a failed write.
  const bool written = chunk && WriteUndoFile(file, chunk, samples, peaks);
  GlobalUnlock(hPeakBuff);
  _lclose(file);
  PositionAtArea();
  ClearBarDisplayMsg();
  ClearBarDisplayBar();
  if (!written) {
    OFSTRUCT of;
    OpenFile(path, &of, OF_DELETE);
    EnableUndoCommand(UndoSaved.valid);
    return 1;
  }
  // The complete new file takes the old one's place.
  if (szUndoPath[0]) DeleteFileAt(szUndoPath, kUndoFileName);
  // Cleared before the rename: should that fail, the old undo is already gone, and the menu item
  // stays grey from the start of the save.
  UndoSaved.valid = false;
  char final[160];
  UndoFilePath(dir, kUndoFileName, final);
  if (DosRenameFile(path, final) != 0) {
    OFSTRUCT of;
    OpenFile(path, &of, OF_DELETE);
    return 1;
  }
  lstrcpy(szUndoPath, dir);
  // Both lengths start equal, so a process that keeps the length has nothing to report.
  UndoSaved = {true, samples, peaks, SoundFileLength, SoundFileLength, PeakFileLength};
  EnableUndoCommand(true);
  return 0;
}

uint16_t RestoreUndoInfo() {
  if (!UndoSaved.valid || !szUndoPath[0]) return 1;
  char path[160];
  UndoFilePath(szUndoPath, kUndoFileName, path);
  const HFILE undo = _lopen(path, OF_READ);
  if (undo == HFILE_ERROR) return 1;
  auto* chunk = static_cast<uint8_t*>(GlobalLock(hWorkBuff));
  uint8_t header[kUndoHeaderBytes];
  // A file shorter than the recorded counts is treated as damaged, before anything is written to
  // the sound file.
  const bool whole = FileSize(undo) >= LONG{kUndoHeaderBytes} + static_cast<LONG>(UndoSaved.sampleBytes + UndoSaved.peakBytes);
  const bool read = whole && _lread(undo, header, kUndoHeaderBytes) == kUndoHeaderBytes && HeaderMatches(header);
  // Starts true, so each refusal below skips the write and still reaches the common cleanup.
  bool cancelled = true;
  if (!chunk || !read) {
    Warn(kUndoDamagedText);
  } else {
    std::memcpy(szUndoText, header + kCaptionOffset, sizeof szUndoText);
    // The bytes come from disk and may lack a terminator, so one is forced here and on the path
    // below.
    szUndoText[sizeof szUndoText - 1] = 0;
    char saved[128];
    std::memcpy(saved, header + kPathOffset, sizeof saved);
    saved[sizeof saved - 1] = 0;
    UndoHorzZoom = GetLe16(header + kZoomOffset);
    UndoVertZoom = GetLe16(header + kVZoomOffset);
    UndoHorzZoomSaved = GetLe16(header + kStoredZoomOffset);
    if (lstrcmpi(saved, szSoundFileName) != 0 || !HandleSoundFile) {
      lstrcpy(szSoundFileName, saved);
      nRestoreViewFlag = 1;
      OpenSoundFile();
      nRestoreViewFlag = 0;
    }
    if (!HandleSoundFile) {
      // OpenSoundFile has said why.
    } else if (SoundFileLength != UndoSaved.lengthAfter) {
      Warn(kUndoStaleText);
    } else {
      ShowSavedArea();
      cancelled = MessageBox(0, szUndoText, "WARNING!", MB_SYSTEMMODAL | MB_ICONQUESTION | MB_OKCANCEL) != IDOK;
    }
  }
  if (!cancelled) {
    // Each part is rounded up to whole chunks: one byte more than a chunk makes two steps.
    UpdateBarSteps = (UndoSaved.sampleBytes + kPeakChunkBytes - 1) / kPeakChunkBytes +
                     (UndoSaved.peakBytes + kPeakChunkBytes - 1) / kPeakChunkBytes;
    CreateBarDisplay();
    ShowBarDisplayMsg(kRestoringText);
    // Write access is asked for only after the user has agreed. If this or the write fails,
    // UndoSaved stays valid and the restore can be tried again.
    if (!ReopenSoundFilesForWriting()) {
      Warn(kOpenForWritingText);
    } else if (!WriteBack(undo, chunk)) {
      Warn(kRestorePartlyText);
    } else {
      // Used once: a restore does not restore the restore.
      UndoSaved.valid = false;
      EnableUndoCommand(false);
    }
  }
  _lclose(undo);
  if (!cancelled) ReopenSoundFilesReadOnly();
  // The lengths were equal when the restore was allowed, so a difference now means the length has
  // changed, as when WriteBack cuts the file.
  if (!cancelled && SoundFileLength != UndoSaved.lengthAfter) AdjustViewsToLength();
  GlobalUnlock(hWorkBuff);
  DestroyBarDisplay();
  RepaintSoundViews();
  return 0;
}
