// Edit lists written byte by byte for the end-to-end tests that start from a stored session: the
// file table, the region table and the play sequence, each a block of fixed records closed by a
// record of 0xFF bytes.
#pragma once

#include "bytes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::e2e::edl {

struct Region {
  std::string name;  // at most 23 characters
  uint32_t begin = 0, end = 0;  // byte offsets in the file's samples
  uint16_t file = 0;
};

struct Entry {
  uint16_t region = 0;
  uint32_t cue = 0;  // the packed SMPTE cue point, 0 for none
};

// The edit list of `paths` (DOS paths), the session at `rate`, with `regions` and one play
// sequence of `sequence`.
inline std::vector<uint8_t> EditListBytes(const std::vector<std::string>& paths, uint16_t rate,
                                          const std::vector<Region>& regions, const std::vector<Entry>& sequence) {
  std::vector<uint8_t> e;
  auto block = [&](size_t count, uint16_t size) {
    e.resize(e.size() + 4);
    SetLe16(e, e.size() - 4, static_cast<uint16_t>(count + 1));
    SetLe16(e, e.size() - 2, size);
  };
  auto record = [&](uint16_t size) {
    e.resize(e.size() + size, 0);
    return e.size() - size;
  };
  block(paths.size(), 130);
  for (const std::string& p : paths) {
    const size_t at = record(130);
    std::copy(p.begin(), p.end(), e.begin() + static_cast<long>(at));
  }
  e.insert(e.end(), 130, 0xFF);
  SetLe16(e, 4 + 122, rate);  // the session's rate lives in the first file record
  block(regions.size(), 40);
  for (const Region& r : regions) {
    const size_t at = record(40);
    std::copy(r.name.begin(), r.name.end(), e.begin() + static_cast<long>(at));
    SetLe32(e, at + 24, r.begin);
    SetLe32(e, at + 28, r.end);
    SetLe16(e, at + 32, r.file);
  }
  e.insert(e.end(), 40, 0xFF);
  block(sequence.size(), 6);
  for (const Entry& s : sequence) {
    const size_t at = record(6);
    SetLe16(e, at, s.region);
    SetLe32(e, at + 2, s.cue);
  }
  e.insert(e.end(), 6, 0xFF);
  return e;
}

}  // namespace vyr::e2e::edl
