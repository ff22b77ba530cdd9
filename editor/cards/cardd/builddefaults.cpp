// The preference defaults that differ per build.
#include "core/program/preferences.h"

const BUILDDEFAULTS BuildDefaults = {0x0000, 16, 0x80};
