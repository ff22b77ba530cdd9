/*
 * Turns the session's tables into one edit list image and back, and moves that image to and from
 * disk or a memory block. BuildEditListImage writes the sections in a fixed order, and
 * LoadEditListImage checks an image before it touches the session, then replaces the tables and
 * refreshes the views. Saving, archiving, opening and the kept session share this pair. The caller
 * supplies the locked buffer, and has to zero it before a build because the image can contain
 * gaps.
 */
#include "editing/editlistfile.h"

#include "cards/cardcaps.h"
#include "core/files/filedialogs.h"
#include "core/files/soundfile.h"
#include "core/pending/pending_later.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "dos.h"
#include "editing/edlimage.h"
#include "editing/regions.h"
#include "editing/seqlist.h"
#include "editing/session.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"
#include "multitrack/tracks.h"
#include "sync/miditrigger.h"
#include "sync/smptetime.h"

#include <algorithm>
#include <cstring>

// Holds a state here, not an open file: 1 after a list was loaded or saved, -1 when the chosen
// file could not be read, 0 after closing.
HFILE HandleEdlFile = 0;
char szEditListName[128] = "";
char szArchiveName[128] = "";
uint16_t nArchiveFlag = 0;
uint32_t ArchiveTotalBytes = 0;

namespace {

constexpr const char kNotEditListText[] = "Not Proper EditList Format!";
constexpr const char kCloseEditListText[] = "Close The Current EditList!\nAre You Sure?";
constexpr const char kSaveFailedText[] =
    "The EditList File Could Not Be Written!\nThe Disk May Be Full.\nThe Previous File Is Unchanged.";
constexpr const char kMidiTriggerPrefix[] = "[MIDI Trigger]  -  ";
constexpr uint16_t kOffsetNotSaved = 0xFFFF;
constexpr uint16_t kMidiChannelMask = 0x0F;
constexpr uint32_t kWriteChunk = 0x4000;
constexpr const char kNoMemoryText[] = "Not Enough Memory To Keep The Current Session!";

// The session image kept while another edit list is borrowed. It has a block of its own rather
// than the shared record write-behind block, so no other user of that block can overwrite it.
HGLOBAL hSessionImage = 0;
// The bytes in use; the block itself is EdlReadBytes long.
uint32_t SessionImageLength = 0;

const char* CheckText(EDLCHECK check) {
  switch (check) {
    case EdlTruncated: return "The File Ends Inside A Block.";
    case EdlBadCount: return "A Table Count Or Record Size Is Out Of Range.";
    case EdlNoEndRecord: return "A Table Lacks Its End Record.";
    case EdlBadFileIndex: return "A Region Names A File Outside The Files Table.";
    case EdlBadRegion: return "An Entry Names A Region That Is Not There.";
    case EdlBadString: return "A Path Or Name Is Not Terminated.";
    case EdlBadLevel: return "A Mixer Level Is Out Of Range.";
    case EdlOk: break;
  }
  return "";
}

// One table block: its count up to and including the first end record, the size word, the records.
uint32_t PutBlock(uint8_t* out, HGLOBAL table, uint16_t most, uint16_t recordBytes) {
  const auto* t = static_cast<const uint8_t*>(GlobalLock(table));
  // Stands when no end record is found, and then the whole table is written. With an end record at
  // index 2 and records of 8 bytes, the count is 3 and the block takes 4 + 24 = 28 bytes.
  uint16_t count = most;
  for (uint16_t i = 0; t && i < most; ++i)
    if (GetLe16(t + uint32_t{i} * recordBytes) == MARK_END) {
      count = static_cast<uint16_t>(i + 1);
      break;
    }
  // A table that cannot be locked still gives a block, with a count of 0, so the sections after it
  // keep their order.
  if (!t) count = 0;
  PutLe16(out, count);
  PutLe16(out + 2, recordBytes);
  if (t) std::memcpy(out + 4, t, uint32_t{count} * recordBytes);
  GlobalUnlock(table);
  return 4 + uint32_t{count} * recordBytes;
}

uint32_t PutTag(uint8_t* out, const char* tag) {
  // The terminating zero is part of the tag and counts in the returned length.
  const size_t n = std::strlen(tag) + 1;
  std::memcpy(out, tag, n);
  return static_cast<uint32_t>(n);
}

// The SMPTE start offset and its rate code, as track 1's end entry carries them.
void StoreSmpteInEndEntry() {
  auto* seq = static_cast<uint8_t*>(GlobalLock(hTrackSeqTable[0]));
  if (seq) {
    const uint16_t end = static_cast<uint16_t>(TableCountWithEnd(seq) - 1);
    // The low word is the offset's low word; the high word joins the offset's upper bits with the
    // rate code shifted up by 8. Offset 0x00012345 with code 0x20 gives the high word 0x2001 and
    // the value 0x20012345.
    const uint32_t value = (SmpteStartOffset & 0xFFFFu) |
                           ((((SmpteStartOffset >> 16) & 0xFFFFu) | (uint32_t{SmpteFormat} << 8)) << 16);
    // The value goes in only if that entry really is the end mark, so the value of an ordinary
    // entry is never overwritten.
    if (SeqEntryRegion(SeqEntry(seq, end)) == MARK_END) PutLe32(SeqEntry(seq, end) + SeqValueOffset, value);
  }
  GlobalUnlock(hTrackSeqTable[0]);
}

void TakeSmpteFromEndEntry(const uint8_t* endEntry) {
  const uint32_t value = SeqEntryValue(endEntry);
  // This low word marks an end entry without a stored offset; the session then starts at 0 with
  // the rate SMPTE_30.
  if ((value & 0xFFFFu) == kOffsetNotSaved) {
    SmpteStartOffset = 0;
    SmpteFormat = SMPTE_30;
  } else {
    const uint32_t high = value >> 16;
    // Undoes the packing of StoreSmpteInEndEntry: the high word 0x2001 splits into the offset bits
    // 0x0001 and the rate code 0x2000 >> 8 = 0x20. The offset thus keeps 29 bits.
    SmpteStartOffset = (value & 0xFFFFu) | ((high & 0x1FFFu) << 16);
    SmpteFormat = static_cast<uint16_t>((high & 0x6000u) >> 8);
  }
  UnpackSmpteStartOffset();
}

// Takes the block's count as it stands, so it may run only on a layout that ParseEditListImage has
// accepted.
void CopyBlock(HGLOBAL table, const uint8_t* image, const EDLBLOCK& b, uint16_t recordBytes) {
  if (auto* t = static_cast<uint8_t*>(GlobalLock(table))) std::memcpy(t, image + b.at, uint32_t{b.count} * recordBytes);
  GlobalUnlock(table);
}

// Opens every live file of the loaded table; a file that fails to open is reported and kept as
// a lost file.
void OpenSessionFiles() {
  auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  for (uint16_t i = 0; files && i < FileRecMax; ++i) {
    uint8_t* rec = FileRecord(files, i);
    const uint16_t mark = GetLe16(rec);
    if (mark == MARK_END) break;
    // A freed slot is passed over but keeps its place, since regions name their files by index and
    // FileHeaderSize uses the same index.
    if (mark == MARK_FREED) continue;
    char path[FileHandleOffset];
    lstrcpyn(path, reinterpret_cast<const char*>(rec), sizeof path);
    const HFILE h = _lopen(path, OF_READ);
    if (h == HFILE_ERROR) {
      char text[FileHandleOffset + 80];
      wsprintf(text, "The File %s\nReferenced In This EditList Cannot Be Found!\n", path);
      SessionWarning(text);
      // The handle that came with the image belongs to the session that wrote it, so it is
      // replaced here or, after a successful open, below.
      SetFileRecHandle(rec, LOST_FILE);
      FileHeaderSize[i] = 0;
      continue;
    }
    SetFileRecHandle(rec, h);
    const uint16_t header = ReadSoundFileHeader(h);
    // A file with a refused header stays open in its record, with a header size of 0.
    FileHeaderSize[i] = header == kSoundFileRefused ? 0 : header;
  }
  GlobalUnlock(hFileTable);
}

void ListLoadedRegions() {
  const HWND list = RegionsList();
  if (!list) return;
  // Redrawing is off while the list fills and comes back on at the end, so the list isn't painted
  // for each added line.
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  const auto* regions = static_cast<const uint8_t*>(GlobalLock(hRegionTable));
  for (uint16_t i = 0; regions && i < RegionRecMax; ++i) {
    const uint8_t* rec = RegionRecord(regions, i);
    const uint16_t mark = GetLe16(rec);
    if (mark == MARK_END) break;
    if (mark == MARK_FREED) continue;
    // Counted before the insertion: OpenRegionMap gets the old number of lines together with the
    // position the list box chose and the region's index.
    const int lines = ListLineCount(list);
    const LRESULT p = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rec));
    if (p >= 0) OpenRegionMap(static_cast<int>(p), lines, i);
  }
  GlobalUnlock(hRegionTable);
  if (ListLineCount(list) > 0) SendMessage(list, LB_SETCURSEL, 0, 0);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
}

