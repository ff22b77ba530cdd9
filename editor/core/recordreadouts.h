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

void ComputeFreeRecordTime();
void DrawRecordTimes();
void ResetVuMeters();
void DrawVuMeters();
void ShowRecordOverrun();
void CloseRecordOverrun();
