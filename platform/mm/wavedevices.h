// The wave devices of the machine: the set named by the machine file, their volumes, the
// handles of the open ones, and how an open device tells its owner that a header is done.
#pragma once

#include "mm/wavefuncs.h"

#include <memory>
#include <optional>
#include <string>

namespace vyr::mm {

class WaveOut;
class WaveIn;

struct DeviceInfo {
  std::string name;
  WORD manufacturer_id = 1;
  WORD product_id = 1;
  std::string endpoint;  // the audio endpoint it streams to or from (host/audio.h)
};

// How an open device reports: a window gets posted messages, a function is called at once.
class Notifier {
 public:
  Notifier() = default;
  Notifier(DWORD_PTR target, DWORD_PTR instance, DWORD flags)
      : target_(target), instance_(instance), type_(flags & CALLBACK_TYPEMASK) {}
  void Notify(HWAVE device, UINT message, DWORD_PTR param) const;

 private:
  DWORD_PTR target_ = 0;
  DWORD_PTR instance_ = 0;
  DWORD type_ = CALLBACK_NULL;
};

// A header a program passes that cannot be used: none, too short a size, or no data.
bool BadHeader(const WAVEHDR* header, UINT size);
// Preparing and unpreparing a header, the same for both directions.
UINT PrepareHeader(WAVEHDR* header, UINT size);
UINT UnprepareHeader(WAVEHDR* header, UINT size);

// The devices: those the machine file's [wave] section names, each on its own endpoint or on
// [audio] out / in; without any, for an "sdl" endpoint the host's default device, its sound
// devices by name and then a silent one, and for another endpoint one device on it.
// A sound card's own wave driver, listed after the others while the card is on the bus.
void SetCardWaveOut(std::optional<DeviceInfo> device);
UINT OutDeviceCount();
UINT InDeviceCount();
std::optional<DeviceInfo> OutDevice(UINT id);
std::optional<DeviceInfo> InDevice(UINT id);

// The wave-out volume of a device, kept across opens.
DWORD OutVolume(UINT id);
void SetOutVolume(UINT id, DWORD volume);

// The open devices: whether a device is open, a new handle for an opened one, the device
// behind a handle (nullptr for a bad handle, or one of the other direction), and closing it.
bool OutDeviceOpen(UINT id);
bool InDeviceOpen(UINT id);
HWAVEOUT AddOut(std::unique_ptr<WaveOut> device);
HWAVEIN AddIn(std::unique_ptr<WaveIn> device);
WaveOut* FindOut(HWAVEOUT handle);
WaveIn* FindIn(HWAVEIN handle);
void RemoveOut(HWAVEOUT handle);
void RemoveIn(HWAVEIN handle);

// A device id, or the id of the open device an output handle names; nullopt for neither.
std::optional<UINT> OutIdOf(UINT id_or_handle);

// Tests: close every open device without notifying anyone and restore full volumes.
void ResetWaveDevices();

}  // namespace vyr::mm
