#include "devices/smptecode.h"

namespace vyr::devices {

uint8_t FramesPerSecond(uint8_t rate) {
  switch (rate & 0x60) {
    case kSmpte24: return 24;
    case kSmpte25: return 25;
    default: return 30;
  }
}

machine::Nanos FramePeriod(uint8_t rate) {
  if ((rate & 0x60) == kSmpte30Drop) return machine::kSecond * 1001 / 30000;
  return machine::kSecond / FramesPerSecond(rate);
}

SmpteLabel NextLabel(SmpteLabel t, uint8_t rate) {
  if (++t.frames < FramesPerSecond(rate)) return t;
  t.frames = 0;
  if (++t.seconds < 60) return t;
  t.seconds = 0;
  if (++t.minutes == 60) {
    t.minutes = 0;
    if (++t.hours == 24) t.hours = 0;
  }
  if ((rate & 0x60) == kSmpte30Drop && t.minutes % 10 != 0) t.frames = 2;
  return t;
}

bool ValidLabel(const SmpteLabel& t, uint8_t rate) {
  if (t.hours > 23 || t.minutes > 59 || t.seconds > 59 || t.frames >= FramesPerSecond(rate)) return false;
  return !((rate & 0x60) == kSmpte30Drop && t.seconds == 0 && t.frames < 2 && t.minutes % 10 != 0);
}

}  // namespace vyr::devices
