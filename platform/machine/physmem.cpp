#include "machine/physmem.h"

#include "machine/config.h"

#include <algorithm>
#include <vector>

namespace vyr::machine {
namespace {

struct Window {
  uint32_t base;
  uint32_t size;
  const void* owner;
};

struct PhysState {
  std::vector<uint8_t> bytes;
  uint32_t conventional = 0;
  std::vector<Window> windows;
};

PhysState& P() {
  static PhysState s;
  if (s.bytes.empty()) {
    const MachineConfig& c = Config();
    s.bytes.assign(static_cast<size_t>(std::max<uint32_t>(c.memory_kb, 2048)) * 1024, 0);
    s.conventional = c.conventional_kb * 1024;
  }
  return s;
}

}  // namespace

uint32_t PhysSize() { return static_cast<uint32_t>(P().bytes.size()); }
uint32_t ConventionalTop() { return P().conventional; }

uint8_t* PhysPtr(uint32_t linear) {
  PhysState& s = P();
  return linear < s.bytes.size() ? s.bytes.data() + linear : nullptr;
}

bool LinearOf(const void* p, uint32_t& linear) {
  PhysState& s = P();
  auto* b = static_cast<const uint8_t*>(p);
  if (b < s.bytes.data() || b >= s.bytes.data() + s.bytes.size()) return false;
  linear = static_cast<uint32_t>(b - s.bytes.data());
  return true;
}

bool MapUpperWindow(uint32_t base, uint32_t size, const void* owner) {
  PhysState& s = P();
  if (base < kUpperMemoryBase || size == 0 || base + size > kExtendedBase) return false;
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

void ResetPhysMem() {
  PhysState& s = P();
  std::fill(s.bytes.begin(), s.bytes.end(), 0);
  s.conventional = Config().conventional_kb * 1024;
  s.windows.clear();
}

}  // namespace vyr::machine
