// Painting the waveform views: the waveform from the peak file or the samples, the time ruler,
// the inverted marked area.
#pragma once

#include "win.h"

#include <cstdint>

// Bytes of one read into the work block while painting.
constexpr uint16_t kPaintPieceBytes = 65280;

void PaintFullView(HWND hwnd, HDC hdc);
void PaintSoundFileView(HWND hwnd, HDC hdc);
void DrawTimeRuler(HWND hwnd, HDC hdc);
void DrawMarkedArea(HWND hwnd, HDC hdc, bool withPrevious);
void RedrawMarkedAreas();
