/*
 * Derives bytes per column, zoom limits and vertical scales for the two waveform views from their
 * client sizes and the lengths of the sound and peak files, and maps columns to file positions and
 * back. The Size and Reset routines measure the client rectangle first, then compute ratios and
 * scales from it. FullViewUnits and SoundViewUnits turn those ratios into a choice between peak
 * file and samples, and the mappings work from that choice. Everything is shared through globals,
 * so a mapping is only as current as the last measurement.
 */
#include "core/views/viewgeometry.h"

#include "cards/cardcaps.h"
#include "core/pending/pending.h"
#include "core/program/preferences.h"
#include "core/program/startup.h"
#include "core/views/viewcursors.h"

#include <algorithm>

uint32_t PlayPos = 0, EditCursorPos = 0, MarkBegin = 0, MarkEnd = 0, MarkBeginShown = 0, MarkEndShown = 0;

RECT rcFullClient{};
int16_t FullWaveHeight = 0;
uint32_t FullFramesPerPixel = 1, FullPeaksPerPixel = 1;
uint16_t FullVertScale = 1;
int16_t FullPlayCursorX = 0, FullPlayCursorShownX = -1;

RECT rcSoundClient{};
int16_t SoundWaveTop = 0, SoundWaveBottom = 0;
uint32_t MaxZoom = 0, SoundPeaksPerPixel = 0;
uint16_t HorzZoom = 1, VertZoom = 1, HorzZoomSaved = 0, VertZoomSaved = 0, SoundVertScale = 1;
// Counted in view bytes, not sound bytes: an offset into the peak file while peaks are drawn, a
// sample offset otherwise. It therefore loses its meaning when a zoom changes the source.
uint32_t SoundViewStart = kViewNotPlaced;
int16_t SoundEditCursorX = 0, SoundEditCursorShownX = -1, SoundPlayCursorX = 0, SoundPlayCursorShownX = -1;

uint32_t ViewBytesPerPixel = 1, ViewUnit = 1, ViewStartUnits = 0, ViewSpan = 0, ViewEnd = 0;

namespace {

uint32_t Frames(uint32_t bytes) { return BytesPerFrame ? bytes / BytesPerFrame : bytes; }

// A scale from a pixel height, held where it neither divides by zero nor wraps in 16 bits.
uint16_t ScaleForHeight(int32_t height, uint32_t factor) {
  // A height of 100 with factor 4 gives 327 * 4 = 1308. A height of 1 would give 131072 and is
  // held at 65535, and a zero or negative height counts as 1.
  const uint32_t scale = (32768u / static_cast<uint32_t>(std::max<int32_t>(height, 1))) * factor;
  return static_cast<uint16_t>(std::clamp<uint32_t>(scale, 1, 0xFFFF));
}

void MeasureFull() {
  GetClientRect(hWndFull, &rcFullClient);
  const int16_t h = static_cast<int16_t>(rcFullClient.bottom - rcFullClient.top);
  // A window lower than two rulers (36) gives up its ruler: height 30 leaves 8 for the wave,
  // height 100 leaves 60. The result can be negative in a very low window, which ScaleForHeight
  // tolerates.
  FullWaveHeight = static_cast<int16_t>(h < 2 * RulerHeight ? h - ButtonHeight : h - ButtonHeight - RulerHeight);
}

void FullRatios() {
  // The added 1 makes the whole file fit the width and keeps the ratio above 0: 1,000,000 frames
  // on 640 columns give 1563, enough for 1,000,320.
  FullFramesPerPixel = Frames(SoundFileLength) / static_cast<uint32_t>(FullWidth()) + 1;
  FullPeaksPerPixel = Frames(PeakFileLength) / static_cast<uint32_t>(FullWidth()) + 1;
}

void SoundRatios() {
  // These ratios round down and may be 0 for a short file, which SoundViewUnits allows for.
  // MaxZoom must be set before HorzZoom is clamped, because ZoomLimit reads it.
  MaxZoom = Frames(SoundFileLength) / static_cast<uint32_t>(SoundWidth());
  SoundPeaksPerPixel = Frames(PeakFileLength) / static_cast<uint32_t>(SoundWidth());
  HorzZoom = std::clamp<uint16_t>(HorzZoom, 1, ZoomLimit());
}

void MeasureSound() {
  GetClientRect(hWndSoundFile, &rcSoundClient);
  const int16_t h = static_cast<int16_t>(rcSoundClient.bottom - rcSoundClient.top);
  SoundWaveTop = static_cast<int16_t>(rcSoundClient.top + ButtonHeight);
  SoundWaveBottom = static_cast<int16_t>(h < 2 * RulerHeight ? rcSoundClient.bottom : rcSoundClient.bottom - RulerHeight);
  SoundRatios();
  SoundVertScale = ScaleForHeight(SoundWaveBottom - SoundWaveTop, Prefs.MonoFlag ? 2 : 4);
  // A smaller window allows less magnification; a zoom above the scale would divide it to 0.
  VertZoom = std::clamp<uint16_t>(VertZoom, 1, SoundVertScale);
  // Only lowered, never raised to 1: a saved zoom of 0 means that none is saved.
  if (VertZoomSaved > SoundVertScale) VertZoomSaved = SoundVertScale;
}

}  // namespace

