// Placing the four tracks at the multitrack cursor: the active length, each track's entry and
// its remainder, and the level in effect there. Multitrack play and the mixdown both start here.
#pragma once

#include <cstdint>

// The active track's entry at the cursor, where the Play Sequence list's selection starts.
extern uint16_t CueEntryIndex;

void CalcActiveTracksLength();
// With the engine locked: each track's entry, blank or region remainder and file position at
// MultiTrkCursor; muted tracks and tracks ended before it count as finished.
void CueTrackSequences();
// With the engine locked: each track's level and next mix entry at MultiTrkCursor, in effect
// from the first sample.
void CueTrackMixers();
