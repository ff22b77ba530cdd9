// Multitrack play (state TS_MULTITRACK): its start from the multitrack cursor, the cue and
// preload of the ring, the idle step that mixes one block per pass, the too-slow warning and
// the stop. The synchronised record state reuses the cue, the preload wait and the stop.
#pragma once

#include "win.h"

#include <array>
#include <cstdint>

extern uint32_t MultiTrkPlayStart;
extern std::array<uint16_t, 4> SavedTrackLevel;
extern uint16_t PreloadWaitFlag, nMtPreloadAbortFlag;
extern HWND hWndMultiTrkWarning;

uint16_t StartMultiTrackPlay();
uint16_t StopMultiTrackPlay();
void CueMultiTrackPlay();
// What follows the cue of a start: the card may start now, the SMPTE trigger wait holds the
// start, or the right button cancelled it at the "MultiTrack Preload" message.
enum CUEHOLD : uint16_t { kCueGoOn, kCueArmed, kCueCancelled };
// The cue, then the trigger arming or the preload's key wait.
uint16_t CueAndHoldMultiTrack();
// Fills up to `blocks` ring slots from the cue; returns the silent slots made after every
// track ended.
uint16_t PreloadMultiTrackBuffers(uint16_t blocks);
// 0, or MultiTrackPlayEnded once the tracks and the ring have run out.
uint16_t ServiceMultiTrackPlay();
void ShowMultiTrackTooSlow();
// The "MultiTrack Preload" message after a preload: 0 when a key goes on, 1 when the right
// button cancels.
uint16_t WaitForPreloadKey();
