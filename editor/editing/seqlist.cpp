/*
 * Reads and updates the two list boxes of the EditList View and the map that ties Regions lines to
 * region numbers. The list windows are looked up on each use, and without the view the helpers
 * report no selection and no lines. Sequence lines are built from the active track's table, so a
 * caller that changes the table must change the same line in the list. The map is shifted
 * separately whenever a Regions line is added or removed.
 */
#include "editing/seqlist.h"

#include "core/program/startup.h"
#include "editing/sessionbox.h"
#include "editing/tables.h"
#include "multitrack/tracks.h"

#include <cstring>

HWND RegionsList() { return hWndEditList ? GetDlgItem(hWndEditList, kRegionsListId) : 0; }
HWND SequenceList() { return hWndEditList ? GetDlgItem(hWndEditList, kSequenceListId) : 0; }

int SelectedListLine(HWND list) {
  if (!list) return -1;
  const LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
  return sel < 0 ? -1 : static_cast<int>(sel);
}

int ListLineCount(HWND list) {
  if (!list) return 0;
  const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
  return n < 0 ? 0 : static_cast<int>(n);
}

int SelectedEntryToEdit() {
  const HWND list = SequenceList();
  const int lines = ListLineCount(list);
  if (lines <= 1) {
    SessionWarning(kSequenceEmptyText);
    return -1;
  }
  const int sel = SelectedListLine(list);
  if (sel < 0) SessionWarning(kNoEntrySelectedText);
  return sel < lines - 1 ? sel : -1;
}

void SequenceLineText(const uint8_t* entry, const uint8_t* regions, char* text) {
  const uint16_t region = SeqEntryRegion(entry);
  // The end and blank marks are tested before the value is used as a region number, and the range
  // check comes before the record is read. A region that is no longer live gives an empty text.
  if (region == MARK_END) {
    lstrcpy(text, kEndOfSequenceText);
  } else if (region == SEQ_BLANK) {
    lstrcpy(text, kBlankLineText);
  } else if (region < RegionRecMax && IsLiveRecord(RegionRecord(regions, region))) {
    // The name field is NUL-terminated when written here; a damaged one is cut at its size.
    const auto* name = reinterpret_cast<const char*>(RegionRecord(regions, region));
    const size_t n = strnlen(name, RegionNameBytes - 1);
    std::memcpy(text, name, n);
    text[n] = 0;
  } else {
    text[0] = 0;
  }
}

void RedrawSequenceLine(HWND list, int line, const uint8_t* seq, const uint8_t* regions) {
  if (!list) return;
  char text[RegionNameBytes + 8];
  SequenceLineText(SeqEntry(seq, static_cast<uint16_t>(line)), regions, text);
  // A list box cannot change a line's text in place, so the line is deleted and inserted again. If
  // it was the selected line, the selection goes with it and the caller has to set it again.
  SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
  SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
}

void FillSequenceList() {
  const HWND list = SequenceList();
  if (!list) return;
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  const ActiveTrackTables t;
  const uint16_t count = t.seq() ? TableCountWithEnd(t.seq()) : 1;
  char text[RegionNameBytes + 8];
  // The count includes the end entry, which is left to the insert after the loop. Without a table
  // the count is 1, so just the end line appears.
  for (uint16_t i = 0; i + 1 < count; ++i) {
    SequenceLineText(SeqEntry(t.seq(), i), t.regions(), text);
    SendMessage(list, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(text));
  }
  SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kEndOfSequenceText));
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
}

namespace {

uint16_t* LockMap() { return hRegionMap ? static_cast<uint16_t*>(GlobalLock(hRegionMap)) : nullptr; }
void UnlockMap() { GlobalUnlock(hRegionMap); }

}  // namespace

// The map is kept as words in memory order, as the table reset fills it with 0xFF bytes.
uint16_t RegionAtLine(int line) {
  // MARK_END stands for "no region here", so callers must check the result before using it as an
  // index.
  if (line < 0 || line >= RegionRecMax) return MARK_END;
  const uint16_t* map = LockMap();
  const uint16_t region = map ? GetLe16(reinterpret_cast<const uint8_t*>(map + line)) : MARK_END;
  UnlockMap();
  return region;
}

void OpenRegionMap(int line, int lines, uint16_t region) {
  if (line < 0 || line >= RegionRecMax) return;
  uint16_t* map = LockMap();
  if (map) {
    const int last = lines < RegionRecMax ? lines : RegionRecMax - 1;
    if (last > line) std::memmove(map + line + 1, map + line, size_t(last - line) * 2);
    PutLe16(reinterpret_cast<uint8_t*>(map + line), region);
  }
  UnlockMap();
}

void CloseRegionMap(int line, int lines) {
  if (line < 0 || line >= RegionRecMax) return;
  uint16_t* map = LockMap();
  const int last = lines < RegionRecMax ? lines : RegionRecMax;
  if (map && last > line + 1) std::memmove(map + line, map + line + 1, size_t(last - line - 1) * 2);
  UnlockMap();
}
