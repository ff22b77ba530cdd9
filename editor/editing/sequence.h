// The play sequence of the active track as the EditList View and the menus edit it: add the
// selected region, replace an entry's region, delete an entry.
#pragma once

#include <cstdint>

// Set by "Add =>>" when the MultiTrack View is active and by the record window's Add: the new
// entry goes to the MultiTrack cursor. Holds for one add.
extern uint16_t AddAtCursorFlag;

void AddSequenceEntry();
void ReplaceSequenceEntry();
void DeleteSequenceEntry();
