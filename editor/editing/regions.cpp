/*
 * Keeps the session's regions, named byte ranges of sound files, in two global-memory tables, one
 * of region records and one of file records, next to the Regions list that shows them. A region
 * record holds a file index, so a file is registered before a region using it is written, and
 * released once no live region refers to it. Creating, updating and deleting keep the record, the
 * list line with its map entry and the tracks' entries in step. Going to a region loads its record
 * into the CurRegion globals, opens its file if another one is current, and then sets marks,
 * cursors and zoom from them.
 */
#include "editing/regions.h"

#include "core/files/filedialogs.h"
#include "core/files/soundfile.h"
#include "core/pending/pending_later.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "core/views/timedisplay.h"
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "editing/seqlist.h"
#include "editing/sessionbox.h"
#include "multitrack/seqedit.h"
#include "multitrack/tracks.h"

#include <algorithm>
#include <cstring>

// The number offered in the next default name. It moves on only when a region or a break has been
// stored, so a cancelled dialog uses up no number.
uint16_t RegionNameCounter = 1;
int16_t RegionListSel = 0;
uint16_t CurFileIndex = 0;
uint32_t CurRegionBegin = 0, CurRegionEnd = 0;
uint16_t CurRegionZoom = 1, CurRegionVZoom = 1, CurRegionStoredZoom = 0;
HFILE HandleSourceFile = 0;
uint16_t SourceHeaderSize = 0;
uint16_t nBreakRegionFlag = 0;
// Nonzero for one call of GotoRegion: the region is then already in CurRegionSlot, and the list
// selection is not consulted.
uint16_t GotoRegionPreset = 0;
// Runs parallel to the files table, indexed by the same slot; 0 for a file that could not be
// opened or was released.
std::array<uint16_t, FileRecMax> FileHeaderSize{};
uint16_t nForceRedrawFlag = 0, nRestoreViewFlag = 0;

