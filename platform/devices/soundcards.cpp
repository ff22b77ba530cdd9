#include "devices/soundcards.h"

#include "devices/proaudiocard.h"
#include "devices/sb16card.h"
#include "machine/config.h"

namespace vyr::devices {

void InstallConfiguredSoundCard() {
  const machine::MachineConfig& c = machine::Config();
  RemoveSb16Card();
  RemoveProAudioCard();
  // Unset jumpers stand at the card's factory settings.
  const auto jumper = [](uint32_t set, uint32_t factory) { return static_cast<uint8_t>(set ? set : factory); };
  if (c.card == machine::CardType::Sb16)
    InstallSb16Card(c.card_port ? c.card_port : 0x220, jumper(c.card_irq, 5), jumper(c.card_dma, 5), c.audio_out,
                    c.audio_in);
  else if (c.card == machine::CardType::ProAudio)
    InstallProAudioCard(c.card_port ? c.card_port : 0x388, jumper(c.card_irq, 10), jumper(c.card_dma, 5), c.audio_out,
                        c.audio_in);
}

}  // namespace vyr::devices
