// Playback started by MIDI notes: a note plays the region assigned to it (TS_MIDITRIGGER) or the
// shown track's play sequence, at once or, for a note whose note-off action is Start, from its
// note-off.
#pragma once

#include <array>
#include <cstdint>

// What a note is assigned: a region number, or one of these.
constexpr uint16_t kNoteUnassigned = 0xFFFF;
constexpr uint16_t kNoteSequencePlay = 0xFFFE;

// The note-off actions.
enum NOTEOFFACTION : uint16_t { NOTEOFF_NONE = 0, NOTEOFF_STOP = 1, NOTEOFF_START = 2 };

// The assignments of the 128 notes and the receive channel (0 to 15), saved in the edit list.
extern std::array<uint16_t, 128> MidiNoteRegion;
extern std::array<uint16_t, 128> MidiNoteOffAction;
extern uint16_t MidiReceiveChannel;
// A note-on has preloaded a playback that waits for its note-off.
extern uint16_t MidiTriggerArmed;

// A note-on of the receive channel (MidiNoteNumber) with a velocity above 0.
void MidiTriggerNoteOn();
// The play sequence started by the note: from the selected entry for a sequence note, from the
// entry of the Break region CurRegionSlot names for a Break note.
void MidiTriggerSequencePlay();

// TS_MIDITRIGGER's preload, reader, tick and stop.
void PreloadMidiRegionPlay();
uint16_t ReadMidiRegionBlock(uint8_t* lpSlot);
uint16_t MidiRegionCallback();
uint16_t StopMidiRegionPlay();

// The Regions list's line of CurRegionSlot selected.
void SelectTriggeredRegion();
// The Regions list's line of `region`, or -1.
int RegionListLine(uint16_t region);
