// The CardD and CardD Plus cards: 16-bit stereo converters at 32000, 44100 or 48000 Hz on a pair
// of channels of the second DMA controller, an interrupt after every block, a self-calibration,
// an input monitor, and an optional digital I/O card at the base port - 8. The DMA pair and the
// IRQ line are chosen by the program through the DMA control register, not by jumpers; only the
// base port is (the machine file's [card] port).
//
// Ports, from the base:
//   +0 write: control: bits 0-1 monitor mode (1 = the play output; any other mode mutes it),
//      bit 4 calibration (written 0, then 1, starts one), bits 6-7 the rate (64 = 48000,
//      128 = 44100, 192 = 32000 Hz); read: status: bit 1 calibrating, bit 2 the buffer toggle
//   +1 write (CardD Plus): block size in 512-byte units minus 1 (7 at power-on)
//   +2 write: DMA and interrupt control: bit 2 runs the transfer, bits 3-4 the IRQ (0 IRQ 7,
//      8 IRQ 10, 16 IRQ 15, 24 IRQ 3). CardD Plus: bits 0-1 the play channel (1 DMA 5, 2 DMA 6),
//      bits 6-7 the record channel (0x80 DMA 6, 0xC0 DMA 7), both may run at once, one block of
//      the size above in each half of each channel's area. CardD: bit 1 the pair (0 DMA 5 & 6,
//      2 DMA 6 & 7); both channels move the same way (as the first channel's mode says), one
//      block per channel's programmed count, alternating
//   +4 write: clears the interrupt
//   +6 write: bit 0 the digital input selected
// The buffer toggle (status bit 2) is set while the card works the first channel of a CardD's
// pair, or the first halves of a CardD Plus's areas, and clear on the other; a CardD keeps it
// from one transfer to the next, a CardD Plus starts every transfer on the first halves.
//
// Digital I/O card, from its base: +6 reads 0xA5 (its id) and selects a register (index) when
// written, +4 reads and writes the selected one. A faulty card does not hold register 0x25.
// The digital input hears the machine's audio input while the card is there; without it the
// digital input is silent. Samples pass through unchanged (devices/cardconverter.h).
#pragma once

#include "devices/cardconverter.h"

#include <array>
#include <cstdint>
#include <string>

namespace vyr::devices {

enum class DIGITALIO : uint8_t { None, Present, Faulty };

struct CARDDOPTIONS {
  bool plus = false;
  uint16_t base = 0x1C8;
  DIGITALIO digital_io = DIGITALIO::Present;
  bool calibration_stuck = false;  // the calibration never ends
};

class CardDCard {
 public:
  CardDCard(const CARDDOPTIONS& options, std::string out_endpoint, std::string in_endpoint);
  ~CardDCard();
  CardDCard(const CardDCard&) = delete;
  CardDCard& operator=(const CardDCard&) = delete;

  uint16_t Base() const { return options_.base; }
  bool Plus() const { return options_.plus; }
  uint8_t Control() const { return control_; }
  uint8_t DmaControl() const { return dma_control_; }
  uint8_t InputRegister() const { return input_; }
  uint8_t BlockSize() const { return block_size_; }
  uint8_t Status() const;
  uint32_t Rate() const;
  uint8_t Irq() const;
  uint32_t Calibrations() const { return calibrations_; }
  uint8_t DigitalRegister(uint8_t index) const { return dio_[index & 0x0F]; }
  const CardConverter& PlayConverter() const { return play_; }
  const CardConverter& RecordConverter() const { return record_; }
  // The buffer toggle: set while the card works the first channel (or halves).
  bool OnFirst() const { return on_first_; }
  // Tests: the toggle as a transfer of an odd or even number of blocks left it.
  void SetOnFirst(bool on_first) { on_first_ = on_first; }

 private:
  uint8_t ReadPort(uint16_t port);
  void WritePort(uint16_t port, uint8_t value);
  uint8_t ReadDigitalIo(uint16_t port);
  void WriteDigitalIo(uint16_t port, uint8_t value);
  void WriteControl(uint8_t value);
  void WriteDmaControl(uint8_t value);
  void Start();
  void Stop();
  void BlockDone(bool from_play);
  void UpdateRouting();

  CARDDOPTIONS options_;
  uint32_t ports_ = 0, dio_ports_ = 0;
  CardConverter play_, record_;
  uint8_t control_ = 0x10 | 128, dma_control_ = 0, input_ = 0, block_size_ = 7;
  bool calibrating_ = false;
  uint64_t calibration_end_ = 0;
  uint32_t calibrations_ = 0;
  bool calibration_armed_ = false;  // bit 4 was written 0
  bool on_first_ = true;
  uint8_t first_channel_ = 0, second_channel_ = 0;
  std::array<uint8_t, 16> dio_{};
  uint8_t dio_index_ = 0;
};

CardDCard* InstalledCardDCard();
CardDCard* InstallCardDCard(const CARDDOPTIONS& options, std::string out_endpoint, std::string in_endpoint);
void RemoveCardDCard();

}  // namespace vyr::devices
