// The cursor lines of the views (drawn inverting, so drawing a line twice removes it), the
// position operations that turn a clicked column into a play position, an edit cursor or a mark,
// the re-centring of the SoundFile View and its scrolling.
#pragma once

#include "win.h"

#include <cstdint>

extern int16_t MouseXCurrent, MouseYCurrent;
extern uint16_t nMouseDragFlag;
extern uint16_t nMarkPendingFlag;

void ShowPlayPosition();
void EraseFullPlayCursor();
void DrawFullPlayCursor();
void ShowSoundPlayCursor();
void EraseSoundPlayCursor();
void ShowSoundEditCursor();
void EraseSoundEditCursor();
void DrawSoundEditCursor();
void RedrawTimeRulers();

void SetPlayPosFromFullView();
void SoundViewSetCursor();
void SoundViewSetMark();
void CenterSoundView();
void TrackPlaybackScroll();
void ScrollSoundViewLeft(HWND hwnd);
void ScrollSoundViewRight(HWND hwnd);
// Thumb tracking at t of 0..100: the position it stands for, frame-aligned.
uint32_t ThumbToPos(int t);

// Shows `pos` as the current time without updating the Remote Transport View.
void ShowViewTime(uint32_t pos);
// The vertical extent of each view's cursor lines.
int16_t FullCursorBottom();
