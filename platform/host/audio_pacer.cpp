/*
 * Keeps a chain of one-shot clock events going: each runs the tick, then schedules the next.
 */
#include "host/audio.h"

#include <utility>

namespace vyr::host {

FramePacer::FramePacer(uint32_t rate, uint32_t period_frames, Tick tick)
    : rate_(rate), period_(period_frames == 0 ? 1 : period_frames), tick_(std::move(tick)) {}

FramePacer::~FramePacer() { Stop(); }

void FramePacer::Start() {
  if (running_) return;
  running_ = true;
  start_ = machine::Now();
  frames_ = 0;
  ScheduleNext();
}

void FramePacer::Stop() {
  if (!running_) return;
  running_ = false;
  machine::Cancel(event_);
  event_ = 0;
}

void FramePacer::ScheduleNext() {
  // At 44100 Hz with a period of 441, events fall 10 ms, 20 ms and so on after start_.
  machine::Nanos at = start_ + (frames_ + period_) * machine::kSecond / rate_;
  event_ = machine::Schedule(at, [this] {
    // Cleared before the tick, so a nonzero id afterwards means the tick restarted the pacer.
    event_ = 0;
    frames_ += period_;
    tick_(period_);
    // the tick may have stopped the pacer, or stopped and started it again
    if (running_ && event_ == 0) ScheduleNext();
  });
}

}  // namespace vyr::host
