#pragma once

#include "core/popups/aboutbox.h"
#include "core/popups/drawroutines.h"
#include "core/popups/messagepopup.h"
#include "core/popups/pathsetup.h"
#include "core/popups/popupclass.h"
#include "core/popups/progresspopup.h"
