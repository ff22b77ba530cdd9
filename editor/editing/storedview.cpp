/*
 * Copies the view globals of the open sound file into one snapshot and writes them back on demand.
 * StoreView fills StoredView and enables the recall command; RecallView reopens the stored file if
 * needed, then restores the globals before it redraws. An empty path in the snapshot means nothing
 * has been stored.
 */
#include "editing/storedview.h"

#include "core/files/soundfile.h"
#include "core/pending/pending.h"
#include "core/popups/drawroutines.h"
#include "core/program/startup.h"
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"

STOREDVIEW StoredView{};

void DoubleBeep() {
  MessageBeep(static_cast<UINT>(-1));
  TimerDelay(200);
  MessageBeep(static_cast<UINT>(-1));
}

void StoreView() {
  // With no file open the earlier snapshot stays as it was.
  if (!HandleSoundFile) return;
  StoredView = {};
  lstrcpyn(StoredView.path, szSoundFileName, sizeof StoredView.path);
  StoredView.editCursorX = SoundEditCursorX;
  StoredView.playCursorX = SoundPlayCursorX;
  StoredView.horzZoom = HorzZoom;
  StoredView.vertZoom = VertZoom;
  StoredView.horzZoomSaved = HorzZoomSaved;
  StoredView.viewStart = SoundViewStart;
  StoredView.editCursorPos = EditCursorPos;
  StoredView.markBegin = MarkBegin;
  StoredView.markEnd = MarkEnd;
  StoredView.fullPlayCursorX = FullPlayCursorX;
  StoredView.playPos = PlayPos;
  DoubleBeep();
  EnableMenuItem(hMenuMain, kRecallViewCommand, MF_BYCOMMAND | MF_ENABLED);
}

void RecallView() {
  if (!StoredView.path[0]) return;
  // Raised before the open and lowered at the very end, so both the open and the redraw run with
  // it set.
  nRestoreViewFlag = 1;
  // The comparison ignores case, so a path that differs just in case counts as the file already
  // open.
  const bool reopen = !HandleSoundFile || lstrcmpi(StoredView.path, szSoundFileName) != 0;
  if (reopen) {
    lstrcpy(szSoundFileName, StoredView.path);
    OpenSoundFile();
  }
  if (HandleSoundFile) {
    // A stored place past the end of a file that has become shorter is held to its end.
    const auto within = [](uint32_t pos) { return pos < SoundFileLength ? pos : SoundFileLength; };
    SoundEditCursorX = StoredView.editCursorX;
    SoundPlayCursorX = StoredView.playCursorX;
    HorzZoom = StoredView.horzZoom;
    VertZoom = StoredView.vertZoom;
    HorzZoomSaved = StoredView.horzZoomSaved;
    // Byte positions are limited to the file's length: a stored 50000 in a file now 30000 long
    // becomes 30000.
    SoundViewStart = within(StoredView.viewStart);
    EditCursorPos = within(StoredView.editCursorPos);
    MarkBegin = within(StoredView.markBegin);
    MarkEnd = within(StoredView.markEnd);
    FullPlayCursorX = StoredView.fullPlayCursorX;
    PlayPos = SoundFilePos = within(StoredView.playPos);
    ShowPlayPosition();
    if (HDC dc = GetDC(hWndFull)) {
      DrawMarkedArea(hWndFull, dc, !reopen);
      ReleaseDC(hWndFull, dc);
    }
    InvalidateRect(hWndSoundFile, nullptr, TRUE);
    UpdateWindow(hWndSoundFile);
  }
  nRestoreViewFlag = 0;
}
