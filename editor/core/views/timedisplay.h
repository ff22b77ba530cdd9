// Positions shown as times: the display modes, the texts every window uses for positions and
// lengths, and the time fields of the Time View, the record window and the Remote Transport View.
#pragma once

#include "win.h"

#include <cstdint>

// One choice for all displays; a higher one wins.
enum DISPLAYMODE : uint16_t { DM_CLOCK = 0, DM_SMPTE = 1, DM_SAMPLES = 2 };

extern uint32_t TimeDisplayPos;
extern uint32_t TimeOffsetPos;
extern uint32_t SeqEntryStartPos;
extern uint16_t nSampleDisplayFlag;
extern uint16_t nNoRemoteTimeFlag;
extern uint16_t nSeqStartQuietFlag;
extern uint16_t nSeqTimelineFlag;

// The parts of the last clock conversion, each a total (not a remainder).
extern uint32_t TimeFrames, TimeMillisecs;
extern uint16_t TimeSeconds, TimeMinutes, TimeHours;
// The last clock or sample-count text.
extern char szTimeText[24];

// Characters drawn of each text: the trailing blank never, and of the clock's milliseconds only
// the hundredths.
constexpr int kSampleTextChars = 10;
constexpr int kTimeTextChars = 11;

DISPLAYMODE CurrentDisplayMode();

// "%02u:%02u:%02u.%03lu " of a frame count into szTimeText, filling the Time* parts.
void FormatClockText(uint32_t frames);
// "%010lu " of a frame count into szTimeText.
void FormatSampleText(uint32_t frames);

// Draws `count` characters centred on x, top at y, over a cleared box as wide as the widest
// time text, so a narrower text leaves nothing of the one before.
void DrawTimeField(HDC dc, int x, int y, const char* text, int count);

void ShowCurrentTime();
void ShowCurrentSmpte();
void ShowMarkedLength();
void ShowSequenceStartTime();
void ShowSequenceStartSmpte();
void ShowTimeOffset();
void DrawSmpteStartOffset();
void ShowRemoteTime();
void ShowRemoteSmpte();
void ShowRemoteCueTime();
void ShowRemoteCueSmpte();
void RefreshTimeView();
// A received time code, already formatted: into the current-time field and, when that view is
// shown, the Remote Transport View's position field.
void ShowReceivedSmpte(const char* text);
