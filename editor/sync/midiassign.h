// Options / Assign Regions To Midi Notes: the window that gives each of the 128 MIDI notes a
// region, the play sequence or nothing, and the note-off action that goes with it. While it is
// open the views are locked and a note of the receive channel selects its line instead of playing.
#pragma once

#include "win.h"

#include <cstdint>

constexpr UINT kMidiAssignOk = 5850, kMidiAssignAssign = 5852, kMidiAssignClear = 5854, kMidiAssignNoteOff = 5856,
               kMidiAssignRcv = 5858, kMidiAssignClearAll = 5860, kMidiAssignPlay = 5862, kMidiAssignList = 5864;

extern HWND hWndMidiAssign;
// The window's modal loop runs.
extern uint16_t MidiAssignActiveFlag;
// The note-off action the next assignment gives (0, 1, 2).
extern uint8_t MidiNoteOffMode;
// Set by Play/Continue, cleared by Assign, just before AssignMidiNote.
extern uint16_t AssignSeqPlayFlag;

// Menu command 1620; returns once OK closes the window.
void MidiAssignDialog();
void PaintMidiAssignWindow(HDC dc);
void AssignMidiNote();
void ClearMidiNote();
void ClearAllMidiNotes();
void ToggleMidiNoteOffMode();
void NextMidiRcvChannel();
// The Regions list's selected line drawn into the window (its selection changed).
void ShowMidiAssignRegion();
// A note received while the window is open: its line selected.
void SelectMidiAssignLine(uint8_t note);

// The 4-character name of a note: pitch class and octave, padded with blanks ("C#0 ", "G10 ").
void MidiNoteName(uint8_t note, char* text);
// The list line of `note` as its assignment stands.
void MidiAssignLineText(uint8_t note, char* text);
