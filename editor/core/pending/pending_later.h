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
#include "sync/midiassign.h"
#include "sync/midinoteplay.h"
#include "win.h"

#include <array>
#include <cstdint>

// The session.

// MIDI and SMPTE.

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


// The SMPTE trigger arming, modes and chase locate.
void ArmSmpteTriggerPlay();
void ArmSmpteTriggerRecord();
uint32_t LocateChase(uint32_t position);
void ToggleSmpteTrigger();
void ToggleSmpteGenerate();

// What the MIDI input hands to the SMPTE modes and the sync play.
void StartGenerator();
void SetSmpteTitles();
void StartSmpteSyncPlay();
void ToggleSmpteChase();
