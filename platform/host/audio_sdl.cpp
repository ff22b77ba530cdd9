// sdl endpoints: the host's sound device. Frames pass through a ring between the machine (which
// writes them as they are played on its clock, or reads them as they are recorded) and the
// device's own thread. The ring is deep enough for the scheduling jitter of a loaded desktop:
// an output starts taking from it only once it holds its lead, an input gives frames only once
// a lead has arrived, and in the real clock mode the clock follows the frames the device really
// moved (audio_realclock.h), so the ring stays at its lead. A device that asks for frames the
// ring does not have gets silence and the stream goes on where it was; that is an underrun,
// counted and written to the event log, as is an overrun (frames that found no room).
#include "harness/eventlog.h"
#include "host/audio_kinds.h"
#include "host/audio_realclock.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vyr::host {
namespace {

using machine::Nanos;

// A device that has not called back for this long no longer paces the clock, so that the
// program goes on when a device stops; a busy desktop delays a call by far less.
constexpr Nanos kStallLimit = 500 * machine::kMilli;
// The lead, in device buffers. Measured through a PulseAudio null sink at 44,100 Hz with the
// whole test suite and a busy loop per core running (load average 100 on 15 cores) and 4,096-frame
// buffers, the device's calls came at most 115 ms apart (22 ms late), a playing ring never fell
// below its lead and a recording ring fell at most one buffer below it; 2 buffers keep at least
// one buffer in hand.
constexpr uint32_t kLeadBuffers = 2;
// Room beyond the lead: what a stalled device lets the wall clock add before anything is lost.
constexpr uint32_t kSpareSeconds = 2;

// A ring of samples between the machine and the device thread, guarded by its stream's lock.
class SampleRing {
 public:
  explicit SampleRing(size_t samples) : ring_(samples) {}
  // Appends what fits; with drop_oldest, makes room by dropping the oldest samples instead.
  // Returns the samples dropped.
  size_t Put(std::span<const int16_t> in, bool drop_oldest) {
    size_t dropped = 0;
    if (drop_oldest && in.size() > ring_.size() - count_) {
      dropped = std::min(count_, in.size() - (ring_.size() - count_));
      head_ = (head_ + dropped) % ring_.size();
      count_ -= dropped;
    }
    size_t n = std::min(in.size(), ring_.size() - count_);
    for (size_t i = 0; i < n; ++i) ring_[(head_ + count_ + i) % ring_.size()] = in[i];
    count_ += n;
    return dropped + (in.size() - n);
  }
  // Takes up to out.size() samples; the rest of out is silence. Returns the samples taken.
  size_t Take(std::span<int16_t> out) {
    size_t n = std::min(out.size(), count_);
    for (size_t i = 0; i < n; ++i) out[i] = ring_[(head_ + i) % ring_.size()];
    std::fill(out.begin() + static_cast<ptrdiff_t>(n), out.end(), int16_t{0});
    head_ = (head_ + n) % ring_.size();
    count_ -= n;
    return n;
  }
  void Clear() { head_ = count_ = 0; }
  size_t Count() const { return count_; }

 private:
  std::vector<int16_t> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
};

// The device's buffer: about 190 ms, a power of two as SDL prefers. A sound server holds about
// one buffer of a stream, so this is also what it plays on while the device thread waits for
// the processor: 23 ms, and then 93 ms, ran dry with the test suite and a busy loop per core
// running on a machine already loaded.
uint16_t DeviceFrames(uint32_t rate) {
  uint16_t frames = 256;
  while (frames < rate / 6) frames = static_cast<uint16_t>(frames * 2);
  return frames;
}

// What the device thread counts for the machine's thread to report.
struct FaultCounts {
  uint64_t underruns = 0, underrun_frames = 0;
  uint64_t overruns = 0, overrun_frames = 0;
};

class SdlDevice final : public PacedStream {
 public:
  SdlDevice(std::string endpoint, uint32_t rate, bool capture)
      : endpoint_(std::move(endpoint)),
        rate_(rate),
        capture_(capture),
        chunk_(DeviceFrames(rate)),
        lead_(kLeadBuffers * chunk_),
        ring_((size_t{lead_} + chunk_ + size_t{kSpareSeconds} * rate) * kAudioChannels),
        last_call_(WallNanos()) {}

