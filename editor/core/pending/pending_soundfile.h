#pragma once

#include "core/files/peakfile.h"
#include "core/files/sounddata.h"
#include "core/files/soundfile.h"
