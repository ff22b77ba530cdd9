// The preference defaults that differ per build.
#include "core/program/preferences.h"

const BUILDDEFAULTS BuildDefaults = {0xD000, 4, 0x03};
