// The build's compressor for the distribution set: the single-file format the installer's
// expansion library reads (platform/lz/lzformat.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vyr::setup {

// The whole compressed file: header (with `lastChar`, the character the compressed name
// replaces with '_') and the LZSS data of `data`.
std::vector<uint8_t> CompressFile(std::span<const uint8_t> data, uint8_t lastChar);

}  // namespace vyr::setup
