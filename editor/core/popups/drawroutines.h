// Small drawing, timing, memory and drive routines shared by every window of the editor.
#pragma once

#include "win.h"

#include <cstdint>

// Bevels of panels and bitmap buttons. Each restores the pen of `dc`; the frames also its brush.
void DrawRaisedFrame(HDC dc, const RECT* rect, HBRUSH brush);
void DrawSunkenFrame(HDC dc, const RECT* rect, HBRUSH brush);
void DrawButtonDown(HDC dc, const RECT* rect);
void DrawButtonUp(HDC dc, const RECT* rect);

// A bitmap at its own size with its top-left corner at (x, y); nothing for no bitmap.
void DrawBitmapAt(HDC dc, HBITMAP bitmap, const BITMAP& info, int x, int y);

// 128 bands from magenta down to almost black; rows below the last band keep the background.
void GradientFillWindow(HWND hwnd, HDC dc);

// Waits about `ms` milliseconds on a timer of the main window without handling any message of
// the program. Returns at once when no timer can be had.
void TimerDelay(uint16_t ms);

// Makes drive `drive` (1 = A) current: 0 when it now is, -1 otherwise.
int16_t SelectDrive(uint16_t drive);

// Memory routines on far (flat) pointers; counts never pass 65,535.
char* FindChar(char* text, char c);  // the first `c`, or the terminating zero
const char* FindChar(const char* text, char c);
void FillBytes(void* dst, uint16_t value, uint16_t count);
void FillWords(void* dst, uint16_t value, uint16_t byteCount);
void CopyBytes(void* dst, const void* src, uint16_t count);
void CopyWords(void* dst, const void* src, uint16_t byteCount);
void MoveBytesUp(void* dst, const void* src, uint16_t count);    // dst above src, over itself
void MoveBytesDown(void* dst, const void* src, uint16_t count);  // dst below src, over itself
uint16_t GetFarWord(const void* p);
uint32_t GetFarDword(const void* p);
void PutFarWord(void* p, uint16_t value);
void PutFarDword(void* p, uint32_t value);
