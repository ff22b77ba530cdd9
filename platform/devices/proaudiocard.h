// The Pro Audio 16 card: sample-rate and block-length timers, converter control registers, one
// 16-bit DMA channel in auto-initialise mode with an interrupt after every block, and a mixer of
// 32-bit controls that the maker's mixer library (peers/mmmixer) reaches through two ports. The
// IRQ line and DMA channel are its jumpers (the machine file's [card] irq and dma).
//
// Ports, from the base:
//   +0x801 interrupt status: bit 3 a block's interrupt is pending; any write clears it
//   +0x802 bits 6-7 set: the transfer runs; cleared: it stops
//   +0x803 bit 3: a block raises the interrupt (reads 0x00 at power-on; an absent card 0xFF)
//   +0xC02 bit 7 board on, bit 6 DMA on, bit 4 the direction (1 play, 0 record)
//   +0x1000 rate count D, +0x1001 block length in samples, each low byte then high byte after
//      0x36 (rate) or 0x74 (length) to the timer control +0x1003; +0xBC02 the rate prescaler P:
//      the rate is 441000 x P / D Hz, taken as the nearest of the card's five rates
//   +0x8000 to +0x8003 configuration, kept as written
//   +0x400 selects a mixer control (0-15; reads back the selection), +0x401 its value a byte at
//      a time from the low byte (the byte count restarts at every selection), +0x402 its route
//      (what the mixer library's ordinal 11 sets: 16 routes an input to the recording)
// The record converter hears the machine's audio input while an input control (2 Line In, 3 CD
// In, 4 Mic In) routed to the recording has a level other than 0; the play output is silent
// while the play level control (5) is 0. Levels are kept but not applied otherwise
// (devices/cardconverter.h).
#pragma once

#include "devices/cardconverter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::devices {

class ProAudioCard {
 public:
  static constexpr int kControls = 16;
  static constexpr uint8_t kRouteRecord = 16;

  ProAudioCard(uint16_t base, uint8_t irq, uint8_t dma, std::string out_endpoint, std::string in_endpoint);
  ~ProAudioCard();
  ProAudioCard(const ProAudioCard&) = delete;
  ProAudioCard& operator=(const ProAudioCard&) = delete;

  uint16_t Base() const { return base_; }
  const CardConverter& Converter() const { return converter_; }
  uint32_t Control(int index) const { return controls_[index]; }
  uint8_t Route(int index) const { return routes_[index]; }
  uint8_t Register(uint16_t offset) const;
  uint32_t Rate() const;

 private:
  uint8_t ReadPort(uint16_t port);
  void WritePort(uint16_t port, uint8_t value);
  void Update();
  void BlockDone();
  void UpdateMixer();

  uint16_t base_;
  uint8_t irq_;
  uint8_t dma_;
  std::vector<uint32_t> ports_;
  CardConverter converter_;
  uint8_t status_ = 0, reg802_ = 0, reg803_ = 0, regC02_ = 0, prescaler_ = 2, timer_control_ = 0;
  uint16_t rate_count_ = 20, block_count_ = 0;
  bool rate_high_ = false, block_high_ = false;
  std::array<uint8_t, 4> config_{};
  std::array<uint32_t, kControls> controls_{};
  std::array<uint8_t, kControls> routes_{};
  uint8_t selected_ = 0;
  uint8_t byte_ = 0;
};

ProAudioCard* InstalledProAudioCard();
ProAudioCard* InstallProAudioCard(uint16_t base, uint8_t irq, uint8_t dma, std::string out_endpoint,
                                  std::string in_endpoint);
void RemoveProAudioCard();

}  // namespace vyr::devices
