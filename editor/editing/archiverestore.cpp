#include "editing/archive.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/files/filedialogs.h"
#include "core/files/peakfile.h"
#include "core/files/sounddata.h"
#include "core/files/soundheader.h"
#include "core/pending/pending_later.h"
#include "core/popups/progresspopup.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "dos.h"
#include "editing/editlistfile.h"
#include "editing/edlimage.h"
#include "editing/session.h"
#include "editing/tables.h"
#include "sync/miditrigger.h"
#include "vyrisr.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr const char kCaption[] = "RESTORE ARCHIVE";
constexpr const char kClearText[] =
    "Restoring An Archive Will Clear The Current SoundFile\nAnd Current EditList From Memory!\nDo You Still Wish To "
    "Continue?";
constexpr const char kNotArchiveText[] = "Not Proper Archive Format!\nNothing Has Been Restored.";
constexpr const char kNoDriveText[] = "The Path %s\nNames No Drive!\nNothing Has Been Restored.";
constexpr const char kNoSpaceText[] = "Not Enough Disk Space On Drive %c:\nTo Restore Necessary Files!";
constexpr const char kDigitalText[] =
    "Digital Restores Should Only Be Done On Archives\nThat Were Created Digital. If You Do Not Know How\nThis "
    "Archive Was Created, Answer NO To This Question.\n\nRestore This Archive From The Digital Input?";
constexpr const char kCueText[] =
    "1) Cue Your DAT In Front Of The Archive's First Timing Spike\n2) Keep Monitor Playback Volume Low\n3) Press OK "
    "And Then Begin DAT Playback!";
constexpr const char kCompleteText[] = "Archive Process Complete!\nYou May Stop DAT PlayBack Now!";
constexpr const char kInterruptedText[] = "Archive Process Interrupted!\nStop DAT PlayBack!";
constexpr const char kTroubleSoundText[] = "Trouble Creating %s\nCheck That The Drive And Directory Are Correct!";
constexpr const char kTroublePeakText[] = "Trouble Creating %s\nCheck That Drive And Directory Are Correct!";
constexpr const char kWriteFailedText[] =
    "The File %s\nCould Not Be Written!\nThe Drive May Be Full.\nThe File Already There Is Unchanged.";
constexpr uint32_t kSpaceReserve = 2048;
constexpr uint16_t kDecisionRestore = 0, kDecisionSkip = 1;

// The archive as read, checked, with each record's decision and what it was at archive time.
std::vector<uint8_t> ArchiveImage;
uint32_t ArchiveImageLength = 0;
EDLLAYOUT ArchiveLayout;
std::array<bool, FileRecMax> WasArchived{};
std::array<uint16_t, FileRecMax> Decision{};

// The file in progress: where it goes, where it is written meanwhile, and how far it has come.
struct RESTOREFILE {
  char path[FileHandleOffset];
  char peakPath[128];
  char tempPath[128];
  char tempPeakPath[128];
  uint16_t decision;
  bool wave;
  uint16_t headerReserve;  // bytes left for the header before the samples
  uint32_t dataBytes;      // the samples the stream carries
  HFILE file, peakFile;
};
RESTOREFILE Cur{};
uint32_t RecordedBytes = 0;  // of the current file's samples, written or counted
bool SpikeFoundFlag = false;
int32_t PendingDataOffset = -1;  // the samples start in the next slot, here
bool RestoreFailed = false;

// Peak entries of whole groups of 256 frames, a partial group carried into the next slot.
std::array<uint8_t, kPeakGroupBytes> PeakCarry{};
uint16_t PeakCarryBytes = 0;
std::vector<uint8_t> PeakEntries;

int RestoreBox(const char* text, UINT flags, const char* caption = kCaption) {
  return MessageBox(0, text, caption, flags | MB_SYSTEMMODAL);
}

uint8_t* ArchiveRecord(uint16_t i) { return ArchiveImage.data() + ArchiveLayout.files.at + uint32_t{i} * FileRecSize; }
const char* RecordPath(uint16_t i) { return reinterpret_cast<const char*>(ArchiveRecord(i)); }
uint32_t RecordLength(uint16_t i) { return GetLe32(ArchiveRecord(i) + ArkLengthOffset); }

bool Exists(const char* path) {
  OFSTRUCT of;
  return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

// The extension of a path's file name (from its last dot, when that follows the last
// backslash and colon), or "".
const char* NameExtension(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == ':') name = p + 1;
  const char* dot = std::strrchr(name, '.');
  return dot ? dot : "";
}

