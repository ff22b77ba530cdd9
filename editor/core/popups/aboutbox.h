// The About box: the product, its version, the card this build drives and a picture, held in
// a loop of its own until a key or its OK button closes it.
#pragma once

#include "win.h"

#include <cstdint>

extern HWND hWndAbout, hWndAboutOk;
extern uint16_t AboutActiveFlag;
extern HBITMAP TambBit;

constexpr UINT IDC_ABOUT_OK = 5800;

void AboutBox();
void PaintAboutBox(HDC dc);
