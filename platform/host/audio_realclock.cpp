#include "host/audio_realclock.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace vyr::host {
namespace {

using machine::Nanos;

class RealClock {
 public:
  void Add(const PacedStream* s) {
    if (streams_.empty()) {
      // Start from the machine's own clock, which is never behind anything this one returned.
      machine::SetAudioPacer(nullptr);
      last_ = machine::Now();
      FollowWall(WallNanos());
      machine::SetAudioPacer([this] { return Now(); });
    }
    streams_.push_back(s);
  }

  void Remove(const PacedStream* s) {
    streams_.erase(std::remove(streams_.begin(), streams_.end(), s), streams_.end());
    if (source_ == s) FollowWall(WallNanos());
    if (streams_.empty()) {
      // The machine's wall clock takes over; it may be a little behind, never far, since this
      // clock moved at the devices' rate or the wall's.
      machine::SetAudioPacer(nullptr);
      source_ = nullptr;
    }
  }

 private:
  Nanos Now() {
    const Nanos wall = WallNanos();
    const PacedStream* want = nullptr;
    PacedStream::Look look{};
    for (bool capture : {false, true}) {
      for (const PacedStream* s : streams_) {
        if (s->Capture() != capture) continue;
        look = s->LookNow(wall);
        if (look.eligible) {
          want = s;
          break;
        }
      }
      if (want) break;
    }
    if (want != source_) {
      if (want) {
        Follow(want, look);
      } else {
        FollowWall(wall);
      }
    }
    Nanos t;
    if (source_) {
      const double frames = look.position - anchor_position_;
      const double ns = frames * static_cast<double>(machine::kSecond) / source_->StreamRate();
      t = ns <= 0 ? (ns < -static_cast<double>(anchor_t_) ? 0 : anchor_t_ - static_cast<Nanos>(-ns))
                  : anchor_t_ + static_cast<Nanos>(ns);
    } else {
      t = anchor_t_ + (wall - anchor_wall_);
    }
    last_ = std::max(last_, t);
    return last_;
  }

  void FollowWall(Nanos wall) {
    source_ = nullptr;
    anchor_t_ = last_;
    anchor_wall_ = wall;
  }

  // From here the clock moves with the stream's frames, offset so that its ring returns to its
  // lead: an output's surplus is waited out, an input's surplus read at once.
  void Follow(const PacedStream* s, const PacedStream::Look& look) {
    source_ = s;
    anchor_t_ = last_;
    const double surplus = static_cast<double>(look.held) - s->LeadFrames();
    anchor_position_ = s->Capture() ? look.position - surplus : look.position + surplus;
  }

  std::vector<const PacedStream*> streams_;
  const PacedStream* source_ = nullptr;
  Nanos last_ = 0;
  Nanos anchor_t_ = 0;
  Nanos anchor_wall_ = 0;
  double anchor_position_ = 0;
};

RealClock& Clock() {
  static RealClock c;
  return c;
}

}  // namespace

Nanos WallNanos() {
  return static_cast<Nanos>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void AddPacedStream(const PacedStream* stream) { Clock().Add(stream); }
void RemovePacedStream(const PacedStream* stream) { Clock().Remove(stream); }

}  // namespace vyr::host