namespace {

constexpr const char kMaxRegionsText[] = "Maximum Number Of Regions Created!";
constexpr const char kMaxFilesText[] = "Maximum Number Of Files Opened!";
constexpr const char kPathTooLongText[] =
    "The Path Of This File Is Too Long For An EditList!\nAt Most 116 Characters Can Be Saved.";
constexpr int kEditListPathMost = 116;
constexpr const char kNoMarkText[] = "No Currently Marked Area!";
constexpr const char kRegionsEmptyText[] = "Regions List Is Currently Empty!";
constexpr const char kDeleteRegionText[] =
    "Delete Current Region\nAnd Associated Sequence Entries!\nAre You Sure?";
constexpr const char kBadFileIndexText[] = "This Region Refers To No File Of The Session!";
constexpr const char kNewRegionPrompt[] = "Enter New Region Name";
constexpr const char kBreakRegionPrompt[] = "Enter Break Region Name";
constexpr const char kUpdateRegionPrompt[] = "Enter Update Region Name";

// The table locked for one operation.
class Locked {
 public:
  explicit Locked(HGLOBAL h) : h_(h), p_(h ? static_cast<uint8_t*>(GlobalLock(h)) : nullptr) {}
  ~Locked() {
    if (h_) GlobalUnlock(h_);
  }
  // A copy would unlock the same handle a second time in its destructor.
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  uint8_t* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  HGLOBAL h_;
  uint8_t* p_;
};

// The first slot, from 0, that is freed or never used; `usable` when every usable slot is live.
uint16_t FirstFreeSlot(const uint8_t* table, uint16_t usable, uint16_t recordBytes) {
  // Freed slots are reused before never-used ones further on: with slots 0 and 2 live and 1 freed,
  // the answer is 1.
  for (uint16_t i = 0; i < usable; ++i)
    if (!IsLiveRecord(table + uint32_t{i} * recordBytes)) return i;
  return usable;
}

const char* PathOf(const uint8_t* fileRec) { return reinterpret_cast<const char*>(fileRec); }

// The live file record whose path equals `path` without regard to case, or -1.
int FindFileSlot(const uint8_t* files, const char* path) {
  for (uint16_t i = 0; i < FileRecMax; ++i) {
    const uint8_t* rec = FileRecord(files, i);
    // The path starts at the record's first byte, so its first two characters share their place
    // with the mark. A freed slot is stepped over because live records may follow it; the end mark
    // stops the search.
    const uint16_t mark = GetLe16(rec);
    if (mark == MARK_END) break;
    if (mark == MARK_FREED) continue;
    // The handle follows the path field directly, so the compare works on a copy that is certain
    // to end within the field.
    char stored[FileHandleOffset];
    lstrcpyn(stored, PathOf(rec), sizeof stored);
    if (lstrcmpi(stored, path) == 0) return i;
  }
  return -1;
}

HFILE OpenReadOnly(const char* path) {
  const HFILE h = _lopen(path, OF_READ);
  return h == HFILE_ERROR ? LOST_FILE : h;
}

void CloseRegionHandle(int16_t handle) {
  if (handle > 0) _lclose(handle);
}

// Asks for a region name with the text dialog; the text entered, or `preset` when it was
// emptied. False for Cancel.
bool AskRegionName(const char* prompt, uint16_t most, const char* preset, char* name) {
  char kept[RegionNameBytes + 8];
  // lstrcpyn counts the closing zero, so most + 1 keeps `most` characters. A preset longer than
  // the limit is cut here, before it can come back as the name.
  lstrcpyn(kept, preset, most + 1);
  // Prompt, limit and starting text reach the dialog through globals, so they must be set before
  // DialogBox runs.
  PtrInputPrompt = prompt;
  MaxInput = most;
  lstrcpyn(InputBuffer, kept, sizeof InputBuffer);
  // Only 1 counts as OK; a dialog that could not be created also ends here, as a Cancel.
  if (DialogBox(hInstMain, "INPUTTEXTDLG", hWndMain, DLGINPUTTEXTPROC) != 1) return false;
  lstrcpyn(name, InputBuffer[0] ? InputBuffer : kept, most + 1);
  return true;
}

void WriteRegionRecord(uint8_t* rec, const char* name, uint32_t begin, uint32_t end, uint16_t fileIndex) {
  std::memset(rec, 0, RegionRecSize);
  lstrcpyn(reinterpret_cast<char*>(rec), name, RegionNameBytes);
  SetRegionRecRange(rec, begin, end, fileIndex);
  // The zoom words follow the file index in the order GetRegionRecord reads them back; changing
  // one side means changing the other.
  PutLe16(rec + RegionFileOffset + 2, HorzZoom);
  PutLe16(rec + RegionFileOffset + 4, VertZoom);
  PutLe16(rec + RegionFileOffset + 6, HorzZoomSaved);
}

// Adds the region's name to the sorted Regions list, opens the map at the line it went to and
// selects it.
void AddRegionLine(const char* name, uint16_t region) {
  const HWND list = RegionsList();
  if (!list) return;
  const int lines = ListLineCount(list);
  const LRESULT p = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  if (p < 0) return;
  OpenRegionMap(static_cast<int>(p), lines, region);
  RegionListSel = static_cast<int16_t>(p);
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(p), 0);
}

void RemoveRegionLine(int line) {
  const HWND list = RegionsList();
  const int lines = ListLineCount(list);
  SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
  CloseRegionMap(line, lines);
}

