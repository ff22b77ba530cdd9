// The record window's readouts, drawn through its kept device context (and mirrored into the
// Remote Record View while that is shown): meters, clip lamps, indicators, times, the peak
// readout and the overrun warning.
#pragma once

#include "win.h"

#include <cstdint>

// The readout colours and the indicators: off (black), ready (green), recording (red) and
// recording muted (yellow).
enum class RecordLook : uint8_t { Off, Ready, Active, Muted };
extern RecordLook RecIndicatorLook;
extern COLORREF RecTextColor;
constexpr COLORREF RecTextColorReady = RGB(0, 255, 0);
constexpr COLORREF RecTextColorActive = RGB(255, 0, 0);
constexpr COLORREF RecTextColorMuted = RGB(255, 255, 0);

void PaintRecordWindow(HDC hdc);
void SetRecordIndicators(RecordLook look);
void SetRecordTextColor(COLORREF color);

// The meters: each needle swings from its pivot, its tip d = level / 256 pixels right of the rest
// tip and lifted on the way up the scale; a level of 32512 or more lights the clip lamp.
struct VUNEEDLE {
  POINT pivot;
  POINT rest;
};
constexpr VUNEEDLE kVuNeedles[2] = {{{91, 80}, {27, 58}}, {{236, 80}, {172, 58}}};
constexpr int16_t kVuBitX = 8, kVuBitY = 10;
// The tip of a needle (0 left, 1 right) as last drawn.
POINT VuNeedleTip(int channel);

void ComputeFreeRecordTime();
void DrawRecordTimes();
void ResetVuMeters();
// Both needle tips at their pivots, so the next ResetVuMeters draws only the needles at rest
// (after the meter bitmap was copied over the old needles).
void ParkVuNeedles();
// The meter bitmap copied over the dial through `dc` (none when 0), then the needles at rest:
// every old needle is gone, whatever was on the dial.
void RedrawVuDial(HDC dc);
void DrawVuMeters();
void ShowRecordOverrun();
void CloseRecordOverrun();
