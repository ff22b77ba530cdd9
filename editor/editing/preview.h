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
// The start of a preview at `from`: PreRollLeft and PostRollLeft set (the pre-roll shortened
// near the file's start), the sound file sought to the pre-roll, the ring preloaded through
// `read` from there.
void CuePreviewRing(uint32_t from, uint16_t (*read)(uint8_t* slot));
// The play position shown at the position heard.
void ShowPreviewHeard(uint16_t slot, uint32_t pos);

// Fills one slot from the preview's position; returns the bytes read (fewer than a slot once
// the post-roll is over or the file has ended).
uint16_t ReadPreviewBuffer(uint8_t* slot);
