#include "devices/soundcards.h"

#include "devices/carddcard.h"
#include "devices/multisoundcard.h"
#include "devices/proaudiocard.h"
#include "devices/sb16card.h"
#include "machine/config.h"

namespace vyr::devices {
namespace {

DIGITALIO DigitalIoOf(machine::MachineConfig::DigitalIo d) {
  switch (d) {
    case machine::MachineConfig::DigitalIo::None: return DIGITALIO::None;
    case machine::MachineConfig::DigitalIo::Faulty: return DIGITALIO::Faulty;
    default: return DIGITALIO::Present;
  }
}

}  // namespace

void InstallConfiguredSoundCard() {
  const machine::MachineConfig& c = machine::Config();
  RemoveSb16Card();
  RemoveProAudioCard();
  RemoveMultiSoundCard();
  RemoveCardDCard();
  // Unset jumpers stand at the card's factory settings.
  const auto jumper = [](uint32_t set, uint32_t factory) { return static_cast<uint8_t>(set ? set : factory); };
  if (c.card == machine::CardType::Sb16)
    InstallSb16Card(c.card_port ? c.card_port : 0x220, jumper(c.card_irq, 5), jumper(c.card_dma, 5), c.audio_out,
                    c.audio_in);
  else if (c.card == machine::CardType::ProAudio)
    InstallProAudioCard(c.card_port ? c.card_port : 0x388, jumper(c.card_irq, 10), jumper(c.card_dma, 5), c.audio_out,
                        c.audio_in);
  else if (c.card == machine::CardType::MultiSound)
    InstallMultiSoundCard(c.card_port ? c.card_port : 0x290, c.card_mem ? c.card_mem : 0xD0000, c.card_driver,
                          c.audio_out, c.audio_in);
  else if (c.card == machine::CardType::CardD || c.card == machine::CardType::CardDPlus)
    InstallCardDCard(CARDDOPTIONS{c.card == machine::CardType::CardDPlus, c.card_port ? c.card_port : uint16_t{0x1C8},
                                  DigitalIoOf(c.card_digital_io), c.card_calibration_stuck},
                     c.audio_out, c.audio_in);
}

}  // namespace vyr::devices