// The header the record's file had when archived: the size the archive kept, else the size the
// extension gives a new file.
uint16_t HeaderSizeOf(uint16_t i, bool wave) {
  const uint8_t* rec = ArchiveRecord(i);
  if (strnlen(reinterpret_cast<const char*>(rec), ArkHeaderTagOffset) < ArkHeaderTagOffset &&
      GetLe16(rec + ArkHeaderTagOffset) == ArkHeaderTag)
    return GetLe16(rec + ArkHeaderSizeOffset);
  return wave ? kWaveFileHeaderBytes : kSndFileHeaderBytes;
}

// A name beside `path` that no file has yet: its folder, then VYRRS, the tag and a digit.
bool TempNameBeside(const char* path, char tag, char* out) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == ':') name = p + 1;
  const auto folder = static_cast<size_t>(name - path);
  if (folder + 13 >= 128) return false;
  for (char digit = '0'; digit <= '9'; ++digit) {
    std::memcpy(out, path, folder);
    wsprintf(out + folder, "VYRRS%c%c.$$$", tag, digit);
    if (!Exists(out)) return true;
  }
  return false;
}

// Puts the finished temporary file in the target's place: the old file steps aside first and
// is only deleted once the new one has its name, so a refused rename leaves it where it was.
bool SwapIn(const char* temp, const char* target) {
  char aside[128] = "";
  const bool old = Exists(target);
  if (old && (!TempNameBeside(target, 'B', aside) || DosRenameFile(target, aside) != 0)) return false;
  if (DosRenameFile(temp, target) != 0) {
    if (old) DosRenameFile(aside, target);
    return false;
  }
  if (old) DosDeleteFile(aside);
  return true;
}

void DropTempFiles() {
  for (HFILE* h : {&Cur.file, &Cur.peakFile}) {
    if (*h > 0) _lclose(*h);
    *h = 0;
  }
  if (Cur.tempPath[0]) DosDeleteFile(Cur.tempPath);
  if (Cur.tempPeakPath[0]) DosDeleteFile(Cur.tempPeakPath);
  Cur.tempPath[0] = Cur.tempPeakPath[0] = 0;
}

bool FlushPeaks() {
  if (PeakEntries.empty()) return true;
  bool ok = true;
  for (size_t at = 0; ok && at < PeakEntries.size(); at += kPeakChunkBytes) {
    const auto n = static_cast<uint16_t>(std::min<size_t>(kPeakChunkBytes, PeakEntries.size() - at));
    ok = WriteSoundData(Cur.peakFile, PeakEntries.data() + at, n) == n;
  }
  PeakEntries.clear();
  return ok;
}

// Entries for every whole group of the samples written; the rule of the peak files counts the
// samples only, never the header.
void AddPeaks(const uint8_t* bytes, uint32_t n) {
  while (n) {
    if (PeakCarryBytes == 0 && n >= kPeakGroupBytes) {
      const auto groups = static_cast<uint16_t>(std::min<uint32_t>(n / kPeakGroupBytes, 60));
      const size_t at = PeakEntries.size();
      PeakEntries.resize(at + uint32_t{groups} * kPeakEntryBytes);
      ComputePeakEntries(bytes, groups, PeakEntries.data() + at);
      bytes += uint32_t{groups} * kPeakGroupBytes;
      n -= uint32_t{groups} * kPeakGroupBytes;
      continue;
    }
    const auto take = static_cast<uint16_t>(std::min<uint32_t>(n, kPeakGroupBytes - PeakCarryBytes));
    std::memcpy(PeakCarry.data() + PeakCarryBytes, bytes, take);
    PeakCarryBytes = static_cast<uint16_t>(PeakCarryBytes + take);
    bytes += take;
    n -= take;
    if (PeakCarryBytes == kPeakGroupBytes) {
      const size_t at = PeakEntries.size();
      PeakEntries.resize(at + kPeakEntryBytes);
      ComputePeakEntries(PeakCarry.data(), 1, PeakEntries.data() + at);
      PeakCarryBytes = 0;
    }
  }
}