// Every Play Sequence line of the shown track whose entry refers to `region` shown anew.
void RedrawRegionEntries(uint16_t region) {
  const HWND list = SequenceList();
  if (!list) return;
  const int selected = SelectedListLine(list);
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  {
    const ActiveTrackTables t;
    const uint16_t count = TableCountWithEnd(t.seq());
    // The count includes the end record, so i + 1 < count stops before it: a count of 4 visits
    // entries 0 to 2.
    for (uint16_t i = 0; i + 1 < count; ++i)
      if (SeqEntryRegion(SeqEntry(t.seq(), i)) == region) RedrawSequenceLine(list, i, t.seq(), t.regions());
  }
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  if (selected >= 0) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Removes every entry of `region` from the four tracks; the shown track's lines go with them.
void RemoveRegionEntries(uint16_t region) {
  const HWND list = SequenceList();
  if (list) SendMessage(list, WM_SETREDRAW, FALSE, 0);
  for (uint16_t t = 0; t < kTrackCount; ++t) {
    Locked seq(hTrackSeqTable[t]);
    if (!seq) continue;
    uint16_t count = TableCountWithEnd(seq.get());
    // After a removal `i` stays, since the next entry has moved into its place. For A B B C and
    // the end record, count 5, both B's go at i = 1, the count falls to 3, and the loop ends after
    // C.
    for (uint16_t i = 0; i + 1 < count;) {
      if (SeqEntryRegion(SeqEntry(seq.get(), i)) != region) {
        ++i;
        continue;
      }
      RemoveTableEntry(seq.get(), i, count--);
      // List line i stands for entry i of the shown track, so both are removed at the same index
      // to stay aligned.
      if (t == ActiveTrack && list) SendMessage(list, LB_DELETESTRING, i, 0);
    }
  }
  if (list) SendMessage(list, WM_SETREDRAW, TRUE, 0);
}

// Call this only after the region's own record has been freed or rewritten, or that record still
// counts as a user of the file.
void ReleaseIfUnused(uint16_t fileIndex) {
  if (fileIndex < FileRecMax && IsRegionFileUnused(fileIndex)) ReleaseRegionFile(fileIndex);
}

// The marks and cursors a region sets, clamped to the current file: a region past the end after
// a cut, or a file replaced at the same path, never marks bytes beyond the end.
void MarkRegion(uint32_t offset) {
  // Positions are rounded down to whole 4-byte frames. With a file of 1000 bytes, a region of 400
  // to 1200 and an offset of 700, the marks become 400 and 1000 and the cursor stops at 1000
  // instead of 1100.
  const uint32_t end = std::min(CurRegionEnd, SoundFileLength) & ~uint32_t{3};
  const uint32_t begin = std::min(std::min(CurRegionBegin, SoundFileLength) & ~uint32_t{3}, end);
  MarkBegin = begin;
  MarkEnd = end;
  // The sum is taken in 64 bits so that a large offset cannot wrap round to a position before the
  // region.
  const uint32_t cursor = std::min<uint64_t>(uint64_t{begin} + offset, end) & ~uint32_t{3};
  PlayPos = EditCursorPos = SoundFilePos = cursor;
}

void RestoreRegionView() {
  // Compared before the zooms are overwritten below, or a change would never be noticed.
  if (CurRegionZoom != HorzZoom || CurRegionVZoom != VertZoom) nForceRedrawFlag = 1;
  // Words from an edit list are held to what the views can draw.
  HorzZoom = std::clamp<uint16_t>(CurRegionZoom, 1, ZoomLimit());
  // The upper bound is held to at least 1 because std::clamp needs a range whose low end is not
  // above its high end.
  VertZoom = std::clamp<uint16_t>(CurRegionVZoom, 1, std::max<uint16_t>(SoundVertScale, 1));
  HorzZoomSaved = std::min<uint16_t>(CurRegionStoredZoom, ZoomLimit());
}

}  // namespace

// Puts the file's slot in CurFileIndex and returns its handle, or 0 when it could not be
// registered. LOST_FILE is no failure here: the record is made and regions may refer to it.
HFILE RegisterRegionFile(const char* path) {
  Locked files(hFileTable);
  if (!files) return 0;
  const int found = FindFileSlot(files.get(), path);
  if (found >= 0) {
    CurFileIndex = static_cast<uint16_t>(found);
    return FileRecHandle(FileRecord(files.get(), CurFileIndex));
  }
  // An edit list keeps the rate and an archive the file lengths in a path's last bytes: a longer
  // path would be cut when the session is saved.
  if (lstrlen(path) > kEditListPathMost) {
    SessionWarning(kPathTooLongText);
    return 0;
  }
  const uint16_t slot = FirstFreeSlot(files.get(), FilesUsable, FileRecSize);
  if (slot >= FilesUsable) {
    SessionWarning(kMaxFilesText);
    return 0;
  }
  uint8_t* rec = FileRecord(files.get(), slot);
  const HFILE handle = OpenReadOnly(path);
  std::memset(rec, 0, FileRecSize);
  lstrcpyn(reinterpret_cast<char*>(rec), path, FileHandleOffset);
  SetFileRecHandle(rec, handle);
  CurFileIndex = slot;
  // The header size comes from the current sound file and is not read from `path`, so a new path
  // has to be that of the current file.
  FileHeaderSize[slot] = handle == LOST_FILE ? 0 : SoundHeaderSize;
  return handle;
}

// Gives the file's record a new handle in the same slot, so the file indexes held by region
// records stay valid. A path that is not in the table changes nothing.
void ReopenRegionFile(const char* path) {
  Locked files(hFileTable);
  if (!files) return;
  const int slot = FindFileSlot(files.get(), path);
  if (slot < 0) return;
  uint8_t* rec = FileRecord(files.get(), static_cast<uint16_t>(slot));
  CloseRegionHandle(FileRecHandle(rec));
  const HFILE handle = OpenReadOnly(path);
  SetFileRecHandle(rec, handle);
  FileHeaderSize[slot] = handle == LOST_FILE ? 0 : SoundHeaderSize;
}

