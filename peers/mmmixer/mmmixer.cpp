// MMMIXER.DLL, the Pro Audio 16 maker's mixer library: its devices are the Pro Audio 16 boards
// it finds on the bus, its controls the board's mixer controls (devices/proaudiocard.h), reached
// through the board's mixer select, data and route ports. The editor imports it by ordinal only:
//   1 the number of devices
//   2 (device, buffer, size) the device's capabilities: manufacturer id 3, product id, driver
//      version, name
//   3 (handle out, device, flags) opens the device; 4 (handle) closes it
//   11 (handle, control, 0, path) routes a control: path 16 to the recording, 1 to the output
//   12 (handle, control, 0, 2, value out) reads a control's 32-bit value; 13 (..., value) sets it
// Controls are numbered as the maker numbers them: 1 to 6, and 0x100 and 0x101; each call
// returns 0, or an error number of the multimedia functions for a bad device, handle or control.
#include "isa.h"
#include "kernel/ordinals.h"
#include "machine/clock.h"
#include "mmsystem.h"
#include "win.h"

#include <algorithm>
#include <array>
#include <cstring>

#define MIXAPI extern "C" __attribute__((visibility("default")))

namespace {

constexpr uint16_t kMakerId = 3, kProductId = 16, kDriverVersion = 0x0100;
constexpr uint16_t kSelect = 0x400, kData = 0x401, kRoute = 0x402;
// The board addresses the card can be jumpered to.
constexpr std::array<uint16_t, 7> kBoardAddresses = {0x280, 0x284, 0x288, 0x28C, 0x384, 0x388, 0x38C};
constexpr UINT kCapsBytes = 54;
constexpr char kName[] = "Pro Audio 16 Mixer";
constexpr UINT kNoError = 0, kBadDevice = MMSYSERR_BADDEVICEID, kBadHandle = MMSYSERR_INVALHANDLE,
               kBadParam = MMSYSERR_INVALPARAM;

std::array<uint16_t, kBoardAddresses.size()> boards{};
UINT boardCount = 0;

// A board answers at its mixer select port with the selected control (0-15); nothing there
// reads all ones.
void FindBoards() {
  boardCount = 0;
  for (uint16_t base : kBoardAddresses)
    if ((inp(base + kSelect) & 0xF0) == 0) boards[boardCount++] = base;
}

// The board's mixer register of a control, -1 for a control the mixer does not have.
int RegisterOf(UINT control) {
  if (control >= 1 && control <= 6) return static_cast<int>(control);
  if (control == 0x100) return 8;
  if (control == 0x101) return 9;
  return -1;
}

// A handle is its device index plus 1.
bool BoardOf(WORD handle, uint16_t& base) {
  if (handle == 0 || handle > boardCount) return false;
  base = boards[handle - 1];
  return true;
}

// The board of a handle with the control's register selected, or the error of a bad handle or
// control. The caller holds interrupts off from the selection to its last data access.
UINT SelectControl(WORD handle, UINT control, uint16_t& base) {
  if (!BoardOf(handle, base)) return kBadHandle;
  const int reg = RegisterOf(control);
  if (reg < 0) return kBadParam;
  outp(base + kSelect, reg);
  return kNoError;
}

}  // namespace

MIXAPI UINT MIXGETNUMDEVS() {
  VYR_PREEMPT();
  FindBoards();
  return boardCount;
}

MIXAPI UINT MIXGETDEVCAPS(UINT device, LPVOID caps, UINT size) {
  VYR_PREEMPT();
  if (device >= boardCount) return kBadDevice;
  if (caps == nullptr) return kBadParam;
  std::array<uint8_t, kCapsBytes> c{};
  c[0] = kMakerId & 0xFF;
  c[1] = kMakerId >> 8;
  c[2] = kProductId & 0xFF;
  c[3] = kProductId >> 8;
  c[4] = kDriverVersion & 0xFF;
  c[5] = kDriverVersion >> 8;
  std::memcpy(c.data() + 6, kName, sizeof kName);
  std::memcpy(caps, c.data(), std::min<UINT>(size, kCapsBytes));
  return kNoError;
}

MIXAPI UINT MIXOPEN(WORD* handle, UINT device, DWORD /*flags*/) {
  VYR_PREEMPT();
  if (handle == nullptr) return kBadParam;
  if (device >= boardCount) return kBadDevice;
  *handle = static_cast<WORD>(device + 1);
  return kNoError;
}

MIXAPI UINT MIXCLOSE(WORD handle) {
  VYR_PREEMPT();
  uint16_t base = 0;
  return BoardOf(handle, base) ? kNoError : kBadHandle;
}

MIXAPI UINT MIXSETROUTE(WORD handle, UINT control, UINT /*zero*/, UINT path) {
  VYR_PREEMPT();
  InterruptFlagGuard cli;
  uint16_t base = 0;
  if (const UINT error = SelectControl(handle, control, base)) return error;
  outp(base + kRoute, static_cast<int>(path & 0xFF));
  return kNoError;
}

MIXAPI UINT MIXGETCONTROLVALUE(WORD handle, UINT control, UINT /*zero*/, UINT /*two*/, DWORD* value) {
  VYR_PREEMPT();
  if (value == nullptr) return kBadParam;
  InterruptFlagGuard cli;
  uint16_t base = 0;
  if (const UINT error = SelectControl(handle, control, base)) return error;
  DWORD v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<DWORD>(inp(base + kData) & 0xFF) << (8 * i);
  *value = v;
  return kNoError;
}

MIXAPI UINT MIXSETCONTROLVALUE(WORD handle, UINT control, UINT /*zero*/, UINT /*two*/, DWORD value) {
  VYR_PREEMPT();
  InterruptFlagGuard cli;
  uint16_t base = 0;
  if (const UINT error = SelectControl(handle, control, base)) return error;
  for (int i = 0; i < 4; ++i) outp(base + kData, static_cast<int>((value >> (8 * i)) & 0xFF));
  return kNoError;
}

VYR_EXPORT_ORDINALS({1, "MIXGETNUMDEVS"}, {2, "MIXGETDEVCAPS"}, {3, "MIXOPEN"}, {4, "MIXCLOSE"}, {11, "MIXSETROUTE"},
                    {12, "MIXGETCONTROLVALUE"}, {13, "MIXSETCONTROLVALUE"});
