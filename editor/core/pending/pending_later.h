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
#include "multitrack/multitrackplay.h"
#include "multitrack/trackcue.h"
#include "win.h"

#include <array>
#include <cstdint>

// Remote views, the MultiTrack and Mixer Views, the foot switch.
extern HWND hWndMultiTrk;
extern HDC MultiTrkDC;
void CreateMixerButtons();
uint16_t CreateMultiTrackWindow();
void ResetMultiTrackView();

// The session.

// MIDI and SMPTE.
extern std::array<uint16_t, 128> MidiNoteRegion;
extern std::array<uint16_t, 128> MidiNoteOffAction;
extern uint16_t MidiReceiveChannel;

// The effects rack's side of the protocol.
void FillVyrDataRecord(LPARAM lParam);
void LockMenusForRack(LPARAM lParam);
void DoReCueProcessPlay();
void DoProcessEffect(LPARAM lParam);
void DoProcessEffectPass2(LPARAM lParam);
void DoProcessEffectScan(LPARAM lParam);

// SMPTE modes, the trigger wait and the MIDI input poll; multitrack play's idle step.
extern int16_t SmpteTriggerWait;
extern uint16_t SmpteTriggerFlag, SmpteChaseFlag, SmpteGenerateFlag, SmpteRunningFlag;
extern uint32_t SmptePendingStart;
void CheckSmpteTrigger();
void StopGenerator();

// SMPTE modes, the SMPTE tools' editors, and the windows of the recording issue that show times.
extern uint16_t SmpteDisplayFlag, SmpteSyncFlag;
void EditSmpteStartOffset();
void EditEntrySmptePosition();

// Sequence play's neighbours: the MIDI-triggered start and the SMPTE generator.
extern uint16_t MidiTriggerArmed;
uint32_t SetGeneratorStart(uint32_t position);

// The waveform views' neighbours: the multitrack region being edited.
extern uint16_t MultiTrkRegionEdit;
extern uint32_t MultiTrkRegionOffset;

// The multitrack timeline the remote views drive.
extern uint32_t MultiTrkPos, MultiTrkCursor, MultiTrkLength, MultiTrkScrollPos;
extern uint16_t MultiTrkZoom;
extern int16_t TrackAreaX, TrackAreaRight;
void UpdateMultiTrackCursor();
void RefreshMultiTrackView();

// The EditList View's neighbours: the MIDI note assignment window's region field, the Mixer
// View's faders.
extern HWND hWndMidiAssign;
void ShowMidiAssignRegion();
void SetFadersFromCursor();

// The SMPTE trigger arming, modes and chase locate.
void ArmSmpteTriggerPlay();
void ArmSmpteTriggerRecord();
uint32_t LocateChase(uint32_t position);
void CenterMultiTrackOnCursor();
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
