// The MIDI/SMPTE card as the editor drives it through the interrupt library: start-up with its
// command sequence, shutdown, single commands, and the Midi/Smpte Hardware Setup window.
#pragma once

#include "win.h"

#include <cstdint>

// The card's command bytes.
enum MCCCMD : uint8_t {
  MCC_RESET = 0xFF,
  MCC_IDENTIFY = 0xAD,
  MCC_INIT1 = 0x80,
  MCC_INIT2 = 0x3D,
  MCC_INIT3 = 0x88,
  MCC_MTCOUT_ON = 0x39,
  MCC_MTCOUT_OFF = 0x32,
  MCC_MIDIIN_ON = 0x8B,
  MCC_MIDIIN_OFF = 0x8A,
  MCC_SMPTE_ON = 0x3B,
  MCC_TIMECODE_ON = 0x2D,
  MCC_TIMECODE_OFF = 0x1D,
  MCC_SMPTE_OFF = 0x3A,
  MCC_SETGENTIME = 0xF4,
  MCC_GENSTART = 0x2C,
  MCC_GENSTOP = 0x1C,
};
// The identify response bit of a card with the SMPTE functions.
constexpr uint8_t MCC_ID_SMPTE = 0x04;

// What InitMidiSmpteCard returns when the card does not answer.
constexpr uint16_t MIDICARD_NOT_RESPONDING = 3;

extern uint16_t MidiCardPortInUse;
extern uint16_t MidiCardIrqInUse;
extern uint16_t MidiCardActive;
extern uint16_t MidiPicMaskPort;
extern uint8_t MidiPicMask;
extern uint16_t MidiCardEoiPort;
extern uint8_t MidiCardVector;
extern uint16_t MidiInterruptEdit, SetupMidiCardPort, SetupMtcMidiOutFlag;
extern HWND hWndMidiSetup;

// One line of the interrupt table; nullptr for a line the card cannot use.
struct MIDIIRQLINE {
  uint16_t irq;
  uint16_t maskPort;
  uint8_t andMask;
  uint16_t eoiPort;
  uint8_t vector;
};
const MIDIIRQLINE* FindMidiIrqLine(uint16_t irq);

uint16_t InitMidiSmpteCard();
void ShutdownMidiSmpteCard();
// Steps of the start-up. SetMidiInterruptVector returns false for a line not in the table.
bool SetMidiInterruptVector();
void SendMidiInitCommands();
void ResetMidiCard();
// One command to an active card; the acknowledge is not looked at.
void SendMccCommand(uint8_t command);

// The setup window (menu command 1720) and its buttons.
void CreateMidiSetupWindow();
void PaintMidiSetupWindow(HDC dc);
void NextMidiInterrupt();
void NextMidiBoardAddress();
void ToggleMtcMessages();
void DestroyMidiSetupWindow();
void ApplyMidiSetup();
