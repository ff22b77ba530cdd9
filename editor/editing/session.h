// Clearing the session: all sequence entries of the shown track, all regions with the whole
// session, and closing the files the session holds open.
#pragma once

#include <cstdint>

// Set by the commands that clear the session without asking (close, restore).
extern uint16_t nNoQuestionFlag;

void ClearAllSequence();
void ClearAllRegions();
void CloseEditListFiles();
// Shows track `track` (0 to 3) in the Play Sequence list and makes it the one edited.
void ShowTrackSequence(uint16_t track);