  ~SdlDevice() override {
    if (device_ != 0) {
      if (!capture_) PlayOut();
      SDL_CloseAudioDevice(device_);
    }
    if (paced_) RemovePacedStream(this);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Report();
  }

  bool Open(const std::string& name, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
      return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate_);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(kAudioChannels);
    want.samples = static_cast<Uint16>(chunk_);
    want.callback = &SdlDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), capture_ ? 1 : 0, &want, &have, 0);
    if (device_ == 0) {
      why = SDL_GetError();
      return false;
    }
    if (!machine::IsVirtual()) {
      AddPacedStream(this);
      paced_ = true;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // Output, the machine's side.
  void Put(std::span<const int16_t> samples) {
    if (samples.empty()) return;
    {
      std::lock_guard lock(mutex_);
      streaming_ = true;
      const size_t lost = ring_.Put(samples, false);
      if (lost) {
        ++counts_.overruns;
        counts_.overrun_frames += lost / kAudioChannels;
      }
    }
    Report();
  }

  void Idle() {
    {
      std::lock_guard lock(mutex_);
      streaming_ = false;
    }
    Report();
  }

  // Input, the machine's side.
  void Get(std::span<int16_t> samples) {
    {
      std::lock_guard lock(mutex_);
      if (!primed_) {
        std::fill(samples.begin(), samples.end(), int16_t{0});
      } else if (const size_t taken = ring_.Take(samples); taken < samples.size()) {
        ++counts_.underruns;
        counts_.underrun_frames += (samples.size() - taken) / kAudioChannels;
        primed_ = false;  // the lead is built again before the next frames
      }
    }
    Report();
  }

  void StartReading() {
    std::lock_guard lock(mutex_);
    ring_.Clear();
    streaming_ = true;
    primed_ = false;
  }

  void StopReading() {
    std::lock_guard lock(mutex_);
    streaming_ = false;
    primed_ = false;
  }

  Look LookNow(Nanos wall) const override {
    std::lock_guard lock(mutex_);
    Look look{};
    look.held = static_cast<uint32_t>(ring_.Count() / kAudioChannels);
    const Nanos since = wall > last_real_call_ ? wall - last_real_call_ : 0;
    const double elapsed = static_cast<double>(since) * rate_ / machine::kSecond;
    look.position = static_cast<double>(moved_) + std::min(elapsed, static_cast<double>(last_real_frames_));
    const bool stalled = wall > last_call_ && wall - last_call_ > kStallLimit;
    look.eligible = streaming_ && primed_ && !stalled;
    return look;
  }
  bool Capture() const override { return capture_; }
  uint32_t LeadFrames() const override { return lead_; }
  uint32_t StreamRate() const override { return rate_; }

 private:
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlDevice*>(user);
    std::span<int16_t> samples(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / sizeof(int16_t));
    std::lock_guard lock(self->mutex_);
    ++self->calls_;
    if (self->capture_) {
      self->Captured(samples);
    } else {
      self->Play(samples);
    }
  }

  void Play(std::span<int16_t> samples) {
    const Nanos now = WallNanos();
    last_call_ = now;
    const size_t held = ring_.Count();
    // Until the lead has arrived the device plays silence; a short sound that ends before
    // then is played as it is.
    if (!primed_) primed_ = held >= size_t{lead_} * kAudioChannels || (!streaming_ && held > 0);
    if (!primed_) {
      std::fill(samples.begin(), samples.end(), int16_t{0});
      return;
    }
    const size_t taken = ring_.Take(samples);
    if (taken < samples.size() && streaming_) {
      ++counts_.underruns;
      counts_.underrun_frames += (samples.size() - taken) / kAudioChannels;
    }
    if (ring_.Count() == 0) primed_ = false;  // the lead is built again before the next frames
    moved_ += taken / kAudioChannels;
    last_real_call_ = now;
    last_real_frames_ = static_cast<uint32_t>(taken / kAudioChannels);
  }

  void Captured(std::span<const int16_t> samples) {
    const Nanos now = WallNanos();
    last_call_ = now;
    if (!streaming_) return;
    const size_t lost = ring_.Put(samples, true);
    if (lost) {
      ++counts_.overruns;
      counts_.overrun_frames += lost / kAudioChannels;
    }
    if (!primed_) primed_ = ring_.Count() >= size_t{lead_} * kAudioChannels;
    moved_ += samples.size() / kAudioChannels;
    last_real_call_ = now;
    last_real_frames_ = static_cast<uint32_t>(samples.size() / kAudioChannels);
  }

  // Lets what the ring holds reach the device before it closes, as long as the device plays:
  // the ring empties, then two more calls of the device push the last frames through the
  // device's own buffer.
  void PlayOut() {
    const Nanos limit = WallNanos() + kStallLimit + 4 * uint64_t{lead_} * machine::kSecond / rate_;
    std::optional<uint64_t> emptied_at;
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        streaming_ = false;
        const Nanos now = WallNanos();
        if (now > limit || now - last_call_ > kStallLimit) return;
        if (!emptied_at && ring_.Count() == 0) emptied_at = calls_;
        if (emptied_at && calls_ >= *emptied_at + 2) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Writes what the device thread counted since the last report into the event log.
  void Report() {
    FaultCounts now;
    {
      std::lock_guard lock(mutex_);
      now = counts_;
    }
    const char* direction = capture_ ? "input" : "output";
    if (now.underruns > reported_.underruns)
      harness::LogEvent("audio", std::string(direction) + " " + harness::Quote(endpoint_) + " underrun: " +
                                     std::to_string(now.underrun_frames - reported_.underrun_frames) +
                                     " frames of silence (" + std::to_string(now.underruns) + " in all)");
    if (now.overruns > reported_.overruns)
      harness::LogEvent("audio", std::string(direction) + " " + harness::Quote(endpoint_) + " overrun: " +
                                     std::to_string(now.overrun_frames - reported_.overrun_frames) +
                                     " frames lost (" + std::to_string(now.overruns) + " in all)");
    reported_ = now;
  }

  const std::string endpoint_;
  const uint32_t rate_;
  const bool capture_;
  const uint32_t chunk_;
  const uint32_t lead_;
  mutable std::mutex mutex_;  // everything below but what the machine's thread alone uses
  SampleRing ring_;
  bool streaming_ = false;  // the machine writes (output) or reads (input)
  bool primed_ = false;     // the ring has had its lead since the stream (re)started
  uint64_t moved_ = 0;      // frames really played or captured
  uint64_t calls_ = 0;
  Nanos last_call_;
  Nanos last_real_call_ = 0;
  uint32_t last_real_frames_ = 0;
  FaultCounts counts_;
  // the machine's thread alone
  FaultCounts reported_;
  bool subsystem_ = false;
  bool paced_ = false;
  SDL_AudioDeviceID device_ = 0;
};

