/*
 * Saves the session as an archive and plays its open files through the card one after another,
 * each behind a timing spike. CreateArchive saves, acquires the card, cues the first file and
 * starts the transport. ArchiveCallback then runs as the tick, filling at most one slot per call
 * in mid-file and cueing the next file once the current one has played out. StopCreateArchive
 * reports the outcome and releases the card. ArchiveFileIndex carries the table search from file
 * to file.
 */
#include "editing/archive.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/files/sounddata.h"
#include "core/popups/drawroutines.h"
#include "core/popups/progresspopup.h"
#include "core/transport/transport.h"
#include "editing/editlistfile.h"
#include "editing/regions.h"
#include "editing/tables.h"
#include "vyrisr.h"

#include <algorithm>
#include <cstring>

int16_t ArchiveFileIndex = -1;
uint16_t ArchiveCompleteFlag = 0;

namespace {

constexpr const char kCaption[] = "CREATE ARCHIVE";
constexpr const char kNoEditListText[] = "You Must First Open An EditList File\nBefore Creating An Archive!";
constexpr const char kBeginText[] =
    "1) Begin Recording On Your DAT Recorder\n2) Keep Monitor Playback Volume Low\n3) Press OK To Start!";
constexpr const char kCompleteText[] =
    "Archive Process Complete!\nWait 5 Secs And Then Stop DAT Recording!\n\nMark Your DAT As [Analog Or Digital/";
constexpr const char kInterruptedText[] = "Archive Process Interrupted!\nStop DAT Recording!";
constexpr const char kReadFailedText[] = "The File %s\nCould Not Be Read!\nThe Archive Is Not Complete.";

// The file being sent: its sample bytes still to read, and its path for the progress text.
uint32_t SourceBytesLeft = 0;
char szSourcePath[FileHandleOffset] = "";
// Set while a slot is being filled, where only a byte count can be returned; the next tick sees it
// and stops the transport.
bool SourceReadFailed = false;

int ArchiveBox(const char* text, UINT flags) { return MessageBox(0, text, kCaption, flags | MB_SYSTEMMODAL); }

void ShowSendingText() {
  char text[FileHandleOffset + 32];
  wsprintf(text, "%s\nArchiving SoundFiles", szSourcePath);
  ShowBarDisplayMsg(text);
}

// The next archived file from ArchiveFileIndex on: a live record whose file is open (neither a
// handle of 0 nor a lost file) becomes the source.
bool TakeNextArchivedFile() {
  const auto* files = static_cast<const uint8_t*>(GlobalLock(hFileTable));
  bool found = false;
  // An index of -1 starts at FileRecMax, so a finished search stays finished. A failed lock also
  // ends the loop at once.
  for (uint16_t i = ArchiveFileIndex < 0 ? FileRecMax : static_cast<uint16_t>(ArchiveFileIndex); files && i < FileRecMax;
       ++i) {
    const uint8_t* rec = FileRecord(files, i);
    if (GetLe16(rec) == MARK_END) break;
    const int16_t h = FileRecHandle(rec);
    if (!IsLiveRecord(rec) || h == 0 || h == LOST_FILE) continue;
    HandleSourceFile = h;
    SourceHeaderSize = FileHeaderSize[i];
    const LONG end = _llseek(h, 0, 2);
    // The header is not sent: a file of 1,000,044 bytes with a 44-byte header leaves 1,000,000. A
    // file no longer than its header leaves 0, and only its spike goes out.
    SourceBytesLeft = end > SourceHeaderSize ? static_cast<uint32_t>(end) - SourceHeaderSize : 0;
    lstrcpyn(szSourcePath, reinterpret_cast<const char*>(rec), sizeof szSourcePath);
    ArchiveFileIndex = static_cast<int16_t>(i + 1);
    found = true;
    break;
  }
  GlobalUnlock(hFileTable);
  if (!found) ArchiveFileIndex = -1;
  return found;
}

uint16_t ReadSpikeSlot(uint8_t* slot) {
  // The spike ends the slot, so the samples follow it directly in the next one. A 32768-byte block
  // holds 31744 bytes of silence and 1024 of spike; the minimum keeps the subtraction from going
  // below 0 for smaller blocks.
  const uint16_t spike = std::min(SpikeBytes, BlockBytes);
  std::memset(slot, 0, BlockBytes - spike);
  std::memset(slot + BlockBytes - spike, SpikeValue, spike);
  return BlockBytes;
}

uint16_t ReadArchiveBuffer(uint8_t* slot) {
  const auto want = static_cast<uint16_t>(std::min<uint32_t>(BlockBytes, SourceBytesLeft));
  if (want == 0) return 0;
  const int32_t got = ReadSoundData(HandleSourceFile, slot, want);
  // A file cut short would shift every later file on the tape: the archive stops instead.
  if (got != want) {
    SourceReadFailed = true;
    SourceBytesLeft = 0;
    return 0;
  }
  SourceBytesLeft -= want;
  return want;
}

// The spike slot at the head, then the file's first slots; the head is published.
void CueArchiveFile() {
  // TakeNextArchivedFile left the file pointer at the end while measuring, so it must go back to
  // the first sample.
  _llseek(HandleSourceFile, SourceHeaderSize, 0);
  LastStopPlayCount = 0;
  EndOfDataFlag = 0;
  FillPlaySlot(ReadSpikeSlot);
  // One slot fewer than the usual preload, because the spike already took one.
  PreloadSilentBlocks = FillSlotsFromHead(static_cast<uint16_t>(PlayPreloadSlots() - 1), ReadArchiveBuffer);
  ISRSETBUFFERHEAD(FifoHead);
}

const char* RateMark(uint16_t rate) {
  switch (rate) {
    case 32000: return "32 KHz] - ";
    case 44100: return "44.1 KHz] - ";
    case 48000: return "48 KHz] - ";
    default: return "";
  }
}

}  // namespace

