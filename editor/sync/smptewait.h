// The SMPTE wait window: a topmost plate over the view that started a trigger wait, showing the
// time awaited (the message title buffer) and, until time code runs, the last chase time; the
// received frames are drawn into it while it is open. Its Cancel sets nCancelFlag, which the
// waiting code looks at.
#pragma once

#include "win.h"

#include <cstdint>

constexpr UINT kSmpteWaitCancelButton = 5848;
// Where the window goes: the screen's centre, over the Remote Transport View (else the
// MultiTrack View), or over the Remote Record View (else the Record SoundFile window).
enum SMPTEWAITPLACE : uint16_t { SmpteWaitCentred = 0, SmpteWaitOverPlay = 1, SmpteWaitOverRecord = 2 };

extern HWND hWndSmpteWait, hWndSmpteWaitCancel;
extern uint16_t SmpteWaitOpenFlag;
// A trigger wait has looked at its first received frame.
extern uint16_t SmpteFirstFrameFlag;

// Always opens (over any other popup): a wait with no window could not be cancelled. False only
// when the window cannot be made.
bool CreateSmpteWaitWindow(uint16_t where);
void DestroySmpteWaitWindow();
void PaintSmpteWaitWindow(HDC dc);
// A received time, 12 characters, into the open window.
void ShowSmpteWaitTime(const char* text);
