#include "machine/physmem.h"

#include "machine/config.h"

#include <algorithm>
#include <new>
#include <optional>

namespace vyr::machine {
namespace {

constexpr uint32_t kMinimumExtended = 1024 * 1024;

struct Window {
  uint32_t base;
  uint32_t size;
  const void* owner;
};

// The host memory behind physical memory starts on a host page, so that a page-aligned linear
// address is a page-aligned host address too: the host kernel copies file pages into a buffer
// 16 bytes off a page several times slower than into an aligned one.
template <class T>
struct PageAllocator {
  using value_type = T;
  static constexpr std::align_val_t kPage{4096};
  PageAllocator() = default;
  template <class U>
  PageAllocator(const PageAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kPage)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kPage); }
  friend bool operator==(const PageAllocator&, const PageAllocator&) { return true; }
};

struct PhysState {
  std::vector<uint8_t, PageAllocator<uint8_t>> bytes;
  uint32_t conventional = 0;
  std::vector<Window> windows;
  std::optional<MemoryLayout> chosen;  // a test's layout, in force until the configured one is back
};

MemoryLayout ConfiguredLayout() {
  const MachineConfig& c = Config();
  MemoryLayout layout;
  layout.conventional_bytes = c.conventional_kb * 1024;
  layout.total_bytes = std::max<uint32_t>(c.memory_kb, 2048) * 1024;
  return layout;
}

// Memory of an unchanged size is zeroed in place, so that host pointers into it stay valid.
void Apply(PhysState& s, const MemoryLayout& layout) {
  if (s.bytes.size() == layout.total_bytes)
    std::fill(s.bytes.begin(), s.bytes.end(), 0);
  else
    s.bytes.assign(layout.total_bytes, 0);
  s.conventional = layout.conventional_bytes;
  s.windows.clear();
}

PhysState& P() {
  static PhysState s;
  if (s.bytes.empty()) Apply(s, ConfiguredLayout());
  return s;
}

}  // namespace

uint32_t PhysSize() { return static_cast<uint32_t>(P().bytes.size()); }
uint32_t ConventionalTop() { return P().conventional; }

uint8_t* PhysPtr(uint32_t linear) {
  PhysState& s = P();
  return linear < s.bytes.size() ? s.bytes.data() + linear : nullptr;
}

std::span<uint8_t> PhysSpan(uint32_t linear, uint32_t size) {
  PhysState& s = P();
  if (linear > s.bytes.size() || size > s.bytes.size() - linear) return {};
  return {s.bytes.data() + linear, size};
}

bool LinearOf(const void* p, uint32_t& linear) {
  PhysState& s = P();
  auto* b = static_cast<const uint8_t*>(p);
  // Compared as integers: pointers into different objects have no order in C++.
  const auto at = reinterpret_cast<uintptr_t>(b);
  const auto base = reinterpret_cast<uintptr_t>(s.bytes.data());
  if (at < base || at >= base + s.bytes.size()) return false;
  linear = static_cast<uint32_t>(at - base);
  return true;
}

bool SetMemoryLayout(const MemoryLayout& layout) {
  if (layout.conventional_bytes == 0 || layout.conventional_bytes > kUpperMemoryBase) return false;
  if (layout.total_bytes < kExtendedBase + kMinimumExtended) return false;
  PhysState& s = P();
  s.chosen = layout;
  Apply(s, layout);
  return true;
}

void UseConfiguredMemoryLayout() {
  PhysState& s = P();
  s.chosen.reset();
  Apply(s, ConfiguredLayout());
}

MemoryLayout CurrentMemoryLayout() {
  PhysState& s = P();
  return {s.conventional, static_cast<uint32_t>(s.bytes.size())};
}

std::vector<MemoryRegion> MemoryMap() {
  PhysState& s = P();
  std::vector<MemoryRegion> map;
  map.push_back({MemoryKind::Conventional, 0, s.conventional});
  if (s.conventional < kUpperMemoryBase)
    map.push_back({MemoryKind::Unused, s.conventional, kUpperMemoryBase - s.conventional});
  map.push_back({MemoryKind::Upper, kUpperMemoryBase, kExtendedBase - kUpperMemoryBase});
  map.push_back({MemoryKind::Extended, kExtendedBase, static_cast<uint32_t>(s.bytes.size()) - kExtendedBase});
  return map;
}

bool MapUpperWindow(uint32_t base, uint32_t size, const void* owner) {
  PhysState& s = P();
  if (base < kUpperMemoryBase || size == 0 || size > kExtendedBase - base) return false;
  for (const Window& w : s.windows)
    if (base < w.base + w.size && w.base < base + size) return false;
  s.windows.push_back({base, size, owner});
  return true;
}

void UnmapUpperWindow(const void* owner) {
  auto& w = P().windows;
  w.erase(std::remove_if(w.begin(), w.end(), [&](const Window& x) { return x.owner == owner; }), w.end());
}

const void* UpperWindowOwner(uint32_t linear) {
  for (const Window& w : P().windows)
    if (linear >= w.base && linear < w.base + w.size) return w.owner;
  return nullptr;
}

std::span<uint8_t> UpperWindow(const void* owner) {
  for (const Window& w : P().windows)
    if (w.owner == owner) return PhysSpan(w.base, w.size);
  return {};
}

void ResetPhysMem() {
  PhysState& s = P();
  Apply(s, s.chosen.value_or(ConfiguredLayout()));
}

}  // namespace vyr::machine
