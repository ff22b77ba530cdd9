// The machine's physical memory: one flat array addressed by linear address. Conventional
// memory lies below conventional_kb (where GlobalDosAlloc and card buffers live), the upper
// memory area from 0xA0000 to 0xFFFFF (where a device may map a shared window), extended
// memory from 0x100000 up. Every global block of the kernel lives here too, so a linear
// address means the same thing to a program, to the DMA controller and to a card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vyr::machine {

constexpr uint32_t kUpperMemoryBase = 0xA0000;
constexpr uint32_t kExtendedBase = 0x100000;

uint32_t PhysSize();
uint32_t ConventionalTop();  // bytes of conventional memory

// A host pointer to linear address `linear`, or nullptr past the end.
uint8_t* PhysPtr(uint32_t linear);
// The linear address of a host pointer into physical memory; false for any other pointer.
bool LinearOf(const void* p, uint32_t& linear);

// A device maps a window of its own memory over part of the upper memory area: reads and
// writes by the programs through PhysPtr then reach the device's storage directly, so the
// window is a span the device owns. Returns false when the range is outside 0xA0000-0xFFFFF
// or overlaps another window.
bool MapUpperWindow(uint32_t base, uint32_t size, const void* owner);
void UnmapUpperWindow(const void* owner);
// The owner of the window holding `linear`, or nullptr.
const void* UpperWindowOwner(uint32_t linear);

// Tests: new zeroed memory of the configured size.
void ResetPhysMem();

}  // namespace vyr::machine
