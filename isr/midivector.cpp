// The MIDI/SMPTE card's interrupt: installing the library's MIDI entry on its vector, putting
// back the one it replaced, and the entry itself.
#include "isrdata.h"
#include "mididata.h"
#include "vyrisr.h"

#include "isa.h"
#include "machine/clock.h"

namespace vyr::isr {

void RestoreMidiVector() {
  InterruptFlagGuard guard;
  if (IsrMidi.MidiVectorInstalled && IsrMidi.lpfnOldMidiVector != nullptr)
    SetInterruptVector(IsrMidi.MidiVectorNum, IsrMidi.lpfnOldMidiVector);
  IsrMidi.lpfnOldMidiVector = nullptr;
  IsrMidi.MidiVectorInstalled = false;
}

}  // namespace vyr::isr

using namespace vyr::isr;

// Installed again, the entry never becomes its own predecessor; moved to another vector, the old
// one gets its handler back first.
ISRAPI void ISRSETMIDIVECTOR(BYTE VectorNum, WORD EoiPort, WORD BasePort) {
  VYR_PREEMPT();
  if (IsrMidi.MidiVectorInstalled && IsrMidi.MidiVectorNum != VectorNum) RestoreMidiVector();
  InterruptFlagGuard guard;
  IsrMidi.MidiVectorNum = VectorNum;
  IsrMidi.MidiEoiPort = EoiPort;
  IsrMidi.MidiDataPort = BasePort;
  IsrMidi.MidiCommandPort = IsrMidi.MidiStatusPort = static_cast<uint16_t>(BasePort + 1);
  const INTERRUPTPROC current = GetInterruptVector(VectorNum);
  if (current != _ISRMIDIINTHANDLER) IsrMidi.lpfnOldMidiVector = current;
  SetInterruptVector(VectorNum, _ISRMIDIINTHANDLER);
  IsrMidi.MidiVectorInstalled = true;
}

ISRAPI void ISRRESETMIDIVECTOR() {
  VYR_PREEMPT();
  RestoreMidiVector();
}

// One byte into the ring per interrupt, and only a byte the status port says is there: an
// interrupt that finds none (a spurious one, or a byte a command exchange took) reads nothing.
ISRAPI void _ISRMIDIINTHANDLER() {
  _disable();
  if ((inp(IsrMidi.MidiStatusPort) & kMidiStatusEmpty) == 0) StoreMidiByte(static_cast<uint8_t>(inp(IsrMidi.MidiDataPort)));
  outp(IsrMidi.MidiEoiPort, kEoiCommand);
  if (IsrMidi.MidiEoiPort == kSlavePicPort) outp(kMasterPicPort, kEoiCommand);
  _enable();
}