void CreateArchive() {
  if (PcmActiveFlag) return;
  if (HandleEdlFile == 0 || HandleEdlFile == -1) {
    ArchiveBox(kNoEditListText, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  nArchiveFlag = 1;
  SaveEditListFile();
  // A flag still set after the save is taken to mean that no archive was written, so nothing is
  // played.
  if (nArchiveFlag) {
    nArchiveFlag = 0;
    return;
  }
  if (ArchiveBox(kBeginText, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  if (AcquireTransportCard(TS_ARCHIVE)) return;
  ArchiveCompleteFlag = 0;
  SourceReadFailed = false;
  ArchiveFileIndex = 0;
  if (!TakeNextArchivedFile()) {
    ReleaseTransportCard(TS_ARCHIVE);
    return;
  }
  EnterTransportState(TS_ARCHIVE, ArchiveCallback);
  // The ring is filled before the card starts, so that playback opens with the spike.
  CueArchiveFile();
  // A partial block counts as a step: 100,000 bytes in 32768-byte blocks make 4.
  UpdateBarSteps = ArchiveTotalBytes / BlockBytes + (ArchiveTotalBytes % BlockBytes ? 1 : 0);
  CreateBarDisplay();
  ShowSendingText();
  StartTransportCard();
}

uint16_t ArchiveCallback() {
  if (SourceReadFailed) {
    StopTransport();
    return TICK_PLAYENDED;
  }
  const uint16_t queued = SlotsBetween(ISRGETBUFFERTAIL(), ISRGETBUFFERHEAD());
  if (ISRGETPLAYSTATUS()) UpdateBarDisplay();
  // Waits while the ring is nearly full. With 16 slots and a latency of 2, 11 queued slots wait
  // and 10 let another be filled.
  if (uint32_t{queued} + PlayLatencyBlocks + 3 >= FifoBlockCount) return TICK_RUNNING;
  if (EndOfDataFlag) {
    const uint16_t n = ISRCHECKSTOPPLAYFLAG();
    // All data is queued but not yet played out. With a latency of 4 and 1 silent slot from the
    // preload, the file counts as heard when n reaches 3; until then the bar moves once for each
    // change of n.
    if (uint32_t{n} + PreloadSilentBlocks < PlayLatencyBlocks) {
      if (n != LastStopPlayCount) {
        LastStopPlayCount = n;
        UpdateBarDisplay();
      }
      return TICK_RUNNING;
    }
    // The file has been heard.
    if (!TakeNextArchivedFile()) {
      ArchiveCompleteFlag = 1;
      StopTransport();
      return TICK_PLAYENDED;
    }
    ShowSendingText();
    // The pause runs after the old file has played out and before the new spike is queued, which
    // separates the files on the tape.
    TimerDelay(ArchiveGapMs);
    CueArchiveFile();
    CardRequeuePlayBuffers();
    return TICK_RUNNING;
  }
  FillPlaySlot(ReadArchiveBuffer);
  // The head moves only after the slot is filled, so the slot is not offered for playing before
  // its data is in.
  ISRSETBUFFERHEAD(FifoHead);
  CardSubmitPlayBuffers();
  return TICK_RUNNING;
}

uint16_t StopCreateArchive() {
  // If the archive state was already left, a repeated stop shows no messages and does not release
  // the card again.
  if (!LeaveTransportState(TS_ARCHIVE)) return 0;
  DestroyBarDisplay();
  // After a read failure the complete flag is still 0, so the interrupted message follows this
  // one.
  if (SourceReadFailed) {
    char text[FileHandleOffset + 80];
    wsprintf(text, kReadFailedText, szSourcePath);
    ArchiveBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  if (ArchiveCompleteFlag) {
    const char* slash = std::strrchr(szArchiveName, '\\');
    char text[sizeof kCompleteText + 160];
    // The rate text closes the bracket opened in kCompleteText: at 44100 Hz the label ends in
    // "Digital/44.1 KHz] - " and the archive's name without its folder.
    wsprintf(text, "%s%s%s", kCompleteText, RateMark(SampleRate), slash ? slash + 1 : szArchiveName);
    ArchiveBox(text, MB_OK | MB_ICONINFORMATION);
  } else {
    ArchiveBox(kInterruptedText, MB_OK | MB_ICONEXCLAMATION);
  }
  ReleaseTransportCard(TS_ARCHIVE);
  return 0;
}
