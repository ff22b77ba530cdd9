// Audio endpoints: where the machine's sound goes and where its recorded sound comes from.
// An endpoint always carries 16-bit signed stereo frames (left then right) at the one rate it
// was opened with. The wave devices and the card models produce and consume frames on the
// machine clock (FramePacer below); the endpoint only stores, plays or supplies them.
//
// Kinds, named as in the machine file's [audio] out / in:
//   sdl        the host's default sound device; when none opens, one event-log line and a null
//              endpoint
//   sdl:NAME   the host's sound device of that name (one of SdlDeviceNames), likewise
//   null       discards what is written, reads silence
//   file:PATH  output appended to a 16-bit stereo WAV file (truncated at the first open in a
//              process, its header fixed up at every close); input read from a WAV file from
//              its start at every open, then silence
#pragma once

#include "machine/clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::host {

constexpr uint32_t kMinAudioRate = 11025;
constexpr uint32_t kMaxAudioRate = 48000;
constexpr uint32_t kAudioChannels = 2;
constexpr uint32_t kAudioFrameBytes = 4;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Frames that have just been played on the machine clock, left and right interleaved.
  virtual void Write(std::span<const int16_t> samples) = 0;
  // The producer has nothing more to play for now: what was written plays out, and the silence
  // after it is no underrun.
  virtual void Idle() {}
  virtual std::string_view Kind() const = 0;
  uint32_t Rate() const { return rate_; }

 protected:
  explicit AudioOutput(uint32_t rate) : rate_(rate) {}

 private:
  uint32_t rate_;
};

class AudioInput {
 public:
  virtual ~AudioInput() = default;
  // Fills every sample with what was recorded during the frames just elapsed on the machine
  // clock; silence where there was nothing.
  virtual void Read(std::span<int16_t> samples) = 0;
  // Reading starts now (what a device captured before is not part of it) and stops.
  virtual void Start() {}
  virtual void Stop() {}
  virtual std::string_view Kind() const = 0;
  uint32_t Rate() const { return rate_; }

 protected:
  explicit AudioInput(uint32_t rate) : rate_(rate) {}

 private:
  uint32_t rate_;
};

// The host's sound devices by name, as SDL2 lists them, asked once per process; empty when
// the host has none (or SDL2 has no sound driver). An empty name stands for a default device
// that the driver cannot name.
std::vector<std::string> SdlDeviceNames(bool capture);

// Opens the endpoint named "sdl", "sdl:NAME", "null" or "file:PATH" at `rate` (kMinAudioRate to
// kMaxAudioRate). Never fails for a rate in range: an endpoint that cannot be opened (no host
// device, a file that cannot be created or read, an unknown kind) logs one "audio" line in the
// event log and gives a null endpoint instead. A rate out of range gives nullptr.
std::unique_ptr<AudioOutput> OpenAudioOutput(const std::string& endpoint, uint32_t rate);
std::unique_ptr<AudioInput> OpenAudioInput(const std::string& endpoint, uint32_t rate);

// Runs `tick(frames)` on the machine clock once every `period_frames` frames at `rate`, from
// Start() until Stop(); the event times are computed from the frame count since Start(), so
// they never drift from the rate. A producer reads or writes exactly those frames in the tick.
class FramePacer {
 public:
  using Tick = std::function<void(uint32_t frames)>;
  FramePacer(uint32_t rate, uint32_t period_frames, Tick tick);
  ~FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  void Start();  // from Now(); no effect while running
  void Stop();
  bool Running() const { return running_; }
  uint32_t Rate() const { return rate_; }

 private:
  void ScheduleNext();

  uint32_t rate_;
  uint32_t period_;
  Tick tick_;
  machine::Nanos start_ = 0;
  uint64_t frames_ = 0;
  machine::EventId event_ = 0;
  bool running_ = false;
};

// Tests: forget which capture files this process has already started, so that the next open
// of each truncates it again.
void ResetAudioCaptures();

}  // namespace vyr::host
