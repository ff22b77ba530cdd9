#pragma once

#include "core/views/timedisplay.h"
#include "core/views/timeview.h"
#include "sync/smptetime.h"
