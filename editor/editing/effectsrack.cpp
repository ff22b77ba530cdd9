/*
 * Answers the requests of the effects-rack library: it fills the library's state record, locks
 * menus, starts its process play and runs its filter over the marked area. A request to process
 * ends in ClearRack with 1 for a whole pass or 0 for anything less, because the rack waits for
 * that answer. Processing is either one writing pass, or a scan followed by a second pass. The two
 * are tied by RackScan, which records the area and file that were scanned and is used up by the
 * next pass.
 */
#include "editing/effectsrack.h"

#include "core/files/peakfile.h"
#include "core/files/soundfile.h"
#include "core/popups/messagepopup.h"
#include "core/popups/progresspopup.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/transport/playback.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "cards/cardcaps.h"
#include "editing/confirm.h"
#include "editing/preview.h"
#include "editing/processframe.h"
#include "editing/rewrite.h"
#include "kernel/bytes.h"

#include <algorithm>

// Remembers the state LockMenusForRack last set, so a repeated request leaves the menu alone.
uint16_t RackLockedFlag = 0;

namespace {

constexpr UINT kRackLockedCommands[] = {1020, 1034, 1036, 1040, 1042, 1044, 1046, 1052, 1054, 1060,
                                        1070, 1222, 1410, 1420, 1430, 1440, 1710, 1720, 1722};
static_assert(std::size(kRackLockedCommands) == 19);

// Each buffer is one byte longer than its field, so a field filled to the end without a NUL still
// gets one. The PROCESSDEF records point into these buffers.
char RackQuestion[kRackQuestionBytes + 1] = "";
char RackUndoCaption[kRackUndoCaptionBytes + 1] = "";
char RackProgress[kRackProgressBytes + 1] = "";

// The area the last scan went over whole; only there may the writing pass after it write.
struct RACKSCAN {
  bool accepted;
  uint32_t begin, end, length;
  char path[128];
};
RACKSCAN RackScan{};

// The argument is 1 when the pass covered the whole area and 0 when it was refused, cancelled or
// cut short.
void ClearRack(uint16_t whole) {
  if (lpfnDLLRack1ClearFlags) lpfnDLLRack1ClearFlags(whole);
}

// A text of the library's record: up to its NUL, never past the field or the buffer.
void CopyField(LPARAM record, uint16_t offset, uint16_t fieldBytes, char* out, uint16_t outBytes) {
  const auto* from = reinterpret_cast<const char*>(record) + offset;
  // With an 80 byte field and an 81 byte buffer at most 80 characters are copied, and the NUL
  // lands at index 80.
  const uint16_t most = std::min<uint16_t>(fieldBytes, static_cast<uint16_t>(outBytes - 1));
  uint16_t n = 0;
  while (n < most && from[n]) {
    out[n] = from[n];
    ++n;
  }
  out[n] = 0;
}

void CopyProcessTexts(LPARAM record) {
  CopyField(record, 0, kRackQuestionBytes, RackQuestion, sizeof RackQuestion);
  CopyField(record, kRackUndoCaptionOffset, kRackUndoCaptionBytes, RackUndoCaption, sizeof RackUndoCaption);
  CopyField(record, kRackProgressOffset, kRackProgressBytes, RackProgress, sizeof RackProgress);
}

void RackBlock(uint8_t* data, uint16_t bytes) {
  if (lpfnDLLRack1DataFilter) lpfnDLLRack1DataFilter(data, bytes);
}

// The two marks may stand in either order, so start and length are taken from the smaller and the
// difference.
uint32_t MarkStart() { return std::min(MarkBegin, MarkEnd); }
uint32_t MarkLength() { return MarkBegin > MarkEnd ? MarkBegin - MarkEnd : MarkEnd - MarkBegin; }

bool Idle() { return !PcmActiveFlag && TransportState == TS_STOPPED; }

void PutPath(uint8_t* out, const char* path) {
  // At most 127 characters are kept, which leaves room for the NUL in the 128 byte field.
  const uint16_t n = static_cast<uint16_t>(std::min<size_t>(lstrlen(path), kVyrPathBytes - 1));
  std::copy_n(path, n, out);
  out[n] = 0;
}

// The scan's blocks: read and filtered, nothing written. False when a read failed.
bool ScanBlocks(uint8_t* block, uint32_t start, uint32_t length, uint32_t& done) {
  done = 0;
  if (_llseek(HandleSoundFile, static_cast<LONG>(SoundHeaderSize + start), 0) == HFILE_ERROR) return false;
  while (done < length) {
    const auto want = static_cast<uint16_t>(std::min<uint32_t>(kPeakChunkBytes, length - done));
    const int32_t n = ReadWhole(HandleSoundFile, block, want);
    if (n < 0) return false;
    // Only whole four-byte frames reach the filter: 10 bytes read count as 8. If less than one
    // frame is left, the loop ends rather than spin without progress.
    const auto got = static_cast<uint16_t>(n & ~3);
    if (got == 0) break;
    RackBlock(block, got);
    done += got;
    UpdateBarDisplay();
    // A short read ends the loop but still returns true. The caller notices it by comparing done
    // with the length.
    if (got < want) break;
  }
  return true;
}

// A pass asked for: every earlier scan's acceptance ends, and a request that cannot run (no
// texts, a running transport, nothing marked) is answered at once, so the rack never waits.
bool TakeRequest(LPARAM texts) {
  RackScan.accepted = false;
  if (!texts || !Idle() || CheckMarkedArea() != 0) {
    ClearRack(0);
    return false;
  }
  CopyProcessTexts(texts);
  return true;
}

}  // namespace

