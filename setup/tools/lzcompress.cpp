/*
 * Packs a block of bytes into a header followed by LZSS data. CompressFile walks the input once,
 * follows hash chains to the longest earlier match at each position, and takes it at once without
 * looking ahead. GroupWriter lays out the resulting literals and matches in groups of eight behind
 * a flag byte.
 */
#include "setup/tools/lzcompress.h"

#include "kernel/bytes.h"
#include "lz/lzformat.h"

#include <algorithm>
#include <array>

namespace vyr::setup {
namespace {

using namespace vyr::lz;

// Matches are looked up through chains of earlier positions with the same three bytes; a
// bounded chain keeps large builds quick at a small cost in size.
constexpr uint32_t kHashBits = 15;
constexpr uint32_t kChainDepth = 128;
// The farthest back a match may start: the window holds the last 4,096 bytes.
constexpr uint32_t kMaxDistance = kWindowBytes - 1;

// Different triples may share a value: "Abc" and "abc" do, as the top three bits of the first byte
// are masked off. That costs only time, since candidates are compared byte by byte.
uint32_t Hash(const uint8_t* p) {
  return ((uint32_t{p[0]} << 10) ^ (uint32_t{p[1]} << 5) ^ p[2]) & ((1u << kHashBits) - 1);
}

class GroupWriter {
 public:
  explicit GroupWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Literal(uint8_t b) {
    Open();
    out_[flagAt_] = static_cast<uint8_t>(out_[flagAt_] | (1u << items_));
    out_.push_back(b);
    ++items_;
  }
  // A match is two bytes: position 0xABC with length kMinMatch + 2 gives 0xBC, 0xA2. The length
  // has four bits, so it may exceed kMinMatch by at most 15.
  void Match(uint32_t windowPos, uint32_t length) {
    Open();
    out_.push_back(static_cast<uint8_t>(windowPos & 0xFF));
    out_.push_back(static_cast<uint8_t>(((windowPos >> 4) & 0xF0) | (length - kMinMatch)));
    ++items_;
  }

 private:
  void Open() {
    if (items_ < 8) return;
    flagAt_ = out_.size();
    out_.push_back(0);
    items_ = 0;
  }
  std::vector<uint8_t>& out_;
  // An index, not a pointer, because out_ may reallocate as it grows.
  size_t flagAt_ = 0;
  // Starting full makes the first item open a group, so empty input gets no flag byte.
  uint32_t items_ = 8;
};

}  // namespace

std::vector<uint8_t> CompressFile(std::span<const uint8_t> data, uint8_t lastChar) {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  out.push_back(kMethodA);
  out.push_back(lastChar);
  out.resize(kHeaderBytes);
  PutLe32(out.data() + kLengthOffset, static_cast<uint32_t>(data.size()));

  std::vector<int64_t> head(size_t{1} << kHashBits, -1);
  std::vector<int64_t> prev(data.size(), -1);
  GroupWriter writer(out);
  const size_t n = data.size();
  auto insert = [&](size_t at) {
    if (at + kMinMatch > n) return;
    const uint32_t h = Hash(&data[at]);
    prev[at] = head[h];
    head[h] = static_cast<int64_t>(at);
  };
  size_t i = 0;
  while (i < n) {
    uint32_t bestLen = 0;
    size_t bestAt = 0;
    if (i + kMinMatch <= n) {
      const size_t limit = std::min<size_t>(kMaxMatch, n - i);
      int64_t cand = head[Hash(&data[i])];
      for (uint32_t depth = 0; cand >= 0 && depth < kChainDepth; ++depth, cand = prev[static_cast<size_t>(cand)]) {
        const size_t c = static_cast<size_t>(cand);
        // Chains run from newest to oldest, so the remaining candidates lie farther back still.
        if (i - c > kMaxDistance) break;
        // A match may run past i into the bytes it produces: "aaaa" becomes one literal and a
        // match of three at distance 1.
        uint32_t len = 0;
        while (len < limit && data[c + len] == data[i + len]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestAt = c;
          if (len == limit) break;
        }
      }
    }
    if (bestLen >= kMinMatch) {
      // positions count in the window from where the expander first writes
      writer.Match(static_cast<uint32_t>((bestAt + kWindowStart) & kWindowMask), bestLen);
      // Positions inside the match are indexed too, so later matches can start there.
      for (uint32_t k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      writer.Literal(data[i]);
      insert(i);
      ++i;
    }
  }
  return out;
}

}  // namespace vyr::setup
