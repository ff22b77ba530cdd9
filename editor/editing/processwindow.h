// What the windows of the editing processes share: their place (centred horizontally at the
// Full View's top) and right-hand button column, their level sliders and plates, the command
// lock and disabled EditList View while they are open, and one window-procedure shape in which
// only Stop and painting act while the transport runs.
#pragma once

#include "core/program/startup.h"
#include "win.h"

#include <cstdint>

constexpr int16_t kProcessWindowWidth = 486;
constexpr int16_t kProcessColumnWidth = 166, kProcessColumnFromRight = 176;

// The window of class `cls`, `width` wide and `clientHeight` below its caption; 0 when it cannot be created.
HWND CreateProcessWindow(const char* cls, const char* title, int16_t clientHeight, int16_t width = kProcessWindowWidth);
// The left edge of the button column of `window`.
int ProcessColumn(HWND window);
HWND MakeProcessButton(HWND window, const char* text, int id, int x, int y, int width);
// A level slider (range 0..100) at (8, y), its thumb at `level`.
HWND MakeLevelBar(HWND window, int id, int y, uint16_t level);
void DrawPlate(HDC dc, BITMAPINDEX bitmap, int x, int y);
// After the window is made: the SoundFile View active, the EditList View disabled, the command
// lock set, the focus in the window.
void HoldSessionForProcess(HWND window);
// Before the window goes: a running transport stopped, the EditList View enabled, the lock
// cleared; then the window destroyed and the transport settings popups closed.
void ReleaseSessionFromProcess(HWND window);

struct PROCESSWINDOWPROCS {
  int stopId;
  void (*paint)(HDC dc);
  void (*command)(WPARAM id);  // every button but Stop, only while no transport runs
  void (*scroll)(HWND bar, WPARAM code, uint16_t thumb);
};
LRESULT ProcessWindowProc(const PROCESSWINDOWPROCS& procs, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
