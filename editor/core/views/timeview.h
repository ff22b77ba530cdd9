// The Time View: a popup with four time fields over its bitmap, a button that captures the time
// offset and one that switches between time and sample display.
#pragma once

#include "win.h"

#include <array>
#include <cstdint>

enum TIMEFIELD : uint16_t { TimeFieldCurrent, TimeFieldMarked, TimeFieldSeqStart, TimeFieldOffset, TimeFieldCount };

// Where each field's text is centred (x) and starts (y) in the Time View.
extern std::array<POINT, TimeFieldCount> TimeFieldAnchor;

constexpr int kTimeOffsetButton = 5700;
constexpr int kTimeModeButton = 5702;

void SetTimeViewAnchors();