std::string EndpointName(const std::string& device) { return device.empty() ? "sdl" : "sdl:" + device; }

class SdlOutput final : public AudioOutput {
 public:
  SdlOutput(uint32_t rate, std::unique_ptr<SdlDevice> device) : AudioOutput(rate), device_(std::move(device)) {}
  void Write(std::span<const int16_t> samples) override { device_->Put(samples); }
  void Idle() override { device_->Idle(); }
  std::string_view Kind() const override { return "sdl"; }

 private:
  std::unique_ptr<SdlDevice> device_;
};

class SdlInput final : public AudioInput {
 public:
  SdlInput(uint32_t rate, std::unique_ptr<SdlDevice> device) : AudioInput(rate), device_(std::move(device)) {}
  void Read(std::span<int16_t> samples) override { device_->Get(samples); }
  void Start() override { device_->StartReading(); }
  void Stop() override { device_->StopReading(); }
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
  auto device = std::make_unique<SdlDevice>(EndpointName(name), rate, false);
  if (!device->Open(name, why)) return nullptr;
  return std::make_unique<SdlOutput>(rate, std::move(device));
}

std::unique_ptr<AudioInput> OpenSdlInput(const std::string& name, uint32_t rate, std::string& why) {
  auto device = std::make_unique<SdlDevice>(EndpointName(name), rate, true);
  if (!device->Open(name, why)) return nullptr;
  return std::make_unique<SdlInput>(rate, std::move(device));
}

}  // namespace vyr::host
