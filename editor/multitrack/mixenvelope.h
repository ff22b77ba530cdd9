// Each track's volume automation drawn as a step graph in the lower band of its MultiTrack row.
#pragma once

#include <cstdint>

// The y of a level in a band from `bandTop` to `bandBottom` (bottom > top).
int16_t EnvelopeY(uint16_t level, int16_t bandTop, int16_t bandBottom);
void PaintMixEnvelopes();
void RefreshMixEnvelopes();
