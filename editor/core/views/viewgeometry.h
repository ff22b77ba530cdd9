// The geometry of the Full View and the SoundFile View: client sizes, bytes per column, zoom,
// the choice between drawing from the peak file and from the samples, and the mapping between a
// column and a position in the current sound file.
#pragma once

#include "win.h"

#include <cstdint>

constexpr int16_t ButtonHeight = 22;
constexpr int16_t RulerHeight = 18;
constexpr uint32_t kZoomCeiling = 65535;
// A peak-file offset is a sound-data position shifted right by this.
constexpr int kPeakShift = 8;
constexpr uint32_t kPeakUnit = 1u << kPeakShift;
// The view start before a view was placed.
constexpr uint32_t kViewNotPlaced = 0xFFFFFFFFu;

// Positions of the session (begin inclusive, end exclusive; equal marks mean nothing marked).
extern uint32_t PlayPos, EditCursorPos, MarkBegin, MarkEnd, MarkBeginShown, MarkEndShown;

// Full View.
extern RECT rcFullClient;
extern int16_t FullWaveHeight;
extern uint32_t FullFramesPerPixel, FullPeaksPerPixel;
extern uint16_t FullVertScale;
extern int16_t FullPlayCursorX, FullPlayCursorShownX;

// SoundFile View.
extern RECT rcSoundClient;
extern int16_t SoundWaveTop, SoundWaveBottom;
extern uint32_t MaxZoom, SoundPeaksPerPixel;
extern uint16_t HorzZoom, VertZoom, HorzZoomSaved, VertZoomSaved, SoundVertScale;
extern uint32_t SoundViewStart;
extern int16_t SoundEditCursorX, SoundEditCursorShownX, SoundPlayCursorX, SoundPlayCursorShownX;

// Drawing units of the view last given to SetViewUnits.
extern uint32_t ViewBytesPerPixel, ViewUnit, ViewStartUnits, ViewSpan, ViewEnd;

// One view's drawing mode: view bytes per column, sound bytes per view byte (256 from the peak
// file, 1 from the samples), the first view byte shown and the view bytes there are.
struct VIEWUNITS {
  bool peaks;
  uint32_t bpc;
  uint32_t unit;
  uint32_t start;
  uint32_t end;
};
VIEWUNITS FullViewUnits();
VIEWUNITS SoundViewUnits();
void SetViewUnits(HWND hwnd);

// Client width of a view as last measured, at least 1 so that no ratio divides by zero.
int16_t FullWidth();
int16_t SoundWidth();
// The largest horizontal zoom: MaxZoom held to 1 .. 65535.
uint16_t ZoomLimit();

// The position of a column, clamped to the file (no wrap left of column 0, none past the end).
uint32_t FullColumnToPos(int32_t x);
uint32_t SoundColumnToPos(int32_t x);
// The column of a position in a view's units, relative to its start; may lie outside the width.
int32_t PosToColumn(uint32_t pos, const VIEWUNITS& u);
// A signed column as the 16-bit value the cursors keep.
int16_t ClampColumn(int64_t x);

void ResetFullView();
void SizeFullView();
void ResetSoundFileView();
void SizeSoundFileView();
void ResizeSoundFileView();
void AdjustViewsToLength();
// "Full View [path - h:mm:ss]" for the current file.
void SetFullViewTitle();
