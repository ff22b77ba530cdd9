/*
 * Converts between byte positions of sound data and times of hours, minutes, seconds and frames,
 * and keeps the time globals shared by displays, editors and sync code. The value functions work
 * on their arguments; the routines around them supply the session's rates and store the results.
 * Times are held both as fields and packed, and a change to one form reaches the other only by
 * packing or unpacking. SetSmpteRateFields has to follow a change of SmpteFormat, and
 * TrackingRateValid has to be cleared before a new tracking rate is computed.
 */
#include "sync/smptetime.h"

#include "cards/cardcaps.h"
#include "core/pending/pending_later.h"
#include "win.h"

#include <algorithm>

uint16_t SmpteFormat = SMPTE_30;
uint16_t SmpteFramesPerSec = 30;
uint16_t SmpteDropFrame = 0;

uint16_t SmpteHours = 0, SmpteMinutes = 0, SmpteSeconds = 0, SmpteFrames = 0;
SMPTETIME SmpteDisplayTime = 0;
SMPTEFIELDS SmpteRcvTime{};
SMPTETIME SmpteRcvPacked = 0;
SMPTEFIELDS SmpteOffsetFields{};
SMPTETIME SmpteStartOffset = 0;

uint16_t TrackingPercent = 100;
uint16_t TrackingRate = 0;
uint16_t TrackingRateValid = 0;
char szSmpteText[16] = "";

namespace {

constexpr uint32_t kSecondsPerMinute = 60, kMinutesPerHour = 60, kHoursPerDay = 24;

// 30-per-second frame counts of the drop-frame label arithmetic.
constexpr uint32_t kCountPerHour = 108000, kCountPerMinute = 1800, kCountPerSecond = 30;
// Frames that really pass in an hour, ten minutes and an ordinary minute of drop frame. Two labels
// are skipped in nine of every ten minutes: 1800 - 2 = 1798, 18000 - 18 = 17982 and 108000 - 108 =
// 107892.
constexpr uint32_t kDropCountPerHour = 107892, kDropCountPerTenMinutes = 17982, kDropCountPerMinute = 1798;

SMPTEFIELDS DisplayFields() { return {SmpteHours, SmpteMinutes, SmpteSeconds, SmpteFrames}; }

void SetDisplayFields(const SMPTEFIELDS& t) {
  SmpteHours = t.Hours;
  SmpteMinutes = t.Minutes;
  SmpteSeconds = t.Seconds;
  SmpteFrames = t.Frames;
}

uint32_t Count30(const SMPTEFIELDS& t) {
  return t.Hours * kCountPerHour + t.Minutes * kCountPerMinute + t.Seconds * kCountPerSecond + t.Frames;
}

SMPTEFIELDS FromCount30(uint32_t n) {
  return {static_cast<uint16_t>(n / kCountPerHour), static_cast<uint16_t>(n % kCountPerHour / kCountPerMinute),
          static_cast<uint16_t>(n % kCountPerMinute / kCountPerSecond), static_cast<uint16_t>(n % kCountPerSecond)};
}

// a + b with the carries of the time code; hours from 24 on lose one day.
SMPTEFIELDS AddFields(const SMPTEFIELDS& a, const SMPTEFIELDS& b, uint16_t framesPerSec) {
  SMPTEFIELDS r;
  // One carry per field is enough only while both inputs are in range: at 30 per second, 29 + 29 =
  // 58 leaves 28 and carries 1.
  uint32_t frames = uint32_t{a.Frames} + b.Frames;
  uint32_t carry = frames >= framesPerSec ? 1 : 0;
  r.Frames = static_cast<uint16_t>(frames - carry * framesPerSec);
  uint32_t seconds = a.Seconds + carry + b.Seconds;
  carry = seconds >= kSecondsPerMinute ? 1 : 0;
  r.Seconds = static_cast<uint16_t>(seconds - carry * kSecondsPerMinute);
  uint32_t minutes = a.Minutes + carry + b.Minutes;
  carry = minutes >= kMinutesPerHour ? 1 : 0;
  r.Minutes = static_cast<uint16_t>(minutes - carry * kMinutesPerHour);
  uint32_t hours = a.Hours + carry + b.Hours;
  if (hours >= kHoursPerDay) hours -= kHoursPerDay;
  r.Hours = static_cast<uint16_t>(hours);
  return r;
}

uint32_t SessionBytesPerFrame() { return static_cast<uint32_t>(BytesPerFrame); }

void FormatFields(const SMPTEFIELDS& t, const char* format) {
  wsprintf(szSmpteText, format, t.Hours % 100u, t.Minutes % 100u, t.Seconds % 100u, t.Frames % 100u);
}

// SetTrackingRate returns 0 when the cached rate is still valid, so the rate is read from
// TrackingRate and not from the return value.
uint32_t TrackingRateNow() {
  SetTrackingRate();
  return TrackingRate;
}

}  // namespace

