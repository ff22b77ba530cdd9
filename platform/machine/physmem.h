// The machine's physical memory: one flat array addressed by linear address. Conventional
// memory lies below conventional_kb (where GlobalDosAlloc and card buffers live), the upper
// memory area from 0xA0000 to 0xFFFFF (where a device may map a shared window), extended
// memory from 0x100000 up. Every global block of the kernel lives here too, so a linear
// address means the same thing to a program, to the DMA controller and to a card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vyr::machine {

constexpr uint32_t kUpperMemoryBase = 0xA0000;
constexpr uint32_t kExtendedBase = 0x100000;

uint32_t PhysSize();
uint32_t ConventionalTop();  // bytes of conventional memory

// A host pointer to linear address `linear`, or nullptr past the end.
uint8_t* PhysPtr(uint32_t linear);
// The bytes from `linear` on, or an empty span when any of them lies past the end.
std::span<uint8_t> PhysSpan(uint32_t linear, uint32_t size);
// The linear address of a host pointer into physical memory; false for any other pointer.
bool LinearOf(const void* p, uint32_t& linear);

// The sizes of the memory, from the machine file at power-on ([machine] conventional_kb and
// memory_kb). Tests change them to put conventional memory's top, or the end of memory, where a
// block must land (below 1 MB, above it, across a 128 KB boundary).
struct MemoryLayout {
  uint32_t conventional_bytes = 640 * 1024;  // at most kUpperMemoryBase
  uint32_t total_bytes = 16 * 1024 * 1024;   // at least kExtendedBase + 1 MB
};
// Replaces the memory with zeroed memory of the given layout and unmaps every window; when the
// total size changes, every pointer into the old memory is dead. The layout stays in force over
// ResetPhysMem (so the kernel's reset keeps it) until UseConfiguredMemoryLayout or ResetMachine.
// False (and nothing changes) for a layout out of range.
bool SetMemoryLayout(const MemoryLayout& layout);
void UseConfiguredMemoryLayout();
MemoryLayout CurrentMemoryLayout();

// The map of the address space, in address order.
enum class MemoryKind { Conventional, Unused, Upper, Extended };
struct MemoryRegion {
  MemoryKind kind;
  uint32_t base;
  uint32_t size;
};
std::vector<MemoryRegion> MemoryMap();

// A device maps a window of its own memory over part of the upper memory area: reads and
// writes by the programs through PhysPtr then reach the device's storage directly, so the
// window is a span the device owns. Returns false when the range is outside 0xA0000-0xFFFFF
// or overlaps another window.
bool MapUpperWindow(uint32_t base, uint32_t size, const void* owner);
void UnmapUpperWindow(const void* owner);
// The owner of the window holding `linear`, or nullptr.
const void* UpperWindowOwner(uint32_t linear);
// The window a device mapped, as its storage; empty when it maps none.
std::span<uint8_t> UpperWindow(const void* owner);

// Tests: zeroed memory of the layout in force, no windows.
void ResetPhysMem();

}  // namespace vyr::machine
