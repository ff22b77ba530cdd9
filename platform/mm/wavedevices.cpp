/*
 * Builds the lists of wave devices, keeps their volumes and owns the open devices by handle. A
 * device id is an index into a list that is rebuilt from the configuration and the host on each
 * query, so it holds only while those stay the same. Opening code hands a device to AddOut or
 * AddIn, which gives it a handle; the Find functions lend it out until the matching Remove
 * destroys it. Notifier and the header checks serve both directions.
 */
#include "mm/wavedevices.h"

#include "host/audio.h"
#include "machine/config.h"
#include "mm/wavein.h"
#include "mm/waveout.h"
#include "user/winuser.h"

#include <map>
#include <vector>

namespace vyr::mm {
namespace {

// Both 16-bit halves, one per channel, at their maximum.
constexpr DWORD kFullVolume = 0xFFFFFFFF;
// Handles start above any device id, so that the functions that take either can tell them apart.
constexpr HWAVE kFirstHandle = 0x0100;

struct WaveState {
  std::optional<DeviceInfo> card_out;
  std::map<UINT, DWORD> volumes;  // by output device id; full when absent
  std::map<HWAVE, std::unique_ptr<WaveOut>> outs;
  std::map<HWAVE, std::unique_ptr<WaveIn>> ins;
  HWAVE next_handle = kFirstHandle;
};

WaveState& State() {
  static WaveState s;
  return s;
}

// Holds references into the configuration, so it is meant to live no longer than the call to
// Devices it is built for.
struct DeviceSet {
  const std::vector<machine::WaveDeviceConfig>& configured;
  const std::string& endpoint;  // [audio] out or in
  bool capture;
  const char* single;   // the one device on a file or null endpoint
  const char* host;     // the host's default device
  const char* silent;   // after the host's devices
};

// Configured devices replace the whole default list. Otherwise, with endpoint "sdl" and host
// devices A and B, the ids are 0 for the default, 1 for A, 2 for B and 3 for the silent one.
std::vector<DeviceInfo> Devices(const DeviceSet& set) {
  std::vector<DeviceInfo> devices;
  for (const auto& d : set.configured)
    devices.push_back(DeviceInfo{d.name, d.manufacturer_id, d.product_id, d.endpoint.empty() ? set.endpoint : d.endpoint});
  if (!devices.empty()) return devices;
  if (set.endpoint != "sdl") return {DeviceInfo{set.single, 1, 1, set.endpoint}};
  // The host's default first: it follows the desktop's choice, and offers what SDL2 does not
  // list by name (a sound server's monitor sources).
  devices.push_back(DeviceInfo{set.host, 1, 1, "sdl"});
  for (const std::string& name : host::SdlDeviceNames(set.capture))
    if (!name.empty()) devices.push_back(DeviceInfo{name, 1, 1, "sdl:" + name});
  devices.push_back(DeviceInfo{set.silent, 1, 1, "null"});
  return devices;
}

std::vector<DeviceInfo> OutDevices() {
  const auto& c = machine::Config();
  auto devices = Devices({c.wave_out, c.audio_out, false, "Wave Output", "Default Output", "Silent Output"});
  // Added at the end, so that a card coming or going does not renumber the devices before it.
  if (State().card_out) devices.push_back(*State().card_out);
  return devices;
}

std::vector<DeviceInfo> InDevices() {
  const auto& c = machine::Config();
  return Devices({c.wave_in, c.audio_in, true, "Wave Input", "Default Input", "Silent Input"});
}

// Counts upwards and wraps from 0xFFFF to 0x0100, so a closed handle is not given out again at
// once. Both maps are checked, which keeps a handle from naming an output and an input at the same
// time.
HWAVE NewHandle() {
  WaveState& s = State();
  for (;;) {
    HWAVE h = s.next_handle;
    s.next_handle = static_cast<HWAVE>(h == 0xFFFF ? kFirstHandle : h + 1);
    if (!s.outs.contains(h) && !s.ins.contains(h)) return h;
  }
}

}  // namespace

void Notifier::Notify(HWAVE device, UINT message, DWORD_PTR param) const {
  if (target_ == 0) return;
  if (type_ == CALLBACK_WINDOW) {
    PostMessage(static_cast<HWND>(target_), message, device, static_cast<LPARAM>(param));
  } else if (type_ == CALLBACK_FUNCTION) {
    // The call runs inside Notify, so the callback has finished before the device goes on; the
    // instance value is passed on this path alone.
    reinterpret_cast<WAVECALLBACK>(target_)(device, message, instance_, param, 0);
  }
}

bool BadHeader(const WAVEHDR* header, UINT size) {
  // A null data pointer is accepted when the length is 0.
  return header == nullptr || size < sizeof(WAVEHDR) || (header->lpData == nullptr && header->dwBufferLength > 0);
}

UINT PrepareHeader(WAVEHDR* header, UINT size) {
  if (BadHeader(header, size)) return MMSYSERR_INVALPARAM;
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

UINT UnprepareHeader(WAVEHDR* header, UINT size) {
  // BadHeader is not used here, so a header whose data pointer has since been cleared can still be
  // unprepared.
  if (header == nullptr || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  // A header still in a queue keeps its prepared flag, and the caller has to try again once it is
  // done.
  if ((header->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

void SetCardWaveOut(std::optional<DeviceInfo> device) { State().card_out = std::move(device); }

UINT OutDeviceCount() { return static_cast<UINT>(OutDevices().size()); }
UINT InDeviceCount() { return static_cast<UINT>(InDevices().size()); }

std::optional<DeviceInfo> OutDevice(UINT id) {
  auto devices = OutDevices();
  if (id >= devices.size()) return std::nullopt;
  return devices[id];
}

std::optional<DeviceInfo> InDevice(UINT id) {
  auto devices = InDevices();
  if (id >= devices.size()) return std::nullopt;
  return devices[id];
}

DWORD OutVolume(UINT id) {
  auto& volumes = State().volumes;
  auto it = volumes.find(id);
  return it == volumes.end() ? kFullVolume : it->second;
}

void SetOutVolume(UINT id, DWORD volume) { State().volumes[id] = volume; }

bool OutDeviceOpen(UINT id) {
  for (const auto& [h, d] : State().outs) {
    if (d->DeviceId() == id) return true;
  }
  return false;
}

bool InDeviceOpen(UINT id) {
  for (const auto& [h, d] : State().ins) {
    if (d->DeviceId() == id) return true;
  }
  return false;
}

HWAVEOUT AddOut(std::unique_ptr<WaveOut> device) {
  HWAVE h = NewHandle();
  // The handle is set before the move, after which `device` is empty.
  device->SetHandle(h);
  State().outs.emplace(h, std::move(device));
  return h;
}

HWAVEIN AddIn(std::unique_ptr<WaveIn> device) {
  HWAVE h = NewHandle();
  device->SetHandle(h);
  State().ins.emplace(h, std::move(device));
  return h;
}

WaveOut* FindOut(HWAVEOUT handle) {
  auto& outs = State().outs;
  auto it = outs.find(handle);
  // The map keeps ownership; the pointer is valid until the handle is removed or the devices are
  // reset.
  return it == outs.end() ? nullptr : it->second.get();
}

WaveIn* FindIn(HWAVEIN handle) {
  auto& ins = State().ins;
  auto it = ins.find(handle);
  return it == ins.end() ? nullptr : it->second.get();
}

void RemoveOut(HWAVEOUT handle) { State().outs.erase(handle); }
void RemoveIn(HWAVEIN handle) { State().ins.erase(handle); }

std::optional<UINT> OutIdOf(UINT id_or_handle) {
  // Ids are tried first. This relies on there being at most 0x0100 devices, the value at which
  // handles start.
  if (id_or_handle < OutDeviceCount()) return id_or_handle;
  if (WaveOut* d = FindOut(id_or_handle)) return d->DeviceId();
  return std::nullopt;
}

void ResetWaveDevices() {
  WaveState& s = State();
  s.outs.clear();
  s.ins.clear();
  s.volumes.clear();
  // Restarting the numbers cannot cause a clash, as both maps have just been emptied. The card's
  // device stays listed.
  s.next_handle = kFirstHandle;
}

}  // namespace vyr::mm
