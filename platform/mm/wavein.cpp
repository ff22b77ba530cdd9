/*
 * Records an audio endpoint into buffers that the program queues, and puts the waveIn functions on
 * top. A pacer calls Record, which reads frames, converts them to the device's format and fills
 * the queued headers from the front; Return then notifies the owner of the finished ones. A
 * header's dwFlags carry its state from call to call: prepared, queued by AddBuffer, then done.
 * The functions that take a handle look the device up first, and waveInClose needs the queue
 * empty, which Reset brings about.
 */
#include "mm/wavein.h"

#include "machine/clock.h"
#include "harness/eventlog.h"
#include "machine/config.h"

#include <algorithm>
#include <cstring>

namespace vyr::mm {
namespace {

// Recording advances in steps of about 5 ms, as play does.
uint32_t StepFrames(uint32_t rate) { return std::max<uint32_t>(1, rate / 200); }

// The other bits survive, WHDR_PREPARED among them, so a returned header can be added again
// without being prepared again.
void MarkDone(WAVEHDR* h) { h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE; }

}  // namespace

// pacer_ is the last member declared, so it is built after everything Record uses and destroyed
// before it. Its callback holds this, so the object must stay where it is; waveInOpen makes it on
// the heap. At 44,100 frames a second a step is 220 frames.
WaveIn::WaveIn(UINT device_id, PcmFormat format, Notifier notifier, std::unique_ptr<host::AudioInput> endpoint)
    : device_id_(device_id),
      format_(format),
      notifier_(notifier),
      endpoint_(std::move(endpoint)),
      pacer_(format.rate, StepFrames(format.rate), [this](uint32_t frames) { Record(frames); }) {}

UINT WaveIn::AddBuffer(WAVEHDR* header) {
  if ((header->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
  if ((header->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  // This count is also Record's write offset, so a header added again has to start from 0.
  header->dwBytesRecorded = 0;
  queue_.push_back(header);
  return MMSYSERR_NOERROR;
}

void WaveIn::Start() {
  if (!pacer_.Running()) endpoint_->Start();
  pacer_.Start();
}

// recorded_ is kept, so the position goes on from here after another Start. Headers with no bytes
// in them stay queued, and waveInClose refuses until they are returned.
void WaveIn::Stop() {
  pacer_.Stop();
  endpoint_->Stop();
  ReportLost();
  std::vector<WAVEHDR*> done;
  // Only the front header can be partly filled, as Record goes on to the next one just when the
  // front is full.
  if (!queue_.empty() && queue_.front()->dwBytesRecorded > 0) {
    done.push_back(queue_.front());
    queue_.pop_front();
    MarkDone(done.back());
  }
  Return(std::move(done));
}

void WaveIn::Reset() {
  pacer_.Stop();
  endpoint_->Stop();
  ReportLost();
  std::vector<WAVEHDR*> done(queue_.begin(), queue_.end());
  // Emptied before the owner is notified, so a header added from a callback joins the new queue.
  queue_.clear();
  recorded_ = 0;
  for (WAVEHDR* h : done) MarkDone(h);
  Return(std::move(done));
}

// One pacer step. In 16-bit mono, 220 frames make 440 bytes: a front header with room for 100
// takes those and comes back done, and the next one takes 340.
void WaveIn::Record(uint32_t frames) {
  frames_.resize(size_t{frames} * host::kAudioChannels);
  endpoint_->Read(frames_);
  bytes_.resize(size_t{frames} * format_.BlockAlign());
  FramesToBytes(format_, frames_, bytes_);
  // Counts the whole step, with or without a buffer for it, so the position follows the time
  // recorded.
  recorded_ += bytes_.size();
  std::vector<WAVEHDR*> done;
  size_t at = 0;
  while (at < bytes_.size() && !queue_.empty()) {
    WAVEHDR* h = queue_.front();
    // The comparison keeps the unsigned subtraction from wrapping. A header of length 0 has no
    // room, so n equals room and it comes back at once instead of holding up the loop.
    size_t room = h->dwBufferLength > h->dwBytesRecorded ? h->dwBufferLength - h->dwBytesRecorded : 0;
    size_t n = std::min(room, bytes_.size() - at);
    std::memcpy(h->lpData + h->dwBytesRecorded, bytes_.data() + at, n);
    h->dwBytesRecorded += static_cast<DWORD>(n);
    at += n;
    if (n == room) {
      queue_.pop_front();
      MarkDone(h);
      done.push_back(h);
    }
  }
  // Bytes are left over only when the queue ran dry. The count grows until a step fits completely:
  // three lost steps of 220 frames and then a good one log a single overrun of 660.
  if (at < bytes_.size()) {
    lost_frames_ += (bytes_.size() - at) / format_.BlockAlign();
  } else {
    ReportLost();
  }
  Return(std::move(done));
}

void WaveIn::ReportLost() {
  if (lost_frames_ == 0) return;
  ++overruns_;
  harness::LogEvent("audio", "input device " + std::to_string(device_id_) + " overrun: " +
                                 std::to_string(lost_frames_) + " frames found no buffer (" +
                                 std::to_string(overruns_) + " in all)");
  lost_frames_ = 0;
}

// Works from copies, because a callback may close the device; no member is read once the first
// notification is out. Callers make this their last step for the same reason.
void WaveIn::Return(std::vector<WAVEHDR*> done) {
  const Notifier owner = notifier_;
  const HWAVEIN self = handle_;
  for (WAVEHDR* h : done) owner.Notify(self, WIM_DATA, reinterpret_cast<DWORD_PTR>(h));
}

}  // namespace vyr::mm

using vyr::mm::FindIn;
using vyr::mm::WaveIn;

UINT waveInGetNumDevs() {
  VYR_PREEMPT();
  return vyr::mm::InDeviceCount();
}

UINT waveInGetDevCaps(UINT uDeviceID, WAVEINCAPS* lpCaps, UINT uSize) {
  VYR_PREEMPT();
  if (lpCaps == nullptr) return MMSYSERR_INVALPARAM;
  UINT id = uDeviceID;
  // An open device's handle is accepted in place of a device number, and is tried first.
  if (WaveIn* d = FindIn(uDeviceID)) id = d->DeviceId();
  auto info = vyr::mm::InDevice(id);
  if (!info) return MMSYSERR_BADDEVICEID;
  WAVEINCAPS caps{};
  caps.wMid = info->manufacturer_id;
  caps.wPid = info->product_id;
  caps.vDriverVersion = 0x0100;
  // At most 31 characters go into the zeroed record, so the name keeps its terminating zero.
  std::strncpy(caps.szPname, info->name.c_str(), MAXPNAMELEN - 1);
  caps.dwFormats = vyr::mm::kAllStandardFormats;
  caps.wChannels = 2;
  // A caller with a shorter record gets just the leading part: a uSize of 4 yields wMid and wPid.
  std::memcpy(lpCaps, &caps, std::min<size_t>(uSize, sizeof caps));
  return MMSYSERR_NOERROR;
}

UINT waveInOpen(HWAVEIN* lphWaveIn, UINT uDeviceID, const WAVEFORMAT* lpFormat, DWORD_PTR dwCallback,
                DWORD_PTR dwCallbackInstance, DWORD dwFlags) {
  VYR_PREEMPT();
  const bool query = (dwFlags & WAVE_FORMAT_QUERY) != 0;
  if (lpFormat == nullptr || (!query && lphWaveIn == nullptr)) return MMSYSERR_INVALPARAM;
  const DWORD callback = dwFlags & CALLBACK_TYPEMASK;
  if (callback != CALLBACK_NULL && callback != CALLBACK_WINDOW && callback != CALLBACK_FUNCTION) {
    return MMSYSERR_INVALFLAG;
  }
  UINT id = uDeviceID;
  if (id == WAVE_MAPPER) {
    // the mapper takes the first device that is free
    id = 0;
    while (id < vyr::mm::InDeviceCount() && vyr::mm::InDeviceOpen(id)) ++id;
    if (id == vyr::mm::InDeviceCount()) return MMSYSERR_ALLOCATED;
  }
  if (id >= vyr::mm::InDeviceCount()) return MMSYSERR_BADDEVICEID;
  vyr::mm::PcmFormat format;
  if (UINT bad = vyr::mm::CheckFormat(*lpFormat, format)) return bad;
  // A query ends here, after the device number and format are checked but before anything is
  // opened, so it needs no lphWaveIn.
  if (query) return MMSYSERR_NOERROR;
  if (vyr::mm::InDeviceOpen(id)) return MMSYSERR_ALLOCATED;
  vyr::mm::Notifier owner(dwCallback, dwCallbackInstance, dwFlags);
  auto endpoint = vyr::host::OpenAudioInput(vyr::mm::InDevice(id)->endpoint, format.rate);
  HWAVEIN h = vyr::mm::AddIn(std::make_unique<WaveIn>(id, format, owner, std::move(endpoint)));
  *lphWaveIn = h;
  // Sent after the handle is stored, so a callback function can already use the caller's variable.
  owner.Notify(h, WIM_OPEN, 0);
  return MMSYSERR_NOERROR;
}

UINT waveInClose(HWAVEIN hWaveIn) {
  VYR_PREEMPT();
  WaveIn* d = FindIn(hWaveIn);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  if (d->HasQueued()) return WAVERR_STILLPLAYING;
  // Copied, since Owner returns a reference into the device that is about to be removed.
  const vyr::mm::Notifier owner = d->Owner();
  vyr::mm::RemoveIn(hWaveIn);
  owner.Notify(hWaveIn, WIM_CLOSE, 0);
  return MMSYSERR_NOERROR;
}

UINT waveInPrepareHeader(HWAVEIN hWaveIn, WAVEHDR* lpWaveInHdr, UINT uSize) {
  VYR_PREEMPT();
  if (FindIn(hWaveIn) == nullptr) return MMSYSERR_INVALHANDLE;
  return vyr::mm::PrepareHeader(lpWaveInHdr, uSize);
}

UINT waveInUnprepareHeader(HWAVEIN hWaveIn, WAVEHDR* lpWaveInHdr, UINT uSize) {
  VYR_PREEMPT();
  if (FindIn(hWaveIn) == nullptr) return MMSYSERR_INVALHANDLE;
  return vyr::mm::UnprepareHeader(lpWaveInHdr, uSize);
}

UINT waveInAddBuffer(HWAVEIN hWaveIn, WAVEHDR* lpWaveInHdr, UINT uSize) {
  VYR_PREEMPT();
  WaveIn* d = FindIn(hWaveIn);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  // Checked first because AddBuffer reads the header's flags straight away.
  if (vyr::mm::BadHeader(lpWaveInHdr, uSize)) return MMSYSERR_INVALPARAM;
  return d->AddBuffer(lpWaveInHdr);
}

UINT waveInStart(HWAVEIN hWaveIn) {
  VYR_PREEMPT();
  WaveIn* d = FindIn(hWaveIn);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  d->Start();
  return MMSYSERR_NOERROR;
}

UINT waveInStop(HWAVEIN hWaveIn) {
  VYR_PREEMPT();
  WaveIn* d = FindIn(hWaveIn);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  d->Stop();
  return MMSYSERR_NOERROR;
}

UINT waveInReset(HWAVEIN hWaveIn) {
  VYR_PREEMPT();
  WaveIn* d = FindIn(hWaveIn);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  d->Reset();
  return MMSYSERR_NOERROR;
}

UINT waveInGetPosition(HWAVEIN hWaveIn, MMTIME* lpInfo, UINT uSize) {
  VYR_PREEMPT();
  WaveIn* d = FindIn(hWaveIn);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  if (lpInfo == nullptr || uSize < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
  vyr::mm::FillPosition(d->Format(), d->BytesRecorded(), *lpInfo);
  return MMSYSERR_NOERROR;
}

// Tells a program that opened WAVE_MAPPER which device it was given.
UINT waveInGetID(HWAVEIN hWaveIn, UINT* lpuDeviceID) {
  VYR_PREEMPT();
  WaveIn* d = FindIn(hWaveIn);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  if (lpuDeviceID == nullptr) return MMSYSERR_INVALPARAM;
  *lpuDeviceID = d->DeviceId();
  return MMSYSERR_NOERROR;
}
