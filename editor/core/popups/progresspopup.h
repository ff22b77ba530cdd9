// The "Standby..." progress popup of every long operation: a trough that fills from the left
// in exactly the number of steps announced, and a message above it.
#pragma once

#include "win.h"

#include <cstdint>

extern HWND hWndUpdateBar;  // 0 while closed
extern HDC UpdateBarDC;     // kept from opening to closing
extern HBRUSH UpdateBrushBk, UpdateBrush;
extern RECT rRectUpdateBar, rRectUpdateBarGraph, rRectUpdateBarMsg;
extern int16_t UpdateBarX, UpdateBarY, UpdateBarHeight;
extern uint32_t UpdateBarSteps;  // set by the caller before CreateBarDisplay
extern uint16_t UpdateBarCount, UpdateBarWidth;
extern int16_t UpdateBarLoopCount;
extern char szUpdateBarMsg[128];

// What differs between the programs that carry the popup: its window class, and whether it
// stays topmost (the editor's) or is only brought to the top once (the disk test's, the
// installer's).
struct BARDISPLAYFORM {
  const char* className;
  bool topmost;
};
extern BARDISPLAYFORM UpdateBarForm;

constexpr int16_t kUpdateBarPopupWidth = 320, kUpdateBarPopupHeight = 80;
constexpr uint16_t kUpdateBarMaxLength = 300;

// Opens the popup (or, when it is open, restarts it) for UpdateBarSteps steps.
void CreateBarDisplay();
// Sets the message and draws it word-wrapped and centred above the trough.
void ShowBarDisplayMsg(const char* text);
void UpdateBarDisplay();
void ClearBarDisplayMsg();
void ClearBarDisplayBar();
void DestroyBarDisplay();
void PaintBarDisplay(HDC dc);
