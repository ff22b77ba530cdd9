// The SoundBlaster 16 card: its DSP (reset, command and data ports), its mixer (an index port
// and a data port over 256 registers) and 16-bit auto-initialise DMA in both directions with an
// interrupt after every block, on the IRQ line and DMA channel its jumpers set (the machine
// file's [card] irq and dma).
//
// Ports, from the base:
//   +4 mixer index, +5 mixer data; register 0x82 reads the interrupt status (bit 0 an 8-bit,
//      bit 1 a 16-bit transfer's interrupt pending)
//   +6 reset: 1 then 0 stops any transfer and puts 0xAA in the DSP's read data
//   +0x0A read data, +0x0C write command or data (read: bit 7 busy), +0x0E read: bit 7 data
//      available (the read acknowledges an 8-bit interrupt), +0x0F read: acknowledges the
//      16-bit interrupt
// DSP commands (the card's, as the back-end uses them): 41 / 42 output / input rate (high byte,
// low byte); B0-BF a 16-bit transfer (bit 3 input, bit 2 auto-initialise) followed by its mode
// byte and the block length in samples minus 1 (low, high); D5 / D6 pause / continue the 16-bit
// transfer; D9 ends the auto-initialise transfer after the block in progress; E1 the version
// (4, 5).
//
// The record converter hears the machine's audio input only while the mixer's input switches
// (0x3D / 0x3E) have Line In or CD In on. Levels are kept but not applied (devices/cardconverter.h).
#pragma once

#include "devices/cardconverter.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace vyr::devices {

class Sb16Card {
 public:
  Sb16Card(uint16_t base, uint8_t irq, uint8_t dma, std::string out_endpoint, std::string in_endpoint);
  ~Sb16Card();
  Sb16Card(const Sb16Card&) = delete;
  Sb16Card& operator=(const Sb16Card&) = delete;

  uint16_t Base() const { return base_; }
  uint8_t Irq() const { return irq_; }
  uint8_t Dma() const { return dma_; }
  uint8_t MixerRegister(uint8_t index) const { return mixer_[index]; }
  uint8_t MixerIndex() const { return mixer_index_; }
  const CardConverter& Converter() const { return converter_; }
  uint32_t OutputRate() const { return out_rate_; }
  uint32_t InputRate() const { return in_rate_; }
  // Every byte written to the DSP's command port, in order.
  const std::vector<uint8_t>& DspBytes() const { return dsp_bytes_; }
  // Tests: a DSP that never clears its busy bit, or never answers a reset, as a card at another
  // address than the program's setting or a dead one.
  void SetStuckBusy(bool stuck) { stuck_busy_ = stuck; }

 private:
  uint8_t ReadPort(uint16_t port);
  void WritePort(uint16_t port, uint8_t value);
  void DspWrite(uint8_t value);
  void RunCommand();
  void BlockDone();
  void UpdateInput();

  uint16_t base_;
  uint8_t irq_;
  uint8_t dma_;
  uint32_t ports_ = 0;
  CardConverter converter_;
  std::array<uint8_t, 256> mixer_{};
  uint8_t mixer_index_ = 0;
  uint8_t irq_status_ = 0;
  bool in_reset_ = false;
  bool stuck_busy_ = false;
  std::deque<uint8_t> read_data_;
  uint8_t last_read_ = 0;
  std::vector<uint8_t> command_;  // the command byte and the arguments so far
  std::vector<uint8_t> dsp_bytes_;
  uint32_t out_rate_ = 22050, in_rate_ = 22050;
};

// The card the machine file describes, on the bus; none unless [card] type = sb16.
Sb16Card* InstalledSb16Card();
Sb16Card* InstallSb16Card(uint16_t base, uint8_t irq, uint8_t dma, std::string out_endpoint, std::string in_endpoint);
void RemoveSb16Card();

}  // namespace vyr::devices
