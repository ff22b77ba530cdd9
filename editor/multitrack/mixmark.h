// The marked mixer area: a span of the timeline drawn as a focus rectangle in the active track's
// envelope band, marked in the view's bottom strip, dragged to move the steps inside it, or
// cleared of them.
#pragma once

#include "win.h"

#include <cstdint>

extern uint16_t MixMarkingFlag;
extern RECT MixMarkRect;         // as drawn; left 0 = not drawn
extern int16_t MixMarkDragLeft;  // the rectangle's left when a drag of it began; 0 = no drag

void DrawMarkedMixArea();
void EraseMarkedMixArea();
// The rectangle was painted over: it counts as not drawn.
void ForgetMarkedMixArea();
// Where the button went down, from which a drag of the mark is measured.
void NoteMixMarkPress(int16_t x);
void StartMarkingMixArea(int16_t x);
void TrackMarkingMixArea(int16_t x);
void EndMarkingMixArea(int16_t x);
// A mouse move with the button held and no Shift or Ctrl: drags the mark, starts its drag, or
// clears it when the mouse is outside it above the bottom strip.
void TrackMarkedMixArea(int16_t x, int16_t y);
// The button released: a drag of the mark moves its steps.
void EndMarkedMixDrag(int16_t x);
void MoveMarkedMixEntries();
void ClearMarkedMixEntries();