int16_t FullWidth() { return static_cast<int16_t>(std::max<int>(rcFullClient.right - rcFullClient.left, 1)); }
int16_t SoundWidth() { return static_cast<int16_t>(std::max<int>(rcSoundClient.right - rcSoundClient.left, 1)); }

uint16_t ZoomLimit() { return static_cast<uint16_t>(std::clamp<uint32_t>(MaxZoom, 1, kZoomCeiling)); }

VIEWUNITS FullViewUnits() {
  const uint32_t peakBytes = FullPeaksPerPixel * BytesPerFrame;
  // With 4-byte frames, one peak frame per column (4 bytes) draws from the samples and two (8
  // bytes) draw from the peak file.
  if (peakBytes > 5) return {true, peakBytes, kPeakUnit, 0, PeakFileLength};
  return {false, std::max<uint32_t>(FullFramesPerPixel * BytesPerFrame, 1), 1, 0, SoundFileLength};
}

VIEWUNITS SoundViewUnits() {
  const uint16_t zoom = std::max<uint16_t>(HorzZoom, 1);
  const uint32_t start = SoundViewStart == kViewNotPlaced ? 0 : SoundViewStart;
  // The division decides the source. With 6 peak frames per column and 4-byte frames, zoom 3
  // leaves 2 * 4 = 8 bytes of peaks, while zoom 7 leaves 0 and falls through to the samples.
  const uint32_t peakBytes = (SoundPeaksPerPixel / zoom) * BytesPerFrame;
  if (peakBytes > 1) return {true, peakBytes, kPeakUnit, start, PeakFileLength};
  // A file narrower than the view still gets one frame per column.
  const uint32_t frames = std::max<uint32_t>(MaxZoom / zoom, 1);
  return {false, std::max<uint32_t>(frames * BytesPerFrame, 1), 1, start, SoundFileLength};
}

// Both views share these globals, so a view's units must be set before its drawing relies on them.
// A null or unrelated window leaves the previous units in place.
void SetViewUnits(HWND hwnd) {
  VIEWUNITS u{};
  int16_t width = 0;
  if (hwnd && hwnd == hWndFull) {
    u = FullViewUnits();
    width = FullWidth();
  } else if (hwnd && hwnd == hWndSoundFile) {
    u = SoundViewUnits();
    width = SoundWidth();
  } else {
    return;
  }
  ViewBytesPerPixel = u.bpc;
  ViewUnit = u.unit;
  ViewStartUnits = u.start;
  ViewSpan = u.bpc * static_cast<uint32_t>(width);
  ViewEnd = u.end;
}

uint32_t FullColumnToPos(int32_t x) {
  const uint64_t col = static_cast<uint64_t>(std::max<int32_t>(x, 0));
  const VIEWUNITS u = FullViewUnits();
  // Computed in 64 bits so that a far column is clamped to the file length instead of wrapping
  // first. Column 10 with 4-byte frames and 2 peaks per pixel is 10 * 4 * 2 * 256 = 20480.
  const uint64_t pos = u.peaks ? col * BytesPerFrame * FullPeaksPerPixel * kPeakUnit
                               : col * BytesPerFrame * FullFramesPerPixel;
  return static_cast<uint32_t>(std::min<uint64_t>(pos, SoundFileLength));
}

