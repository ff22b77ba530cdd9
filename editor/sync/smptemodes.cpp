/*
 * Switches the three exclusive time code modes and turns play positions into times for the card. A
 * mode switched on clears the other two and goes through ModeOn, which takes over the write format
 * and retitles the windows; ModeOff restores the plain titles. For a start, RoundedUpTime converts
 * a byte position to a whole frame and WithOffset adds the start offset. SetGeneratorStart loads
 * that time into the card, while LocateChase leaves it in SmptePendingStart; both return the bytes
 * the source must skip to meet the frame.
 */
#include "sync/smptemodes.h"

#include "cards/cardcaps.h"
#include "core/pending/pending_later.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/record/remoterecordview.h"
#include "core/record/remoteview.h"
#include "core/views/timedisplay.h"
#include "core/views/viewcursors.h"
#include "sync/midicard.h"
#include "sync/midiparser.h"
#include "sync/miditrigger.h"
#include "vyrisr.h"
#include "win.h"

uint16_t SmpteDisplayFlag = 0, SmpteGenerateFlag = 0, SmpteTriggerFlag = 0, SmpteChaseFlag = 0, SmpteRunningFlag = 0;
SMPTETIME SmptePendingStart = 0;
uint16_t WriteSmpteFormat = SMPTE_30;

