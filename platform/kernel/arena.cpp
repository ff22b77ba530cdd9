#include "kernel/arena.h"

#include <algorithm>

namespace vyr::kernel {

uint32_t Arena::GapEnd(uint32_t at) const {
  auto next = used_.upper_bound(at);
  return next == used_.end() ? end_ : next->first;
}

std::optional<uint32_t> Arena::Allocate(uint32_t size) {
  const uint64_t need = Round(size);
  uint32_t cursor = (begin_ + kAlign - 1) & ~(kAlign - 1);
  for (const auto& [start, len] : used_) {
    if (start >= cursor && start - cursor >= need) break;
    cursor = std::max(cursor, start + len);
  }
  if (cursor < end_ && end_ - cursor >= need && GapEnd(cursor) - cursor >= need) {
    used_[cursor] = static_cast<uint32_t>(need);
    return cursor;
  }
  return std::nullopt;
}

bool Arena::AllocateAt(uint32_t at, uint32_t size) {
  const uint64_t need = Round(size);
  if (at < begin_ || at % kAlign != 0 || at + need > end_) return false;
  auto prev = used_.upper_bound(at);
  if (prev != used_.begin()) {
    --prev;
    if (prev->first + prev->second > at) return false;
  }
  if (GapEnd(at) - at < need) return false;
  used_[at] = static_cast<uint32_t>(need);
  return true;
}

bool Arena::ResizeInPlace(uint32_t at, uint32_t new_size) {
  auto it = used_.find(at);
  if (it == used_.end()) return false;
  const uint64_t need = Round(new_size);
  if (need > GapEnd(at) - at) return false;
  it->second = static_cast<uint32_t>(need);
  return true;
}

void Arena::Free(uint32_t at) { used_.erase(at); }

uint32_t Arena::SizeOf(uint32_t at) const {
  auto it = used_.find(at);
  return it == used_.end() ? 0 : it->second;
}

uint32_t Arena::FreeBytes() const {
  uint32_t used = 0;
  for (const auto& [start, len] : used_) used += len;
  return end_ - begin_ - used;
}

uint32_t Arena::LargestFree() const {
  uint32_t best = 0;
  uint32_t cursor = begin_;
  for (const auto& [start, len] : used_) {
    if (start > cursor) best = std::max(best, start - cursor);
    cursor = std::max(cursor, start + len);
  }
  if (end_ > cursor) best = std::max(best, end_ - cursor);
  return best;
}

}  // namespace vyr::kernel
