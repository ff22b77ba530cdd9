#pragma once

#include "win.h"

#include <array>
#include <cstdint>

// The waveform views and their button bars.
constexpr int16_t ButtonHeight = 22;
void CreateFullViewButtons();
void RelabelPlayMrkButton(bool loop);
void CreateSoundFileButtons();
