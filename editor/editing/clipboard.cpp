#include "editing/clipboard.h"

#include "core/files/soundfile.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "editing/processframe.h"
#include "editing/rewrite.h"
#include "editing/sessionbox.h"
#include "editing/storedview.h"

#include <algorithm>

char szClipFilePath[128] = "";
uint16_t ClipHeaderSize = 0;
uint32_t ClipStart = 0, ClipEnd = 0;

namespace {

constexpr char kClipFileText[] = "The ClipBoard SoundFile Cannot Be Opened!\nNothing Was Pasted.";

// The paste's source, open while it runs, and where it writes.
HFILE HandleClipFile = 0;
uint32_t PasteCursor = 0;

// One block of the paste: the clipboard bytes that fall on ProcessBlockPos.
uint16_t FillPasteBlock(uint8_t* data, uint16_t want) {
  const uint32_t from = ClipHeaderSize + ClipStart + (ProcessBlockPos - PasteCursor);
  if (_llseek(HandleClipFile, static_cast<LONG>(from), 0) == HFILE_ERROR) return kProcessFillFailed;
  const int32_t got = ReadWhole(HandleClipFile, data, want);
  if (got < 0) return kProcessFillFailed;
  return static_cast<uint16_t>(got & ~3);
}

constexpr PROCESSDEF kPasteProcess = {
    "Paste ClipBoard To Current SoundFile Cursor Position!\nAre You Sure?",
    "Undo Paste?",
    "\nPasting ClipBoard To Current SoundFile",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    FillPasteBlock,
};

}  // namespace

void CopyMarked() {
  if (CheckMarkedArea() != 0) return;
  lstrcpyn(szClipFilePath, szSoundFileName, sizeof szClipFilePath);
  ClipHeaderSize = SoundHeaderSize;
  ClipStart = std::min(MarkBegin, MarkEnd);
  ClipEnd = std::max(MarkBegin, MarkEnd);
  DoubleBeep();
  EnableMenuItem(hMenuMain, kPasteClipboardCommand, MF_BYCOMMAND | MF_ENABLED);
}

void PasteClipboard() {
  if (!HandleSoundFile || PcmActiveFlag || !szClipFilePath[0]) return;
  // The clipboard's file is opened again, a second handle also when it is the current file.
  const HFILE clip = _lopen(szClipFilePath, OF_READ);
  if (clip == HFILE_ERROR) {
    SessionWarning(kClipFileText);
    return;
  }
  // A file that has become shorter since Copy Marked gives what it still holds.
  const LONG size = _llseek(clip, 0, 2);
  const uint32_t held = size > ClipHeaderSize ? (static_cast<uint32_t>(size) - ClipHeaderSize) & ~uint32_t{3} : 0;
  const uint32_t length = std::min(ClipEnd, held) > ClipStart ? std::min(ClipEnd, held) - ClipStart : 0;
  HandleClipFile = clip;
  PasteCursor = std::min(EditCursorPos & ~uint32_t{3}, SoundFileLength);
  PROCESSDEF def = kPasteProcess;
  // From the same file, a range just before the cursor that reaches past it is copied from its
  // end, so no byte is read after the paste has overwritten it.
  const uint32_t from = ClipHeaderSize + ClipStart, to = SoundHeaderSize + PasteCursor;
  def.backward = lstrcmpi(szClipFilePath, szSoundFileName) == 0 && from < to && to < from + length;
  const uint16_t result = RunAreaProcess(def, PasteCursor, length);
  _lclose(clip);
  HandleClipFile = 0;
  if (result != PROCESS_DONE && result != PROCESS_STOPPED) return;
  MarkBegin = PasteCursor;
  MarkEnd = std::min(PasteCursor + length, SoundFileLength);
  RedrawMarkedAreas();
  CenterSoundView();
}
