// The Windows-like API the programs see: KERNEL, GDI and USER.
#pragma once

#include "wintypes.h"
#include "kernel/winkernel.h"
#include "gdi/wingdi.h"
#include "user/winuser.h"
#include "user/controls/winctl.h"
