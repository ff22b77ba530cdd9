#pragma once

#include "core/views/viewbuttons.h"
#include "core/views/viewcursors.h"
#include "core/views/viewdraw.h"
#include "core/views/viewgeometry.h"
#include "core/views/viewzoom.h"
#include "core/views/windowlayout.h"