// What an archive adds to the image: every live record's file length (its end, header included)
// in bytes 124 to 127, 0 for a file that is not sent, and its header size; returns their sum.
uint32_t PutArchiveLengths(uint8_t* image) {
  uint32_t total = 0;
  const uint16_t count = GetLe16(image);
  // Leaves out the end record, which is the last one counted. A count of 0 or 1 gives no pass at
  // all.
  for (uint16_t i = 0; i + 1 < count; ++i) {
    uint8_t* rec = image + 4 + uint32_t{i} * FileRecSize;
    if (!IsLiveRecord(rec)) continue;
    const int16_t h = FileRecHandle(rec);
    uint32_t length = 0;
    if (h != 0 && h != LOST_FILE) {
      // The handle is the session's own, so its read position is noted, the end is sought for the
      // length, and the position is put back.
      const LONG at = _llseek(h, 0, 1);
      const LONG end = _llseek(h, 0, 2);
      _llseek(h, at, 0);
      length = end < 0 ? 0 : static_cast<uint32_t>(end);
    }
    PutLe32(rec + ArkLengthOffset, length);
    // A longer path, from an edit list of another make, keeps its bytes; its restore goes by
    // the file's extension.
    if (strnlen(reinterpret_cast<const char*>(rec), ArkHeaderTagOffset) < ArkHeaderTagOffset) {
      PutLe16(rec + ArkHeaderTagOffset, ArkHeaderTag);
      PutLe16(rec + ArkHeaderSizeOffset, FileHeaderSize[i]);
    }
    total += length;
  }
  return total;
}

}  // namespace