void ShowUtilityRack() {
  if (!UtilityLibFlag || !lpfnDLLCreateRack1Window) {
    MessageBox(0, kRackTroubleText, "WARNING!", MB_OK | MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
    return;
  }
  lpfnDLLCreateRack1Window(hWndMain);
}

// The record is written field by field at fixed byte offsets, low byte first, so its layout does
// not depend on compiler padding. It must have room for kVyrDataBytes.
void FillVyrDataRecord(LPARAM lParam) {
  if (!lParam) return;
  auto* p = reinterpret_cast<uint8_t*>(lParam);
  const bool open = HandleSoundFile != 0;
  PutLe16(p + 0, static_cast<uint16_t>(hWndFull));
  PutLe16(p + 2, static_cast<uint16_t>(hWndSoundFile));
  PutLe16(p + 4, SampleRate);
  // A zoom of 0 would divide by zero, so the unzoomed scale is used then.
  PutLe16(p + 6, VertZoom ? static_cast<uint16_t>(SoundVertScale / VertZoom) : SoundVertScale);
  const auto top = static_cast<uint16_t>(SoundWaveTop), bottom = static_cast<uint16_t>(SoundWaveBottom);
  // The two lines sit a quarter in from each edge: 100 and 300 give 150 and 250. A bottom not
  // below the top gives 0, which avoids a wrapped unsigned difference.
  const uint16_t quarter = bottom > top ? static_cast<uint16_t>((bottom - top) / 4) : 0;
  PutLe16(p + 8, static_cast<uint16_t>(top + quarter));
  PutLe16(p + 10, static_cast<uint16_t>(bottom - quarter));
  PutLe32(p + 12, MarkBegin);
  PutLe32(p + 16, MarkEnd);
  PutLe16(p + 20, static_cast<uint16_t>(open ? HandleSoundFile : 0));
  PutLe16(p + 22, static_cast<uint16_t>(open ? HandlePeakFile : 0));
  PutPath(p + kVyrSoundPathOffset, open ? szSoundFileName : "");
  PutPath(p + kVyrPeakPathOffset, open ? szPeakFileName : "");
}

void LockMenusForRack(LPARAM lParam) {
  const bool lock = lParam != 0;
  if (lock == (RackLockedFlag != 0)) return;
  for (UINT id : kRackLockedCommands)
    EnableMenuItem(hMenuMain, id, MF_BYCOMMAND | (lock ? MF_DISABLED | MF_GRAYED : MF_ENABLED));
  RackLockedFlag = lock ? 1 : 0;
}

void DoReCueProcessPlay() {}

void StartRackProcessPlay() {
  // The flag goes up before the start, and success is judged afterwards from TransportState.
  RackProcessPlayFlag = 1;
  StartProcessPreview();
  // A refused start leaves no flag behind that would filter a later preview or keep the rack
  // waiting for an end it never hears of.
  if (TransportState != TS_PROCESSPREVIEW) {
    RackProcessPlayFlag = 0;
    ClearRack(0);
  }
}

void DoProcessEffect(LPARAM lParam) {
  if (!TakeRequest(lParam)) return;
  const PROCESSDEF def{RackQuestion, RackUndoCaption, RackProgress, nullptr, RackBlock, nullptr, nullptr};
  ClearRack(RunMarkedAreaProcess(def) == PROCESS_DONE ? 1 : 0);
}

void DoProcessEffectScan(LPARAM lParam) {
  if (!TakeRequest(lParam)) return;
  lstrcpyn(szMessageText, RackQuestion, sizeof szMessageText);
  ConfirmWithUndo();
  if (ConfirmResult == CONFIRM_CANCEL) {
    DestroyConfirmWindow();
    ClearRack(0);
    return;
  }
  const uint32_t start = MarkStart(), length = MarkLength();
  auto* block = static_cast<uint8_t*>(GlobalLock(hWorkBuff));
  // The peak file position that belongs to the start of the area, rounded down to four bytes.
  const uint32_t peakPos = (start >> kPeakShift) & ~uint32_t{3};
  _llseek(HandlePeakFile, static_cast<LONG>(peakPos), 0);
  // Rounded up, so a last partial chunk has its own step on the bar.
  UpdateBarSteps = (length + kPeakChunkBytes - 1) / kPeakChunkBytes;
  CreateBarDisplay();
  bool go = block != nullptr, saved = false;
  // Undo is saved only after an OK answer. Any other answer that is not Cancel scans without it,
  // and a failed save stops the scan.
  if (go && ConfirmResult == CONFIRM_OK) go = SaveProcessUndo(RackUndoCaption, start, length, peakPos, saved);
  uint32_t done = 0;
  bool read = false;
  if (go) {
    ShowBarDisplayMsg(RackProgress);
    read = ScanBlocks(block, start, length, done);
  }
  DestroyBarDisplay();
  GlobalUnlock(hWorkBuff);
  const bool whole = go && read && done == length;
  if (!whole) {
    // Nothing follows a scan that did not finish: its question goes now.
    DestroyConfirmWindow();
    if (go && !read) ReportProcessFailure(false, saved);
    ClearRack(0);
    return;
  }
  // Recorded only after a whole scan. The file length and path are kept as well, so a changed or
  // different file no longer matches.
  RackScan = {true, start, start + length, SoundFileLength, ""};
  lstrcpyn(RackScan.path, szSoundFileName, sizeof RackScan.path);
  ClearRack(1);
}

void DoProcessEffectPass2(LPARAM lParam) {
  // The record is copied and its acceptance cleared before any test, so one scan allows one
  // attempt at writing, even when that attempt is refused.
  const RACKSCAN scan = RackScan;
  RackScan.accepted = false;
  const bool sameArea = scan.accepted && HandleSoundFile && MarkStart() == scan.begin &&
                        MarkStart() + MarkLength() == scan.end && SoundFileLength == scan.length &&
                        lstrcmpi(scan.path, szSoundFileName) == 0;
  if (!lParam || !Idle() || !sameArea) {
    DestroyConfirmWindow();
    ClearRack(0);
    return;
  }
  // This record starts with the progress text at offset 0, unlike the scan's record, where it
  // follows the question and undo caption.
  CopyField(lParam, 0, kRackProgressBytes, RackProgress, sizeof RackProgress);
  // No question and an empty undo caption are given, since the scan already asked and saved.
  const PROCESSDEF def{nullptr, "", RackProgress, nullptr, RackBlock, nullptr, nullptr};
  ClearRack(RunMarkedAreaProcess(def) == PROCESS_DONE ? 1 : 0);
}
