// The sound card the machine file's [card] section describes, put on the bus at start-up with
// its jumpers (port, irq, dma) and its converters on the machine's audio endpoints ([audio] out
// and in). The SoundBlaster 16 and the Pro Audio 16 are modelled; any other type installs nothing.
#pragma once

namespace vyr::devices {

void InstallConfiguredSoundCard();

}  // namespace vyr::devices
