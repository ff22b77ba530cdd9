#pragma once

#include "core/aboutbox.h"
#include "core/drawroutines.h"
#include "core/messagepopup.h"
#include "core/pathsetup.h"
#include "core/popupclass.h"
#include "core/progresspopup.h"
