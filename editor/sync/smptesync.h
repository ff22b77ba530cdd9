// SMPTE Sync play: the track-1 play sequence locked to incoming time code. Entries with a cue
// point wait for the code to reach their cue; entries without one follow the entry before.
// Each cued entry, once heard, restarts the play so it is located anew against the code.
//
// Cue points are frame counts at the tracking rate without the start offset; the offset is
// added when they are compared with the received time, and a drop-frame label received is
// turned into its count first.
#pragma once

#include "sync/smptetime.h"

#include <cstdint>

// Set while Sync play runs.
extern uint16_t SmpteSyncFlag;
// The cue of the entry the block just read reached (0 none), and whether the block ended there.
extern SMPTETIME SeqEntryCueTime;
extern uint16_t NextCueFlag;
// The position the located entry starts at.
extern uint32_t SmpteCuePos;

// The lead the play takes over the received time, so the preload is ready when the code gets there.
constexpr SMPTEFIELDS kSmpteSyncLead{0, 0, 2, 0};

uint16_t StartSmpteSyncPlay();
uint16_t SmpteSyncCallback();
uint16_t StopSmpteSyncPlay();
void PreloadSmpteSyncPlay();
// False when no region is left to play from the received time (the located entry is the end).
bool LocateSmpteSequenceEntry();
uint16_t FillSmpteSyncBuffers(uint16_t slots);
void ReadSmpteSyncBlock();
