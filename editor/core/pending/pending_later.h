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
#include "multitrack/multitrackview.h"
#include "multitrack/trackcue.h"
#include "win.h"

#include <array>
#include <cstdint>

// The session.

// MIDI and SMPTE.
extern std::array<uint16_t, 128> MidiNoteRegion;
extern std::array<uint16_t, 128> MidiNoteOffAction;
extern uint16_t MidiReceiveChannel;

// SMPTE modes, the trigger wait and the MIDI input poll; multitrack play's idle step.
extern int16_t SmpteTriggerWait;
extern uint16_t SmpteTriggerFlag, SmpteChaseFlag, SmpteGenerateFlag, SmpteRunningFlag;
extern uint32_t SmptePendingStart;
void CheckSmpteTrigger();
// The SMPTE wait window: none can be made yet, so no trigger wait starts.
extern uint16_t SmpteFirstFrameFlag;
bool CreateSmpteWaitWindow(uint16_t where);
void DestroySmpteWaitWindow();
void StopGenerator();

// SMPTE modes, the SMPTE tools' editors, and the windows of the recording issue that show times.
extern uint16_t SmpteDisplayFlag, SmpteSyncFlag;

// Sequence play's neighbours: the MIDI-triggered start and the SMPTE generator.
extern uint16_t MidiTriggerArmed;
uint32_t SetGeneratorStart(uint32_t position);

// The EditList View's neighbours: the MIDI note assignment window's region field.
extern HWND hWndMidiAssign;
void ShowMidiAssignRegion();

// The SMPTE trigger arming, modes and chase locate.
void ArmSmpteTriggerPlay();
void ArmSmpteTriggerRecord();
uint32_t LocateChase(uint32_t position);
void ToggleSmpteTrigger();
void ToggleSmpteGenerate();

// What the MIDI input hands to the SMPTE modes, the sync play, the note trigger and its assign
// window.
extern uint16_t MidiAssignActiveFlag;
void StartGenerator();
void SetSmpteTitles();
void StartSmpteSyncPlay();
void ToggleSmpteChase();
void MidiTriggerNoteOn();
void SelectMidiAssignLine(uint8_t note);
