// The CardD boards: the library acknowledges every serviced interrupt with a write of 0 to the
// board's port 4 and reads which buffer the card has finished from bit 2 of its status register.
#pragma once

#include "isrdata.h"

#include "isa.h"

namespace vyr::isr {

constexpr uint16_t kCardDAckPort = 4;
constexpr uint8_t kCardDBufferBit = 0x04;

// 1 when status bit 2 reads 0 (buffer 1, or the first halves), else 0.
inline uint16_t CardDBufferFlag() { return (inp(Isr.CardBasePort) & kCardDBufferBit) == 0 ? 1 : 0; }

// The board cannot be asked whether it interrupted, so the controller is: a spurious interrupt
// (the line dropped before it was acknowledged, which the controllers report on IRQ 7 and 15)
// comes in with the line's in-service bit clear. Such an interrupt must move no block.
inline bool CardDLineInService() {
  constexpr uint8_t kReadInService = 0x0B, kReadRequests = 0x0A;
  const uint8_t vector = Isr.PcmVectorNum;
  const uint8_t line = static_cast<uint8_t>(vector >= 0x70 ? vector - 0x70 : vector - 0x08);
  outp(Isr.PcmEoiPort, kReadInService);
  const uint8_t inService = static_cast<uint8_t>(inp(Isr.PcmEoiPort));
  outp(Isr.PcmEoiPort, kReadRequests);
  return (inService & (1u << (line & 7))) != 0;
}

}  // namespace vyr::isr
