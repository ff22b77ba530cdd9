// The cards that play and record in the two halves of one card buffer: each serviced interrupt
// toggles IsrBufferFlag (1: the first half, 0: the second) and both steps use that half.
#pragma once

#include "cardhook.h"
#include "isrdata.h"

namespace vyr::isr {

inline CardBlocks NextHalf() {
  const uint16_t flag = Isr.IsrBufferFlag.load(std::memory_order_relaxed) == 1 ? 0 : 1;
  Isr.IsrBufferFlag.store(flag, std::memory_order_release);
  uint8_t* half = Isr.lpIsrBuffer1;
  if (half != nullptr && flag == 0) half += Isr.IsrBlockBytes;
  return CardBlocks{half, half};
}

}  // namespace vyr::isr
