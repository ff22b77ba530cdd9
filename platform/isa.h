// ISA hardware as the interrupt library and the back-ends program it: ports, the CPU
// interrupt flag, interrupt vectors, Virtual DMA Services and the BIOS game-port service.
#pragma once

#include "wintypes.h"
#include "machine/isaapi.h"
