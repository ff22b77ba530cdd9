// Moving one block between the ring and a card buffer: the record and play steps of the
// interrupt service, shared by every card's handler and by the priming of the card buffers.
#pragma once

#include <cstdint>

namespace vyr::isr {

// Record step: stores the card's block at the record head and advances it, wrapping to the
// start of the record side. `noteLast` keeps the block's address for ISRGETLASTRECBUFFADDR.
void StoreRecordBlock(const uint8_t* source, bool noteLast = true);

// Play step: the next queued block into dest with the underrun and played counts kept, or
// silence and one more underrun when the play side is empty.
void DeliverPlayBlock(uint8_t* dest);

// The next queued block into dest and the play tail advanced, or silence with the tail left
// when the play side is empty; counts nothing. True when a block was taken.
bool TakePlayBlock(uint8_t* dest);

}  // namespace vyr::isr
