#pragma once

#include "core/filedialogs.h"
