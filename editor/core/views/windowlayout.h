// "Refresh All Windows": every main window's default place and size from the screen size.
#pragma once

#include "core/program/preferences.h"

// The window records of the preferences for a screen and frame of these sizes.
void ComputeWindowLayout(PREFERENCES& prefs, const PREFSLAYOUT& layout);
// Menu 1724: asks, then lays every window out again.
void RefreshAllWindows();
