#pragma once

#include "core/viewbuttons.h"
#include "core/viewcursors.h"
#include "core/viewdraw.h"
#include "core/viewgeometry.h"
#include "core/viewzoom.h"
#include "core/windowlayout.h"
