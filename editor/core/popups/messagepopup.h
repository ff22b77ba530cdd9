// The topmost message popup that shows a fixed text while its caller waits for a key or a
// mouse button.
#pragma once

#include "win.h"

#include <cstdint>

extern HWND hWndMessage;  // 0 while closed
extern uint16_t nCancelFlag;
extern char szMessageTitle[80];
extern char szMessageText[512];
extern uint16_t MessageLength;
extern RECT rRectMessage;  // the client rectangle kept at creation

// The popup, width x height and centred on the screen; the one already open when there is one;
// 0 when it cannot be created. Callers fill szMessageTitle, szMessageText and MessageLength first.
HWND CreateMessageWindow(int16_t width, int16_t height);
void DestroyMessageWindow();
void PaintMessageWindow(HDC dc);
