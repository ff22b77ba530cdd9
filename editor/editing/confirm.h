// The three-way question of every destructive process: OK, Cancel or "OK / No Undo", in a
// topmost popup that stays on the screen while the process runs.
#pragma once

#include "win.h"

#include <cstdint>

enum CONFIRMRESULT : uint16_t { CONFIRM_CANCEL = 0, CONFIRM_OK = 1, CONFIRM_NOUNDO = 2 };

extern uint16_t ConfirmResult;
extern uint16_t nConfirmWaitFlag;
// Set by a caller that offers no undo: the next question shows its OK button disabled.
extern uint16_t nConfirmNoOkFlag;
extern HWND hWndConfirm, hWndConfirmOk, hWndConfirmCancel, hWndConfirmNoUndo;

constexpr int kConfirmOkButton = 5810, kConfirmCancelButton = 5812, kConfirmNoUndoButton = 5814;

// Asks szMessageText and returns once it is answered (ConfirmResult). Nothing else of the
// editor runs meanwhile.
void ConfirmWithUndo();
void DestroyConfirmWindow();
