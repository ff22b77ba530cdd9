// The sound card the machine file's [card] section describes, put on the bus at start-up with
// its jumpers (port, irq, dma) and its converters on the machine's audio endpoints ([audio] out
// and in). The SoundBlaster 16, the Pro Audio 16, the MultiSound (with its shared-memory window at
// [card] mem and its maker's wave driver unless [card] driver = no) and the CardD and CardD Plus
// (with [card] digital_io and calibration) are modelled; any other type installs nothing.
#pragma once

namespace vyr::devices {

void InstallConfiguredSoundCard();

}  // namespace vyr::devices