SMPTEFIELDS PositionToSmpteFields(uint32_t position, uint32_t rate, uint32_t bytesPerFrame, uint16_t framesPerSec) {
  if (rate == 0 || bytesPerFrame == 0 || framesPerSec == 0) return {};
  // At 44100 Hz, 4 bytes and 30 frames per second, position 264600 gives 1 second with 88200 bytes
  // left; 88200 / (4 * 1470) = 15, so the time is 00:00:01:15.
  const uint32_t seconds = position / rate / bytesPerFrame;
  const uint32_t rest = position - static_cast<uint32_t>(uint64_t{seconds} * rate * bytesPerFrame);
  // Samples per frame are rounded down: 44100 / 24 gives 1837, and 24 of those cover 44088
  // samples, so the last 12 would count as frame 24.
  const uint32_t frameBytes = bytesPerFrame * (rate / framesPerSec);
  uint32_t frames = (rest == 0 || frameBytes == 0) ? 0 : rest / frameBytes;
  // Where the rate does not divide into whole frames the last samples of a second would make a
  // frame number equal to the rate; they belong to the second's last frame.
  frames = std::min<uint32_t>(frames, framesPerSec - 1u);
  return {static_cast<uint16_t>(std::min<uint32_t>(seconds / 3600, 0xFFFF)),
          static_cast<uint16_t>(seconds / 60 % 60), static_cast<uint16_t>(seconds % 60),
          static_cast<uint16_t>(frames)};
}

uint32_t SmpteFieldsToPosition(const SMPTEFIELDS& time, uint32_t rate, uint32_t bytesPerFrame,
                               uint16_t framesPerSec) {
  if (bytesPerFrame == 0) return 0;
  const uint64_t seconds = (uint64_t{time.Hours} * 60 + time.Minutes) * 60 + time.Seconds;
  const uint64_t frameUnit = framesPerSec ? rate / framesPerSec : 0;
  const uint64_t position = seconds * rate * bytesPerFrame + time.Frames * frameUnit * bytesPerFrame;
  // The limit is the last 32-bit position on a sample boundary, 4294967292 for 4 bytes, so a time
  // too large does not end inside a sample.
  const uint64_t largest = 0xFFFFFFFFull / bytesPerFrame * bytesPerFrame;
  return static_cast<uint32_t>(std::min(position, largest));
}

SMPTETIME PackSmpte(const SMPTEFIELDS& t) {
  return (uint32_t{static_cast<uint8_t>(t.Hours)} << 24) | (uint32_t{static_cast<uint8_t>(t.Minutes)} << 16) |
         (uint32_t{static_cast<uint8_t>(t.Seconds)} << 8) | static_cast<uint8_t>(t.Frames);
}

SMPTEFIELDS UnpackSmpte(SMPTETIME time) {
  return {static_cast<uint16_t>(time >> 24), static_cast<uint16_t>(time >> 16 & 0xFF),
          static_cast<uint16_t>(time >> 8 & 0xFF), static_cast<uint16_t>(time & 0xFF)};
}

SMPTEFIELDS DropFrameLabel(const SMPTEFIELDS& count) {
  const uint32_t n = Count30(count);
  const uint32_t hours = n / kDropCountPerHour;
  const uint32_t inHour = n % kDropCountPerHour;
  const uint32_t tens = inHour / kDropCountPerTenMinutes;
  const uint32_t inTen = inHour % kDropCountPerTenMinutes;
  // Adds back the labels skipped so far: 108 per whole hour, 18 per whole ten minutes, then 2 for
  // each further minute begun. Count 1799 stays 00:00:59:29, count 1800 becomes 1802 or
  // 00:01:00:02, and count 17982 becomes 18000 or 00:10:00:00, since a tenth minute skips nothing.
  uint32_t label = n + 108 * hours + 18 * tens;
  if (inTen >= kCountPerMinute) label += 2 * ((inTen - kCountPerMinute) / kDropCountPerMinute) + 2;
  return FromCount30(label);
}

