#include "sync/midicard.h"

#include "core/pending/pending.h"
#include "core/program/mainwnd.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/transport/transport.h"
#include "sync/midiparser.h"
#include "sync/miditrigger.h"
#include "sync/smptetime.h"
#include "isa.h"
#include "vyrisr.h"

#include <array>

uint16_t MidiCardPortInUse = 0;
uint16_t MidiCardIrqInUse = 0;
uint16_t MidiCardActive = 0;
uint16_t MidiPicMaskPort = 0;
uint8_t MidiPicMask = 0;
uint16_t MidiCardEoiPort = 0;
uint8_t MidiCardVector = 0;

namespace {

constexpr std::array<MIDIIRQLINE, 4> kMidiIrqLines{{
    {3, 0x21, 0xF7, 0x20, 0x0B},
    {5, 0x21, 0xDF, 0x20, 0x0D},
    {7, 0x21, 0x7F, 0x20, 0x0F},
    {9, 0xA1, 0xFD, 0xA0, 0x71},
}};

// Whether the line was masked before start-up unmasked it, so that undoing the start puts the
// controller back as it was.
bool MidiLineWasMasked = false;
bool MidiVectorHooked = false;
bool MidiBuffersHeld = false;

void EnableMenuItems(std::initializer_list<UINT> ids, bool enable) {
  for (UINT id : ids) EnableMenuItem(hMenuMain, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}

void EnableSmpteMenuItems(bool enable) { EnableMenuItems({1640, 1650, 1660, 1670, 1680}, enable); }

void Warn(const char* text) { MessageBox(0, text, "WARNING!", MB_OK | MB_SYSTEMMODAL | MB_ICONEXCLAMATION); }

// Undoes what a start-up did, in reverse: the line masked as it was, the vector given back, the
// ring and response buffer freed. Each step only when it was done.
void ReleaseMidiCard() {
  if (MidiVectorHooked) {
    if (MidiLineWasMasked) {
      _disable();
      outp(MidiPicMaskPort, inp(MidiPicMaskPort) | static_cast<uint8_t>(~MidiPicMask));
      _enable();
    }
    ISRRESETMIDIVECTOR();
    MidiVectorHooked = false;
  }
  if (MidiBuffersHeld) {
    ISRDEALLOCMIDIBUFFERS();
    MidiBuffersHeld = false;
  }
}

uint16_t NoMidiCard(uint16_t result) {
  MidiCardActive = 0;
  EnableMenuItems({1610, 1620}, false);
  EnableSmpteMenuItems(false);
  return result;
}

}  // namespace

const MIDIIRQLINE* FindMidiIrqLine(uint16_t irq) {
  for (const MIDIIRQLINE& line : kMidiIrqLines)
    if (line.irq == irq) return &line;
  return nullptr;
}

bool SetMidiInterruptVector() {
  const MIDIIRQLINE* line = FindMidiIrqLine(MidiCardIrqInUse);
  if (!line) return false;
  MidiPicMaskPort = line->maskPort;
  MidiPicMask = line->andMask;
  MidiCardEoiPort = line->eoiPort;
  MidiCardVector = line->vector;
  ISRSETMIDIVECTOR(MidiCardVector, MidiCardEoiPort, MidiCardPortInUse);
  MidiVectorHooked = true;
  _disable();
  const uint8_t mask = static_cast<uint8_t>(inp(MidiPicMaskPort));
  MidiLineWasMasked = (mask & static_cast<uint8_t>(~MidiPicMask)) != 0;
  outp(MidiPicMaskPort, mask & MidiPicMask);
  _enable();
  return true;
}

void ResetMidiCard() {
  if (ISRSENDMCCCOMMAND(MCC_RESET) != ISR_MCC_ACKNOWLEDGED) ISRSENDMCCCOMMAND(MCC_RESET);
}

void SendMidiInitCommands() {
  ResetMidiCard();
  for (uint8_t command : {MCC_INIT1, MCC_INIT2, MCC_SMPTE_OFF}) ISRSENDMCCCOMMAND(command);
  ISRSENDMCCCOMMAND(Prefs.MtcMidiOutFlag ? MCC_MTCOUT_ON : MCC_MTCOUT_OFF);
  ISRSENDMCCCOMMAND(MCC_MIDIIN_OFF);
  ISRSENDMCCCOMMAND(MCC_INIT3);
  // A restarted card starts with its note input off; a Receive Midi Trigger still on keeps it on.
  if (RcvMidiTriggerFlag) ISRSENDMCCCOMMAND(MCC_MIDIIN_ON);
  ResetMidiParser();
}

void SendMccCommand(uint8_t command) {
  if (MidiCardActive) ISRSENDMCCCOMMAND(command);
}

uint16_t InitMidiSmpteCard() {
  if (SmpteGenerateFlag) ToggleSmpteGenerate();
  MidiCardPortInUse = Prefs.MidiCardPort;
  MidiCardIrqInUse = Prefs.MidiCardIrq;
  // A line the card cannot use (only a preferences file written elsewhere holds one) is no card.
  if (MidiCardPortInUse == 0 || !FindMidiIrqLine(MidiCardIrqInUse)) return NoMidiCard(0);
  MidiBuffersHeld = true;  // a half-done allocation is freed as well
  if (ISRALLOCMIDIBUFFERS() != 0) {
    Warn("Midi Buffer Allocation Failure!");
    ReleaseMidiCard();
    return NoMidiCard(0);
  }
  SetMidiInterruptVector();
  if (ISRSENDMCCCOMMANDR(MCC_IDENTIFY, 1) != ISR_MCC_ACKNOWLEDGED) {
    Warn("Midi / Smpte Card Not Responding!");
    ReleaseMidiCard();
    return NoMidiCard(MIDICARD_NOT_RESPONDING);
  }
  const uint8_t identity = ISRGETMCCRESPONSE();
  MidiCardActive = 1;
  EnableMenuItems({1610, 1620}, true);
  SendMidiInitCommands();
  if (identity & MCC_ID_SMPTE) {
    TrackingPercent = Prefs.SmpteTrackingPct;
    EnableSmpteMenuItems(true);
  } else {
    EnableSmpteMenuItems(false);
  }
  return 0;
}

void ShutdownMidiSmpteCard() {
  if (!MidiCardActive) return;
  ISRSENDMCCCOMMAND(MCC_TIMECODE_OFF);
  ISRSENDMCCCOMMAND(MCC_SMPTE_OFF);
  ReleaseMidiCard();
  MidiCardActive = 0;
}
