#include "editing/processframe.h"

#include "core/files/peakfile.h"
#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
#include "core/popups/messagepopup.h"
#include "core/popups/progresspopup.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewgeometry.h"
#include "editing/confirm.h"
#include "editing/peakupdate.h"
#include "editing/rewrite.h"
#include "editing/undo.h"

#include <algorithm>

namespace {

constexpr char kNoMarkedAreaText[] = "No Currently Marked Area!";
constexpr char kNoUndoRoomText[] = "Not Enough Space To Save Undo Information!\nProceed Anyway?";
constexpr char kFailedNothingText[] = "The SoundFile Could Not Be Read Or Written!\nNothing Was Changed.";
constexpr char kFailedPartlyText[] = "The SoundFile Could Not Be Read Or Written!\nThe Area Was Only Partly Processed.";
constexpr char kAbortedText[] = "Process Aborted!\nThe Area Was Only Partly Processed.";
constexpr char kUndoRestoresText[] = "\nEdit / Undo Restores It.";

enum class LoopEnd { Completed, Failed, Aborted };

void Warn(const char* text) { MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL); }

uint16_t ChunkCount(uint32_t bytes) { return static_cast<uint16_t>((bytes + kPeakChunkBytes - 1) / kPeakChunkBytes); }

void PreparePeakUpdate(uint8_t* block) {
  PtrPeakSource = block;
  FramesPerPeak = kPeakGroupFrames;
  PeaksPerChunk = kPeakChunkBytes / kPeakGroupBytes;
  PeakFlushCount = kPeakFlushChunks;
  PeakBytesPending = 0;
}

// Fills the undo state for the area and saves it; true when it was saved.
bool SaveArea(const PROCESSDEF& def, uint32_t start, uint32_t length, uint32_t peakPos) {
  lstrcpyn(szUndoText, def.undoText, sizeof szUndoText);
  UndoStart = start;
  UndoLength = length;
  UndoPeakOffset = peakPos;
  UndoPeakLength = length / kPeakUnit;
  UndoHorzZoom = HorzZoom;
  UndoVertZoom = VertZoom;
  UndoHorzZoomSaved = HorzZoomSaved;
  return SaveUndoInfo() == 0;
}

// The area in transfer blocks, each read, worked on chunk by chunk, written back, and only then
// its chunks' peaks updated, so the peak file never gets ahead of the sound file. `touched` tells
// whether any write reached the file.
LoopEnd RunBlocks(const PROCESSDEF& def, const TRANSFERBLOCK& block, uint32_t start, uint32_t length, bool& touched) {
  uint32_t pos = start;
  const uint32_t end = start + length;
  while (pos < end) {
    const uint32_t want = std::min(block.bytes, end - pos);
    const int64_t n = ReadArea(HandleSoundFile, block.data, want);
    if (n < 0) return LoopEnd::Failed;
    if (n == 0) break;  // a file shorter than its area
    const auto got = static_cast<uint32_t>(n);
    if (_llseek(HandleSoundFile, static_cast<LONG>(SoundHeaderSize + pos), 0) == HFILE_ERROR) return LoopEnd::Failed;
    for (uint32_t at = 0; at < got; at += kPeakChunkBytes)
      def.block(block.data + at, static_cast<uint16_t>(std::min<uint32_t>(kPeakChunkBytes, got - at)));
    touched = true;
    if (!WriteArea(HandleSoundFile, block.data, got)) return LoopEnd::Failed;
    pos += got;
    for (uint32_t at = 0; at < got; at += kPeakChunkBytes) {
      PtrPeakSource = block.data + at;
      PeaksPerChunk = static_cast<uint16_t>(std::min<uint32_t>(kPeakChunkBytes, got - at) / kPeakGroupBytes);
      if (UpdatePeakData() != 0) return LoopEnd::Failed;
      UpdateBarDisplay();
    }
    if (got < want) break;
    if (pos < end && KeyPressWaiting()) return LoopEnd::Aborted;
  }
  return LoopEnd::Completed;
}

