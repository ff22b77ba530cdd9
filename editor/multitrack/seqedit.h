// Editing the entries of the active track: the moves that resize, insert or remove the blanks
// around an entry, replacing an entry with a blank, and the blank adjustments that keep later
// entries in place when a region used on the tracks changes length or an entry is replaced.
#pragma once

#include <cstdint>

// A move request: ask first (the menu commands) or not (drags, nudges, an add).
extern uint16_t MoveConfirmFlag;
// The last move, for Duplicate Last Move: its distance (0 = nothing to repeat), direction and
// whether the rest of the track went along.
extern uint32_t LastMoveDistance;
extern uint16_t LastMoveEarlier, LastMoveKind;

// Moves the selected entry (and with MoveRestOfTrack everything after it) to MultiTrkPos.
void MoveSequenceEntry();
void ReplaceEntryWithBlank();
// 0, or 1 when the user cancelled and nothing changed.
uint16_t AdjustBlanksAfterRegionUpdate(uint16_t region, uint16_t grew, uint32_t delta);
uint16_t AdjustBlankAfterReplace(uint16_t entry, uint16_t lineCount, uint16_t longer, uint32_t delta);
// The Regions line that shows `region`, or -1.
int FindRegionListIndex(uint16_t region);
