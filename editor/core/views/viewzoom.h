// Horizontal and vertical zoom of the SoundFile View.
#pragma once

#include "win.h"

#include <cstdint>

// The zoom a step in or out from z gives, before it is held to 1 .. the zoom limit.
uint32_t ZoomInStep(uint16_t z);
uint32_t ZoomOutStep(uint16_t z);

void ZoomIn(HWND hwnd);
void ZoomOut(HWND hwnd);
void VerticalZoomIn(HWND hwnd);
void VerticalZoomOut(HWND hwnd);
// "In Full", "Out Full" and "0 db" of the SoundFile View's bar.
void ZoomInFull();
void ZoomOutFull();
void VerticalZoomReset();
