// Get EDL Region: another edit list borrowed for a moment to fetch one of its regions. The
// session is kept as an image in memory, the other edit list replaces it until the user presses
// "Return To Current Editing Session", and the region chosen there becomes the current sound
// file with its range marked once the session is back.
#pragma once

#include "win.h"

#include <cstdint>

// The popup holding the return button (0 while nothing is borrowed).
extern HWND hWndGetEdlRegion;
// Set while the session is swapped: the table reset then leaves the MultiTrack View as it is.
extern uint16_t nGetEdlRegionFlag;

void GetEdlRegion();
void ReturnToEditSession();