uint16_t IsRegionFileUnused(uint16_t fileIndex) {
  Locked regions(hRegionTable);
  if (!regions) return 1;
  for (uint16_t i = 0; i < RegionRecMax; ++i) {
    const uint8_t* rec = RegionRecord(regions.get(), i);
    const uint16_t mark = GetLe16(rec);
    if (mark == MARK_END) break;
    if (mark != MARK_FREED && RegionRecFile(rec) == fileIndex) return 0;
  }
  return 1;
}

void ReleaseRegionFile(uint16_t fileIndex) {
  if (fileIndex >= FileRecMax) return;
  Locked files(hFileTable);
  if (!files) return;
  uint8_t* rec = FileRecord(files.get(), fileIndex);
  if (!IsLiveRecord(rec)) return;
  // The handle is stored in the record, so it must be closed before the fill below overwrites it.
  CloseRegionHandle(FileRecHandle(rec));
  // The fill covers the mark word too and leaves the slot freed, not ended, so searches still
  // reach the records after it.
  std::memset(rec, 0xFE, FileRecSize);
  FileHeaderSize[fileIndex] = 0;
}

void GetRegionRecord(uint16_t region) {
  Locked regions(hRegionTable);
  Locked files(hFileTable);
  const uint8_t* rec = region < RegionRecMax && regions ? RegionRecord(regions.get(), region) : nullptr;
  if (!rec || !IsLiveRecord(rec) || !files) {
    // A number that names no region has nothing to show or play.
    CurRegionBegin = CurRegionEnd = 0;
    CurFileIndex = BREAK_FILE;
    HandleSourceFile = 0;
    SourceHeaderSize = 0;
    return;
  }
  CurRegionBegin = RegionRecBegin(rec);
  CurRegionEnd = RegionRecEnd(rec);
  CurFileIndex = RegionRecFile(rec);
  CurRegionZoom = GetLe16(rec + RegionFileOffset + 2);
  CurRegionVZoom = GetLe16(rec + RegionFileOffset + 4);
  CurRegionStoredZoom = GetLe16(rec + RegionFileOffset + 6);
  HandleSourceFile = RegionFileHandle(files.get(), CurFileIndex);
  // The index comes from the record and may lie past the array, as for a break, so it is checked
  // before use.
  SourceHeaderSize = HandleSourceFile > 0 && CurFileIndex < FileRecMax ? FileHeaderSize[CurFileIndex] : 0;
}

// Returns 0 when a region was stored and 1 otherwise. A break takes the same path but needs no
// marked area, and is stored with the range 0 to 0 and BREAK_FILE as its file.
uint16_t CreateRegion() {
  if (!HandleSoundFile) return 1;
  const bool isBreak = nBreakRegionFlag != 0;
  if (ListLineCount(RegionsList()) >= RegionsUsable) {
    SessionWarning(kMaxRegionsText);
    return 1;
  }
  if (!isBreak && MarkBegin == MarkEnd) {
    SessionWarning(kNoMarkText);
    return 1;
  }
  char preset[RegionNameBytes];
  if (isBreak) {
    lstrcpy(preset, "Break");
  } else {
    wsprintf(preset, "Region #%u", static_cast<UINT>(RegionNameCounter));
  }
  char typed[RegionNameBytes];
  if (!AskRegionName(isBreak ? kBreakRegionPrompt : kNewRegionPrompt, isBreak ? BreakNameMax : RegionNameMax, preset,
                     typed))
    return 1;

  char name[RegionNameBytes];
  uint16_t fileIndex = BREAK_FILE;
  uint32_t begin = 0, end = 0;
  if (isBreak) {
    // The stars and spaces add six characters to the typed text, which is why a break's name has
    // its own limit, BreakNameMax.
    wsprintf(name, "** %s **", typed);
  } else {
    lstrcpy(name, typed);
    if (RegisterRegionFile(szSoundFileName) == 0) return 1;
    fileIndex = CurFileIndex;
    begin = MarkBegin;
    end = MarkEnd;
  }

  uint16_t slot;
  {
    Locked regions(hRegionTable);
    if (!regions) return 1;
    slot = FirstFreeSlot(regions.get(), RegionsUsable, RegionRecSize);
    if (slot >= RegionsUsable) {
      SessionWarning(kMaxRegionsText);
      // The file may have been registered just above for this region alone. The nested lock on the
      // regions table is fine, as GlobalLock counts its locks.
      if (!isBreak) ReleaseIfUnused(fileIndex);
      return 1;
    }
    WriteRegionRecord(RegionRecord(regions.get(), slot), name, begin, end, fileIndex);
  }
  CurRegionSlot = slot;
  ++RegionNameCounter;
  AddRegionLine(name, slot);
  return 0;
}

