// A first-fit allocator of linear address ranges in physical memory: one for conventional
// memory, one for extended memory. It hands out 16-byte aligned ranges (a paragraph, so a
// conventional block starts at segment:0) and keeps nothing inside the memory itself.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace vyr::kernel {

class Arena {
 public:
  static constexpr uint32_t kAlign = 16;

  Arena() = default;
  Arena(uint32_t begin, uint32_t end) : begin_(begin), end_(end) {}

  std::optional<uint32_t> Allocate(uint32_t size);
  // The range [at, at + size) exactly, when every byte of it is free and inside the arena.
  bool AllocateAt(uint32_t at, uint32_t size);
  // Grows or shrinks a range where it lies; false when the bytes after it are taken.
  bool ResizeInPlace(uint32_t at, uint32_t new_size);
  void Free(uint32_t at);
  bool Contains(uint32_t at) const { return at >= begin_ && at < end_; }
  uint32_t FreeBytes() const;
  uint32_t LargestFree() const;
  uint32_t SizeOf(uint32_t at) const;

  static uint32_t Round(uint32_t size) {
    return size == 0 ? kAlign : (size + kAlign - 1) & ~(kAlign - 1);
  }

 private:
  // The end of the free gap that starts at `at`.
  uint32_t GapEnd(uint32_t at) const;

  uint32_t begin_ = 0;
  uint32_t end_ = 0;
  std::map<uint32_t, uint32_t> used_;  // start -> rounded size
};

}  // namespace vyr::kernel
