#pragma once

#include "cards/cardcaps.h"
#include "core/transport.h"