void CreateNewRegion() { CreateRegion(); }

void CreateBreakRegion() {
  nBreakRegionFlag = 1;
  CreateRegion();
  nBreakRegionFlag = 0;
}

// Gives the selected region the current marks, file and zoom and a new name. Its slot number stays
// the same, so the tracks' entries go on referring to it and only need redrawing.
void UpdateRegion() {
  if (!HandleSoundFile) return;
  if (MarkBegin == MarkEnd) {
    SessionWarning(kNoMarkText);
    return;
  }
  const HWND list = RegionsList();
  const int line = SelectedListLine(list);
  if (line < 0) {
    SessionWarning(kNoRegionSelectedText);
    return;
  }
  const uint16_t region = RegionAtLine(line);
  if (region >= RegionRecMax) return;
  RegionListSel = static_cast<int16_t>(line);
  CurRegionSlot = region;
  char current[RegionNameBytes + 8] = "";
  // LB_GETTEXT takes no buffer size, so the length is asked first; a text that would not fit
  // leaves the preset empty.
  if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0) < static_cast<LRESULT>(sizeof current))
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(current));
  char name[RegionNameBytes];
  if (!AskRegionName(kUpdateRegionPrompt, RegionNameMax, current, name)) return;

  uint32_t oldLength = 0;
  uint16_t oldFile = BREAK_FILE;
  {
    Locked regions(hRegionTable);
    const uint8_t* rec = RegionRecord(regions.get(), region);
    if (!IsLiveRecord(rec)) return;
    oldLength = RegionRecEnd(rec) > RegionRecBegin(rec) ? RegionRecEnd(rec) - RegionRecBegin(rec) : 0;
    oldFile = RegionRecFile(rec);
  }
  const uint32_t newLength = MarkEnd - MarkBegin;
  // An old length of 4000 and a new one of 6000 give grew 1 and delta 2000; a new one of 1000
  // gives grew 0 and delta 3000. Equal lengths count as grown by 0.
  const uint16_t grew = oldLength > newLength ? 0 : 1;
  const uint32_t delta = grew ? newLength - oldLength : oldLength - newLength;

  // The file is registered before anything moves: with the files table full, nothing on the
  // tracks or in the table changes.
  if (RegisterRegionFile(szSoundFileName) == 0) return;
  const uint16_t newFile = CurFileIndex;
  if (AdjustBlanksAfterRegionUpdate(region, grew, delta) != 0) {
    // The record still names its old file at this point, so the new one is dropped unless some
    // region already uses it.
    ReleaseIfUnused(newFile);
    return;
  }
  {
    Locked regions(hRegionTable);
    WriteRegionRecord(RegionRecord(regions.get(), region), name, MarkBegin, MarkEnd, newFile);
  }
  CurFileIndex = newFile;

  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  // The list is sorted, so the new name may belong on another line: the old line is removed with
  // its map entry, and the name is added afresh.
  RemoveRegionLine(line);
  const int lines = ListLineCount(list);
  const LRESULT p = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  if (p >= 0) OpenRegionMap(static_cast<int>(p), lines, region);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  if (p >= 0) {
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(p), 0);
    RegionListSel = static_cast<int16_t>(p);
  }

  RedrawRegionEntries(region);
  // The record has been rewritten by now. If the file did not change, the region itself still
  // keeps it in use.
  if (oldFile != BREAK_FILE) ReleaseIfUnused(oldFile);
  ShowSequenceStartTime();
  RefreshMultiTrackView();
}

