/*
 * Empties the session's tables and brings the lists, the MultiTrack View and the faders into line
 * with them. Clearing the sequence touches just the active track's sequence and mix tables, while
 * clearing the regions closes the session's files, resets all edit tables and returns to track 0.
 * The tables are changed before the views are refreshed, because the lists are filled from them.
 */
#include "editing/session.h"

#include "core/pending/pending_later.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/views/timedisplay.h"
#include "editing/regions.h"
#include "editing/seqlist.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"
#include "multitrack/tracks.h"

#include <cstring>

uint16_t nNoQuestionFlag = 0;

namespace {

constexpr const char kClearSequenceText[] = "Clear All Sequence Entries!\nAre You Sure?";
constexpr const char kClearRegionsText[] = "Clear All Regions And Associated Sequence Entries!\nAre You Sure?";

void FillTable(HGLOBAL h) {
  if (!h) return;
  // Fills the block's whole allocated size, so no old entry survives behind the new end.
  if (void* p = GlobalLock(h)) std::memset(p, 0xFF, GlobalSize(h));
  GlobalUnlock(h);
}

void SetFadersIfMixerShown() {
  if (hWndMixer && IsWindowVisible(hWndMixer)) SetFadersFromCursor();
}

}  // namespace

void ShowTrackSequence(uint16_t track) {
  ActiveTrack = track % kTrackCount;
  // The active track and its table handle are switched before the list is filled, since
  // FillSequenceList reads the active track's table.
  hSeqTable = hTrackSeqTable[ActiveTrack];
  FillSequenceList();
  UpdateSelectedTrackMark();
  if (hWndEditList) InvalidateRect(hWndEditList, nullptr, FALSE);
}

void ClearAllSequence() {
  if (!SessionConfirm(kClearSequenceText)) return;
  FillTable(hTrackSeqTable[ActiveTrack % kTrackCount]);
  FillTable(hTrackMixTable[ActiveTrack % kTrackCount]);
  FillSequenceList();
  RefreshMultiTrackView();
  SetFadersIfMixerShown();
}

void ClearAllRegions() {
  if (!nNoQuestionFlag && !SessionConfirm(kClearRegionsText)) return;
  // The open handles are stored in the file table, so the files must be closed before
  // ClearEditTables wipes it.
  CloseEditListFiles();
  ClearEditTables();
  FileHeaderSize.fill(0);
  if (const HWND regions = RegionsList()) SendMessage(regions, LB_RESETCONTENT, 0, 0);
  ShowTrackSequence(0);
  RefreshMultiTrackView();
  SetFadersFromCursor();
  if (hWndMultiTrk && hWndActiveView == hWndMultiTrk) {
    TimeDisplayPos = MultiTrkPos;
    ShowCurrentTime();
    ShowSequenceStartTime();
  }
}

void CloseEditListFiles() {
  if (!hFileTable) return;
  auto* files = static_cast<uint8_t*>(GlobalLock(hFileTable));
  for (uint16_t i = 0; files && i < FileRecMax; ++i) {
    const uint8_t* rec = FileRecord(files, i);
    const uint16_t mark = GetLe16(rec);
    // The end mark stops the scan, while a freed slot is only skipped, as live files may follow
    // it. The closed handles stay in their records, so the table must not be used for file access
    // afterwards.
    if (mark == MARK_END) break;
    if (mark == MARK_FREED) continue;
    // A lost file has no handle to close.
    const int16_t handle = FileRecHandle(rec);
    if (handle > 0) _lclose(handle);
  }
  GlobalUnlock(hFileTable);
}
