#pragma once

#include "win.h"

#include <array>
#include <cstdint>

// The Time View and the SMPTE start offset.
void SetTimeViewAnchors();
extern uint32_t SmpteStartOffset;
