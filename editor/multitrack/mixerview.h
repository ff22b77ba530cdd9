// The Mixer View: four faders showing the level in effect at the multitrack position, whose
// knobs and arrow buttons record level steps in the tracks' mixer tables; Next, Clr All, and
// Fade To Next Mix Change.
#pragma once

#include "win.h"

#include <cstdint>

constexpr int kMixerNextId = 5970;    // 5970 .. 5976, one per fader
constexpr int kMixerClearId = 5978;   // 5978 .. 5984
constexpr uint16_t kNoFader = 4;

extern uint16_t MixerFaderIndex, MixerDragFlag;
extern int16_t MixerKnobX, MixerKnobTop;

void CreateMixerButtons();
int16_t FaderKnobX(uint16_t fader);
int16_t FaderKnobTop(uint16_t level);
void MixerButtonDown(int16_t x, int16_t y);
void MixerDragFader(int16_t y);
// Records fader MixerFaderIndex's level at MultiTrkPos; 1 when the table is full.
uint16_t RecordMixEntry();
void SetFadersFromCursor();
void CursorToNextMixChange();
void ClearAllMixEntries();
void FadeToNextMixChange();
// The level in effect at `position` on a mixer table (70 before its first step).
uint16_t MixLevelAt(const uint8_t* mix, uint32_t position);
