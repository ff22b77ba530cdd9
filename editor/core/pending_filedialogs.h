#pragma once

#include "win.h"

#include <array>
#include <cstdint>

// File dialogs: where each dialog starts.
extern char szDefaultPath[128];
extern char DefaultDrive, DefaultDriveOld;
