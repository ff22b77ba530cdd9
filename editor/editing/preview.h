// The process preview (transport state 8): the marked area played with the active process
// applied in the ring, after a pre-roll and before a post-roll of unprocessed sound. The file
// is only read.
#pragma once

#include <cstdint>

extern uint16_t PreRollLeft, PostRollLeft, ProcessBlockBytes;
// Set once the slot holding the mark's end has been read: the rest is post-roll. (The silence
// after it is the engine's EndOfDataFlag.)
extern uint16_t PreviewPostRollFlag;
extern uint16_t nVolumePreviewFlag, nFadePreviewFlag, nCutPreviewFlag, RackProcessPlayFlag;

// The start, tick and stop routines of the state. Callers set their flag first.
uint16_t StartProcessPreview();
uint16_t PreviewCallback();
uint16_t StopProcessPreview();
// Fills one slot from the preview's position; returns the bytes read (fewer than a slot once
// the post-roll is over or the file has ended).
uint16_t ReadPreviewBuffer(uint8_t* slot);
