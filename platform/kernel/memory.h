// The kernel's memory state: the two arenas of physical memory, the global blocks and the
// selector table (the local descriptor table of the program).
#pragma once

#include "kernel/arena.h"
#include "wintypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace vyr::kernel {

constexpr uint32_t kTileSize = 0x10000;
// Conventional memory below this is DOS's and Windows' own.
constexpr uint32_t kConventionalFirstFree = 0x10000;
// The largest block Windows hands out in one piece.
constexpr uint32_t kMaxGlobalBlock = 0xFF0000;

struct Descriptor {
  bool used = false;
  uint32_t base = 0;
  uint32_t limit = 0;
  bool tile = false;  // one of a global block's own selectors
};

class SelectorTable {
 public:
  static constexpr uint16_t kEntries = 8192;

  static constexpr WORD SelectorOf(uint16_t index) { return static_cast<WORD>((index << 3) | 7); }

  SelectorTable();
  // `count` consecutive selectors (tiles of one block are __AHINCR apart).
  std::optional<WORD> AllocateRun(uint16_t count);
  void Free(WORD sel);
  Descriptor* Find(WORD sel);
  const Descriptor* Find(WORD sel) const;
  // Points `count` selectors from `first` at the tiles of the block [base, base + size).
  void MapTiles(WORD first, uint16_t count, uint32_t base, uint32_t size);
  // A discarded block's selectors stay its own but map nothing.
  void UnmapTiles(WORD first, uint16_t count);
  // The tile selector whose block tile holds `linear`, else any selector whose range holds it.
  std::optional<WORD> Covering(uint32_t linear) const;
  WORD DataSelector() const { return SelectorOf(kDataIndex); }

 private:
  static constexpr uint16_t kDataIndex = 1;
  std::array<Descriptor, kEntries> entries_{};
  std::map<uint32_t, WORD> tiles_;  // tile base -> tile selector
};

struct GlobalBlock {
  uint32_t linear = 0;
  uint32_t size = 0;        // as asked for; 0 for a discarded block
  UINT flags = 0;           // GMEM_MOVEABLE, GMEM_DISCARDABLE, GMEM_DDESHARE, GMEM_DISCARDED
  uint16_t tiles = 1;
  uint8_t locks = 0;
  uint16_t page_locks = 0;
  bool dos = false;
  bool has_memory = false;
};

struct MemoryState {
  Arena conventional;
  Arena extended;
  SelectorTable selectors;
  std::map<WORD, GlobalBlock> blocks;   // by first selector
  std::optional<uint32_t> next_dos_at;  // test hook
};

MemoryState& Memory();

// Tests: every block and selector gone, physical memory new and zeroed.
void ResetMemory();
// Tests: the next GlobalDosAlloc places its block at exactly this linear address (even one
// above 1 MB), when the range is free.
void PlaceNextDosBlock(uint32_t linear);

}  // namespace vyr::kernel
