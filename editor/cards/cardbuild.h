// The start-up, shutdown and transport flow the card builds (all but the MultiMedia one) share.
// Each card's back-end passes its build and the steps that talk to its own board; a step it
// does not have is nullptr.
#pragma once

#include "cards/cardcaps.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CARDBUILDSTEPS {
  CARDBUILD build;
  const char* invalidAddressText;  // shown when the board address is 0
  bool dmaBuild;  // unmasks at every start; masks channel CardDma at the stop, resets it at shutdown
  void (*programCard)(uint16_t play, uint16_t record);  // board registers and DMA of a start
  void (*quietCard)();                                   // the acknowledge or quieting access of a stop
  void (*stopCommand)();                                 // the card's own stop at the end of a transfer
  void (*quietAtShutdown)();  // the card's own quieting at shutdown, before the hardware is restored
  void (*abandonTransfer)();  // after a drain the card never answered: stops the card outright
  void (*afterWaveSearch)();  // the card's own search of start-up that follows the wave devices'
  // The card's own step of start-up once the live settings are copied; non-zero ends the
  // start-up with that result (the step has shown its message where it has one).
  uint16_t (*afterLiveSettings)() = nullptr;
};

// Shown when a play's stop found the card raising no interrupt (its jumpers and the settings
// differ, or the card is dead): the card has been stopped outright.
constexpr const char kNoInterruptText[] =
    "The SoundCard Raised No Interrupt!\nThe Play Was Stopped.\nCheck Setup Options!";

// The 16-bit DMA channel a build's DMA setting means: PA and SB settings 0, 1, 2 are channels
// 5, 6, 7; the other builds' settings are the channel itself.
uint16_t DmaChannelOfSetting(CARDBUILD build, uint16_t setting);
// Every channel a build's DMA setting uses: the CardD builds' pair (0 "5 & 6", 2 "6 & 7"), the
// one channel of the others.
std::vector<uint16_t> DmaChannelsOfSetting(CARDBUILD build, uint16_t setting);

// The IRQ a build's interrupt setting means; nullopt for a setting outside the card's list.
std::optional<uint16_t> IrqOfSetting(CARDBUILD build, uint16_t setting);

uint16_t CardBuildInitialize(const CARDBUILDSTEPS& steps);
void CardBuildShutdown(const CARDBUILDSTEPS& steps);
void CardBuildSetInterrupt(const CARDBUILDSTEPS& steps);
uint16_t CardBuildLockWaveDriver();
void CardBuildUnlockWaveDriver();
uint16_t CardBuildStartTransport(const CARDBUILDSTEPS& steps, uint16_t play, uint16_t record);
void CardBuildStopTransport(const CARDBUILDSTEPS& steps);
void CardBuildStopTransfer(const CARDBUILDSTEPS& steps);
// The two halves of card buffer A, the first play load of the builds that play in halves.
void CardBuildPreparePlayBuffers();
