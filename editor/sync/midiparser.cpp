#include "sync/midiparser.h"

#include "cards/backend.h"
#include "core/pending/pending.h"
#include "core/program/preferences.h"
#include "core/program/mainwnd.h"
#include "core/transport/playback.h"
#include "core/transport/recordtransport.h"
#include "core/transport/transport.h"
#include "core/views/timedisplay.h"
#include "sync/midicard.h"
#include "sync/miditrigger.h"
#include "sync/smptetime.h"
#include "sync/smptetools.h"
#include "sync/smptewait.h"
#include "vyrisr.h"

uint8_t MidiLastByte = 0;
uint8_t MidiRunningStatus = 0;
uint16_t MidiDataCount = 0;
uint8_t MidiNoteNumber = 0, MidiNoteVelocity = 0;
std::array<uint8_t, 32> MidiSysExBuffer{};
std::array<uint16_t, 4> SmpteChaseTime{};
uint16_t SmpteFormatOld = SMPTE_30;
MIDIPARSEREVENTS MidiParserWatch{};

namespace {

constexpr uint8_t kCardPrefix = 0xFF;
constexpr uint8_t kSysExStart = 0xF0, kSysExEnd = 0xF7;
constexpr uint8_t kStoppedFirst = 0xFF, kStoppedSecond = 0x01;
constexpr uint16_t kWaitChecks = 64;
// A full frame: F0 7F 7F 01 01 hr mn sc fr F7, the bytes after F0.
constexpr uint16_t kFullFrameBytes = 9;
constexpr uint8_t kFullFrameHeader[4] = {0x7F, 0x7F, 0x01, 0x01};

bool IsNoteStatus(uint8_t b) { return b >= 0x80 && b <= 0x9F; }
bool IsRealTime(uint8_t b) { return b >= 0xF8; }

// The next byte of a card message, or false when the card delivers none in time.
bool NextMessageByte(uint8_t& byte) {
  if (!WaitMidiIn()) return false;
  byte = ISRGETMIDIIN();
  return true;
}

// F0 is already read: up to 32 more bytes, ending with F7. The count of bytes kept, or 0 when
// the message was cut short or ran past the buffer.
uint16_t ReadSysEx() {
  for (uint16_t n = 0; n < MidiSysExBuffer.size(); ++n) {
    if (!NextMessageByte(MidiSysExBuffer[n])) return 0;
    if (MidiSysExBuffer[n] == kSysExEnd) return static_cast<uint16_t>(n + 1);
  }
  return 0;
}

// A full frame is taken only whole and with every field inside its own rate.
bool TakeFullFrame(uint16_t length) {
  if (length != kFullFrameBytes || MidiSysExBuffer[kFullFrameBytes - 1] != kSysExEnd) return false;
  for (uint16_t i = 0; i < 4; ++i)
    if (MidiSysExBuffer[i] != kFullFrameHeader[i]) return false;
  const uint8_t hr = MidiSysExBuffer[4];
  const uint8_t rate = hr & SmpteRateBits;
  const uint16_t fps = SmpteFramesPerSecOf(rate);
  SMPTEFIELDS t{static_cast<uint16_t>(hr & SmpteHoursBits), MidiSysExBuffer[5], MidiSysExBuffer[6], MidiSysExBuffer[7]};
  if (t.Hours > 23 || t.Minutes > 59 || t.Seconds > 59 || t.Frames >= fps) return false;
  if (MidiParserWatch.fullFrame) MidiParserWatch.fullFrame(rate, t.Hours, t.Minutes, t.Seconds, t.Frames);
  // The advance counts in the frame's own rate; hours are not wrapped.
  t.Frames = static_cast<uint16_t>(t.Frames + SmpteRcvAdvance);
  if (t.Frames >= fps) {
    t.Frames = static_cast<uint16_t>(t.Frames - fps);
    if (++t.Seconds == 60) {
      t.Seconds = 0;
      if (++t.Minutes == 60) {
        t.Minutes = 0;
        ++t.Hours;
      }
    }
  }
  SmpteFormat = rate;
  SmpteRcvTime = t;
  PackSmpteWork();
  return true;
}

void SmpteStopped() {
  if (MidiParserWatch.smpteStopped) MidiParserWatch.smpteStopped();
  if (!Prefs.AutoSmpteStopFlag) return;
  SmpteRunningFlag = 0;
  StopTransport();
}

void NoteOff() {
  if (MidiParserWatch.noteOff) MidiParserWatch.noteOff(MidiNoteNumber, MidiNoteVelocity);
  switch (MidiNoteOffAction[MidiNoteNumber & 0x7F]) {
    case 1: StopTransport(); break;
    case 2:
      if (!MidiTriggerArmed) break;
      // Started once: a second note-off of the note does not start it again.
      MidiTriggerArmed = 0;
      CardStartTransport(PlayModeFlag, RecordModeFlag);
      // A sequence's preload has loaded the generator's time already; a region has no place
      // on the time line, so it leaves the generator alone.
      if (SmpteGenerateFlag && TransportState == TS_PLAYSEQUENCE) SendMccCommand(MCC_GENSTART);
      ISRSETBUFFERHEAD(FifoHead);
      break;
    default: break;
  }
}

// A frame of another rate changes the rate in force before anything converts its time.
void FollowReceivedFormat() {
  if (SmpteFormat == SmpteFormatOld) return;
  SmpteFormatOld = SmpteFormat;
  SetSmpteRateFields();
  SetSmpteTitles();
}

void ShowReceivedTime() {
  char text[16];
  wsprintf(text, "%02u:%02u:%02u:%02u ", SmpteRcvTime.Hours % 100u, SmpteRcvTime.Minutes % 100u,
           SmpteRcvTime.Seconds % 100u, SmpteRcvTime.Frames % 100u);
  ShowReceivedSmpte(text);
  ShowSmpteWaitTime(text);
}

}  // namespace

