#pragma once

#include "core/timedisplay.h"
#include "core/timeview.h"
#include "sync/smptetime.h"
