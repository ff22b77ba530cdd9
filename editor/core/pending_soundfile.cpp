/*
 * Holds the sound and peak file handles, both initially 0.
 */
#include "core/pending_soundfile.h"

HFILE HandleSoundFile = 0;
HFILE HandlePeakFile = 0;
