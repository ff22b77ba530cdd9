// The button bars of the two waveform views: the SoundFile View's zoom and mark bar along its
// top and the Full View's transport bar along its bottom, both of class VYRBUTTONS.
#pragma once

#include "editing/seqlist.h"
#include "win.h"

#include <cstdint>

// SoundFile View bar.
constexpr UINT kBtnInFull = 5000, kBtnZoomIn = 5010, kBtnZoomOut = 5020, kBtnOutFull = 5030, kBtnUp = 5040,
               kBtnZeroDb = 5050, kBtnDown = 5060, kBtnMarkBegin = 5070, kBtnMarkEnd = 5080;
// Full View bar.
constexpr UINT kBtnCueStart = 5100, kBtnCueCursor = 5110, kBtnCueMarkBegin = 5120, kBtnCueMarkEnd = 5130,
               kBtnTransfer = 5140, kBtnStop = 5150, kBtnPlay = 5160, kBtnPlayMarked = 5170;
extern HWND hWndSoundButtons, hWndFullButtons, hWndPlayMrkButton;

void CreateSoundFileButtons();
void CreateFullViewButtons();
void SizeSoundFileButtons(int16_t width);
void SizeFullViewButtons(int16_t width);
// "Loop Mrk" while marked play loops, else "Play Mrk".
void RelabelPlayMrkButton(bool loop);

// One button's place in its bar.
struct BUTTONPLACE {
  int16_t x;
  int16_t width;
};
// Where the bar's nine (or eight) buttons go for a bar `width` wide; `resizing` uses the
// half-width rule of a resize.
BUTTONPLACE SoundButtonPlace(int index, int16_t width, bool resizing);
BUTTONPLACE FullButtonPlace(int index, int16_t width);
