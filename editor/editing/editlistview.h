// The EditList View: the Regions list and the Play Sequence list of the active track under a
// header bar with the list headings and the "Add =>>" and "Preview" buttons.
#pragma once

#include "win.h"

#include <cstdint>

constexpr int kAddButtonId = 5200;
constexpr int kPreviewButtonId = 5210;

// The list that counts as focused (0 = none yet): it decides the highlighted heading and what
// the space bar, Del and a right click do.
extern HWND hWndListFocus;
extern HWND hWndEditHeader;
// The selected Regions line's text and length, as GetSelectedRegion leaves them.
extern char szSelRegionText[32];
extern uint16_t SelRegionTextLength;

uint16_t CreateEditListControls();
void SizeEditListControls();
void PaintEditListHeader();
// 0 with the selected region in CurRegionSlot; 1 when none is selected (with the message) or no
// sound file is open (silently).
uint16_t GetSelectedRegion();
// The silent form: 0 with the selected region in CurRegionSlot, 1 when none is selected.
uint16_t QuerySelectedRegion();
