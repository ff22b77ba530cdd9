// The MIDI input parser on any byte stream from the card: the bytes stand in for the library's
// ring, the first byte chooses whether Receive Midi Trigger is on. Whatever comes, the parser's
// state stays a state it can be in, and a time it accepts lies inside its rate.
#include "sync/midiparser.h"

#include "cards/backend.h"
#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/program/preferences.h"
#include "core/transport/recordtransport.h"
#include "core/transport/transport.h"
#include "core/views/timedisplay.h"
#include "sync/midicard.h"
#include "sync/miditrigger.h"
#include "sync/smptetime.h"
#include "vyrisr.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const uint8_t* ring = nullptr;
size_t ringLeft = 0;

void CheckFrame(uint8_t rate, uint16_t h, uint16_t m, uint16_t s, uint16_t f) {
  if ((rate & ~0x60) != 0 || h > 23 || m > 59 || s > 59 || f >= SmpteFramesPerSecOf(rate)) std::abort();
}

}  // namespace

// What the parser calls outside itself: the ring from the fuzz bytes, the rest inert.
ISRAPI BYTE ISRCHKMIDIIN() { return ringLeft > 0 ? 1 : 0; }
ISRAPI BYTE ISRGETMIDIIN() {
  if (ringLeft == 0) std::abort();  // the parser reads only after seeing a byte
  --ringLeft;
  return *ring++;
}
ISRAPI void ISRSETBUFFERHEAD(WORD) {}
int wsprintf(LPSTR out, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(out, 64, format, args);
  va_end(args);
  return n;
}
int lstrlen(LPCSTR s) {
  int n = 0;
  while (s[n]) ++n;
  return n;
}
PREFERENCES Prefs{};
uint16_t StopTransport() { return 0; }
std::array<uint16_t, 128> MidiNoteOffAction{};
std::array<uint16_t, 128> MidiNoteRegion{};
uint16_t MidiReceiveChannel = 0;
uint16_t MidiTriggerArmed = 0;
uint16_t CardStartTransport(uint16_t, uint16_t) { return 0; }
uint16_t PlayModeFlag = 0, RecordModeFlag = 0, FifoHead = 0;
uint16_t SmpteTriggerFlag = 0, SmpteChaseFlag = 0, SmpteGenerateFlag = 0, SmpteRunningFlag = 0;
uint32_t SmptePendingStart = 0;
uint16_t SmpteTriggerRequest = 0, MidiAssignActiveFlag = 0;
uint16_t RcvMidiTriggerFlag = 0, MidiCardActive = 0;
uint16_t SampleRate = 44100, BytesPerFrame = 4;
void StartGenerator() {}
uint16_t TransportState = 0;
void SendMccCommand(uint8_t) {}
void SetSmpteTitles() {}
void StartSmpteSyncPlay() {}
void MidiTriggerNoteOn() {}
void SelectMidiAssignLine(uint8_t) {}
void ShowReceivedSmpte(const char*) {}
uint16_t StartMultiTrackPlay() { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  RcvMidiTriggerFlag = data[0] & 1;
  MidiCardActive = 1;
  ring = data + 1;
  ringLeft = size - 1;
  ResetMidiParser();
  MidiParserWatch.fullFrame = CheckFrame;
  for (size_t polls = 0; ringLeft > 0 && polls < size; ++polls) {
    PollMidiIn();
    if (MidiDataCount > 2) std::abort();
    if (MidiRunningStatus != 0 && (MidiRunningStatus < 0x80 || MidiRunningStatus > 0x9F)) std::abort();
    if (SmpteRcvTime.Minutes > 59 || SmpteRcvTime.Seconds > 59 || SmpteRcvTime.Frames > 29 || SmpteRcvTime.Hours > 24)
      std::abort();
  }
  return 0;
}