void TitleEditListView(const char* path) {
  if (!hWndEditList) return;
  char title[200];
  if (path && path[0])
    wsprintf(title, "%sEditList View [%s]", RcvMidiTriggerFlag ? kMidiTriggerPrefix : "", path);
  else
    wsprintf(title, "%sEditList View", RcvMidiTriggerFlag ? kMidiTriggerPrefix : "");
  SetWindowText(hWndEditList, title);
}

uint32_t BuildEditListImage(uint8_t* image) {
  uint32_t pos = PutBlock(image, hFileTable, FileRecMax, FileRecSize);
  // This offset counts from the start of the image and not from pos, so the running position does
  // not move.
  PutLe16(image + EdlRateOffset, SampleRate);
  pos += PutBlock(image + pos, hRegionTable, RegionRecMax, RegionRecSize);
  // Must come before track 1's table is copied, because it changes the end entry in the table
  // itself and the copy has to carry it.
  StoreSmpteInEndEntry();
  pos += PutBlock(image + pos, hTrackSeqTable[0], SeqEntryMax, SeqEntrySize);
  const uint32_t midi = pos;
  pos += PutTag(image + pos, kEdlMidiTag);
  for (uint16_t n = 0; n < MidiNoteRegion.size(); ++n) PutLe16(image + pos + 2u * n, MidiNoteRegion[n]);
  pos += 2u * static_cast<uint32_t>(MidiNoteRegion.size());
  // The note-off actions follow the complete list of note regions, two bytes per note, and the
  // receive channel comes after both lists.
  for (uint16_t n = 0; n < MidiNoteOffAction.size(); ++n) PutLe16(image + pos + 2u * n, MidiNoteOffAction[n]);
  pos += 2u * static_cast<uint32_t>(MidiNoteOffAction.size());
  PutLe16(image + pos, static_cast<uint16_t>(MidiReceiveChannel & 0xFF));
  // The MIDI section has a fixed size counted from its tag, so the next section starts there
  // however many bytes were filled. The bytes between keep the zeros the caller put in the buffer.
  pos = midi + EdlMidiBlockBytes;
  pos += PutTag(image + pos, kEdlTracksTag);
  // Starts at 1 because the first track was written ahead of the MIDI section; the mixer tables
  // below start at 0.
  for (int t = 1; t < kTrackCount; ++t) pos += PutBlock(image + pos, hTrackSeqTable[t], SeqEntryMax, SeqEntrySize);
  pos += PutTag(image + pos, kEdlMixerTag);
  for (int t = 0; t < kTrackCount; ++t) pos += PutBlock(image + pos, hTrackMixTable[t], SeqEntryMax, SeqEntrySize);
  return pos;
}