void ResetMidiParser() {
  MidiLastByte = 0;
  MidiRunningStatus = 0;
  MidiDataCount = 0;
}

// At most one ring's worth, so input that keeps arriving cannot hold the editor here.
void FlushMidiIn() {
  for (uint16_t n = 0; n < 1024 && (ISRCHKMIDIIN() & 0xFF); ++n) ISRGETMIDIIN();
}

uint16_t WaitMidiIn() {
  for (uint16_t n = 0; n < kWaitChecks; ++n)
    if (ISRCHKMIDIIN() & 0xFF) return 1;
  return 0;
}

void PollMidiIn() {
  if (!MidiCardActive || !(ISRCHKMIDIIN() & 0xFF)) return;
  MidiLastByte = ISRGETMIDIIN();
  if (MidiLastByte == kCardPrefix) {
    ReadMidiSystemMessage();
    return;
  }
  if (!RcvMidiTriggerFlag) return;
  if (IsNoteStatus(MidiLastByte)) {
    MidiRunningStatus = MidiLastByte;
    MidiDataCount = 1;
  } else if (IsRealTime(MidiLastByte)) {
    // Real-time bytes may come between any two bytes and leave the running status alone.
  } else if (MidiLastByte >= 0xA0) {
    MidiRunningStatus = 0;
    MidiDataCount = 0;
  } else if (MidiRunningStatus != 0) {
    HandleMidiNoteData();
  }
}

void ReadMidiSystemMessage() {
  uint8_t byte = 0;
  if (!NextMessageByte(byte)) return;
  if (byte == kSysExStart) {
    if (TakeFullFrame(ReadSysEx())) HandleSmpteFrame();
    return;
  }
  if (byte == kStoppedFirst && NextMessageByte(byte) && byte == kStoppedSecond) SmpteStopped();
}

void HandleMidiNoteData() {
  if (MidiDataCount != 2) {
    MidiNoteNumber = MidiLastByte;
    MidiDataCount = 2;
    return;
  }
  MidiNoteVelocity = MidiLastByte;
  MidiDataCount = 1;
  if ((MidiRunningStatus & 0x0F) != MidiReceiveChannel) return;
  if (MidiRunningStatus >= 0x90) {
    if (MidiAssignActiveFlag) {
      SelectMidiAssignLine(MidiNoteNumber);
      return;
    }
    if (MidiNoteVelocity > 0) {
      if (MidiParserWatch.noteOn) MidiParserWatch.noteOn(MidiNoteNumber, MidiNoteVelocity);
      MidiTriggerNoteOn();
      return;
    }
  }
  NoteOff();
}

void HandleSmpteFrame() {
  FollowReceivedFormat();
  if (!SmpteGenerateFlag) {
    if (SmpteTriggerFlag) {
      SmpteRunningFlag = 1;
    } else if (SmpteChaseFlag) {
      if (SmpteRunningFlag == 0 && SmptePendingStart == 0) {
        SmpteRunningFlag = 1;
        SmpteTriggerRequest = 1;
        SmpteChaseTime = {SmpteRcvTime.Hours, SmpteRcvTime.Minutes, SmpteRcvTime.Seconds, SmpteRcvTime.Frames};
        StartMultiTrackPlay();
        return;
      }
      SmpteRunningFlag = 1;
    }
    // The write-to-tape window drives the card's generator itself: no sync play meanwhile.
    if (SmpteRunningFlag == 0 && !WriteSmpteActiveFlag) {
      SmpteRunningFlag = 1;
      TrackingRateValid = 0;
      StartSmpteSyncPlay();
      if (hWndEditList) {
        ActivateView(hWndEditList);
        if (const HWND list = PlaySequenceList()) SetFocus(list);
      }
    }
  }
  ShowReceivedTime();
}
