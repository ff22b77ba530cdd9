#pragma once

#include "core/files/filedialogs.h"
