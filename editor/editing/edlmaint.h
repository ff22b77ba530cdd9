// Edit list maintenance on files: the SET CONVERSION RATES window, changing the file paths an
// edit list or archive stores, and converting every position it stores to another rate.
#pragma once

#include "win.h"

#include <cstdint>

extern uint16_t ConvertRateIn, ConvertRateOut;
extern HWND hWndConvRates;

// Runs the window modally; ConvertRateOut is the chosen rate, or ConvertRateIn after Cancel.
void SetConversionRates();
void DestroyConversionRatesWindow();
void PaintConversionRates(HDC dc);

void ChangeEditListPaths();
void ChangeArchivePaths();
void ConvertEditListSampleRate();
void ConvertArchiveSampleRate();

enum RATECONVERT : uint16_t { RateConverted = 0, RateImageRefused, RatePositionTooLarge };
// Converts every stored position of a checked image from rateIn to rateOut (p x 10000 / h with
// h = rateIn x 10000 / rateOut, down to a whole frame) and stores rateOut at file offset 126.
// Nothing changes unless every position converts and fits.
RATECONVERT ConvertImageSampleRate(uint8_t* image, uint32_t length, bool archive, uint16_t rateIn, uint16_t rateOut);