// The entries of the block's whole groups written straight at their place in the peak file:
// the blocks of a backward process do not come in the order of the peak buffer.
bool WriteBlockPeaks(const uint8_t* block, uint16_t bytes, uint32_t peakAt) {
  const auto groups = static_cast<uint16_t>(bytes / kPeakGroupBytes);
  if (groups == 0) return true;
  ComputePeakEntries(block, groups, PtrPeakData);
  return _llseek(HandlePeakFile, static_cast<LONG>(peakAt), 0) != HFILE_ERROR &&
         WriteWhole(HandlePeakFile, PtrPeakData, static_cast<uint16_t>(groups * kPeakEntryBytes));
}

// The blocks of a process that makes them (PROCESSDEF::fill), forward or backward.
LoopEnd RunMadeBlocks(const PROCESSDEF& def, uint8_t* block, uint32_t start, uint32_t length, uint32_t peakPos,
                      bool& touched) {
  const uint32_t count = ChunkCount(length);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t offset = (def.backward ? count - 1 - i : i) * uint32_t{kPeakChunkBytes};
    const auto want = static_cast<uint16_t>(std::min<uint32_t>(kPeakChunkBytes, length - offset));
    ProcessBlockPos = start + offset;
    const LONG at = static_cast<LONG>(SoundHeaderSize + ProcessBlockPos);
    if (_llseek(HandleSoundFile, at, 0) == HFILE_ERROR) return LoopEnd::Failed;
    const uint16_t got = def.fill(block, want);
    if (got == kProcessFillFailed || got > want) return LoopEnd::Failed;
    // Going backward every block but the first processed lies inside what the sources hold.
    if (got < want && def.backward) return LoopEnd::Failed;
    if (got == 0) break;
    if (_llseek(HandleSoundFile, at, 0) == HFILE_ERROR) return LoopEnd::Failed;
    touched = true;
    if (!WriteWhole(HandleSoundFile, block, got)) return LoopEnd::Failed;
    if (def.backward) {
      if (!WriteBlockPeaks(block, got, peakPos + offset / kPeakGroupBytes * kPeakEntryBytes)) return LoopEnd::Failed;
    } else {
      PeaksPerChunk = static_cast<uint16_t>(got / kPeakGroupBytes);
      if (UpdatePeakData() != 0) return LoopEnd::Failed;
    }
    UpdateBarDisplay();
    if (got < want) break;
    if (i + 1 < count && KeyPressWaiting()) return LoopEnd::Aborted;
  }
  return LoopEnd::Completed;
}

void ReportStop(LoopEnd end, bool touched, bool undo) {
  char text[200];
  if (end == LoopEnd::Failed && !touched) {
    Warn(kFailedNothingText);
    return;
  }
  wsprintf(text, "%s%s", end == LoopEnd::Aborted ? kAbortedText : kFailedPartlyText, undo ? kUndoRestoresText : "");
  Warn(text);
}

}  // namespace

uint32_t ProcessBlockPos = 0;

uint16_t CheckMarkedArea() {
  if (!HandleSoundFile) return 1;
  if (MarkBegin != MarkEnd) return 0;
  Warn(kNoMarkedAreaText);
  return 1;
}

uint16_t RunMarkedAreaProcess(const PROCESSDEF& def) {
  if (PcmActiveFlag || TransportState != TS_STOPPED) return PROCESS_REFUSED;
  if (CheckMarkedArea() != 0) return PROCESS_REFUSED;
  return RunAreaProcess(def, std::min(MarkBegin, MarkEnd), MarkBegin > MarkEnd ? MarkBegin - MarkEnd : MarkEnd - MarkBegin);
}

