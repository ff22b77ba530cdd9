// The check of a preferences record read from VYR.PRF: whatever bytes the file held, every value
// the editor uses is one it can work with, so that the program always starts usable.
#pragma once

#include "core/program/preferences.h"

#include <cstdint>

// Puts every field of `prefs` that lies outside its range, and every window position that is off
// a screen of `layout`, back to its value in `defaults`. Returns how many fields it put back.
// Values the file format allows stay (a wave device of 0xFFFF is "none chosen"); the card's own
// settings are checked by its back-end when it starts.
uint16_t CheckPreferences(PREFERENCES& prefs, const PREFERENCES& defaults, const PREFSLAYOUT& layout);

constexpr const char kPrefsDamagedText[] =
    "The Preferences File VYR.PRF Holds Settings\nThat Are Out Of Range Or Off The Screen!\nThey Have Been Set "
    "Back To Their Defaults.";
