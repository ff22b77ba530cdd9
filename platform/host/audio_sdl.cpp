// sdl endpoints: the host's sound device. Frames pass through a small ring between the machine
// (which writes them as they are played on its clock) and the device's own thread. In the real
// clock mode the first streaming output device also paces the machine clock: the clock then
// follows the frames the device has taken, a short lead ahead so that the ring stays filled.
// An input device follows the clock, giving recorded frames once a lead of them has arrived.
#include "host/audio_kinds.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace vyr::host {
namespace {

using machine::Nanos;

// A device that has not called back for this long is no longer streaming: the clock then
// follows the wall clock again instead of freezing.
constexpr Nanos kStallLimit = 200 * machine::kMilli;

Nanos WallNanos() {
  return static_cast<Nanos>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// The device side's count of frames, shared with the pacer: written on the device's thread,
// read on the machine's.
class DevicePace {
 public:
  explicit DevicePace(uint32_t rate) : rate_(rate), last_call_(WallNanos()) {}

  void Called(uint32_t frames) {
    std::lock_guard lock(mutex_);
    taken_ += last_frames_;
    last_frames_ = frames;
    last_call_ = WallNanos();
  }

  // How long the device has been playing: the frames before its last call, and the time since
  // that call up to the length of the frames it took then.
  Nanos Played() const {
    std::lock_guard lock(mutex_);
    Nanos before = taken_ * machine::kSecond / rate_;
    Nanos chunk = uint64_t{last_frames_} * machine::kSecond / rate_;
    Nanos since = WallNanos() - last_call_;
    return before + (since > kStallLimit ? since : std::min(since, chunk));
  }

 private:
  mutable std::mutex mutex_;
  uint32_t rate_;
  uint64_t taken_ = 0;
  uint32_t last_frames_ = 0;
  Nanos last_call_;
};

// Which endpoint paces the clock; only one can.
struct SdlAudioState {
  const void* pacer_owner = nullptr;
};

SdlAudioState& State() {
  static SdlAudioState s;
  return s;
}

// A ring of samples between the machine and the device thread, guarded by the device lock.
class SampleRing {
 public:
  explicit SampleRing(size_t samples) : ring_(samples) {}
  // Appends what fits; with drop_oldest, makes room by dropping the oldest samples instead.
  void Put(std::span<const int16_t> in, bool drop_oldest) {
    if (drop_oldest && in.size() > ring_.size() - count_) {
      size_t drop = std::min(count_, in.size() - (ring_.size() - count_));
      head_ = (head_ + drop) % ring_.size();
      count_ -= drop;
    }
    size_t n = std::min(in.size(), ring_.size() - count_);
    for (size_t i = 0; i < n; ++i) ring_[(head_ + count_ + i) % ring_.size()] = in[i];
    count_ += n;
  }
  // Takes up to out.size() samples; the rest of out is silence.
  void Take(std::span<int16_t> out) {
    size_t n = std::min(out.size(), count_);
    for (size_t i = 0; i < n; ++i) out[i] = ring_[(head_ + i) % ring_.size()];
    std::fill(out.begin() + static_cast<ptrdiff_t>(n), out.end(), int16_t{0});
    head_ = (head_ + n) % ring_.size();
    count_ -= n;
  }
  size_t Count() const { return count_; }

 private:
  std::vector<int16_t> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
};

// The device's buffer: about 20 ms, a power of two as SDL prefers.
uint16_t DeviceFrames(uint32_t rate) {
  uint16_t frames = 256;
  while (frames < rate / 50) frames = static_cast<uint16_t>(frames * 2);
  return frames;
}

class SdlDevice {
 public:
  SdlDevice(uint32_t rate, bool capture) : pace_(rate), ring_(0), capture_(capture) {}

  ~SdlDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (State().pacer_owner == this) {
      machine::SetAudioPacer(nullptr);
      State().pacer_owner = nullptr;
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(const std::string& name, uint32_t rate, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
      return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(kAudioChannels);
    want.samples = DeviceFrames(rate);
    want.callback = &SdlDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), capture_ ? 1 : 0, &want, &have, 0);
    if (device_ == 0) {
      why = SDL_GetError();
      return false;
    }
    // the machine keeps two device buffers ahead; the ring holds a few more
    lead_frames_ = 2u * want.samples;
    ring_ = SampleRing(size_t{4} * lead_frames_ * kAudioChannels + rate / 10 * kAudioChannels);
    if (!capture_ && !machine::IsVirtual() && State().pacer_owner == nullptr) {
      State().pacer_owner = this;
      Nanos base = machine::Now() + uint64_t{lead_frames_} * machine::kSecond / rate;
      machine::SetAudioPacer([this, base] { return base + pace_.Played(); });
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Put(std::span<const int16_t> samples) {
    SDL_LockAudioDevice(device_);
    ring_.Put(samples, false);
    SDL_UnlockAudioDevice(device_);
  }

  void Take(std::span<int16_t> samples) {
    SDL_LockAudioDevice(device_);
    if (!primed_) primed_ = ring_.Count() >= size_t{lead_frames_} * kAudioChannels;
    if (primed_) {
      ring_.Take(samples);
    } else {
      std::fill(samples.begin(), samples.end(), int16_t{0});
    }
    SDL_UnlockAudioDevice(device_);
  }

 private:
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlDevice*>(user);
    std::span<int16_t> samples(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / sizeof(int16_t));
    if (self->capture_) {
      self->ring_.Put(samples, true);
    } else {
      self->ring_.Take(samples);
    }
    self->pace_.Called(static_cast<uint32_t>(samples.size() / kAudioChannels));
  }

  DevicePace pace_;
  SampleRing ring_;
  bool capture_;
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  uint32_t lead_frames_ = 0;
  bool primed_ = false;  // input: a lead of frames has arrived, so reads no longer run dry
};

class SdlOutput final : public AudioOutput {
 public:
  SdlOutput(uint32_t rate, std::unique_ptr<SdlDevice> device) : AudioOutput(rate), device_(std::move(device)) {}
  void Write(std::span<const int16_t> samples) override { device_->Put(samples); }
  std::string_view Kind() const override { return "sdl"; }

 private:
  std::unique_ptr<SdlDevice> device_;
};

class SdlInput final : public AudioInput {
 public:
  SdlInput(uint32_t rate, std::unique_ptr<SdlDevice> device) : AudioInput(rate), device_(std::move(device)) {}
  void Read(std::span<int16_t> samples) override { device_->Take(samples); }
  std::string_view Kind() const override { return "sdl"; }

 private:
  std::unique_ptr<SdlDevice> device_;
};

}  // namespace

std::vector<std::string> SdlDeviceNames(bool capture) {
  static std::optional<std::vector<std::string>> listed[2];
  auto& names = listed[capture ? 1 : 0];
  if (names) return *names;
  names.emplace();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return *names;
  const int count = SDL_GetNumAudioDevices(capture ? 1 : 0);
  if (count < 0) names->emplace_back();
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, capture ? 1 : 0);
    if (name && *name) names->emplace_back(name);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return *names;
}

std::unique_ptr<AudioOutput> OpenSdlOutput(const std::string& name, uint32_t rate, std::string& why) {
  auto device = std::make_unique<SdlDevice>(rate, false);
  if (!device->Open(name, rate, why)) return nullptr;
  return std::make_unique<SdlOutput>(rate, std::move(device));
}

std::unique_ptr<AudioInput> OpenSdlInput(const std::string& name, uint32_t rate, std::string& why) {
  auto device = std::make_unique<SdlDevice>(rate, true);
  if (!device->Open(name, rate, why)) return nullptr;
  return std::make_unique<SdlInput>(rate, std::move(device));
}

}  // namespace vyr::host
