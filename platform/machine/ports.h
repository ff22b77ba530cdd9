// The ISA port bus: 65,536 8-bit ports on which device models map their registers. The
// programs reach it through inp/outp/inpw/outpw (isaapi.h), each access a preemption point
// costing kPortCost; devices and tests use the raw accessors below, which cost nothing.
#pragma once

#include "machine/clock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vyr::machine {

// A device's registers. A missing read gives 0xFF, a missing write is ignored. Without the
// 16-bit forms a word access is two byte accesses, the low byte at the port, the high byte at
// port + 1 (which may belong to another device).
struct PortDevice {
  std::function<uint8_t(uint16_t port)> read;
  std::function<void(uint16_t port, uint8_t value)> write;
  std::function<uint16_t(uint16_t port)> read16;
  std::function<void(uint16_t port, uint16_t value)> write16;
};

using PortHandle = uint32_t;

// Maps ports first .. first + count - 1 to the device. Returns 0 (and maps nothing) when the
// range is empty, runs past 0xFFFF or overlaps ports already mapped.
PortHandle MapPorts(uint16_t first, uint32_t count, PortDevice device);
// Unmaps what MapPorts returned; an unknown or already unmapped handle does nothing.
void UnmapPorts(PortHandle handle);
bool PortMapped(uint16_t port);

uint8_t PortRead(uint16_t port);
void PortWrite(uint16_t port, uint8_t value);
uint16_t PortRead16(uint16_t port);
void PortWrite16(uint16_t port, uint16_t value);

// The access log of the programs' port accesses, for diagnosis; off at power-on.
struct PortAccess {
  Nanos time = 0;
  uint16_t port = 0;
  uint16_t value = 0;
  bool write = false;
  bool word = false;
};
void SetPortLogging(bool on);
const std::vector<PortAccess>& PortLog();
void ClearPortLog();
// "outp 0x0020 0x20" / "inpw 0x0220 0x1234": one access as a line of text.
std::string FormatPortAccess(const PortAccess& access);
// Called by inp/outp/inpw/outpw after each access.
void LogPortAccess(uint16_t port, uint16_t value, bool write, bool word);

// Tests: only the machine's own controllers mapped, the log empty and off.
void ResetPorts();

}  // namespace vyr::machine
