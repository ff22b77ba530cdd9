/*
 * Plays headers that a program queues into an audio endpoint, and puts the waveOut functions on
 * top. Write appends a header and starts the pacer, whose steps call Play; Play gathers bytes from
 * the front of the queue, converts and scales them, writes them to the endpoint and notifies the
 * owner of each header used up. The pacer runs only while there is something to play and the
 * device is not paused. Pause keeps the queue and the place in it, while Reset gives the headers
 * back and sets the position to 0. waveOutClose needs an empty queue.
 */
#include "mm/waveout.h"

#include "machine/clock.h"
#include "machine/config.h"

#include <algorithm>
#include <cstring>

namespace vyr::mm {
namespace {

// Play advances in steps of about 5 ms, so a header comes back within 5 ms of its last frame.
uint32_t StepFrames(uint32_t rate) { return std::max<uint32_t>(1, rate / 200); }

}  // namespace

// pacer_ is declared last, so it is built after the members Play uses and goes before them. Its
// callback holds this, which ties the object to its address.
WaveOut::WaveOut(UINT device_id, PcmFormat format, Notifier notifier, std::unique_ptr<host::AudioOutput> endpoint)
    : device_id_(device_id),
      format_(format),
      notifier_(notifier),
      endpoint_(std::move(endpoint)),
      pacer_(format.rate, StepFrames(format.rate), [this](uint32_t frames) { Play(frames); }) {}

// The queue keeps the pointer, not a copy, so the header and its data must stay in place until
// WHDR_DONE is set. A header already in the queue is refused, as queueing it twice would have it
// handed back while still waiting.
UINT WaveOut::Write(WAVEHDR* header) {
  if ((header->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
  if ((header->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  queue_.push_back(header);
  // Play stops the pacer when the queue runs dry, so a new header has to start it again. On a
  // paused device the header just waits for Restart.
  if (!paused_) pacer_.Start();
  return MMSYSERR_NOERROR;
}

// The queue and offset_ are untouched, so Restart goes on in the middle of the header where play
// stopped.
void WaveOut::Pause() {
  paused_ = true;
  pacer_.Stop();
  endpoint_->Idle();
}

void WaveOut::Restart() {
  paused_ = false;
  // With nothing queued the clock stays stopped; the next Write starts it, now that paused_ is
  // false.
  if (!queue_.empty()) pacer_.Start();
}

void WaveOut::Reset() {
  pacer_.Stop();
  endpoint_->Idle();
  std::deque<WAVEHDR*> returned;
  // Taking the whole queue first means that a header written from a callback below lands in a
  // fresh queue and is not returned with the old ones.
  returned.swap(queue_);
  // offset_ belongs to the front header, so it must go back to 0 along with the queue.
  offset_ = 0;
  played_ = 0;
  for (WAVEHDR* h : returned) h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  const Notifier owner = notifier_;
  const HWAVEOUT self = handle_;
  for (WAVEHDR* h : returned) owner.Notify(self, WOM_DONE, reinterpret_cast<DWORD_PTR>(h));
}

// One pacer step. In 16-bit stereo, 220 frames want 880 bytes: a front header with 300 left gives
// those and is done, the next gives 580, and offset_ becomes 580. Bytes are joined before
// conversion, so a frame may span two headers.
void WaveOut::Play(uint32_t frames) {
  const size_t align = format_.BlockAlign();
  const size_t want = size_t{frames} * align;
  bytes_.clear();
  std::vector<WAVEHDR*> done;
  while (bytes_.size() < want && !queue_.empty()) {
    WAVEHDR* h = queue_.front();
    // An empty header has nothing left, so n equals left and it is returned at once; the loop goes
    // on to the next.
    size_t left = h->dwBufferLength > offset_ ? h->dwBufferLength - offset_ : 0;
    size_t n = std::min(want - bytes_.size(), left);
    const auto* from = reinterpret_cast<const uint8_t*>(h->lpData) + offset_;
    bytes_.insert(bytes_.end(), from, from + n);
    offset_ += static_cast<DWORD>(n);
    if (n == left) {
      queue_.pop_front();
      offset_ = 0;
      h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
      done.push_back(h);
    }
  }
  // a frame split by a starved queue cannot be played
  const size_t whole = bytes_.size() / align;
  // If the queue ends after 602 bytes of 16-bit stereo, 150 frames are played and the last 2 bytes
  // are dropped; played_ grows by 600.
  frames_.resize(whole * host::kAudioChannels);
  BytesToFrames(format_, std::span(bytes_).first(whole * align), frames_);
  // The volume is looked up at each step, so a change made during play is heard from the next step
  // on.
  ApplyVolume(OutVolume(device_id_), frames_);
  endpoint_->Write(frames_);
  played_ += whole * align;
  // Settled before the owner is notified: a callback that writes another header finds the pacer
  // stopped and starts it again through Write.
  if (queue_.empty()) {
    pacer_.Stop();
    endpoint_->Idle();
  }
  // Copies, because a callback may close this device; from here on no member is used.
  const Notifier owner = notifier_;
  const HWAVEOUT self = handle_;
  for (WAVEHDR* h : done) owner.Notify(self, WOM_DONE, reinterpret_cast<DWORD_PTR>(h));
}

}  // namespace vyr::mm

using vyr::mm::FindOut;
using vyr::mm::WaveOut;

UINT waveOutGetNumDevs() {
  VYR_PREEMPT();
  return vyr::mm::OutDeviceCount();
}

UINT waveOutGetDevCaps(UINT uDeviceID, WAVEOUTCAPS* lpCaps, UINT uSize) {
  VYR_PREEMPT();
  if (lpCaps == nullptr) return MMSYSERR_INVALPARAM;
  // Takes a device number or an open device's handle and yields the number.
  auto id = vyr::mm::OutIdOf(uDeviceID);
  if (!id) return MMSYSERR_BADDEVICEID;
  auto info = vyr::mm::OutDevice(*id);
  WAVEOUTCAPS caps{};
  caps.wMid = info->manufacturer_id;
  caps.wPid = info->product_id;
  caps.vDriverVersion = 0x0100;
  std::strncpy(caps.szPname, info->name.c_str(), MAXPNAMELEN - 1);
  caps.dwFormats = vyr::mm::kAllStandardFormats;
  caps.wChannels = 2;
  // Volume can be set, separately for left and right; pitch, playback rate and sync are not
  // offered.
  caps.dwSupport = WAVECAPS_VOLUME | WAVECAPS_LRVOLUME;
  std::memcpy(lpCaps, &caps, std::min<size_t>(uSize, sizeof caps));
  return MMSYSERR_NOERROR;
}

UINT waveOutGetVolume(UINT uDeviceID, DWORD* lpdwVolume) {
  VYR_PREEMPT();
  if (lpdwVolume == nullptr) return MMSYSERR_INVALPARAM;
  auto id = vyr::mm::OutIdOf(uDeviceID);
  if (!id) return MMSYSERR_BADDEVICEID;
  *lpdwVolume = vyr::mm::OutVolume(*id);
  return MMSYSERR_NOERROR;
}

// The volume is kept by device number, so it can be set without opening the device.
UINT waveOutSetVolume(UINT uDeviceID, DWORD dwVolume) {
  VYR_PREEMPT();
  auto id = vyr::mm::OutIdOf(uDeviceID);
  if (!id) return MMSYSERR_BADDEVICEID;
  vyr::mm::SetOutVolume(*id, dwVolume);
  return MMSYSERR_NOERROR;
}

UINT waveOutOpen(HWAVEOUT* lphWaveOut, UINT uDeviceID, const WAVEFORMAT* lpFormat, DWORD_PTR dwCallback,
                 DWORD_PTR dwCallbackInstance, DWORD dwFlags) {
  VYR_PREEMPT();
  const bool query = (dwFlags & WAVE_FORMAT_QUERY) != 0;
  if (lpFormat == nullptr || (!query && lphWaveOut == nullptr)) return MMSYSERR_INVALPARAM;
  const DWORD callback = dwFlags & CALLBACK_TYPEMASK;
  // CALLBACK_TASK is turned down here along with the undefined values of the mask.
  if (callback != CALLBACK_NULL && callback != CALLBACK_WINDOW && callback != CALLBACK_FUNCTION) {
    return MMSYSERR_INVALFLAG;
  }
  vyr::mm::PcmFormat format;
  UINT id = uDeviceID;
  if (id == WAVE_MAPPER) {
    // the mapper takes the first device that is free
    id = 0;
    while (id < vyr::mm::OutDeviceCount() && vyr::mm::OutDeviceOpen(id)) ++id;
    if (id == vyr::mm::OutDeviceCount()) return MMSYSERR_ALLOCATED;
  }
  if (id >= vyr::mm::OutDeviceCount()) return MMSYSERR_BADDEVICEID;
  // The test works because MMSYSERR_NOERROR is 0; other codes are returned as they are.
  if (UINT bad = vyr::mm::CheckFormat(*lpFormat, format)) return bad;
  if (query) return MMSYSERR_NOERROR;
  // A device has one opener at a time. The mapper has already skipped the open ones, so this
  // catches a device asked for by number.
  if (vyr::mm::OutDeviceOpen(id)) return MMSYSERR_ALLOCATED;
  vyr::mm::Notifier owner(dwCallback, dwCallbackInstance, dwFlags);
  auto endpoint = vyr::host::OpenAudioOutput(vyr::mm::OutDevice(id)->endpoint, format.rate);
  HWAVEOUT h = vyr::mm::AddOut(std::make_unique<WaveOut>(id, format, owner, std::move(endpoint)));
  *lphWaveOut = h;
  owner.Notify(h, WOM_OPEN, 0);
  return MMSYSERR_NOERROR;
}

UINT waveOutClose(HWAVEOUT hWaveOut) {
  VYR_PREEMPT();
  WaveOut* d = FindOut(hWaveOut);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  // A paused device with headers waiting is refused too; waveOutReset returns them first.
  if (d->HasQueued()) return WAVERR_STILLPLAYING;
  // Copied, as the reference from Owner would not outlive the removal, and WOM_CLOSE is sent after
  // it.
  const vyr::mm::Notifier owner = d->Owner();
  vyr::mm::RemoveOut(hWaveOut);
  owner.Notify(hWaveOut, WOM_CLOSE, 0);
  return MMSYSERR_NOERROR;
}

UINT waveOutPrepareHeader(HWAVEOUT hWaveOut, WAVEHDR* lpWaveOutHdr, UINT uSize) {
  VYR_PREEMPT();
  if (FindOut(hWaveOut) == nullptr) return MMSYSERR_INVALHANDLE;
  return vyr::mm::PrepareHeader(lpWaveOutHdr, uSize);
}

UINT waveOutUnprepareHeader(HWAVEOUT hWaveOut, WAVEHDR* lpWaveOutHdr, UINT uSize) {
  VYR_PREEMPT();
  if (FindOut(hWaveOut) == nullptr) return MMSYSERR_INVALHANDLE;
  return vyr::mm::UnprepareHeader(lpWaveOutHdr, uSize);
}

UINT waveOutWrite(HWAVEOUT hWaveOut, WAVEHDR* lpWaveOutHdr, UINT uSize) {
  VYR_PREEMPT();
  WaveOut* d = FindOut(hWaveOut);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  if (vyr::mm::BadHeader(lpWaveOutHdr, uSize)) return MMSYSERR_INVALPARAM;
  return d->Write(lpWaveOutHdr);
}

UINT waveOutPause(HWAVEOUT hWaveOut) {
  VYR_PREEMPT();
  WaveOut* d = FindOut(hWaveOut);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  d->Pause();
  return MMSYSERR_NOERROR;
}

UINT waveOutRestart(HWAVEOUT hWaveOut) {
  VYR_PREEMPT();
  WaveOut* d = FindOut(hWaveOut);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  d->Restart();
  return MMSYSERR_NOERROR;
}

UINT waveOutReset(HWAVEOUT hWaveOut) {
  VYR_PREEMPT();
  WaveOut* d = FindOut(hWaveOut);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  d->Reset();
  return MMSYSERR_NOERROR;
}

UINT waveOutGetPosition(HWAVEOUT hWaveOut, MMTIME* lpInfo, UINT uSize) {
  VYR_PREEMPT();
  WaveOut* d = FindOut(hWaveOut);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  // Needs room for the full 8-byte record, unlike waveOutGetDevCaps, which cuts its answer to
  // uSize.
  if (lpInfo == nullptr || uSize < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
  vyr::mm::FillPosition(d->Format(), d->BytesPlayed(), *lpInfo);
  return MMSYSERR_NOERROR;
}

UINT waveOutGetID(HWAVEOUT hWaveOut, UINT* lpuDeviceID) {
  VYR_PREEMPT();
  WaveOut* d = FindOut(hWaveOut);
  if (d == nullptr) return MMSYSERR_INVALHANDLE;
  if (lpuDeviceID == nullptr) return MMSYSERR_INVALPARAM;
  *lpuDeviceID = static_cast<UINT>(d->DeviceId());
  return MMSYSERR_NOERROR;
}
