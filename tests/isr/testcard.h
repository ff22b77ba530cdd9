// The card the ring tests plug into the interrupt service in place of a real card's steps.
#pragma once

#include "cardhook.h"

#include <cstdint>

namespace vyr::isr {

struct TestCard {
  bool claims = true;        // the card says the interrupt is its own
  uint16_t buffer_flag = 0;  // what the card's step sets IsrBufferFlag to
  uint16_t start_flag = 0;   // IsrBufferFlag after ISRSETMODE
  CardBlocks blocks;         // where the record step reads and the play step writes
  int asked = 0;             // interrupts the card's step saw
};

extern TestCard testCard;

}  // namespace vyr::isr
