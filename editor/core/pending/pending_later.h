#pragma once

#include "core/transport/footswitch.h"
#include "core/record/recordwindow.h"
#include "core/record/remoterecordview.h"
#include "core/record/remoteview.h"
#include "editing/archive.h"
#include "editing/editlistfile.h"
#include "editing/editlistview.h"
#include "editing/preview.h"
#include "editing/edlmaint.h"
#include "editing/getedlregion.h"
#include "editing/regions.h"
#include "editing/sequence.h"
#include "editing/session.h"
#include "editing/transportpopups.h"
#include "editing/undo.h"
#include "multitrack/mixengine.h"
#include "multitrack/mixerview.h"
#include "multitrack/multitrackplay.h"
#include "multitrack/smptetrigger.h"
#include "multitrack/multitrackview.h"
#include "multitrack/trackcue.h"
#include "sync/smptemodes.h"
#include "sync/smptesync.h"
#include "win.h"

#include <array>
#include <cstdint>

// The session.

// MIDI and SMPTE.
extern std::array<uint16_t, 128> MidiNoteRegion;
extern std::array<uint16_t, 128> MidiNoteOffAction;
extern uint16_t MidiReceiveChannel;

// SMPTE modes, the SMPTE tools' editors, and the windows of the recording issue that show times.
void EditSmpteStartOffset();
void EditEntrySmptePosition();

// Sequence play's neighbours: the MIDI-triggered start and the SMPTE generator.
extern uint16_t MidiTriggerArmed;

// The EditList View's neighbours: the MIDI note assignment window's region field.
extern HWND hWndMidiAssign;
void ShowMidiAssignRegion();

// What the MIDI input hands to the SMPTE modes, the sync play, the note trigger and its assign
// window.
extern uint16_t MidiAssignActiveFlag;
void MidiTriggerNoteOn();
void SelectMidiAssignLine(uint8_t note);
