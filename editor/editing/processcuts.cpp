/*
 * Removes the marked area from the sound file by moving the data behind it down and truncating,
 * then does the same to the peak file. The window's Preview button runs the shared process preview
 * with nCutPreviewFlag set, and its Cut button runs ProcessCut. ProcessCut asks, reopens both
 * files for writing, lets MoveAndTruncate do the work, takes the new lengths from disk and returns
 * the files to read-only before the views are adjusted.
 */
#include "editing/processcuts.h"

#include "core/files/peakfile.h"
#include "core/files/soundfile.h"
#include "core/popups/messagepopup.h"
#include "core/popups/popupclass.h"
#include "core/popups/progresspopup.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"
#include "editing/confirm.h"
#include "editing/preview.h"
#include "editing/processframe.h"
#include "editing/processwindow.h"
#include "editing/rewrite.h"
#include "editing/undo.h"

#include <algorithm>

HWND hWndCuts = 0, hWndCutsPreview = 0, hWndCutsStop = 0, hWndCutsCut = 0, hWndCutsCancel = 0;

namespace {

constexpr char kCutQuestion[] =
    "Process Cut To Current SoundFile!\nNOTE: All Regions Past The Cut Point\nWill Become Invalid!\nAre You Sure?";
constexpr char kCutProgressText[] = "\nProcessing Cut";
constexpr int16_t kCutsWidth = 460, kCutsClientHeight = 40;

// The window can be opened many times, but its routes are added once. The route holds the address
// of hWndCuts, so it follows each new window.
void RegisterCutsRoutes() {
  static bool done = false;
  if (done) return;
  done = true;
  AddPopupRoute({&hWndCuts, PaintProcessCutsWindow, [] { return true; }, false});
  AddPopupCommand({kCutsPreviewButton, PreviewCut, true});
  AddPopupCommand({kCutsStopButton, [] { StopTransport(); }, false});
  AddPopupCommand({kCutsCutButton, ProcessCut, true});
  AddPopupCommand({kCutsCancelButton, DestroyProcessCutsWindow, true});
}

// Rounded up, so a last partial chunk gets its own progress step; zero bytes give zero steps.
uint32_t ChunkSteps(uint32_t bytes) { return (bytes + kPeakChunkBytes - 1) / kPeakChunkBytes; }

void Warn(const char* text) { MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL); }

// Moves the data after the cut down and shortens both files. False, after saying how far the
// move got, when a read or write failed: the file is then not shortened.
bool MoveAndTruncate(uint8_t* chunk) {
  const uint32_t soundFrom = MarkEnd, soundTo = MarkBegin;
  // Peak offsets are the sample offsets scaled down and rounded to a multiple of 4, the start of
  // an entry. The entry holding the mark's end thus lands where the entry holding its beginning
  // was.
  const uint32_t peakFrom = (MarkEnd >> kPeakShift) & ~uint32_t{3}, peakTo = (MarkBegin >> kPeakShift) & ~uint32_t{3};
  const uint32_t soundRest = SoundFileLength - soundFrom;
  const LONG peakSize = PeakLengthOnDisk();
  // A peak file that ends before the cut's end, or a negative length, leaves nothing to move
  // instead of wrapping to a huge count.
  const uint32_t peakRest = peakSize > static_cast<LONG>(peakFrom) ? static_cast<uint32_t>(peakSize) - peakFrom : 0;
  UpdateBarSteps = ChunkSteps(soundRest) + ChunkSteps(peakRest);
  CreateBarDisplay();
  ShowBarDisplayMsg(kCutProgressText);
  const int64_t moved = MoveFileBytes(HandleSoundFile, SoundHeaderSize + soundFrom, SoundHeaderSize + soundTo, soundRest,
                                      chunk);
  // A failure comes back as minus the bytes moved, less one, so that failing at once (-1) differs
  // from moving nothing (0); -5,001 means 5,000 bytes were moved.
  if (moved < 0) {
    char text[240];
    wsprintf(text, "The Cut Could Not Be Completed!\nA Read Or Write Failed Moving The Data After The Cut.\n%lu Of %lu "
             "Bytes Were Moved; The File Was Not Shortened.", static_cast<unsigned long>(-moved - 1),
             static_cast<unsigned long>(soundRest));
    Warn(text);
    return false;
  }
  TruncateFileAt(HandleSoundFile, SoundHeaderSize + soundTo + static_cast<uint32_t>(moved));
  // The peak data follows; a failure there leaves peaks that Open And Refresh rebuilds.
  const int64_t peaks = MoveFileBytes(HandlePeakFile, peakFrom, peakTo, peakRest, chunk);
  if (peaks < 0) {
    Warn("The Sound Peak Data Could Not Be Moved After The Cut!\nUse Open And Refresh SoundFile To Rebuild It.");
    // Still true: the sound file is already shortened, so the caller has to take over its new
    // length.
    return true;
  }
  TruncateFileAt(HandlePeakFile, peakTo + static_cast<uint32_t>(peaks));
  return true;
}

}  // namespace