uint16_t RunAreaProcess(const PROCESSDEF& def, uint32_t start, uint32_t length) {
  if (PcmActiveFlag || TransportState != TS_STOPPED || !HandleSoundFile || length == 0) return PROCESS_REFUSED;
  // Only a process that makes its blocks can go backward (or past the file's end).
  if (def.backward && !def.fill) return PROCESS_REFUSED;
  if (def.question) {
    lstrcpyn(szMessageText, def.question, sizeof szMessageText);
    ConfirmWithUndo();
    if (ConfirmResult == CONFIRM_CANCEL) {
      DestroyConfirmWindow();
      return PROCESS_CANCELLED;
    }
  } else {
    // A writing pass whose question and undo save came before it (an effect's scan).
    ConfirmResult = CONFIRM_NOUNDO;
  }
  auto* block = static_cast<uint8_t*>(GlobalLock(hWorkBuff));
  PtrPeakData = static_cast<uint8_t*>(GlobalLock(hPeakBuff));
  TRANSFERBLOCK transfer = TakeTransferBlock(block);
  const uint32_t lengthBefore = SoundFileLength;
  uint16_t result = PROCESS_UNCHANGED;
  bool undo = false;
  LoopEnd end = LoopEnd::Completed;
  bool touched = false;
  if (!block || !PtrPeakData || !ReopenSoundFilesForWriting()) {
    Warn(kOpenForWritingText);
  } else {
    const uint32_t peakPos = (start >> kPeakShift) & ~uint32_t{3};
    _llseek(HandleSoundFile, static_cast<LONG>(SoundHeaderSize + start), 0);
    _llseek(HandlePeakFile, static_cast<LONG>(peakPos), 0);
    PreparePeakUpdate(block);
    UpdateBarSteps = ChunkCount(length);
    CreateBarDisplay();
    if (def.setUp) def.setUp();
    bool go = true;
    if (ConfirmResult == CONFIRM_OK) {
      undo = SaveArea(def, start, length, peakPos);
      if (!undo) {
        go = MessageBox(0, kNoUndoRoomText, "WARNING!", MB_SYSTEMMODAL | MB_ICONQUESTION | MB_OKCANCEL) == IDOK;
        // Going on without undo: the old undo file no longer matches what is about to change.
        if (go) DropUndoInfo();
      }
    }
    if (go) {
      ShowBarDisplayMsg(def.progressText);
      end = def.fill ? RunMadeBlocks(def, block, start, length, peakPos, touched)
                     : RunBlocks(def, transfer, start, length, touched);
      // The entries of every block written are kept, whatever ended the loop.
      if (!WriteWhole(HandlePeakFile, PtrPeakData, PeakBytesPending) && end == LoopEnd::Completed) {
        end = LoopEnd::Failed;
        touched = true;
      }
      PeakBytesPending = 0;
      result = end == LoopEnd::Completed ? PROCESS_DONE : PROCESS_STOPPED;
      // A paste that ran past the end (also one stopped part way) has lengthened the file.
      if (touched && SoundDataLengthOnDisk() != lengthBefore) TakeNewSoundLength();
    }
  }
  if (undo) NoteUndoLengthAfter(SoundFileLength);
  else if (SoundFileLength != lengthBefore) DropUndoInfo();
  ReopenSoundFilesReadOnly();
  if (SoundFileLength != lengthBefore) AdjustViewsToLength();
  DestroyBarDisplay();
  DestroyConfirmWindow();
  if (def.closeWindow) def.closeWindow();
  ReleaseTransferBlock(transfer);
  GlobalUnlock(hWorkBuff);
  GlobalUnlock(hPeakBuff);
  if (result == PROCESS_STOPPED) ReportStop(end, touched, undo);
  if (def.report) def.report();
  RepaintSoundViews();
  return result;
}

void PrepareProcessPeaks(uint8_t* block) { PreparePeakUpdate(block); }

bool SaveProcessUndo(const char* undoText, uint32_t start, uint32_t length, uint32_t peakPos, bool& saved) {
  PROCESSDEF def{};
  def.undoText = undoText;
  saved = SaveArea(def, start, length, peakPos);
  if (saved) return true;
  if (MessageBox(0, kNoUndoRoomText, "WARNING!", MB_SYSTEMMODAL | MB_ICONQUESTION | MB_OKCANCEL) != IDOK) return false;
  // Going on without undo: the old undo file no longer matches what is about to change.
  DropUndoInfo();
  return true;
}

void ReportProcessFailure(bool touched, bool undo) { ReportStop(LoopEnd::Failed, touched, undo); }
