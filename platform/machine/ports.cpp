/*
 * Dispatches port accesses through a table with one slot per port to the device mapped there. The
 * raw accessors look the device up and call its functions; inp, inpw, outp and outpw wrap them
 * with a preemption point before the access and a log entry after it. The machine's own
 * controllers are mapped on the first lookup, while MapPorts and UnmapPorts work on the bare state
 * and do not trigger that.
 */
#include "machine/ports.h"

#include "machine/dma.h"
#include "machine/isaapi.h"
#include "machine/pic.h"

#include <array>
#include <cstdio>
#include <optional>

namespace vyr::machine {
namespace {

constexpr uint32_t kPortCount = 0x10000;

struct Mapping {
  PortHandle handle;
  PortDevice device;
};

struct BusState {
  // For each port the index + 1 of its mapping in `maps`; 0 when unmapped.
  std::array<uint16_t, kPortCount> slot{};
  // An unmapped entry stays as an empty place for reuse, because erasing it would shift the
  // indexes that `slot` holds for later mappings.
  std::vector<std::optional<Mapping>> maps;
  PortHandle next_handle = 1;
  bool logging = false;
  std::vector<PortAccess> log;
  bool populated = false;
};

BusState& RawBus() {
  static auto* s = new BusState;  // never destroyed: devices may unmap from their destructors
  return *s;
}

void MapMachineDevices() {
  MapPicPorts();
  MapDmaPorts();
}

BusState& Bus() {
  BusState& s = RawBus();
  if (!s.populated) {
    // Set before the mapping, so that a lookup made while the controllers map themselves does not
    // start it again.
    s.populated = true;
    MapMachineDevices();
  }
  return s;
}

const PortDevice* DeviceAt(uint16_t port) {
  BusState& s = Bus();
  uint16_t slot = s.slot[port];
  return slot ? &s.maps[slot - 1]->device : nullptr;
}

}  // namespace

PortHandle MapPorts(uint16_t first, uint32_t count, PortDevice device) {
  BusState& s = RawBus();
  // A range may end exactly at the last port: 0xFFF8 with 8 ports reaches 0x10000 and passes, with
  // 9 it is refused.
  if (count == 0 || first + count > kPortCount) return 0;
  for (uint32_t p = first; p < first + count; ++p)
    if (s.slot[p]) return 0;
  size_t index = 0;
  while (index < s.maps.size() && s.maps[index]) ++index;
  if (index == s.maps.size()) s.maps.emplace_back();
  // A slot is 16 bits wide and holds index + 1, so a higher index could not be stored.
  if (index + 1 > UINT16_MAX) return 0;
  const PortHandle handle = s.next_handle++;
  s.maps[index] = Mapping{handle, std::move(device)};
  for (uint32_t p = first; p < first + count; ++p) s.slot[p] = static_cast<uint16_t>(index + 1);
  return handle;
}

void UnmapPorts(PortHandle handle) {
  BusState& s = RawBus();
  for (size_t i = 0; i < s.maps.size(); ++i) {
    if (!s.maps[i] || s.maps[i]->handle != handle) continue;
    for (uint32_t p = 0; p < kPortCount; ++p)
      if (s.slot[p] == i + 1) s.slot[p] = 0;
    s.maps[i].reset();
    return;
  }
}

bool PortMapped(uint16_t port) { return DeviceAt(port) != nullptr; }

uint8_t PortRead(uint16_t port) {
  const PortDevice* d = DeviceAt(port);
  return d && d->read ? d->read(port) : 0xFF;
}

void PortWrite(uint16_t port, uint8_t value) {
  const PortDevice* d = DeviceAt(port);
  if (d && d->write) d->write(port, value);
}

uint16_t PortRead16(uint16_t port) {
  const PortDevice* d = DeviceAt(port);
  if (d && d->read16) return d->read16(port);
  // The low byte is read first, as a read may change a device's state. Bytes 0x34 and 0x12 give
  // 0x1234; at port 0xFFFF the high byte comes from port 0.
  const uint8_t lo = PortRead(port);
  const uint8_t hi = PortRead(static_cast<uint16_t>(port + 1));
  return static_cast<uint16_t>(lo | (hi << 8));
}

void PortWrite16(uint16_t port, uint16_t value) {
  const PortDevice* d = DeviceAt(port);
  if (d && d->write16) {
    d->write16(port, value);
    return;
  }
  PortWrite(port, static_cast<uint8_t>(value & 0xFF));
  PortWrite(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void SetPortLogging(bool on) { RawBus().logging = on; }
const std::vector<PortAccess>& PortLog() { return RawBus().log; }
void ClearPortLog() { RawBus().log.clear(); }

void LogPortAccess(uint16_t port, uint16_t value, bool write, bool word) {
  BusState& s = RawBus();
  if (s.logging) s.log.push_back({Now(), port, value, write, word});
}

std::string FormatPortAccess(const PortAccess& a) {
  char text[40];
  std::snprintf(text, sizeof text, "%s%s 0x%04X 0x%0*X", a.write ? "outp" : "inp", a.word ? "w" : "", a.port,
                a.word ? 4 : 2, a.value);
  return text;
}

void ResetPorts() {
  // `next_handle` keeps counting, so an old handle unmapped after the reset cannot hit a newer
  // mapping.
  BusState& s = RawBus();
  s.slot.fill(0);
  s.maps.clear();
  s.log.clear();
  s.logging = false;
  s.populated = true;
  MapMachineDevices();
}

}  // namespace vyr::machine

using namespace vyr::machine;

int inp(WORD port) {
  Preempt(kPortCost, __func__);
  const uint8_t v = PortRead(port);
  LogPortAccess(port, v, false, false);
  return v;
}

WORD inpw(WORD port) {
  Preempt(kPortCost, __func__);
  const uint16_t v = PortRead16(port);
  LogPortAccess(port, v, false, true);
  return v;
}

int outp(WORD port, int databyte) {
  Preempt(kPortCost, __func__);
  // The bus takes the low byte alone, and that is also the result: 0x1FF writes and returns 0xFF.
  const uint8_t v = static_cast<uint8_t>(databyte);
  PortWrite(port, v);
  LogPortAccess(port, v, true, false);
  return v;
}

WORD outpw(WORD port, WORD dataword) {
  Preempt(kPortCost, __func__);
  PortWrite16(port, dataword);
  LogPortAccess(port, dataword, true, true);
  return dataword;
}
