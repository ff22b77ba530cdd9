// Process Volume: the window that sets a level for each channel of the marked area, previews
// it and writes it into the sound file through the process frame.
#pragma once

#include "editing/level.h"
#include "win.h"

#include <cstdint>

extern uint16_t VolumeLeft, VolumeRight;
extern GAINRATIO VolumeLeftRatio, VolumeRightRatio, PreviewLeftRatio, PreviewRightRatio;
// Shared by the process and the preview.
extern uint16_t VolumeClipLeft, VolumeClipRight;
extern HWND hWndVolume, hWndVolPreview, hWndVolStop, hWndVolProcess, hWndVolCancel, hWndVolLeftBar, hWndVolRightBar;

constexpr int kVolPreviewButton = 5600, kVolStopButton = 5602, kVolProcessButton = 5604, kVolCancelButton = 5606,
              kVolLeftBar = 5608, kVolRightBar = 5610;
constexpr uint16_t kVolumeCommand = 1410;

// Menu command 1410: the window, once CheckMarkedArea allows it.
void CmdProcessVolume();
uint16_t CreateVolumeWindow();
void DestroyVolumeWindow();
void PaintVolumeWindow(HDC dc);
void PreviewVolume();
void ProcessVolume();
// Scales the left samples of a block of `bytes` bytes with `left` and its right samples with
// `right`; a channel at unity is not touched.
void VolumeDataFilter(uint8_t* block, uint16_t bytes, GAINRATIO left, GAINRATIO right);
