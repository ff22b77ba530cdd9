#include "devices/soundcards.h"

#include "devices/sb16card.h"
#include "machine/config.h"

namespace vyr::devices {

void InstallConfiguredSoundCard() {
  const machine::MachineConfig& c = machine::Config();
  RemoveSb16Card();
  if (c.card == machine::CardType::Sb16) {
    // Unset jumpers stand at the card's factory settings.
    InstallSb16Card(c.card_port ? c.card_port : 0x220, static_cast<uint8_t>(c.card_irq ? c.card_irq : 5),
                    static_cast<uint8_t>(c.card_dma ? c.card_dma : 5), c.audio_out, c.audio_in);
  }
}

}  // namespace vyr::devices
