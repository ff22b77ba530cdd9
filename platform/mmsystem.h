// The MultiMedia wave functions.
#pragma once

#include "wintypes.h"
#include "mm/wavefuncs.h"
