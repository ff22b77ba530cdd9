#pragma once

#include "core/peakfile.h"
#include "core/sounddata.h"
#include "core/soundfile.h"