// Takes away two labels for each minute passed except the tenth ones. 00:01:00:02 is 1802 - 2 =
// 1800, and 00:10:00:00 is 18000 - 2 * (10 - 1) = 17982. The count comes back as plain
// 30-per-second fields, here 00:01:00:00 and 00:09:59:12.
SMPTEFIELDS DropFrameCount(const SMPTEFIELDS& label) {
  const uint32_t totalMinutes = uint32_t{label.Hours} * 60 + label.Minutes;
  return FromCount30(Count30(label) - 2 * (totalMinutes - totalMinutes / 10));
}

void FormatPositionSmpte(uint32_t bytes) {
  const SMPTEFIELDS t = PositionToSmpteFields(bytes, SampleRate, SessionBytesPerFrame(), SmpteFramesPerSec);
  SetDisplayFields(t);
  FormatFields(t, "%02u:%02u:%02u:%02u\t");
}

// Only SmpteDisplayTime receives the start offset; the display fields keep the time without it.
void PositionToSmpteOffset(uint32_t position) {
  const SMPTEFIELDS t = PositionToSmpteFields(position, TrackingRateNow(), SessionBytesPerFrame(), SmpteFramesPerSec);
  SetDisplayFields(t);
  SmpteDisplayTime = PackSmpte(t);
  AddSmpteTime(&SmpteDisplayTime, &SmpteStartOffset);
}

void FormatPositionSmpteDisplay(uint32_t position) {
  const uint32_t rate = SmpteGenerateFlag ? SampleRate : TrackingRateNow();
  SetDisplayFields(PositionToSmpteFields(position, rate, SessionBytesPerFrame(), SmpteFramesPerSec));
  // The offset is added to the plain frame count and the drop-frame label is made last;
  // relabelling first would let the sum land on labels that drop frame does not have.
  UnpackSmpteStartOffset();
  AddSmpteOffsetFields();
  if (SmpteDropFrame) DropFrameDisplayFields();
  FormatFields(DisplayFields(), "%02u:%02u:%02u:%02u ");
}

uint32_t SmpteToTrackPosition(const SMPTETIME* time) {
  return SmpteFieldsToPosition(UnpackSmpte(*time), TrackingRateNow(), SessionBytesPerFrame(), SmpteFramesPerSec);
}

uint32_t SmpteToPosition(const SMPTETIME* time) {
  return SmpteFieldsToPosition(UnpackSmpte(*time), SampleRate, SessionBytesPerFrame(), SmpteFramesPerSec);
}

uint16_t FormatSmpteTime() {
  SetDisplayFields(UnpackSmpte(SmpteDisplayTime));
  FormatFields(DisplayFields(), "%02u:%02u:%02u:%02u\t");
  return static_cast<uint16_t>(lstrlen(szSmpteText));
}

void PackSmpteDisplay() { SmpteDisplayTime = PackSmpte(DisplayFields()); }
void PackSmpteWork() { SmpteRcvPacked = PackSmpte(SmpteRcvTime); }
void UnpackSmpteWork() { SmpteRcvTime = UnpackSmpte(SmpteRcvPacked); }
void UnpackSmpteStartOffset() { SmpteOffsetFields = UnpackSmpte(SmpteStartOffset); }

void AddSmpteTime(SMPTETIME* a, const SMPTETIME* b) {
  *a = PackSmpte(AddFields(UnpackSmpte(*a), UnpackSmpte(*b), SmpteFramesPerSec));
}

// Borrows upward from frames to hours: at 30 per second, 00:01:00:00 less 00:00:00:01 gives frame
// 29, second 59 and minute 0.
void SubSmpteTime(SMPTETIME* a, const SMPTETIME* b) {
  const SMPTEFIELDS x = UnpackSmpte(*a), y = UnpackSmpte(*b);
  int32_t frames = int32_t{x.Frames} - y.Frames;
  int32_t borrow = frames < 0 ? 1 : 0;
  frames += borrow * SmpteFramesPerSec;
  int32_t seconds = int32_t{x.Seconds} - borrow - y.Seconds;
  borrow = seconds < 0 ? 1 : 0;
  seconds += borrow * 60;
  int32_t minutes = int32_t{x.Minutes} - borrow - y.Minutes;
  borrow = minutes < 0 ? 1 : 0;
  minutes += borrow * 60;
  // The borrow counts too: 01:00:00:00 less 01:00:00:01 would need hour -1, although the hours are
  // equal.
  if (x.Hours < y.Hours + borrow) {
    *a = 0;  // no negative times
    return;
  }
  *a = PackSmpte({static_cast<uint16_t>(x.Hours - y.Hours - borrow), static_cast<uint16_t>(minutes),
                  static_cast<uint16_t>(seconds), static_cast<uint16_t>(frames)});
}