bool LoadEditListImage(const uint8_t* image, uint32_t length) {
  EDLLAYOUT l;
  const EDLCHECK check = ParseEditListImage(image, length, false, l);
  // Nothing has been changed yet, so a refused image leaves the current session as it was.
  if (check != EdlOk) {
    char text[160];
    wsprintf(text, "%s\n%s", kNotEditListText, CheckText(check));
    SessionWarning(text);
    return false;
  }
  // Comes before the tables are cleared, since the handles to close stand in the file table's
  // records.
  CloseEditListFiles();
  ClearEditTables();
  FileHeaderSize.fill(0);
  if (const HWND regions = RegionsList()) SendMessage(regions, LB_RESETCONTENT, 0, 0);

  CopyBlock(hFileTable, image, l.files, FileRecSize);
  // Needs the file table in place, as it takes the paths from there and writes the new handles
  // back into it.
  OpenSessionFiles();
  CopyBlock(hRegionTable, image, l.regions, RegionRecSize);
  ListLoadedRegions();
  CopyBlock(hTrackSeqTable[0], image, l.tracks[0], SeqEntrySize);
  // The count includes the end record, so with a count of 5 the end entry has index 4.
  TakeSmpteFromEndEntry(image + l.tracks[0].at + uint32_t{l.tracks[0].count - 1u} * SeqEntrySize);
  // The MIDI, track and mixer sections are optional. Without one, its data stays as
  // ClearEditTables left it.
  if (l.hasMidi) {
    for (uint16_t n = 0; n < MidiNoteRegion.size(); ++n) {
      MidiNoteRegion[n] = GetLe16(image + l.midiAt + 2u * n);
      // Actions start after all the regions: with 128 notes, the action of note 5 is at byte 2 *
      // (128 + 5) = 266, and the channel byte at 4 * 128 = 512.
      MidiNoteOffAction[n] = GetLe16(image + l.midiAt + 2u * (MidiNoteRegion.size() + n));
    }
    MidiReceiveChannel = image[l.midiAt + 4u * MidiNoteRegion.size()] & kMidiChannelMask;
  }
  if (l.hasTracks)
    for (int t = 1; t < kTrackCount; ++t) CopyBlock(hTrackSeqTable[t], image, l.tracks[t], SeqEntrySize);
  if (l.hasMixer)
    for (int t = 0; t < kTrackCount; ++t) CopyBlock(hTrackMixTable[t], image, l.mixer[t], SeqEntrySize);
  ShowTrackSequence(0);
  RefreshMultiTrackView();
  SetFadersFromCursor();
  return true;
}