namespace {

constexpr uint16_t kMultiTrackWindowCommand = 1550;

struct TITLEPREFIX {
  uint16_t format;
  const char* prefix;
};
// The 30N entry must stay at index 3: SetSmpteTitles falls back on it when no format matches.
constexpr TITLEPREFIX kTitlePrefixes[] = {
    {SMPTE_30DROP, "Smpte [30D] "}, {SMPTE_25, "Smpte [25] "}, {SMPTE_24, "Smpte [24] "}, {SMPTE_30, "Smpte [30N] "}};

void Check(UINT item, bool on) { CheckMenuItem(hMenuMain, item, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

void SetTitle(HWND window, const char* text) {
  if (window) SetWindowText(window, text);
}

void PlainTitles() {
  SetTitle(hWndTime, "Time View");
  SetTitle(hWndRemote, "VYR Remote Transport View");
  SetTitle(hWndRecRemote, "VYR Remote Record View");
  SetTitle(hWndMultiTrk, "MultiTrack View");
}

void RedrawTimes() {
  RefreshTimeView();
  RedrawTimeRulers();
}

// Another mode, switched off by the one switched on.
void Uncheck(uint16_t& flag, UINT item) {
  if (!flag) return;
  flag = 0;
  Check(item, false);
}

void ChaseOff() {
  // Used when another mode takes over, so SmpteDisplayFlag, already set by that mode, is left
  // alone. Unlike switching Chase off from its own menu item, this also stops the card's reports.
  SmpteChaseFlag = 0;
  Check(kChaseSmpteItem, false);
  SendMccCommand(MCC_TIMECODE_OFF);
  SendMccCommand(MCC_SMPTE_OFF);
}

// A mode switched on: the write format, the titles, the MultiTrack View shown.
void ModeOn() {
  // The caller has set its mode flag by now; SetSmpteTitles reads it, and derives the rate fields
  // from the format assigned here.
  SmpteFormat = WriteSmpteFormat;
  SetSmpteTitles();
  // Sent, not posted, so the command has been handled before hWndMultiTrk is tested.
  SendMessage(hWndMain, WM_COMMAND, kMultiTrackWindowCommand, 0);
  if (hWndMultiTrk) UpdateWindow(hWndMultiTrk);
}

void ModeOff(uint16_t& flag, UINT item) {
  flag = 0;
  // The modes exclude each other, so with this one off none is left on.
  SmpteDisplayFlag = 0;
  Check(item, false);
  PlainTitles();
  RedrawTimes();
}

// The time of `position` at `rate` with the frame it lies in rounded up; `skip` gets the bytes
// to that frame's start, in whole sample frames.
SMPTEFIELDS RoundedUpTime(uint32_t position, uint32_t rate, uint32_t& skip) {
  const uint32_t bytesPerFrame = BytesPerFrame ? BytesPerFrame : 1;
  const uint32_t second = rate * bytesPerFrame;
  const uint32_t seconds = second ? position / second : 0;
  const uint32_t rest = position - seconds * second;
  SMPTEFIELDS t{static_cast<uint16_t>(seconds / 3600), static_cast<uint16_t>(seconds / 60 % 60),
                static_cast<uint16_t>(seconds % 60), 0};
  skip = 0;
  // On a whole second there is nothing to round; a rate of 0 would divide by zero below.
  if (rest == 0 || SmpteFramesPerSec == 0) return t;
  // At 44100 Hz, 4 bytes and 30 frames per second, a second is 176400 bytes and a frame 5880.
  // Position 180000 leaves rest 3600, which lies inside frame 0, so skip is 2280 and the time
  // becomes 1 second, frame 1.
  const uint32_t perFrame = second / SmpteFramesPerSec;
  const uint32_t frames = rest / perFrame;
  t.Frames = static_cast<uint16_t>(frames);
  const uint32_t inside = rest - frames * perFrame;
  if (inside == 0) return t;
  // The mask matters where a time code frame is no whole number of sample frames: at 24 per second
  // the same second gives 7350 bytes, not a multiple of 4.
  skip = (perFrame - inside) & FrameAlignMask;
  SMPTETIME packed = PackSmpte(t);
  const SMPTETIME oneFrame = 1;
  AddSmpteTime(&packed, &oneFrame);
  return UnpackSmpte(packed);
}

// The time as sent or awaited: the start offset added, drop-frame labelled.
SMPTETIME WithOffset(const SMPTEFIELDS& t) {
  SMPTETIME packed = PackSmpte(t);
  AddSmpteTime(&packed, &SmpteStartOffset);
  // Drop-frame labels leave out some frame numbers, so the sum is made on plain counts and the
  // label comes last.
  if (SmpteDropFrame) packed = PackSmpte(DropFrameLabel(UnpackSmpte(packed)));
  return packed;
}

// Command 0xF4 and the five bytes of a start time whose hours carry the rate code.
void LoadGenerator(SMPTETIME time, uint16_t format) {
  const SMPTEFIELDS t = UnpackSmpte(time);
  SendMccCommand(MCC_SETGENTIME);
  // The order is fixed: a zero, hours with the rate code, minutes, seconds, frames. The masks keep
  // hours and rate out of each other's bits.
  for (uint16_t b : {uint16_t{0}, static_cast<uint16_t>((t.Hours & SmpteHoursBits) | (format & SmpteRateBits)), t.Minutes,
                     t.Seconds, t.Frames})
    ISRSENDMIDIOUT(static_cast<BYTE>(b));
}

}  // namespace

uint16_t SetSmpteTitles() {
  SetSmpteRateFields();
  const char* prefix = kTitlePrefixes[3].prefix;
  for (const TITLEPREFIX& p : kTitlePrefixes)
    if (p.format == (SmpteFormat & SmpteRateBits)) prefix = p.prefix;
  const char* mode = SmpteGenerateFlag ? "Gen" : SmpteTriggerFlag ? "Trig" : SmpteChaseFlag ? "Chase" : "";
  char title[64];
  wsprintf(title, "%s%s", prefix, mode);
  SetTitle(hWndTime, title);
  char longer[96];
  wsprintf(longer, "%s - MultiTrack", title);
  SetTitle(hWndMultiTrk, longer);
  wsprintf(longer, "%s - VYR Remote", title);
  SetTitle(hWndRemote, longer);
  wsprintf(longer, "%s - VYR Remote Rec", title);
  SetTitle(hWndRecRemote, longer);
  return 0;
}

void ToggleSmpteGenerate() {
  if (!MidiCardActive) return;
  if (SmpteGenerateFlag) {
    ModeOff(SmpteGenerateFlag, kGenerateSmpteItem);
    return;
  }
  SmpteGenerateFlag = SmpteDisplayFlag = 1;
  if (SmpteChaseFlag) ChaseOff();
  // Receive Midi Trigger is left as it is here, unlike in the other two modes: a note-off start
  // can run the generator.
  Uncheck(SmpteTriggerFlag, kTriggerSmpteItem);
  Check(kGenerateSmpteItem, true);
  ModeOn();
  RedrawTimes();
}

void ToggleSmpteTrigger() {
  if (!MidiCardActive) return;
  if (SmpteTriggerFlag) {
    ModeOff(SmpteTriggerFlag, kTriggerSmpteItem);
    return;
  }
  SmpteTriggerFlag = SmpteDisplayFlag = 1;
  if (SmpteChaseFlag) ChaseOff();
  Uncheck(SmpteGenerateFlag, kGenerateSmpteItem);
  // ToggleMidiTrigger and this function switch each other off. The flag is on here, so the call
  // takes its off branch and returns before it could call back.
  if (RcvMidiTriggerFlag) ToggleMidiTrigger();
  Check(kTriggerSmpteItem, true);
  TrackingRateValid = 0;
  SetTrackingRate();
  ModeOn();
  RedrawTimes();
}

void ToggleSmpteChase() {
  if (!MidiCardActive) return;
  if (SmpteChaseFlag) {
    // No card command: the card keeps reporting time code.
    ModeOff(SmpteChaseFlag, kChaseSmpteItem);
    return;
  }
  SmpteChaseFlag = SmpteDisplayFlag = 1;
  Uncheck(SmpteTriggerFlag, kTriggerSmpteItem);
  Uncheck(SmpteGenerateFlag, kGenerateSmpteItem);
  if (RcvMidiTriggerFlag) ToggleMidiTrigger();
  Check(kChaseSmpteItem, true);
  SendMccCommand(MCC_SMPTE_ON);
  SendMccCommand(MCC_TIMECODE_ON);
  TrackingRateValid = 0;
  SetTrackingRate();
  ModeOn();
  RedrawTimes();
}

uint32_t SetGeneratorStart(uint32_t position) {
  uint32_t skip = 0;
  const SMPTEFIELDS t = RoundedUpTime(position, SampleRate, skip);
  // Only loads the time; the generator runs once MCC_GENSTART is sent.
  LoadGenerator(WithOffset(t), SmpteFormat);
  SendMccCommand(MCC_SMPTE_OFF);
  return skip;
}

void StartGenerator() {
  if (!SoundCardAccessFlag) return;
  // Refreshes SmpteRcvPacked, so it has to come before the read below.
  PackSmpteWork();
  SMPTETIME t = SmpteRcvPacked;
  AddSmpteTime(&t, &SmpteStartOffset);
  LoadGenerator(t, SmpteFormat);
  SendMccCommand(MCC_SMPTE_OFF);
  SendMccCommand(MCC_GENSTART);
}

void StopGenerator() { SendMccCommand(MCC_GENSTOP); }

uint32_t LocateChase(uint32_t position) {
  SetTrackingRate();
  if (SmpteChaseFlag) {
    SendMccCommand(MCC_TIMECODE_OFF);
    SendMccCommand(MCC_SMPTE_OFF);
    // Bytes that arrived before the reports were stopped are dropped too, so no stale frame is
    // parsed later.
    FlushMidiIn();
    SMPTETIME t = 0;
    // Code earlier than the start offset counts as time 0, as the subtraction would go below zero.
    if (SmpteStartOffset <= SmpteRcvPacked) {
      // Labels become counts before the offset is taken off, the reverse of WithOffset.
      t = SmpteDropFrame ? PackSmpte(DropFrameCount(UnpackSmpte(SmpteRcvPacked))) : SmpteRcvPacked;
      SubSmpteTime(&t, &SmpteStartOffset);
    }
    // The advance puts the start ahead of the code just received; each second of it adds 176400
    // bytes at 44100 Hz and 4 bytes per sample frame.
    position = SmpteToTrackPosition(&t) + uint32_t{ChaseAdvanceSecs} * TrackingRate * BytesPerFrame;
    MultiTrkCursor = position;
  }
  uint32_t skip = 0;
  // The offset goes back in, because SmptePendingStart is compared with received time. The
  // tracking rate is used here, where SetGeneratorStart uses SampleRate.
  SmptePendingStart = WithOffset(RoundedUpTime(position, TrackingRate, skip));
  return skip;
}
