// The endpoint kinds behind OpenAudioOutput / OpenAudioInput. Each opener returns nullptr and
// says why in `why` when it cannot open; the caller then logs that and uses a null endpoint.
#pragma once

#include "host/audio.h"

namespace vyr::host {

std::unique_ptr<AudioOutput> MakeNullOutput(uint32_t rate);
std::unique_ptr<AudioInput> MakeNullInput(uint32_t rate);

// `device` is one of SdlDeviceNames(); empty opens the host's default device.
std::unique_ptr<AudioOutput> OpenSdlOutput(const std::string& device, uint32_t rate, std::string& why);
std::unique_ptr<AudioInput> OpenSdlInput(const std::string& device, uint32_t rate, std::string& why);

std::unique_ptr<AudioOutput> OpenFileOutput(const std::string& path, uint32_t rate, std::string& why);
std::unique_ptr<AudioInput> OpenFileInput(const std::string& path, uint32_t rate, std::string& why);

}  // namespace vyr::host