bool ReadImageFile(const char* path, uint8_t* image, uint32_t& length) {
  const HFILE f = _lopen(path, OF_READ);
  if (f == HFILE_ERROR) return false;
  std::memset(image, 0, EdlReadBytes);
  // Reads at most EdlReadBytes. A read error gives length 0 and still returns true, which leaves
  // the verdict to the image check; false means only that the file could not be opened.
  const UINT got = _lread(f, image, EdlReadBytes);
  _lclose(f);
  length = got == static_cast<UINT>(HFILE_ERROR) ? 0 : got;
  return true;
}

bool ReplaceFileWith(const char* path, const uint8_t* image, uint32_t length) {
  char temp[sizeof szEditListName + 8];
  // Leaves four characters free, so the new extension fits even behind the longest path without
  // one.
  lstrcpyn(temp, path, sizeof temp - 4);
  char* dot = std::strrchr(temp, '.');
  char* slash = std::strrchr(temp, '\\');
  // A dot before the last backslash belongs to a directory: C:\A.B\LIST becomes C:\A.B\LIST.$$$,
  // while C:\A\LIST.EDL becomes C:\A\LIST.$$$.
  if (!dot || (slash && dot < slash)) dot = temp + lstrlen(temp);
  lstrcpy(dot, ".$$$");
  bool ok = false;
  const HFILE f = _lcreat(temp, 0);
  if (f != HFILE_ERROR) {
    ok = true;
    for (uint32_t done = 0; ok && done < length;) {
      const UINT n = static_cast<UINT>(std::min(kWriteChunk, length - done));
      // A short write, as on a full disk, counts as a failure and ends the loop.
      ok = _lwrite(f, reinterpret_cast<LPCSTR>(image + done), n) == n;
      done += n;
    }
    // A failed close also counts, so the old file is not given up for a copy that may be
    // incomplete.
    if (_lclose(f) == HFILE_ERROR) ok = false;
    // DOS renames only to a name not in use: the old file goes once the new one is whole.
    if (ok) {
      OFSTRUCT of;
      if (OpenFile(path, &of, OF_EXIST) != HFILE_ERROR) ok = DosDeleteFile(path) == 0;
      ok = ok && DosRenameFile(temp, path) == 0;
    }
    if (!ok) DosDeleteFile(temp);
  }
  if (!ok) SessionWarning(kSaveFailedText);
  return ok;
}

void SaveEditListFile() {
  // Picks the dialog, the name offered and the steps after the build; nArchiveFlag itself is
  // cleared only after a successful write.
  const bool archive = nArchiveFlag != 0;
  if (!RunFileDialog(archive ? FileDlgCreateArchive : FileDlgSaveEditList, archive ? szArchiveName : szEditListName))
    return;
  char path[sizeof szEditListName];
  lstrcpyn(path, ofFileStructure.szPathName, sizeof path);
  auto* image = static_cast<uint8_t*>(GlobalLock(hPeakBuff));
  if (!image) return;
  std::memset(image, 0, EdlReadBytes);
  const uint32_t length = BuildEditListImage(image);
  // The lengths go into the finished image only, so the session's own file table doesn't receive
  // them.
  if (archive) ArchiveTotalBytes = PutArchiveLengths(image);
  const bool saved = ReplaceFileWith(path, image, length);
  GlobalUnlock(hPeakBuff);
  // The remembered names, the state and the title change only once the file is written, so after a
  // failure they still describe the earlier one.
  if (!saved) return;
  if (archive) {
    lstrcpy(szArchiveName, path);
    nArchiveFlag = 0;
    return;
  }
  lstrcpy(szEditListName, path);
  HandleEdlFile = 1;
  TitleEditListView(szEditListName);
}

