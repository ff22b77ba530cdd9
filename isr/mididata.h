// The MIDI side of the library: the MIDI/SMPTE card's ports and vector, the 1024-byte ring its
// interrupt fills, and the response buffer of the command exchange.
//
// The ring has one writer (the MIDI interrupt handler, or a command exchange that meets MIDI
// input while it waits) and one reader (the editor, through ISRGETMIDIIN): each index is written
// by its own side only. A byte that would make the writer catch the reader is dropped and
// counted, so the ring never looks empty while it is full.
#pragma once

#include "isa.h"
#include "wintypes.h"

#include <atomic>
#include <cstdint>

namespace vyr::isr {

constexpr uint16_t kMidiRingSize = 1024;
constexpr uint16_t kMccResponseSize = 128;
// Status register (base + 1): bit 6 set = the card cannot take a byte yet; bit 7 set = no byte
// waits to be read.
constexpr uint8_t kMidiStatusBusy = 0x40;
constexpr uint8_t kMidiStatusEmpty = 0x80;
constexpr uint8_t kMccAcknowledge = 0xFE;
// The status reads one wait allows before it gives up.
constexpr uint32_t kMidiStatusAllowance = 65535;

struct MidiIsrData {
  uint16_t MidiRingSize = kMidiRingSize;
  HGLOBAL hMidiRing = 0;
  uint8_t* lpMidiRing = nullptr;
  std::atomic<uint16_t> MidiWriteIndex{0};  // written by the filling side
  std::atomic<uint16_t> MidiReadIndex{0};   // written by the editor
  std::atomic<uint16_t> MidiDroppedCount{0};  // bytes that found the ring full
  HGLOBAL hMccResponse = 0;
  uint8_t* lpMccResponse = nullptr;
  uint16_t MccResponseIndex = 0;
  uint8_t MidiVectorNum = 0;
  uint16_t MidiEoiPort = 0;
  uint16_t MidiDataPort = 0;
  uint16_t MidiCommandPort = 0;
  uint16_t MidiStatusPort = 0;
  INTERRUPTPROC lpfnOldMidiVector = nullptr;
  bool MidiVectorInstalled = false;
};

extern MidiIsrData IsrMidi;

// One received byte into the ring (the interrupt handler and the command exchange).
void StoreMidiByte(uint8_t byte);
// The MIDI vector put back when it is still installed: the exit procedure's clean-up.
void RestoreMidiVector();

}  // namespace vyr::isr
