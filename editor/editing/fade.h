// Process Fades: a stepped fade of the marked area between two levels, in steps of 1 dB whose
// lengths are equal (Linear), grow (Logr) or shrink (- Logr); previewed and written through the
// process frame.
#pragma once

#include "editing/level.h"
#include "win.h"

#include <cstdint>

enum FADECURVE : uint16_t { FADE_LINEAR = 0, FADE_LOGR = 1, FADE_ANTILOGR = 2, FADE_CURVES = 3 };

extern uint16_t FadeStartVolume, FadeEndVolume, FadeCurveType;
extern uint16_t FadeStartVolumeShown, FadeEndVolumeShown;
extern uint32_t FadeAreaBytes;
extern uint16_t FadeLevelSpan, FadeDownFlag, FadeStepDb;
extern uint32_t FadeStepLength, FadeStepCountdown, FadeStepIncrement;
extern int16_t FadeLevel;
extern GAINRATIO FadeRatio;
extern uint16_t FadeClipFlag;
extern HWND hWndFade, hWndFadePreview, hWndFadeStop, hWndFadeProcess, hWndFadeCancel, hWndFadeCurve,
    hWndFadeStartBar, hWndFadeEndBar;

constexpr int kFadePreviewButton = 5620, kFadeStopButton = 5622, kFadeProcessButton = 5624,
              kFadeCancelButton = 5626, kFadeCurveButton = 5628, kFadeStartBar = 5630, kFadeEndBar = 5632;
constexpr uint16_t kFadeCommand = 1420;

// Menu command 1420: the window, once CheckMarkedArea allows it.
void CmdProcessFade();
uint16_t CreateFadeWindow();
void DestroyFadeWindow();
void PaintFadeWindow(HDC dc);
void DrawFadeCurve(HDC dc, uint16_t start, uint16_t end);
void PreviewFade();
void ProcessFade();
// The step state for a fade over `areaBytes` bytes between the two levels.
void InitFadeSteps(uint32_t areaBytes);
// The running fade over a block of `bytes` bytes, sample word by sample word; the steps carry
// over from block to block.
void FadeDataFilter(uint8_t* block, uint32_t bytes);
