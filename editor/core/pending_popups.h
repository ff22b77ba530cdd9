#pragma once

#include "win.h"

#include <array>
#include <cstdint>

// The shared popup class.
