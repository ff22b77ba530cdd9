// The sound card the machine file's [card] section describes, put on the bus at start-up with
// its jumpers (port, irq, dma) and its converters on the machine's audio endpoints ([audio] out
// and in). Only the SoundBlaster 16 is modelled yet; any other type installs nothing.
#pragma once

namespace vyr::devices {

void InstallConfiguredSoundCard();

}  // namespace vyr::devices
