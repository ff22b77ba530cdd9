// What each card's handler file (isr/handlers/<card>.cpp) gives the common interrupt service:
// the steps that talk to the card. Exactly one handler file is linked into each card library.
#pragma once

#include <cstdint>
#include <optional>

namespace vyr::isr {

// Where this interrupt's blocks go: the card buffer (or half) the record step reads and the one
// the play step writes. A null pointer means the card has no buffer there and nothing moves.
struct CardBlocks {
  const uint8_t* rec_source = nullptr;
  uint8_t* play_dest = nullptr;
  // The card's step has moved its blocks itself (a card that drains a queue of requests): the
  // common service only sends the end of interrupt.
  bool moved_by_card = false;
};

// Decides whether the interrupt is to be serviced (at least: IsrPcmActive is 1), and when it is,
// acknowledges the card, sets IsrBufferFlag and picks the buffers. Runs with interrupts disabled.
// nullopt: not serviced; the interrupt goes on to the previous handler.
std::optional<CardBlocks> CardServiceInterrupt();

// IsrBufferFlag at a transport start (ISRSETMODE).
uint16_t CardStartBufferFlag();

// After an interrupt that was not serviced has gone on to the previous handler. Most cards have
// nothing to do, so the common part gives an empty default (a weak definition).
void CardAfterPassOn();

// The card buffers the library allocates for the card's back-end.
enum class CardBufferLayout : uint8_t {
  TwoBuffers,  // two fixed buffers of the size asked
  OneBuffer,   // one fixed buffer, played and recorded in halves; both addresses name it
  DspWindow,   // no memory: the first two play buffers of the card's shared-memory window
  None,        // no buffers: the wave driver plays from the ring
};
CardBufferLayout CardBuffers();

// Whether ISRLOADPCMBUFFERS primes card buffers from the ring. Every card does, so the common
// part gives a default (a weak definition); the wave-driver build, which plays from the ring
// itself, defines its own.
bool CardPrimesFromRing();

}  // namespace vyr::isr
