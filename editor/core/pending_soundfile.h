#pragma once

#include "win.h"

#include <array>
#include <cstdint>

// The current sound file.
extern HFILE HandleSoundFile;
extern HFILE HandlePeakFile;
