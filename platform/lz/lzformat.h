// The single-file compressed format, as the expander reads it and the build's compressor
// writes it: "SZDD" 88 F0 27 33, the method 'A', the last character of the expanded name
// (which the compressed name replaces with '_'), the expanded length (32 bits, little-endian);
// then groups of a flag byte and eight items, lowest bit first: 1 a literal byte, 0 a match of
// two bytes giving a window position (12 bits: the low byte, then the high nibble of the
// second byte) and a length of 3 to 18 (its low nibble + 3). The window starts filled with
// spaces and is first written at 4,096 - 16.
#pragma once

#include <array>
#include <cstdint>

namespace vyr::lz {

constexpr std::array<uint8_t, 8> kMagic = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr uint8_t kMethodA = 'A';
constexpr uint32_t kHeaderBytes = 14;
constexpr uint32_t kMethodOffset = 8, kLastCharOffset = 9, kLengthOffset = 10;
constexpr uint32_t kWindowBytes = 4096;
constexpr uint32_t kWindowMask = kWindowBytes - 1;
constexpr uint32_t kWindowStart = kWindowBytes - 16;
constexpr uint8_t kWindowFill = ' ';
constexpr uint32_t kMinMatch = 3, kMaxMatch = 18;

}  // namespace vyr::lz
