#pragma once

#include "cards/cardcaps.h"
#include "core/transport/transport.h"