uint32_t SoundColumnToPos(int32_t x) {
  const uint64_t col = static_cast<uint64_t>(std::max<int32_t>(x, 0));
  const VIEWUNITS u = SoundViewUnits();
  const uint64_t pos = (u.bpc * col + u.start) * u.unit;
  return static_cast<uint32_t>(std::min<uint64_t>(pos, SoundFileLength));
}

int32_t PosToColumn(uint32_t pos, const VIEWUNITS& u) {
  // Signed, so a position left of the view gives a negative column: position 250880 is peak offset
  // 980, and with start 1000 and 8 bytes per column that is column -2. Both unit functions return
  // a bpc of at least 1, so the division is defined.
  const int64_t col = (static_cast<int64_t>(pos / u.unit) - static_cast<int64_t>(u.start)) / static_cast<int64_t>(u.bpc);
  return static_cast<int32_t>(std::clamp<int64_t>(col, INT32_MIN, INT32_MAX));
}

int16_t ClampColumn(int64_t x) { return static_cast<int16_t>(std::clamp<int64_t>(x, -32767, 32767)); }

// Measures before it computes: the ratios need the new width and the scale needs the new wave
// height. Cursors and marks are kept, unlike in ResetFullView.
void SizeFullView() {
  if (!HandleSoundFile) return;
  MeasureFull();
  FullRatios();
  FullVertScale = ScaleForHeight(FullWaveHeight, 2);
}

void ResetFullView() {
  if (!HandleSoundFile) return;
  SizeFullView();
  FullPlayCursorX = 0;
  FullPlayCursorShownX = -1;
  PlayPos = MarkBegin = MarkEnd = 0;
  // The repaint erases whatever range was inverted for the file before.
  MarkBeginShown = MarkEndShown = 0;
  InvalidateRect(hWndFull, nullptr, TRUE);
  UpdateWindow(hWndFull);
}

void ResetSoundFileView() {
  if (!HandleSoundFile) return;
  HorzZoom = VertZoom = 1;
  HorzZoomSaved = VertZoomSaved = 0;
  SoundEditCursorX = 0;
  SoundEditCursorShownX = -1;
  SoundPlayCursorShownX = -1;
  EditCursorPos = 0;
  // Zoom and start are reset before the sizing call below, which clamps the zoom and centres the
  // view from them.
  SoundViewStart = kViewNotPlaced;
  MarkBegin = MarkEnd = 0;
  MarkBeginShown = MarkEndShown = 0;
  SizeSoundFileView();
}

void SizeSoundFileView() {
  if (!HandleSoundFile) return;
  MeasureSound();
  if (!nRestoreViewFlag) CenterSoundView();
}

// Unlike SizeSoundFileView, this keeps the view start and only finds the edit cursor's column
// again under the new ratios.
void ResizeSoundFileView() {
  if (!HandleSoundFile) return;
  MeasureSound();
  const VIEWUNITS u = SoundViewUnits();
  SoundEditCursorX = ClampColumn(PosToColumn(EditCursorPos, u));
  SoundEditCursorShownX = SoundEditCursorX;
  ShowSoundEditCursor();
}

void SetFullViewTitle() {
  // A started second counts as a whole one: 2,700,000 frames at 44100 Hz are 61 full seconds and
  // show as 0:01:02. The lower bound of 1 guards against a sample rate of 0.
  const uint32_t seconds = Frames(SoundFileLength) / std::max<uint16_t>(SampleRate, 1) + 1;
  const uint32_t minutes = seconds / 60, hours = minutes / 60;
  char title[200];
  wsprintf(title, "Full View [%s - %u:%02u:%02u]", szSoundFileName, static_cast<unsigned>(hours),
           static_cast<unsigned>(minutes - 60 * hours), static_cast<unsigned>(seconds - 60 * minutes));
  SetWindowText(hWndFull, title);
}

// For a changed file length with unchanged windows: the ratios are renewed from the last measured
// widths, and HorzZoom is clamped to the new limit. The vertical scales depend on height alone and
// stay.
void AdjustViewsToLength() {
  if (!HandleSoundFile) return;
  FullRatios();
  SoundRatios();
  SetFullViewTitle();
  ReopenRegionFile(szSoundFileName);
}
