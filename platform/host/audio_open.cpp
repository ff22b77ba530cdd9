/*
 * Turns an endpoint string into a working endpoint. The two open functions follow the same path:
 * check the rate, pick the opener by the string's prefix, and return what it opened. When the
 * opener gives nothing, its reason is logged and a null endpoint at the same rate takes its place,
 * so callers need to test only for a rate out of range.
 */
#include "harness/eventlog.h"
#include "host/audio_kinds.h"

#include <algorithm>
#include <optional>

namespace vyr::host {
namespace {

class NullOutput final : public AudioOutput {
 public:
  explicit NullOutput(uint32_t rate) : AudioOutput(rate) {}
  void Write(std::span<const int16_t>) override {}
  std::string_view Kind() const override { return "null"; }
};

// Writes zeros rather than leaving the buffer alone, as the caller may pass one with old samples
// in it.
class NullInput final : public AudioInput {
 public:
  explicit NullInput(uint32_t rate) : AudioInput(rate) {}
  void Read(std::span<int16_t> samples) override { std::fill(samples.begin(), samples.end(), int16_t{0}); }
  std::string_view Kind() const override { return "null"; }
};

constexpr std::string_view kFilePrefix = "file:";
constexpr std::string_view kSdlPrefix = "sdl:";

// The device name of an "sdl" or "sdl:NAME" endpoint ("" for the default device); nullopt for
// another kind.
std::optional<std::string> SdlDeviceOf(const std::string& endpoint) {
  if (endpoint == "sdl") return std::string();
  // "sdl:" with no name after it gives the same empty string as "sdl", and so the default device.
  if (endpoint.starts_with(kSdlPrefix)) return endpoint.substr(kSdlPrefix.size());
  return std::nullopt;
}

bool RateInRange(uint32_t rate) { return rate >= kMinAudioRate && rate <= kMaxAudioRate; }

void LogFallback(const char* direction, const std::string& endpoint, const std::string& why) {
  harness::LogEvent("audio", std::string(direction) + " " + harness::Quote(endpoint) + " unavailable (" + why +
                                 "): using null");
}

}  // namespace

std::unique_ptr<AudioOutput> MakeNullOutput(uint32_t rate) { return std::make_unique<NullOutput>(rate); }
std::unique_ptr<AudioInput> MakeNullInput(uint32_t rate) { return std::make_unique<NullInput>(rate); }

std::unique_ptr<AudioOutput> OpenAudioOutput(const std::string& endpoint, uint32_t rate) {
  // Checked before the kind, so even "null" gives nullptr for a bad rate.
  if (!RateInRange(rate)) return nullptr;
  std::string why;
  std::unique_ptr<AudioOutput> out;
  if (endpoint == "null") return MakeNullOutput(rate);
  // Tests whether the optional holds a value, not whether the name is empty, so plain "sdl" still
  // takes this branch.
  if (auto device = SdlDeviceOf(endpoint)) {
    out = OpenSdlOutput(*device, rate, why);
  } else if (endpoint.starts_with(kFilePrefix)) {
    out = OpenFileOutput(endpoint.substr(kFilePrefix.size()), rate, why);
  } else {
    why = "unknown kind";
  }
  if (out) return out;
  LogFallback("output", endpoint, why);
  return MakeNullOutput(rate);
}

std::unique_ptr<AudioInput> OpenAudioInput(const std::string& endpoint, uint32_t rate) {
  if (!RateInRange(rate)) return nullptr;
  std::string why;
  std::unique_ptr<AudioInput> in;
  if (endpoint == "null") return MakeNullInput(rate);
  if (auto device = SdlDeviceOf(endpoint)) {
    in = OpenSdlInput(*device, rate, why);
  } else if (endpoint.starts_with(kFilePrefix)) {
    in = OpenFileInput(endpoint.substr(kFilePrefix.size()), rate, why);
  } else {
    why = "unknown kind";
  }
  if (in) return in;
  LogFallback("input", endpoint, why);
  return MakeNullInput(rate);
}

}  // namespace vyr::host
