// One open wave-out device: a queue of headers played in order on the machine clock into the
// device's audio endpoint, a header's bytes read only as they are played.
#pragma once

#include "host/audio.h"
#include "mm/wavedevices.h"
#include "mm/waveformat.h"

#include <deque>
#include <vector>

namespace vyr::mm {

class WaveOut {
 public:
  WaveOut(UINT device_id, PcmFormat format, Notifier notifier, std::unique_ptr<host::AudioOutput> endpoint);

  void SetHandle(HWAVEOUT handle) { handle_ = handle; }
  UINT DeviceId() const { return device_id_; }
  const PcmFormat& Format() const { return format_; }
  const Notifier& Owner() const { return notifier_; }

  UINT Write(WAVEHDR* header);
  void Pause();
  void Restart();
  // Stops playing and hands every queued header back done, in queue order.
  void Reset();
  bool HasQueued() const { return !queue_.empty(); }
  uint64_t BytesPlayed() const { return played_; }

 private:
  void Play(uint32_t frames);

  UINT device_id_;
  PcmFormat format_;
  Notifier notifier_;
  std::unique_ptr<host::AudioOutput> endpoint_;
  HWAVEOUT handle_ = 0;
  std::deque<WAVEHDR*> queue_;
  DWORD offset_ = 0;  // bytes of the front header already played
  bool paused_ = false;
  uint64_t played_ = 0;
  std::vector<uint8_t> bytes_;
  std::vector<int16_t> frames_;
  host::FramePacer pacer_;
};

}  // namespace vyr::mm
