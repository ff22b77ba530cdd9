// Mix Region: the window that mixes the region selected in the Regions list into the current
// sound file at the edit cursor, each with its own level and the region's phase normal or
// reversed; its real-time preview (transport state 7) and the mix through the process frame.
// The mix never makes the file longer.
#pragma once

#include "editing/level.h"
#include "win.h"

#include <cstdint>

extern uint16_t MixRegRegionLevel, MixRegDestVolume;
extern uint16_t nMixPhaseFlag;  // 1: the region's samples are negated before mixing
// The ratios and clip flags of the running preview or mix.
extern GAINRATIO MixRegionRatio, MixDestRatio;
extern uint16_t MixRegionClip, MixDestClip;
// The preview's region read position and the flag set once the last region bytes are read.
extern uint32_t MixRegionReadPos;
extern uint16_t MixRegionEndedFlag;
extern HWND hWndMixReg, hWndMixPreview, hWndMixStop, hWndMixPhase, hWndMixProcess, hWndMixCancel, hWndMixRegionBar,
    hWndMixDestBar;

constexpr int kMixPreviewButton = 5520, kMixStopButton = 5522, kMixProcessButton = 5524, kMixCancelButton = 5528,
              kMixPhaseButton = 5530, kMixRegionBar = 5540, kMixDestBar = 5550;
constexpr uint16_t kMixRegionCommand = 1270;

// Menu command 1270: the window, for the region selected in the Regions list.
void CmdMixRegion();
uint16_t CreateMixRegionWindow();  // 0, or 1 when the window cannot be created
void DestroyMixRegionWindow();
void PaintMixRegionWindow(HDC dc);
void MixRegionToSoundFile();

// The preview's start, tick and stop routines, and its steps.
uint16_t StartMixRegionPreview();
uint16_t MixPreviewCallback();
uint16_t StopMixRegionPreview();
void PrimeMixPreview();
// One ring slot: the destination read at the preview's position, with the region mixed in
// after the pre-roll; the bytes placed (fewer than a slot once the file or the post-roll ends).
uint16_t FillMixPreviewSlot(uint8_t* slot);