void AddSmpteOffsetFields() { SetDisplayFields(AddFields(DisplayFields(), SmpteOffsetFields, SmpteFramesPerSec)); }

void DropFrameDisplayFields() { SetDisplayFields(DropFrameLabel(DisplayFields())); }

void DropFrameFromCount() {
  UnpackSmpteWork();
  SmpteRcvTime = DropFrameLabel(SmpteRcvTime);
  PackSmpteWork();
}

void DropFrameToCount() {
  UnpackSmpteWork();
  SmpteRcvTime = DropFrameCount(SmpteRcvTime);
  PackSmpteWork();
}

// Steps one field and wraps it without a carry, so frame 29 goes to 0 and the seconds stay.
void IncSmpteField(uint16_t field) {
  switch (field) {
    case SmpteFieldFrames:
      if (++SmpteFrames > SmpteFramesPerSec - 1) SmpteFrames = 0;
      break;
    case SmpteFieldSeconds:
      if (++SmpteSeconds == 60) SmpteSeconds = 0;
      break;
    case SmpteFieldMinutes:
      if (++SmpteMinutes == 60) SmpteMinutes = 0;
      break;
    case SmpteFieldHours:
      if (++SmpteHours > 23) SmpteHours = 0;
      break;
    default: return;
  }
  // Drop frame has no labels 00 and 01 at the start of a minute that is not a tenth one.
  if (SmpteDropFrame && SmpteFrames == 0 && SmpteSeconds == 0 && SmpteMinutes % 10 != 0) SmpteFrames = 2;
}

void DecSmpteField(uint16_t field) {
  switch (field) {
    case SmpteFieldFrames:
      if (SmpteFrames == 0 || SmpteFrames > SmpteFramesPerSec)
        SmpteFrames = static_cast<uint16_t>(SmpteFramesPerSec - 1);
      else
        --SmpteFrames;
      break;
    case SmpteFieldSeconds: SmpteSeconds = SmpteSeconds == 0 ? 59 : static_cast<uint16_t>(SmpteSeconds - 1); break;
    case SmpteFieldMinutes: SmpteMinutes = SmpteMinutes == 0 ? 59 : static_cast<uint16_t>(SmpteMinutes - 1); break;
    case SmpteFieldHours:
      SmpteHours = (SmpteHours == 0 || SmpteHours > 24) ? 23 : static_cast<uint16_t>(SmpteHours - 1);
      break;
    default: return;
  }
  // Stepping down from 00:01:00:02 gives frame 1, a label drop frame does not have, so the field
  // wraps to 29.
  if (SmpteDropFrame && SmpteFrames < 2 && SmpteSeconds == 0 && SmpteMinutes % 10 != 0)
    SmpteFrames = static_cast<uint16_t>(SmpteFramesPerSec - 1);
}

// Each percent is worth 10 Hz: at 44100 Hz, 110 percent gives 44200, or 44000 while
// SmpteTriggerFlag is set. The result stays cached, so a change of the percentage, the flag or
// SampleRate takes effect only after TrackingRateValid is cleared.
uint16_t SetTrackingRate() {
  if (TrackingRateValid) return 0;
  const int32_t correction = (int32_t{TrackingPercent} - 100) * 10;
  const int32_t rate = SmpteTriggerFlag ? int32_t{SampleRate} - correction : int32_t{SampleRate} + correction;
  TrackingRate = static_cast<uint16_t>(std::clamp<int32_t>(rate, 0, 0xFFFF));
  TrackingRateValid = 1;
  return TrackingRate;
}

// Other bits are masked off, so an hours byte carrying its rate code can be passed too. Both 30
// codes share the default.
uint16_t SmpteFramesPerSecOf(uint16_t rateCode) {
  switch (rateCode & SmpteRateBits) {
    case SMPTE_24: return 24;
    case SMPTE_25: return 25;
    default: return 30;
  }
}

void SetSmpteRateFields() {
  SmpteFramesPerSec = SmpteFramesPerSecOf(SmpteFormat);
  SmpteDropFrame = (SmpteFormat & SmpteRateBits) == SMPTE_30DROP ? 1 : 0;
}
