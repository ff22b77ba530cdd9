// Directory Path Setup: the one window that edits the input-mixer program's command line.
#pragma once

#include "win.h"

#include <cstdint>

extern HWND hWndPathSetup, hWndPathSetupOk, hWndPathSetupCancel, hWndPathSetupEdit;
extern HDC PathSetupDC;

constexpr UINT IDC_PATHSETUP_OK = 6000, IDC_PATHSETUP_CANCEL = 6002, IDC_PATHSETUP_EDIT = 6004;

void CreatePathSetupWindow();
void DestroyPathSetupWindow();
void PaintPathSetupWindow(HDC dc);
// OK: the field's text becomes the preference, then the window closes.
void StorePathSetup();
