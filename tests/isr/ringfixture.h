// A ring and two card buffers in the machine's memory, with block patterns that show order:
// every word of block n holds n, so a dropped, doubled or reordered block shows at once.
#pragma once

#include "isrdata.h"
#include "testcard.h"
#include "vyrisr.h"

#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/physmem.h"
#include "machine/pic.h"
#include "machine/ports.h"
#include "machine/vectors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace vyr::isr {

class IsrRingTest : public ::testing::Test {
 protected:
  // The ring lies in extended memory as the editor's page-locked block does; the card buffers
  // lie in conventional memory.
  static constexpr uint32_t kRingLinear = 0x200000;
  static constexpr uint32_t kRingBytes = 0x20000;
  static constexpr uint32_t kCardRecLinear = 0x40000;
  static constexpr uint32_t kCardPlayLinear = 0x48000;
  static constexpr uint16_t kCardBufferBytes = 0x4000;

  void SetUp() override {
    machine::ResetMachine();
    IsrLibInit();
    testCard = TestCard{};
    ring = machine::PhysPtr(kRingLinear);
    middle = ring + kRingBytes / 2;
    std::memset(ring, 0x55, kRingBytes);
    cardRec = machine::PhysPtr(kCardRecLinear);
    cardPlay = machine::PhysPtr(kCardPlayLinear);
    std::memset(cardRec, 0x55, kCardBufferBytes);
    std::memset(cardPlay, 0x55, kCardBufferBytes);
    testCard.blocks = CardBlocks{cardRec, cardPlay};
    ISRINITFIFOPTR(ring, middle);
  }

  // Fills `bytes` at p with the word `pattern`.
  static void Fill(uint8_t* p, uint32_t bytes, uint16_t pattern) {
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
      p[i] = static_cast<uint8_t>(pattern & 0xFF);
      p[i + 1] = static_cast<uint8_t>(pattern >> 8);
    }
  }

  // The word pattern every word of the block holds, or -1 when its words differ.
  static int32_t PatternOf(const uint8_t* p, uint32_t bytes) {
    uint16_t first = static_cast<uint16_t>(p[0] | (p[1] << 8));
    for (uint32_t i = 2; i + 1 < bytes; i += 2) {
      if (static_cast<uint16_t>(p[i] | (p[i + 1] << 8)) != first) return -1;
    }
    return first;
  }

  uint8_t* Slot(uint16_t n, uint16_t blockBytes) {
    return ring + static_cast<uint32_t>(n) * blockBytes;
  }

  uint8_t* ring = nullptr;
  uint8_t* middle = nullptr;
  uint8_t* cardRec = nullptr;
  uint8_t* cardPlay = nullptr;
};

}  // namespace vyr::isr
