// The whole simulated PC at once.
#pragma once

namespace vyr::machine {

// Tests: the machine as at power-on, in the configured clock mode: clock at zero with no events,
// zeroed memory of the configured layout, only the machine's own controllers on the bus, both
// interrupt controllers and the DMA controller as the BIOS leaves them, every vector at its
// power-on handler, the interrupt flag set, no DMA region locked, the game port released and no
// forced interrupt waiting. Device models are unmapped and must be created again.
void ResetMachine();

}  // namespace vyr::machine
