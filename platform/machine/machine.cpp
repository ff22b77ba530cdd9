/*
 * Returns the simulated PC to its starting state by running each module's own reset in a fixed
 * order, the clock first.
 */
#include "machine/machine.h"

#include "machine/clock.h"
#include "machine/config.h"
#include "machine/cpu.h"
#include "machine/dma.h"
#include "machine/gameport.h"
#include "machine/irqforce.h"
#include "machine/physmem.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "machine/vds.h"
#include "machine/vectors.h"

namespace vyr::machine {

void ResetMachine() {
  // Any configured mode other than Virtual passes false.
  ResetClock(Config().clock == ClockMode::Virtual);
  ClearForcedIrqs();
  ResetCpu();
  UseConfiguredMemoryLayout();
  ResetPic();
  ResetDma();
  ResetPorts();
  ResetVectors();
  ResetVds();
  ResetGamePort();
}

}  // namespace vyr::machine
