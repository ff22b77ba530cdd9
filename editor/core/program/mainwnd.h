// The main window "VYR Telvane": menu and accelerator commands, the effects-rack library's
// messages, the wave-driver relay, and whether the program may close.
#pragma once

#include "win.h"

#include <cstdint>

extern HWND hWndActiveView;
extern uint16_t nActivateLockFlag;
extern uint16_t nCommandLockFlag;
extern uint16_t PlaybackTrackingFlag;
extern uint16_t LoopOnPlayMrkFlag, LoopOnPlayMrkOption;
extern uint16_t ZoomFactorOption;
extern uint16_t GamePortTriggerFlag;

// The effects-rack library.
using RACKCREATEPROC = void (*)(HWND);
using RACKFILTERPROC = void (*)(void* block, WORD bytes);
using RACKCLEARPROC = void (*)(WORD);
extern HINSTANCE hRackLibrary;
extern uint16_t UtilityLibFlag;
extern RACKCREATEPROC lpfnDLLCreateRack1Window;
extern RACKFILTERPROC lpfnDLLRack1DataFilter;
extern RACKCLEARPROC lpfnDLLRack1ClearFlags;
enum RACKMSGINDEX : uint16_t {
  RackGetVyrData, RackStartProcessPlay, RackStopProcessPlay, RackReCueProcessPlay, RackProcessEffect,
  RackProcessEffectPass2, RackProcessEffectScan, RackProcessComplete, RackMsgCount
};
extern UINT RackMsg[RackMsgCount];

void InitMenusAndUtilityLibrary();
void FreeRackLibrary();
uint16_t ActivateView(HWND hwnd);
// Every view's close: the view is hidden, not destroyed, and its Window menu item `id` unchecked.
void HideView(HWND hwnd, UINT id);
// Copies the live option flags and window places into the preferences before a save.
void CopyLivePrefs();
// Deletes the undo file "VYR.UDO" in the undo directory, when there is one, with the wait cursor.
void DeleteUndoFile();