void CmdProcessCuts() {
  if (hWndCuts || CheckMarkedArea() != 0) return;
  CreateProcessCutsWindow();
}

uint16_t CreateProcessCutsWindow() {
  RegisterCutsRoutes();
  RECT full{};
  // Without a Full View the rectangle stays zero and the window opens 40 pixels from the screen's
  // top.
  if (hWndFull) GetWindowRect(hWndFull, &full);
  hWndCuts = CreateWindow("VYRMESSAGE", "Process Cuts", WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION,
                          (nScreenMaxh - kCutsWidth) / 2, full.top + 40, kCutsWidth,
                          GetSystemMetrics(SM_CYCAPTION) + kCutsClientHeight, hWndMain, 0, hInstMain, nullptr);
  if (!hWndCuts) return 1;
  RECT client{};
  GetClientRect(hWndCuts, &client);
  hWndCutsPreview = MakeProcessButton(hWndCuts, "Preview", kCutsPreviewButton, client.right - 176, 10, 80);
  hWndCutsStop = MakeProcessButton(hWndCuts, "Stop", kCutsStopButton, client.right - 88, 10, 80);
  hWndCutsCancel = MakeProcessButton(hWndCuts, "Cancel", kCutsCancelButton, 10, 10, 120);
  hWndCutsCut = MakeProcessButton(hWndCuts, "Cut Snd File", kCutsCutButton, 140, 10, 120);
  HoldSessionForProcess(hWndCuts);
  return 0;
}

void DestroyProcessCutsWindow() {
  // Comes first because it stops a running preview and destroys the window through the handle
  // cleared next. The zeroed hWndCuts lets CmdProcessCuts open the window again.
  ReleaseSessionFromProcess(hWndCuts);
  hWndCuts = hWndCutsPreview = hWndCutsStop = hWndCutsCut = hWndCutsCancel = 0;
  nCutPreviewFlag = 0;
}

void PaintProcessCutsWindow(HDC dc) {
  RECT client{};
  GetClientRect(hWndCuts, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

void PreviewCut() {
  // Set before the start, since the preload may already reach the cut and read the flag there.
  nCutPreviewFlag = 1;
  StartProcessPreview();
}

void ProcessCut() {
  if (PcmActiveFlag || CheckMarkedArea() != 0) return;
  lstrcpyn(szMessageText, kCutQuestion, sizeof szMessageText);
  nConfirmNoOkFlag = 1;
  ConfirmWithUndo();
  // Cancel closes just the question; the Process Cuts window stays for another preview or try.
  if (ConfirmResult == CONFIRM_CANCEL) {
    DestroyConfirmWindow();
    return;
  }
  auto* chunk = static_cast<uint8_t*>(GlobalLock(hWorkBuff));
  const uint32_t before = SoundFileLength;
  // A failure here does not return early: the files, lock and windows below need the same closing
  // steps as after a cut.
  if (!chunk || !ReopenSoundFilesForWriting()) {
    Warn(kOpenForWritingText);
  } else if (MoveAndTruncate(chunk)) {
    // Measured on disk rather than computed from the marks, so it holds whatever the truncation
    // achieved. The header is refreshed while the files are still open for writing.
    const uint32_t after = SoundDataLengthOnDisk();
    if (after != before) RefreshSoundHeader();
    SoundFileLength = after;
    PeakFileLength = static_cast<uint32_t>(std::max<LONG>(PeakLengthOnDisk(), 0));
  }
  // The cut keeps no undo, and an earlier one no longer fits the file.
  if (SoundFileLength != before) DropUndoInfo();
  ReopenSoundFilesReadOnly();
  GlobalUnlock(hWorkBuff);
  DestroyBarDisplay();
  DestroyConfirmWindow();
  DestroyProcessCutsWindow();
  if (SoundFileLength != before) AdjustViewsToLength();
  // The marked bytes are gone, so the mark collapses to an empty one at the cut point, and
  // CheckMarkedArea refuses another cut until a new area is marked.
  MarkEnd = EditCursorPos = PlayPos = SoundFilePos = MarkBegin;
  RepaintSoundViews();
  ShowPlayPosition();
  CenterSoundView();
}
