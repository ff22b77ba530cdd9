// The file-expansion library.
#pragma once

#include "wintypes.h"
#include "lz/lzfuncs.h"
