// The three exclusive SMPTE modes (Generate: the card generates time code from the play
// position; Trigger: a start waits for incoming code to reach its cue; Chase: multitrack play
// follows incoming code), their menu switches, the window titles that show format and mode,
// the generator's start time, start and stop, and the chase locate.
#pragma once

#include "sync/smptetime.h"
#include "win.h"

#include <cstdint>

constexpr UINT kGenerateSmpteItem = 1640, kTriggerSmpteItem = 1670, kChaseSmpteItem = 1680;

// SMPTEMODE: 1 = on. SmpteDisplayFlag is on while any mode is.
extern uint16_t SmpteDisplayFlag, SmpteGenerateFlag, SmpteTriggerFlag, SmpteChaseFlag, SmpteRunningFlag;
// The start a transport's output waits for (0: none).
extern SMPTETIME SmptePendingStart;
// The format of generated code, chosen in the write-to-tape window; a mode switched on takes it.
extern uint16_t WriteSmpteFormat;

void ToggleSmpteGenerate();
void ToggleSmpteTrigger();
void ToggleSmpteChase();
// Frames per second, drop frame and the four titles from SmpteFormat and the mode. Returns 0.
uint16_t SetSmpteTitles();

// Loads the generator with the time of `position` at the real rate, rounded up to a whole
// frame, and returns the bytes to the frame boundary the source must skip.
uint32_t SetGeneratorStart(uint32_t position);
// The generator started from the work time (a note-off start in Generate mode).
void StartGenerator();
void StopGenerator();
// In Chase mode the multitrack cursor moves to the received time plus the advance; in every
// mode SmptePendingStart becomes the time of the position at the tracking rate, rounded up to a
// whole frame, and the bytes to that frame are returned.
uint32_t LocateChase(uint32_t position);
