// The mix entries' side of sequence edits: the move record the edits leave, the shift that keeps
// a track's volume steps with its audio, and the clearing of the steps under removed material.
// MIXENTRY: a level word (0xFFFF ends the table), then the timeline position it takes effect at.
#pragma once

#include <cstdint>

constexpr uint16_t MixEntryMax = 800;
constexpr uint16_t MixEntryUsable = 798;

// The move record: where the changed material started before and after the edit, its length,
// whether everything after it moved too, and whether an add already shifted the steps.
extern uint32_t MoveOldStart, MoveNewStart, MoveLength;
extern uint16_t MoveRestOfTrack, MoveFromAddFlag;
// A span whose steps are to be removed (equal = none).
extern uint32_t MixClearBegin, MixClearEnd;
// The marked mixer area (equal = none; either order).
extern uint32_t MixMarkBegin, MixMarkEnd;


// Moves the active track's steps with the material the move record names, then puts the table
// back in order; clears MoveOldStart and MoveNewStart.
void ShiftMixEntriesWithMove();
// Removes the active track's steps in [MixClearBegin, MixClearEnd]; clears both.
void ClearMixEntriesInRange();

// Table work on one mixer table (`mix`, MixEntryMax entries).
void PutMixTableInOrder(uint8_t* mix);
void RemoveMixEntriesInRange(uint8_t* mix, uint32_t begin, uint32_t end);
