// The "Vari-Pitch" window: the pitch, in semitones, that Paste And Vari-Pitch Region resamples
// the selected region by, with the length the pasted region will have.
#pragma once

#include "win.h"

#include <array>
#include <cstdint>

constexpr uint16_t kVariPitchMost = 42;
constexpr uint16_t kVariPitchUnity = 21;  // no resampling: a plain copy
constexpr int kVariPasteButton = 5724, kVariCancelButton = 5726, kVariScrollBar = 5728;

// The ratios x 10000 by index, -12 to +12 semitones.
extern const std::array<uint16_t, kVariPitchMost + 1> VariPitchRatio;
extern uint16_t VariPitchIndex;  // kept between uses of the window
extern HWND hWndVariPitch, hWndVariPaste, hWndVariCancel, hWndVariScroll;
extern uint32_t VariRegionLength;
// The semitone text and the resulting length, as FormatVariPitch leaves them.
extern char szVariPitchText[16];
extern char szVariLengthText[24];

// Menu command 1272: 0, or 1 when the window cannot be created.
uint16_t CreateVariPitchWindow();
// Closes the window when it is open.
void DestroyVariPitchWindow();
void PaintVariPitchWindow(HDC dc);
void FormatVariPitch();
