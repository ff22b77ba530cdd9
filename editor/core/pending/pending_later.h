#pragma once

#include "core/transport/footswitch.h"
#include "core/record/recordwindow.h"
#include "core/record/remoterecordview.h"
#include "core/record/remoteview.h"
#include "editing/editlistfile.h"
#include "editing/editlistview.h"
#include "editing/preview.h"
#include "editing/edlmaint.h"
#include "editing/regions.h"
#include "editing/sequence.h"
#include "editing/session.h"
#include "editing/undo.h"
#include "multitrack/mixengine.h"
#include "multitrack/multitrackplay.h"
#include "multitrack/trackcue.h"
#include "sync/midiassign.h"
#include "sync/midinoteplay.h"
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

// The effects rack's side of the protocol and the transport settings popups.
void FillVyrDataRecord(LPARAM lParam);
void LockMenusForRack(LPARAM lParam);
void DoReCueProcessPlay();
void DoProcessEffect(LPARAM lParam);
void DoProcessEffectPass2(LPARAM lParam);
void DoProcessEffectScan(LPARAM lParam);
void DestroyTransportPopups();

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

// The EditList View's neighbours: Get EDL Region borrowing an edit list, the MIDI note
// assignment window's region field, the Mixer View's faders.
extern uint16_t nGetEdlRegionFlag;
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
void StartGenerator();
void SetSmpteTitles();
void StartSmpteSyncPlay();
void ToggleSmpteChase();
