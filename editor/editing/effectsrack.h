// The editor's side of the effects-rack library: the rack's window opened from the menu, the
// state record the library asks for, the menu lock while it works, its process play, and the
// passes over the marked area it asks for (one writing pass, or a read-only scan that asks and
// saves the undo information and then a writing pass).
#pragma once

#include "win.h"

#include <cstdint>

// VYRDATA, filled in the library's memory.
constexpr uint16_t kVyrDataBytes = 280;
constexpr uint16_t kVyrPathBytes = 128;
constexpr uint16_t kVyrSoundPathOffset = 24, kVyrPeakPathOffset = 152;
static_assert(kVyrPeakPathOffset + kVyrPathBytes == kVyrDataBytes);
// PROCESSTEXT, written by the library. Its progress text has no size of its own: it is read up
// to its NUL but never past kRackProgressBytes.
constexpr uint16_t kRackQuestionBytes = 80, kRackUndoCaptionOffset = 80, kRackUndoCaptionBytes = 40;
constexpr uint16_t kRackProgressOffset = 120, kRackProgressBytes = 80;
constexpr uint16_t kProcessTextBytes = kRackProgressOffset + kRackProgressBytes;

constexpr UINT kUtilityRackCommand = 1450;
constexpr char kRackTroubleText[] = "Trouble Communicating With VYR Utilities 1 Library!";

extern uint16_t RackLockedFlag;

// Menu command 1450.
void ShowUtilityRack();
void FillVyrDataRecord(LPARAM lParam);
// Greys the commands the rack's work must not meet (non-zero) or enables them again (0).
void LockMenusForRack(LPARAM lParam);
void DoReCueProcessPlay();
void StartRackProcessPlay();
void DoProcessEffect(LPARAM lParam);
void DoProcessEffectScan(LPARAM lParam);
// Writes only over the area the scan before it went over whole, in the same file.
void DoProcessEffectPass2(LPARAM lParam);
