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

}  // namespace vyr::isr
