// The message boxes of the session commands: system-modal, no owner, caption "WARNING!".
#pragma once

#include "win.h"

// A refusal or warning: exclamation icon and OK.
inline void SessionWarning(const char* text) {
  MessageBox(0, text, "WARNING!", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}

// A question with OK and Cancel; true for OK.
inline bool SessionConfirm(const char* text) {
  return MessageBox(0, text, "WARNING!", MB_OKCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDOK;
}

constexpr const char kNoRegionSelectedText[] = "No Region Currently Selected!";
constexpr const char kNoEntrySelectedText[] = "No Sequence Entry Currently Selected!";
constexpr const char kSequenceEmptyText[] = "Sequence Is Currently Empty!";
constexpr const char kMaxEntriesText[] = "Maximum Number Of Sequence Entries Reached!";
constexpr const char kRegionTooLargeText[] =
    "Region Too Large... One Or More Entries Will Be Moved!\nContinue Anyway?";
