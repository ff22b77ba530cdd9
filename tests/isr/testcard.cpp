/*
 * Stands in for a card with steps each test scripts: interrupts are counted first, then claimed
 * only while PCM is active and claims holds.
 */
#include "testcard.h"

#include "isrdata.h"

namespace vyr::isr {

TestCard testCard;

std::optional<CardBlocks> CardServiceInterrupt() {
  ++testCard.asked;
  if (Isr.IsrPcmActive.load() != 1 || !testCard.claims) return std::nullopt;
  Isr.IsrBufferFlag.store(testCard.buffer_flag);
  return testCard.blocks;
}

uint16_t CardStartBufferFlag() { return testCard.start_flag; }

CardBufferLayout CardBuffers() { return CardBufferLayout::None; }

}  // namespace vyr::isr
