// The preference defaults that differ per build.
#include "core/preferences.h"

const BUILDDEFAULTS BuildDefaults = {0xD000, 4, 0x03};
