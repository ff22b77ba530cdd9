// The SMPTE tools: the modal time editor with its "Live Cue" button and the two times it edits
// from the Time View (the start offset, a sequence entry's position), the tracking calibration
// window, and the "Write Smpte To Tape" window that makes the card generate time code from a
// start time, at once or when incoming code reaches a trigger point.
#pragma once

#include "sync/smptemodes.h"
#include "sync/smptetime.h"
#include "sync/smptewait.h"
#include "win.h"

#include <array>
#include <cstdint>

// The time editor's controls and the write-to-tape window's buttons.
enum SMPTETOOLCONTROL : UINT {
  kLiveCueOk = 5820, kLiveCueCancel = 5822, kLiveCueLive = 5824, kLiveCueReset = 5826,
  kLiveCueHoursBar = 5830, kLiveCueMinutesBar = 5832, kLiveCueSecondsBar = 5834, kLiveCueFramesBar = 5836,
  kCalibrateBar = 5730,
  kWriteSmpteOk = 5840, kWriteSmpteStart = 5841, kWriteSmpteStop = 5842, kWriteSmpteSetStart = 5843,
  kWriteSmpteFormat = 5844, kWriteSmpteSetTrigger = 5845,
};

extern SMPTETIME SmpteDisplayTimeOrg;
extern SMPTETIME LiveCueResult;
extern uint16_t LiveCueActiveFlag;
extern HWND hWndLiveCue;
extern std::array<HWND, 4> hWndLiveCueScroll;  // hours, minutes, seconds, frames

extern HWND hWndCalibrate, hWndCalibrateScroll;

extern SMPTETIME WriteSmpteStart, WriteSmpteTrigger;  // trigger 0: start at once
// WriteSmpteFormat, the rate code of the written code, lives with the SMPTE modes.
extern uint16_t WriteSmpteActiveFlag, WriteSmpteGenerating;
extern HWND hWndWriteSmpte;

// Edits SmpteDisplayTime (SmpteDisplayTimeOrg is the value Cancel gives back) until OK or
// Cancel; the received time keeps arriving meanwhile.
void LiveCueDialog(const char* title);
void EditSmpteStartOffset();
void EditEntrySmptePosition();

void CreateCalibrateWindow();
void DestroyCalibrateWindow();
void PaintCalibrateWindow(HDC dc);
// Menu command: opens the window once, checks the item, brings it to the top.
void CmdCalibrateWindow();

void WriteSmpteDialog();
void PaintWriteSmpteWindow(HDC dc);
void DrawWriteSmpteFormat();
void StartWriteSmpte();
void StopWriteSmpte();

// One look of the trigger wait after the MIDI input was polled: the work time was cleared as the
// wait began, and a received time is never 00:00:00:00 (two frames of advance are added to
// every report), so the first comparison is made with the first frame that really arrived.
enum WRITETRIGGER : uint16_t { WriteTriggerWaiting, WriteTriggerPassed, WriteTriggerReached };
WRITETRIGGER WriteSmpteTriggerStep();
