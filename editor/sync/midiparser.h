// The MIDI input: one byte per call from the library's ring, the card's own messages (full-frame
// time reports, SMPTE stopped) and the note messages of the receive channel.
#pragma once

#include <array>
#include <cstdint>

extern uint8_t MidiLastByte;
extern uint8_t MidiRunningStatus;
extern uint16_t MidiDataCount;
extern uint8_t MidiNoteNumber, MidiNoteVelocity;
extern std::array<uint8_t, 32> MidiSysExBuffer;
constexpr uint16_t SmpteRcvAdvance = 2;
extern std::array<uint16_t, 4> SmpteChaseTime;  // hours, minutes, seconds, frames
extern uint16_t SmpteFormatOld;

// What the parser hands on, for whoever watches it (the tests, the fuzz target): every note
// message of the receive channel and every full frame it accepted. nullptr: nobody watches.
struct MIDIPARSEREVENTS {
  void (*noteOn)(uint8_t note, uint8_t velocity);
  void (*noteOff)(uint8_t note, uint8_t velocity);
  void (*fullFrame)(uint8_t rateCode, uint16_t h, uint16_t m, uint16_t s, uint16_t f);
  void (*smpteStopped)();
};
extern MIDIPARSEREVENTS MidiParserWatch;

void ResetMidiParser();
void FlushMidiIn();
void PollMidiIn();
uint16_t WaitMidiIn();
void ReadMidiSystemMessage();
void HandleMidiNoteData();
// The received time in the displays that show it.
void HandleSmpteFrame();