EDLOPEN ChooseAndLoadEditList() {
  if (!RunFileDialog(FileDlgOpenEditList, szEditListName)) return EdlOpenCancelled;
  char path[sizeof szEditListName];
  lstrcpyn(path, ofFileStructure.szPathName, sizeof path);
  // Opening uses hWorkBuff, where saving builds in hPeakBuff; the block stays locked until the
  // load has copied out of it.
  auto* image = static_cast<uint8_t*>(GlobalLock(hWorkBuff));
  uint32_t length = 0;
  if (!image || !ReadImageFile(path, image, length)) {
    GlobalUnlock(hWorkBuff);
    HandleEdlFile = -1;
    return EdlOpenFailed;
  }
  const bool loaded = LoadEditListImage(image, length);
  GlobalUnlock(hWorkBuff);
  // A refused image leaves the name, the state and the title as they were, unlike an unreadable
  // file, which sets the state to -1.
  if (!loaded) return EdlOpenFailed;
  lstrcpy(szEditListName, path);
  HandleEdlFile = 1;
  TitleEditListView(szEditListName);
  return EdlOpenLoaded;
}

// Returns 1 only when the dialog was cancelled; a list that failed to load gives 0, just as a
// loaded one does.
uint16_t OpenEditListFile() { return ChooseAndLoadEditList() == EdlOpenCancelled ? 1 : 0; }

bool KeepSessionImage() {
  // A block from an earlier call is used again, and its former image is overwritten.
  if (!hSessionImage) hSessionImage = GlobalAlloc(GMEM_MOVEABLE, EdlReadBytes);
  auto* image = hSessionImage ? static_cast<uint8_t*>(GlobalLock(hSessionImage)) : nullptr;
  if (!image) {
    // Without this, a later reload could bring back an image from an earlier call.
    DropSessionImage();
    SessionWarning(kNoMemoryText);
    return false;
  }
  std::memset(image, 0, EdlReadBytes);
  SessionImageLength = BuildEditListImage(image);
  GlobalUnlock(hSessionImage);
  return true;
}

bool ReloadSessionImage() {
  auto* image = hSessionImage ? static_cast<uint8_t*>(GlobalLock(hSessionImage)) : nullptr;
  if (!image) return false;
  // Goes through the same check and load as a file, so the sound files are opened again by path.
  // The block stays allocated until DropSessionImage.
  const bool loaded = LoadEditListImage(image, SessionImageLength);
  GlobalUnlock(hSessionImage);
  if (loaded) TitleEditListView(szEditListName);
  return loaded;
}

void DropSessionImage() {
  if (hSessionImage) GlobalFree(hSessionImage);
  hSessionImage = 0;
  SessionImageLength = 0;
}

void CloseEditList() {
  if (MessageBox(0, kCloseEditListText, "WARNING!", MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) != IDYES) return;
  // The user has already agreed above, so the flag is up just for the call to ClearAllRegions and
  // must be taken down again afterwards.
  nNoQuestionFlag = 1;
  ClearAllRegions();
  nNoQuestionFlag = 0;
  TitleEditListView(nullptr);
  HandleEdlFile = 0;
}

void CloseSoundFile() {
  if (HandleSoundFile) {
    CloseSoundFiles();
    szSoundFileName[0] = 0;
    if (hWndFull) SetWindowText(hWndFull, "Full View");
    if (hWndSoundFile) SetWindowText(hWndSoundFile, "SoundFile View");
    for (HWND view : {hWndFull, hWndSoundFile})
      if (view) InvalidateRect(view, nullptr, TRUE);
  }
  // Runs also when no file was open. 1140 and 1150 are Copy Marked and Paste Clipboard, and 1160
  // to 1184 are the channel clears and pastes.
  for (UINT id : {1110u, 1120u, 1140u, 1150u, 1160u, 1170u, 1180u, 1182u, 1184u})
    EnableMenuItem(hMenuMain, id, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
}