// Takes the next record to restore from ArchiveFileIndex: false when none is left. A record to
// be written gets its temporary files; `told` says whether a failure to create them is shown.
bool TakeNextRecord(bool told) {
  Cur = RESTOREFILE{};
  RecordedBytes = 0;
  SpikeFoundFlag = false;
  PendingDataOffset = -1;
  PeakCarryBytes = 0;
  PeakEntries.clear();
  const EDLBLOCK& files = ArchiveLayout.files;
  for (uint16_t i = static_cast<uint16_t>(std::max<int16_t>(ArchiveFileIndex, 0));
       ArchiveFileIndex >= 0 && i + 1 < files.count; ++i) {
    if (!IsLiveRecord(ArchiveRecord(i)) || !WasArchived[i]) continue;
    ArchiveFileIndex = static_cast<int16_t>(i + 1);
    lstrcpyn(Cur.path, RecordPath(i), sizeof Cur.path);
    Cur.decision = Decision[i];
    Cur.wave = lstrcmpi(NameExtension(Cur.path), ".wav") == 0;
    const uint16_t archivedHeader = HeaderSizeOf(i, Cur.wave);
    const uint32_t length = RecordLength(i);
    Cur.dataBytes = length > archivedHeader ? length - archivedHeader : 0;
    Cur.headerReserve = archivedHeader == 0 ? 0 : Cur.wave ? kWaveFileHeaderBytes : kSndFileHeaderBytes;
    if (Cur.decision != kDecisionRestore) return true;
    MakePeakFileName(Cur.path, Cur.peakPath);
    char text[FileHandleOffset + 128];
    if (!TempNameBeside(Cur.path, 'S', Cur.tempPath) || (Cur.file = _lcreat(Cur.tempPath, 0)) == HFILE_ERROR) {
      Cur.file = 0;
      Cur.tempPath[0] = 0;
      wsprintf(text, kTroubleSoundText, Cur.path);
    } else if (!TempNameBeside(Cur.peakPath, 'P', Cur.tempPeakPath) ||
               (Cur.peakFile = _lcreat(Cur.tempPeakPath, 0)) == HFILE_ERROR) {
      Cur.peakFile = 0;
      Cur.tempPeakPath[0] = 0;
      wsprintf(text, kTroublePeakText, Cur.peakPath);
    } else {
      // The header's room, filled in once the file is whole.
      const std::array<uint8_t, kWaveFileHeaderBytes> zeros{};
      if (_lwrite(Cur.file, reinterpret_cast<LPCSTR>(zeros.data()), Cur.headerReserve) == Cur.headerReserve)
        return true;
      wsprintf(text, kWriteFailedText, Cur.path);
    }
    DropTempFiles();
    RestoreFailed = true;
    if (told) RestoreBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  ArchiveFileIndex = -1;
  return false;
}

// The file is whole: its header, then both files in their places.
bool FinishFile() {
  if (Cur.decision != kDecisionRestore) return true;
  bool ok = FlushPeaks();
  if (ok && Cur.headerReserve) {
    std::array<uint8_t, kWaveFileHeaderBytes> header{};
    if (Cur.wave)
      BuildWaveHeader(header.data(), SampleRate, Cur.headerReserve + Cur.dataBytes);
    else
      BuildSndHeader(header.data(), SampleRate);
    ok = _llseek(Cur.file, 0, 0) == 0 &&
         _lwrite(Cur.file, reinterpret_cast<LPCSTR>(header.data()), Cur.headerReserve) == Cur.headerReserve;
  }
  if (_lclose(Cur.file) == HFILE_ERROR) ok = false;
  if (_lclose(Cur.peakFile) == HFILE_ERROR) ok = false;
  Cur.file = Cur.peakFile = 0;
  if (ok && SwapIn(Cur.tempPath, Cur.path)) {
    Cur.tempPath[0] = 0;
    // A peak file that kept the old samples' peaks would be taken for the new file's.
    if (!SwapIn(Cur.tempPeakPath, Cur.peakPath)) DosDeleteFile(Cur.peakPath);
    DropTempFiles();
    return true;
  }
  DropTempFiles();
  return false;
}

void FailWrite() {
  char text[FileHandleOffset + 128];
  wsprintf(text, kWriteFailedText, Cur.path);
  DropTempFiles();
  RestoreFailed = true;
  RestoreBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void EndRestoreBeforeRecording() {
  ArchiveImage.clear();
  ReleaseTransportCard(TS_RESTORE);
}

// Reads and checks the archive the user chooses; false (after a message for a damaged one) ends
// the restore.
bool ReadArchive() {
  if (!RunFileDialog(FileDlgRestoreArchive, szArchiveName)) return false;
  char path[sizeof szArchiveName];
  lstrcpyn(path, ofFileStructure.szPathName, sizeof path);
  ArchiveImage.assign(EdlReadBytes, 0);
  if (!ReadImageFile(path, ArchiveImage.data(), ArchiveImageLength)) return false;
  if (ParseEditListImage(ArchiveImage.data(), ArchiveImageLength, true, ArchiveLayout) != EdlOk) {
    RestoreBox(kNotArchiveText, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  lstrcpy(szArchiveName, path);
  return true;
}

// The overwrite questions and the sizes: false when the user cancels or a drive is short of room.
bool DecideAndCheckSpace() {
  std::array<uint64_t, 26> needed{};
  ArchiveTotalBytes = 0;
  const EDLBLOCK& files = ArchiveLayout.files;
  // Every path names its drive, before any question is asked.
  for (uint16_t i = 0; i + 1 < files.count; ++i) {
    const uint8_t* rec = ArchiveRecord(i);
    const int16_t h = FileRecHandle(rec);
    WasArchived[i] = IsLiveRecord(rec) && h != 0 && h != LOST_FILE;
    Decision[i] = kDecisionSkip;
    const char* path = RecordPath(i);
    if (!WasArchived[i] || (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')) continue;
    char text[FileHandleOffset + 64];
    wsprintf(text, kNoDriveText, path);
    RestoreBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  for (uint16_t i = 0; i + 1 < files.count; ++i) {
    if (!WasArchived[i]) continue;
    const char* path = RecordPath(i);
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    Decision[i] = kDecisionRestore;
    if (Exists(path)) {
      char text[FileHandleOffset + 48];
      wsprintf(text, "%s\nAlready Exists!\nOverWrite Existing File?", path);
      const int answer = RestoreBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDCANCEL) return false;
      if (answer == IDNO) Decision[i] = kDecisionSkip;
    }
    const uint32_t length = RecordLength(i);
    ArchiveTotalBytes += length;
    if (Decision[i] == kDecisionRestore) needed[letter - 'A'] += uint64_t{length} + PeakFileBytes(length) + 44;
  }
  for (uint16_t d = 0; d < needed.size(); ++d) {
    if (!needed[d]) continue;
    DOSFREESPACE space{};
    const bool known = DosGetFreeSpace(d + 1u, &space) != FALSE;
    const uint64_t free = uint64_t{space.availClusters} * space.sectorsPerCluster * space.bytesPerSector;
    if (known && free > needed[d] + kSpaceReserve) continue;
    char text[80];
    wsprintf(text, kNoSpaceText, 'A' + d);
    RestoreBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// The edit list the restore leaves: the archive as read, beside it, named .EDL.
void WriteRestoredEditList() {
  char edl[sizeof szArchiveName];
  lstrcpy(edl, szArchiveName);
  const size_t n = std::strlen(edl);
  if (n < 4) return;
  lstrcpy(edl + n - 4, ".EDL");
  if (Exists(edl)) {
    char text[sizeof edl + 48];
    wsprintf(text, "%s\nAlready Exists!\nOverWrite Existing File?", edl);
    if (RestoreBox(text, MB_YESNO | MB_ICONQUESTION, "WARNING!") != IDYES) return;
  }
  for (uint16_t i = 0; i + 1 < ArchiveLayout.files.count; ++i)
    if (WasArchived[i]) PutLeS16(ArchiveRecord(i) + FileHandleOffset, static_cast<int16_t>(Decision[i]));
  ReplaceFileWith(edl, ArchiveImage.data(), ArchiveImageLength);
}

void ShowRestoringText() {
  char text[FileHandleOffset + 32];
  wsprintf(text, "%s\nRestoring SoundFiles", Cur.path);
  ShowBarDisplayMsg(text);
}

}  // namespace

int32_t FindSpikeFrame(const uint8_t* slot, uint16_t bytes) {
  for (uint16_t at = 0; at + 4u <= bytes; at = static_cast<uint16_t>(at + 4)) {
    int32_t left = GetLeS16(slot + at), right = GetLeS16(slot + at + 2);
    if (left < 0) {
      left = -left;
      right = -right;
    }
    if (left > SpikeThreshold && right > SpikeThreshold) return at;
  }
  return -1;
}

void RestoreArchive() {
  if (PcmActiveFlag) return;
  if (RestoreBox(kClearText, MB_YESNO | MB_ICONQUESTION, "WARNING!") != IDYES) return;
  if (AcquireTransportCard(TS_RESTORE)) return;
  if (hWndMultiTrk && IsWindowVisible(hWndMultiTrk)) HideView(hWndMultiTrk, 1550);
  CloseSoundFile();
  nNoQuestionFlag = 1;
  ClearAllRegions();
  nNoQuestionFlag = 0;
  if (RcvMidiTriggerFlag) ToggleMidiTrigger();
  TitleEditListView(nullptr);
  HandleEdlFile = 0;

  RestoreFailed = false;
  if (!ReadArchive() || !DecideAndCheckSpace() || CardSetSampleRate(GetLe16(ArchiveImage.data() + EdlRateOffset))) {
    EndRestoreBeforeRecording();
    return;
  }
  // The record device takes the archive's rate as it opens.
  ReleaseTransportCard(TS_RESTORE);
  if (AcquireTransportCard(TS_RESTORE)) {
    ArchiveImage.clear();
    return;
  }
  ArchiveCompleteFlag = 0;
  ArchiveFileIndex = 0;
  if (!TakeNextRecord(true)) {
    if (RestoreFailed) {
      EndRestoreBeforeRecording();
      return;
    }
    EnterTransportState(TS_RESTORE, RestoreCallback);
    ArchiveCompleteFlag = 1;
    StopTransport();
    return;
  }
  RecordInput = 0;
  if (!NoDigitalInputFlag && DigitalIoReady && RestoreBox(kDigitalText, MB_YESNO | MB_ICONQUESTION, "WARNING!") == IDYES)
    RecordInput = 1;
  EnterTransportState(TS_RESTORE, RestoreCallback);
  CardPrepareRecord();
  CardRefreshMonitor();
  if (RestoreBox(kCueText, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    StopTransport();
    return;
  }
  UpdateBarSteps = ArchiveTotalBytes / BlockBytes + (ArchiveTotalBytes % BlockBytes ? 1 : 0);
  CreateBarDisplay();
  ShowRestoringText();
  StartTransportCard();
}

uint16_t RestoreCallback() {
  uint8_t* slot = NextRecordSlot(nullptr);
  if (!slot) return TICK_RUNNING;
  uint16_t from = 0;
  if (!SpikeFoundFlag) {
    if (PendingDataOffset >= 0) {
      from = static_cast<uint16_t>(PendingDataOffset);
    } else {
      const int32_t s = FindSpikeFrame(slot, BlockBytes);
      const uint32_t start = s < 0 ? 0 : static_cast<uint32_t>(s) + SpikeBytes;
      if (s < 0 || start >= BlockBytes) {
        // The spike reaches into the next slot: the samples start there.
        if (s >= 0) PendingDataOffset = static_cast<int32_t>(start - BlockBytes);
        ReleaseRecordSlot();
        return TICK_RUNNING;
      }
      from = static_cast<uint16_t>(start);
    }
    SpikeFoundFlag = true;
    PendingDataOffset = -1;
  }
  uint32_t n = BlockBytes - from;
  const bool ends = RecordedBytes + n >= Cur.dataBytes;
  if (ends) n = Cur.dataBytes - RecordedBytes;
  if (Cur.decision == kDecisionRestore && n) {
    if (WriteSoundData(Cur.file, slot + from, static_cast<uint16_t>(n)) != static_cast<int32_t>(n)) {
      FailWrite();
      ReleaseRecordSlot();
      StopTransport();
      return TICK_RECORDSTOPPED;
    }
    AddPeaks(slot + from, n);
    if (PeakEntries.size() >= BlockBytes && !FlushPeaks()) {
      FailWrite();
      ReleaseRecordSlot();
      StopTransport();
      return TICK_RECORDSTOPPED;
    }
  }
  RecordedBytes += n;
  UpdateBarDisplay();
  if (ends) {
    if (!FinishFile()) {
      FailWrite();
      ReleaseRecordSlot();
      StopTransport();
      return TICK_RECORDSTOPPED;
    }
    if (!TakeNextRecord(false)) {
      ArchiveCompleteFlag = RestoreFailed ? 0 : 1;
      ReleaseRecordSlot();
      StopTransport();
      return TICK_RECORDSTOPPED;
    }
    ShowRestoringText();
  }
  ReleaseRecordSlot();
  return TICK_RUNNING;
}

uint16_t StopRestoreArchive() {
  if (!LeaveTransportState(TS_RESTORE)) return 0;
  ISRGETRECSTATUS();
  // A file not received whole never takes the place of the one there.
  DropTempFiles();
  DestroyBarDisplay();
  CardRecordInputOff();
  CardUnmutePlayOutput();
  if (ArchiveCompleteFlag) {
    WriteRestoredEditList();
    RestoreBox(kCompleteText, MB_OK | MB_ICONINFORMATION);
  } else {
    RestoreBox(kInterruptedText, MB_OK | MB_ICONEXCLAMATION);
  }
  ArchiveImage.clear();
  HandleEdlFile = 0;
  ReleaseTransportCard(TS_RESTORE);
  return 0;
}
