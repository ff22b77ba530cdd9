// Raster operations as truth tables applied bit by bit to 24-bit pixels. A binary operation
// (R2_*) combines pen P and destination D; a ternary one (BitBlt codes) brush P, source S and D.
#pragma once

#include "gdi/color.h"

#include <cstdint>

namespace vyr::gdi {

// mode 1..16; the bits of mode - 1 are the results for (P, D) = (0,0), (0,1), (1,0), (1,1).
constexpr uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
  const unsigned table = static_cast<unsigned>(mode - 1) & 0xF;
  uint32_t r = 0;
  if (table & 1) r |= ~p & ~d;
  if (table & 2) r |= ~p & d;
  if (table & 4) r |= p & ~d;
  if (table & 8) r |= p & d;
  return r & kPixelMask;
}

// The result byte of a ternary code is bits 16..23; bit i is the result for
// i = P * 4 + S * 2 + D.
constexpr uint32_t Rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
  const unsigned table = (rop >> 16) & 0xFF;
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(table & (1u << i))) continue;
    const uint32_t tp = (i & 4) ? p : ~p;
    const uint32_t ts = (i & 2) ? s : ~s;
    const uint32_t td = (i & 1) ? d : ~d;
    r |= tp & ts & td;
  }
  return r & kPixelMask;
}

// Whether a ternary code reads the brush or the source (else the operand is ignored).
constexpr bool RopUsesPattern(uint32_t rop) {
  const unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}
constexpr bool RopUsesSource(uint32_t rop) {
  const unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}

}  // namespace vyr::gdi
