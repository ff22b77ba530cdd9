// The MultiTrack View's side of the entry edits on the active track: selecting an entry by
// clicking its bar, Shift- and Ctrl-drags and keyboard nudges of its outline, Duplicate Last
// Move, and opening an entry's region by a double click with the return from it.
#pragma once

#include "win.h"

#include <cstdint>

enum DRAGPHASE : uint16_t { DRAG_START, DRAG_MOVE, DRAG_END };

// `keys` are the mouse message's MK_ flags: Ctrl means the rest of the track moves too.
void DragSequenceEntry(DRAGPHASE phase, int16_t x, int16_t y, WPARAM keys);
void NudgeSequenceEntry(bool right);
// Shift or Ctrl released while an outline is out: the move is made as a drag release makes it.
void EndEntryNudge();
void DrawMoveOutline();
void DuplicateLastMove();

// MultiTrkPos = the position under x; on the active track's bars, its entry there is selected.
void SelectEntryAtCursor(int16_t x, int16_t y);
// 1 when the region of the entry under the point was opened.
uint16_t OpenEntryRegionAtPoint(int16_t x, int16_t y);
void ReturnFromRegionEdit();
