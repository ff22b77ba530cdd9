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
};

// Decides whether the interrupt is to be serviced (at least: IsrPcmActive is 1), and when it is,
// acknowledges the card, sets IsrBufferFlag and picks the buffers. Runs with interrupts disabled.
// nullopt: not serviced; the interrupt goes on to the previous handler.
std::optional<CardBlocks> CardServiceInterrupt();

// IsrBufferFlag at a transport start (ISRSETMODE).
uint16_t CardStartBufferFlag();

// Whether ISRLOADPCMBUFFERS primes card buffers from the ring. Every card does, so the common
// part gives a default (a weak definition); the wave-driver build, which plays from the ring
// itself, defines its own.
bool CardPrimesFromRing();

}  // namespace vyr::isr