void DeleteRegion() {
  const HWND list = RegionsList();
  if (ListLineCount(list) == 0) {
    SessionWarning(kRegionsEmptyText);
    return;
  }
  const int line = SelectedListLine(list);
  if (line < 0) {
    SessionWarning(kNoRegionSelectedText);
    return;
  }
  if (!SessionConfirm(kDeleteRegionText)) return;
  const uint16_t region = RegionAtLine(line);
  CurRegionSlot = region;
  if (region < RegionRecMax) {
    Locked regions(hRegionTable);
    uint8_t* rec = RegionRecord(regions.get(), region);
    // Read before the fill wipes the record; the file is released further down, once this region
    // no longer counts as its user.
    CurFileIndex = RegionRecFile(rec);
    std::memset(rec, 0xFE, RegionRecSize);
  }
  RemoveRegionLine(line);
  if (region < RegionRecMax) {
    // The tracks' mixer entries stay where they are: the steps belong to the timeline.
    RemoveRegionEntries(region);
    // The freed slot can be handed to the next new region, so a note still holding this number
    // would come to refer to that one.
    for (size_t n = 0; n < MidiNoteRegion.size(); ++n) {
      if (MidiNoteRegion[n] != region) continue;
      MidiNoteRegion[n] = 0xFFFF;
      MidiNoteOffAction[n] = 0;
    }
    if (CurFileIndex != BREAK_FILE) ReleaseIfUnused(CurFileIndex);
  }
  // The line that followed the deleted one now has its number and becomes the selection; after
  // deleting the last line nothing is selected here.
  if (line < ListLineCount(list)) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
  ShowSequenceStartTime();
  RefreshMultiTrackView();
}

uint16_t GotoRegion() {
  const bool preset = GotoRegionPreset != 0;
  // Cleared before the first return, so a call that fails does not leave the preset for the next
  // one.
  GotoRegionPreset = 0;
  if (TransportState != TS_STOPPED) return 1;
  if (!preset) {
    const int line = SelectedListLine(RegionsList());
    if (line < 0) {
      SessionWarning(kNoRegionSelectedText);
      return 1;
    }
    RegionListSel = static_cast<int16_t>(line);
    CurRegionSlot = RegionAtLine(line);
  }
  GetRegionRecord(CurRegionSlot);
  if (HandleSourceFile == 0) return 1;
  // The path is copied out so that the table is unlocked again before any message or file opening.
  char path[FileHandleOffset] = "";
  if (CurFileIndex < FileRecMax) {
    Locked files(hFileTable);
    const uint8_t* rec = FileRecord(files.get(), CurFileIndex);
    if (IsLiveRecord(rec)) lstrcpyn(path, PathOf(rec), sizeof path);
  }
  // An index past the table, or one naming a freed or never-used slot, has no path to show.
  if (!path[0]) {
    SessionWarning(kBadFileIndexText);
    return 1;
  }
  if (HandleSourceFile == LOST_FILE) {
    char text[FileHandleOffset + 80];
    wsprintf(text, "The File %s\nReferenced By This Region Cannot Be Found!\n", path);
    SessionWarning(text);
    return 1;
  }

  EraseSoundEditCursor();
  EraseSoundPlayCursor();
  nRestoreViewFlag = 1;
  nActivateLockFlag = 1;
  const bool otherFile = lstrcmpi(path, szSoundFileName) != 0;
  if (otherFile) {
    lstrcpy(szSoundFileName, path);
    OpenSoundFile();
  }
  nRestoreViewFlag = 0;
  nActivateLockFlag = 0;
  if (!HandleSoundFile) return 1;

  // Runs after the file is open, because the marks are clamped to SoundFileLength. The offset into
  // the region applies only to a preset call; one from the list starts at the region's beginning.
  MarkRegion(preset ? MultiTrkRegionOffset : 0);
  RestoreRegionView();

  nRestoreViewFlag = 1;
  ShowPlayPosition();
  nRestoreViewFlag = 0;
  if (HDC dc = GetDC(hWndFull)) {
    DrawMarkedArea(hWndFull, dc, !otherFile);
    ReleaseDC(hWndFull, dc);
  }
  CenterSoundView();
  if (MarkBegin != MarkBeginShown || MarkEnd != MarkEndShown) {
    if (HDC dc = GetDC(hWndSoundFile)) {
      DrawMarkedArea(hWndSoundFile, dc, true);
      ReleaseDC(hWndSoundFile, dc);
    }
  }
  return 0;
}

// `path` must have room for FileHandleOffset bytes; it comes back empty for an index past the
// table or a slot that is not live.
void GetFilePath(uint16_t fileIndex, char* path) {
  path[0] = 0;
  if (fileIndex >= FileRecMax) return;
  Locked files(hFileTable);
  if (!files) return;
  const uint8_t* rec = FileRecord(files.get(), fileIndex);
  if (IsLiveRecord(rec)) lstrcpyn(path, PathOf(rec), FileHandleOffset);
}
