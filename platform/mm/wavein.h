// One open wave-in device: while started, the frames of its audio endpoint are recorded on the
// machine clock into the queued headers in order; each full header comes back done. Frames
// that arrive with no header queued are lost, as on a real converter: the program fell behind,
// and each such stretch is counted as an overrun in the event log when it ends.
#pragma once

#include "host/audio.h"
#include "mm/wavedevices.h"
#include "mm/waveformat.h"

#include <deque>
#include <vector>

namespace vyr::mm {

class WaveIn {
 public:
  WaveIn(UINT device_id, PcmFormat format, Notifier notifier, std::unique_ptr<host::AudioInput> endpoint);

  void SetHandle(HWAVEIN handle) { handle_ = handle; }
  UINT DeviceId() const { return device_id_; }
  const PcmFormat& Format() const { return format_; }
  const Notifier& Owner() const { return notifier_; }

  UINT AddBuffer(WAVEHDR* header);
  void Start();
  // Stops recording; the header being filled, if any bytes are in it, comes back done.
  void Stop();
  // Stops recording and hands every queued header back done, in queue order.
  void Reset();
  bool HasQueued() const { return !queue_.empty(); }
  uint64_t BytesRecorded() const { return recorded_; }

 private:
  void Record(uint32_t frames);
  void Return(std::vector<WAVEHDR*> done);
  void ReportLost();

  UINT device_id_;
  PcmFormat format_;
  Notifier notifier_;
  std::unique_ptr<host::AudioInput> endpoint_;
  HWAVEIN handle_ = 0;
  std::deque<WAVEHDR*> queue_;
  uint64_t recorded_ = 0;
  uint64_t lost_frames_ = 0;  // of the stretch going on
  uint64_t overruns_ = 0;
  std::vector<int16_t> frames_;
  std::vector<uint8_t> bytes_;
  host::FramePacer pacer_;
};

}  // namespace vyr::mm
