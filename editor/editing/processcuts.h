// Process Cuts: the window (of the shared popup class) that previews a cut of the marked area
// and deletes it from the sound file, moving the rest of the sound and peak data down and
// shortening both files. A cut keeps no undo, and the earlier undo no longer fits the file.
#pragma once

#include "win.h"

#include <cstdint>

extern HWND hWndCuts, hWndCutsPreview, hWndCutsStop, hWndCutsCut, hWndCutsCancel;

constexpr int kCutsPreviewButton = 5650, kCutsStopButton = 5652, kCutsCutButton = 5654, kCutsCancelButton = 5656;
constexpr uint16_t kCutsCommand = 1430;

// Menu command 1430: the window, once CheckMarkedArea allows it.
void CmdProcessCuts();
uint16_t CreateProcessCutsWindow();
void DestroyProcessCutsWindow();
void PaintProcessCutsWindow(HDC dc);
void PreviewCut();
void ProcessCut();
