#include "harness/faults.h"
#include "kernel/memory.h"
#include "kernel/winkernel.h"
#include "machine/clock.h"
#include "machine/physmem.h"

#include <algorithm>

namespace vyr::kernel {

SelectorTable::SelectorTable() {
  entries_[kDataIndex] = Descriptor{true, 0, 0xFFFF, false};
}

std::optional<WORD> SelectorTable::AllocateRun(uint16_t count) {
  if (count == 0) return std::nullopt;
  uint16_t run = 0;
  for (uint16_t i = kDataIndex + 1; i < kEntries; ++i) {
    run = entries_[i].used ? 0 : static_cast<uint16_t>(run + 1);
    if (run == count) {
      const uint16_t first = static_cast<uint16_t>(i - count + 1);
      for (uint16_t k = first; k <= i; ++k) entries_[k] = Descriptor{true, 0, 0, false};
      return SelectorOf(first);
    }
  }
  return std::nullopt;
}

Descriptor* SelectorTable::Find(WORD sel) {
  const uint16_t index = static_cast<uint16_t>(sel >> 3);
  if ((sel & 7) != 7 || index == 0 || index >= kEntries || !entries_[index].used) return nullptr;
  return &entries_[index];
}

const Descriptor* SelectorTable::Find(WORD sel) const {
  return const_cast<SelectorTable*>(this)->Find(sel);
}

void SelectorTable::Free(WORD sel) {
  Descriptor* d = Find(sel);
  if (d == nullptr || sel == DataSelector()) return;
  if (d->tile) {
    auto it = tiles_.find(d->base);
    if (it != tiles_.end() && it->second == sel) tiles_.erase(it);
  }
  *d = Descriptor{};
}

void SelectorTable::MapTiles(WORD first, uint16_t count, uint32_t base, uint32_t size) {
  for (uint16_t i = 0; i < count; ++i) {
    const WORD sel = static_cast<WORD>(first + i * __AHINCR);
    Descriptor* d = Find(sel);
    if (d == nullptr) continue;
    if (d->tile) {
      auto it = tiles_.find(d->base);
      if (it != tiles_.end() && it->second == sel) tiles_.erase(it);
    }
    const uint32_t offset = i * kTileSize;
    d->base = base + offset;
    d->limit = size > offset ? size - offset - 1 : 0;
    d->tile = true;
    tiles_[d->base] = sel;
  }
}

void SelectorTable::UnmapTiles(WORD first, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    const WORD sel = static_cast<WORD>(first + i * __AHINCR);
    Descriptor* d = Find(sel);
    if (d == nullptr) continue;
    auto it = tiles_.find(d->base);
    if (it != tiles_.end() && it->second == sel) tiles_.erase(it);
    d->base = 0;
    d->limit = 0;
  }
}

std::optional<WORD> SelectorTable::Covering(uint32_t linear) const {
  auto it = tiles_.upper_bound(linear);
  if (it != tiles_.begin()) {
    --it;
    const Descriptor* d = Find(it->second);
    if (d && linear - d->base < std::min<uint64_t>(kTileSize, uint64_t{d->limit} + 1)) return it->second;
  }
  std::optional<WORD> best;
  uint32_t best_base = 0;
  for (uint16_t i = kDataIndex + 1; i < kEntries; ++i) {
    const Descriptor& d = entries_[i];
    if (d.used && d.base <= linear && linear - d.base <= d.limit && (!best || d.base > best_base)) {
      best = SelectorOf(i);
      best_base = d.base;
    }
  }
  return best;
}

MemoryState& Memory() {
  static MemoryState* state = nullptr;
  if (state == nullptr) {
    state = new MemoryState;  // lives as long as the process: blocks outlive static objects
    state->conventional = Arena(kConventionalFirstFree, machine::ConventionalTop());
    state->extended = Arena(machine::kExtendedBase, machine::PhysSize());
  }
  return *state;
}

void ResetMemory() {
  machine::ResetPhysMem();
  MemoryState& m = Memory();
  m = MemoryState{};
  m.conventional = Arena(kConventionalFirstFree, machine::ConventionalTop());
  m.extended = Arena(machine::kExtendedBase, machine::PhysSize());
}

void PlaceNextDosBlock(uint32_t linear) { Memory().next_dos_at = linear; }

uint8_t* HostPointer(WORD sel, DWORD offset) {
  const Descriptor* d = Memory().selectors.Find(sel);
  if (d == nullptr || sel == DataSelector()) return nullptr;
  return machine::PhysPtr(d->base + offset);
}

WORD DataSelector() { return Memory().selectors.DataSelector(); }

}  // namespace vyr::kernel

using vyr::kernel::Memory;

UINT AllocSelector(UINT uSelector) {
  VYR_PREEMPT();
  if (vyr::harness::FaultFires("alloc.selector")) return 0;
  auto& table = Memory().selectors;
  vyr::kernel::Descriptor copy{};
  if (uSelector != 0) {
    const vyr::kernel::Descriptor* src = table.Find(uSelector);
    if (src == nullptr) return 0;
    copy = *src;
  }
  auto sel = table.AllocateRun(1);
  if (!sel) return 0;
  vyr::kernel::Descriptor* d = table.Find(*sel);
  d->base = copy.base;
  d->limit = copy.limit;
  return *sel;
}

UINT FreeSelector(UINT uSelector) {
  VYR_PREEMPT();
  auto& table = Memory().selectors;
  const vyr::kernel::Descriptor* d = table.Find(uSelector);
  // A block's own selectors go with the block (GlobalFree).
  if (d == nullptr || d->tile || uSelector == table.DataSelector()) return uSelector;
  table.Free(uSelector);
  return 0;
}

UINT SetSelectorBase(UINT uSelector, DWORD dwBase) {
  VYR_PREEMPT();
  auto& table = Memory().selectors;
  vyr::kernel::Descriptor* d = table.Find(uSelector);
  if (d == nullptr || d->tile || uSelector == table.DataSelector()) return 0;
  d->base = dwBase;
  return uSelector;
}

UINT SetSelectorLimit(UINT uSelector, DWORD dwLimit) {
  VYR_PREEMPT();
  auto& table = Memory().selectors;
  vyr::kernel::Descriptor* d = table.Find(uSelector);
  if (d == nullptr || d->tile || uSelector == table.DataSelector()) return uSelector;
  d->limit = dwLimit;
  return 0;
}

DWORD GetSelectorBase(UINT uSelector) {
  VYR_PREEMPT();
  const vyr::kernel::Descriptor* d = Memory().selectors.Find(uSelector);
  return d ? d->base : 0;
}

DWORD GetSelectorLimit(UINT uSelector) {
  VYR_PREEMPT();
  const vyr::kernel::Descriptor* d = Memory().selectors.Find(uSelector);
  return d ? d->limit : 0;
}

LPVOID MAKELP(WORD sel, WORD off) { return vyr::kernel::HostPointer(sel, off); }

WORD SELECTOROF(const void* p) {
  uint32_t linear = 0;
  if (!vyr::machine::LinearOf(p, linear)) return vyr::kernel::DataSelector();
  return Memory().selectors.Covering(linear).value_or(0);
}

WORD OFFSETOF(const void* p) {
  uint32_t linear = 0;
  if (!vyr::machine::LinearOf(p, linear)) return static_cast<WORD>(reinterpret_cast<uintptr_t>(p));
  const vyr::kernel::Descriptor* d = Memory().selectors.Find(SELECTOROF(p));
  return static_cast<WORD>(d ? linear - d->base : linear);
}
