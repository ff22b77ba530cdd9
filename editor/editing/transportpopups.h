// The transport settings popups of the Window menu: PreRoll / PostRoll, Preview PreLoad,
// MultiTrack PreLoad and SMPTE Chase Advance. Each holds one scroll bar over a value the
// transports read; the values live for the session only (the preferences do not keep them).
#pragma once

#include "win.h"

#include <cstdint>

extern HWND hWndPreRoll, hWndPreRollScroll;
extern HWND hWndPreviewPreLoad, hWndPreviewPreLoadScroll;
extern HWND hWndMultiTrkPreLoad, hWndMultiTrkPreLoadScroll;
extern HWND hWndChaseAdvance, hWndChaseAdvanceScroll;

// Seconds the SMPTE chase starts ahead of the time code (PreRollBlocks and the two preloads are
// the back-end's, cardcaps.h).
extern uint16_t ChaseAdvanceSecs;
constexpr uint16_t ChaseAdvanceMax = 30;
constexpr uint16_t PreRollMax = 200;

void CreatePreRollWindow();
void CreatePreviewPreLoadWindow();
void CreateMultiTrkPreLoadWindow();
void CreateChaseAdvanceWindow();
void DestroyPreRollWindow();
void DestroyPreviewPreLoadWindow();
void DestroyMultiTrkPreLoadWindow();
void DestroyChaseAdvanceWindow();

// Menu commands 1540, 1542, 1544 and 1566: the popup created (its item checked) unless it is
// open, then brought forward.
void CmdPreRollWindow();
void CmdPreviewPreLoadWindow();
void CmdMultiTrkPreLoadWindow();
void CmdChaseAdvanceWindow();

// The previews open the PreRoll / PostRoll and Preview PreLoad popups; the process windows and
// the rack's "ProcessComplete" close them again.
void OpenPreviewPopups();
void DestroyTransportPopups();
