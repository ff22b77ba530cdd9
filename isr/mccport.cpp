// The command exchange with the MIDI/SMPTE card and the MIDI output byte. The waits count status
// reads, not time: a card that never answers costs at most one allowance per wait.
#include "mididata.h"
#include "vyrisr.h"

#include "isa.h"
#include "machine/clock.h"

using namespace vyr::isr;

namespace {

// Interrupts stay disabled for the whole exchange and are enabled again on every way out.
class ExchangeInterruptsOff {
 public:
  ExchangeInterruptsOff() { _disable(); }
  ~ExchangeInterruptsOff() { _enable(); }
  ExchangeInterruptsOff(const ExchangeInterruptsOff&) = delete;
  ExchangeInterruptsOff& operator=(const ExchangeInterruptsOff&) = delete;
};

bool WaitCardReady() {
  for (uint32_t busy = 0; inp(IsrMidi.MidiStatusPort) & kMidiStatusBusy;)
    if (++busy >= kMidiStatusAllowance) return false;
  return true;
}

// One allowance of empty status reads for all the bytes it waits for.
class ByteWait {
 public:
  bool Next(uint8_t& byte) {
    while (inp(IsrMidi.MidiStatusPort) & kMidiStatusEmpty)
      if (++empty_ >= kMidiStatusAllowance) return false;
    byte = static_cast<uint8_t>(inp(IsrMidi.MidiDataPort));
    return true;
  }

 private:
  uint32_t empty_ = 0;
};

// The command written, then bytes read until the acknowledge; MIDI input that arrives meanwhile
// goes into the ring, as the interrupt handler would have put it.
WORD SendCommand(BYTE command) {
  if (!WaitCardReady()) return ISR_MCC_TIMEOUT;
  outp(IsrMidi.MidiCommandPort, command);
  ByteWait wait;
  for (uint8_t byte = 0; wait.Next(byte);) {
    if (byte == kMccAcknowledge) return ISR_MCC_ACKNOWLEDGED;
    StoreMidiByte(byte);
  }
  return ISR_MCC_TIMEOUT;
}

}  // namespace

ISRAPI WORD ISRSENDMCCCOMMAND(BYTE Command) {
  VYR_PREEMPT();
  ExchangeInterruptsOff off;
  return SendCommand(Command);
}

// The response buffer holds 128 bytes: a larger count reads no further than that.
ISRAPI WORD ISRSENDMCCCOMMANDR(BYTE Command, BYTE Count) {
  VYR_PREEMPT();
  ExchangeInterruptsOff off;
  if (SendCommand(Command) != ISR_MCC_ACKNOWLEDGED) return ISR_MCC_TIMEOUT;
  IsrMidi.MccResponseIndex = 0;
  ByteWait wait;
  for (uint16_t n = 0; n < Count && n < kMccResponseSize; ++n) {
    uint8_t byte = 0;
    if (!wait.Next(byte)) return ISR_MCC_TIMEOUT;
    if (IsrMidi.lpMccResponse != nullptr) IsrMidi.lpMccResponse[IsrMidi.MccResponseIndex] = byte;
    ++IsrMidi.MccResponseIndex;
  }
  IsrMidi.MccResponseIndex = 0;
  return ISR_MCC_ACKNOWLEDGED;
}

// With interrupts left enabled; a byte the card never becomes ready for is lost.
ISRAPI void ISRSENDMIDIOUT(BYTE Data) {
  VYR_PREEMPT();
  if (WaitCardReady()) outp(IsrMidi.MidiDataPort, Data);
}
