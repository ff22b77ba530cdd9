/*
 * Holds a play or recording until received time code reaches the start time. Arming opens the wait
 * window, turns on time code reading and starts the card's set-up; the idle poll then compares
 * each received time with SmptePendingStart and releases the card, or starts the wait over if the
 * first frame is already late. SmpteTriggerWait carries the state between these steps and must be
 * zero before StopTransport is called, since a stop does nothing during a wait.
 */
#include "multitrack/smptetrigger.h"

#include "cards/backend.h"
#include "core/pending/pending_later.h"
#include "core/popups/messagepopup.h"
#include "core/program/mainwnd.h"
#include "core/program/startup.h"
#include "core/record/recordreadouts.h"
#include "core/record/recordwindow.h"
#include "core/transport/recordtransport.h"
#include "core/transport/transport.h"
#include "sync/midicard.h"
#include "sync/midiparser.h"
#include "sync/smptetime.h"
#include "sync/smptewait.h"
#include "win.h"

int16_t SmpteTriggerWait = 0;

namespace {

void Notice(const char* text, const char* caption) {
  MessageBox(0, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}

uint16_t WaitPlace() { return SmpteTriggerWait == kTriggerWaitRecord ? SmpteWaitOverRecord : SmpteWaitOverPlay; }

void StopReadingSmpte() {
  SendMccCommand(MCC_TIMECODE_OFF);
  SendMccCommand(MCC_SMPTE_OFF);
}

void StartReadingSmpte() {
  SendMccCommand(MCC_SMPTE_ON);
  SendMccCommand(MCC_TIMECODE_ON);
}

void ArmTrigger(bool record) {
  SmpteTriggerRequest = 0;
  SmpteTriggerWait = 0;
  SmpteRunningFlag = 0;
  if (SmptePendingStart == 0) {
    Notice(record ? kRecordTriggerNoOffsetText : kPlayTriggerNoOffsetText, "WARNING!");
    // The card is only armed, then the stop ends the transport and clears the pending time.
    SmptePendingStart = 1;
    StartTransportCard();
    StopTransport();
    SmpteRunningFlag = 0;
    return;
  }
  SmpteRcvTime = {};
  SmpteFirstFrameFlag = 0;
  SmpteTriggerWait = record ? kTriggerWaitRecord : kTriggerWaitPlay;
  // At or past the end there is nothing to play: the window says so, and the poll in this state
  // reacts only to Cancel.
  if (!record && MultiTrkCursor >= MultiTrkLength) {
    lstrcpy(szMessageTitle, kEndOfSeqText);
    SmpteTriggerWait = kTriggerWaitEndOfSeq;
  } else {
    // The start time itself: the time displays reuse szSmpteText between the locate and here.
    const SMPTEFIELDS at = UnpackSmpte(SmptePendingStart);
    wsprintf(szMessageTitle, "%02u:%02u:%02u:%02u", at.Hours % 100u, at.Minutes % 100u, at.Seconds % 100u,
             at.Frames % 100u);
  }
  if (!CreateSmpteWaitWindow(WaitPlace())) {
    // Without its window nothing could end the wait: the start is given up.
    SmpteTriggerWait = 0;
    SmptePendingStart = 0;
    StopTransport();
    return;
  }
  StartReadingSmpte();
  StartTransportCard();
}

// The first frame after arming already lies past the cue: the user is told, and the wait
// starts over (the tape can be rewound).
void RearmPassedCue() {
  const uint16_t where = WaitPlace();
  StopReadingSmpte();
  FlushMidiIn();
  // The title is kept across the closing of the window and the notice, so the new window shows the
  // same start time.
  char title[sizeof szMessageTitle];
  lstrcpy(title, szMessageTitle);
  DestroySmpteWaitWindow();
  Notice(kCuePassedText, "NOTICE!");
  SmpteRunningFlag = 0;
  SmpteRcvTime = {};
  lstrcpy(szMessageTitle, title);
  if (!CreateSmpteWaitWindow(where)) {
    CancelSmpteTrigger();
    return;
  }
  StartReadingSmpte();
  // The next frame counts as a first one again, so a tape still past the cue brings the notice
  // back.
  SmpteFirstFrameFlag = 0;
}

void ReleaseAtCue() {
  const bool record = SmpteTriggerWait == kTriggerWaitRecord;
  SmptePendingStart = 0;
  // The transfer starts before the display work, so drawing does not delay it.
  CardStartTransfer();
  if (record) {
    nRecordingFlag = 1;
    SetRecordTextColor(RecTextColorActive);
    DrawRecordTimes();
    nCommandLockFlag = 0;
  }
  SendMccCommand(MCC_SMPTE_OFF);
  DestroySmpteWaitWindow();
  SmpteTriggerWait = 0;
}

}  // namespace

void ArmSmpteTriggerPlay() { ArmTrigger(false); }
void ArmSmpteTriggerRecord() { ArmTrigger(true); }

void CancelSmpteTrigger() {
  nCancelFlag = 0;
  StopReadingSmpte();
  DestroySmpteWaitWindow();
  SmpteTriggerWait = 0;
  StopTransport();
  SmpteRunningFlag = 0;
}

void CheckSmpteTrigger() {
  if (nCancelFlag) {
    CancelSmpteTrigger();
    return;
  }
  PollMidiIn();
  if (SmpteTriggerWait == kTriggerWaitEndOfSeq || !SmpteRunningFlag) return;
  PackSmpteWork();
  if (!SmpteFirstFrameFlag) {
    SmpteFirstFrameFlag = 1;
    // A first frame equal to the cue is not late and releases below. Later frames need only reach
    // or pass the cue, so a dropped frame does not miss it.
    if (SmpteRcvPacked > SmptePendingStart) {
      RearmPassedCue();
      return;
    }
  }
  if (SmptePendingStart <= SmpteRcvPacked) ReleaseAtCue();
}
