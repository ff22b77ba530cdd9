// DOS services as the programs call them through Windows: the DOS-call entry and its wrappers.
#pragma once

#include "wintypes.h"
#include "kernel/windos.h"
