// Starts held for time code: a multitrack play or a recording armed with the card's output (or
// input) held until the received time reaches SmptePendingStart, the wait window with its
// Cancel, and the idle poll that releases the card at the cue.
#pragma once

#include <cstdint>

constexpr char kPlayTriggerNoOffsetText[] = "SMPTE Trigger Mode Needs A Start Offset Greater Than Zero!";
constexpr char kRecordTriggerNoOffsetText[] = "Record Trigger Mode Needs A Start Offset Greater Than Zero!";
constexpr char kCuePassedText[] = "SMPTE Cue Point Has Already Passed!";
constexpr char kEndOfSeqText[] = "End Of Seq";

// While non-zero the idle pump polls the wait instead of any tick and a stop does nothing.
extern int16_t SmpteTriggerWait;
// SmpteTriggerWait's values.
constexpr int16_t kTriggerWaitEndOfSeq = -1, kTriggerWaitPlay = 1, kTriggerWaitRecord = 2;

// After the cue of a play (or the set-up of a recording): arms the wait, or, without a start
// time, says so and ends the transport.
void ArmSmpteTriggerPlay();
void ArmSmpteTriggerRecord();
// The idle poll while SmpteTriggerWait is set.
void CheckSmpteTrigger();
// The wait window's Cancel, the one way out of a wait (a stop does nothing meanwhile): the time
// code reading stops, the wait window closes and the transport ends.
void CancelSmpteTrigger();
