/*
 * Changes the horizontal and vertical zoom of the sound view and brings the view up to date.
 * Horizontal changes go through ApplyZoom, which holds the value in range and centres the view
 * again, while vertical ones only repaint. A jump to an extreme saves the zoom it left, and the
 * next step returns to it.
 */
#include "core/views/viewzoom.h"

#include "core/program/mainwnd.h"
#include "core/pending/pending.h"
#include "core/program/startup.h"
#include "core/views/viewcursors.h"
#include "core/views/viewgeometry.h"

#include <algorithm>

namespace {

// Few peak entries per column at zoom 1 call for finer automatic steps.
constexpr uint32_t kFineStepBelow = 10;
constexpr uint32_t kSampleJump = 8;

void ApplyZoom(uint32_t zoom) {
  HorzZoom = static_cast<uint16_t>(std::clamp<uint32_t>(zoom, 1, ZoomLimit()));
  // The old start may count bytes of the other drawing source, so it is dropped before centring.
  SoundViewStart = kViewNotPlaced;
  CenterSoundView();
}

void RepaintSoundView() {
  InvalidateRect(hWndSoundFile, nullptr, TRUE);
  UpdateWindow(hWndSoundFile);
}

}  // namespace

uint32_t ZoomInStep(uint16_t z) {
  if (HorzZoomSaved) return HorzZoomSaved;
  if (ZoomFactorOption == 2 || ZoomFactorOption == 3) return uint32_t{z} * ZoomFactorOption;
  // With 12 peaks per pixel, zoom 3 steps to 9. From 9 the step would be 27, past 12, so it
  // becomes 9 * 8 = 72.
  const uint32_t next = uint32_t{z} * (SoundPeaksPerPixel < kFineStepBelow ? 2 : 3);
  // Once the step lands in sample drawing it jumps by 8.
  return next > SoundPeaksPerPixel ? uint32_t{z} * kSampleJump : next;
}

uint32_t ZoomOutStep(uint16_t z) {
  if (HorzZoomSaved) return HorzZoomSaved;
  if (ZoomFactorOption == 2 || ZoomFactorOption == 3) return z / ZoomFactorOption;
  const uint32_t next = z / (SoundPeaksPerPixel < kFineStepBelow ? 2 : 3);
  // Mirrors the step in: with 12 peaks per pixel, 72 / 3 = 24 is still above 12, so 72 goes to 9,
  // and 9 goes to 3.
  return next > SoundPeaksPerPixel ? z / kSampleJump : next;
}

void ZoomIn(HWND) {
  if (!HandleSoundFile || HorzZoom >= ZoomLimit()) return;
  const uint32_t zoom = ZoomInStep(HorzZoom);
  // Cleared only after the step has read it, so the saved zoom is used once.
  HorzZoomSaved = 0;
  ApplyZoom(zoom);
}

void ZoomOut(HWND) {
  if (!HandleSoundFile || HorzZoom <= 1) return;
  const uint32_t zoom = ZoomOutStep(HorzZoom);
  HorzZoomSaved = 0;
  ApplyZoom(zoom);
}

void ZoomInFull() {
  if (!HandleSoundFile) return;
  if (HorzZoom >= ZoomLimit()) {
    HorzZoomSaved = 0;
    return;
  }
  // Zoom 1 is not saved, so a zoom remembered by ZoomOutFull survives a jump from one extreme to
  // the other.
  if (HorzZoom != 1) HorzZoomSaved = HorzZoom;
  ApplyZoom(ZoomLimit());
}

void ZoomOutFull() {
  if (!HandleSoundFile) return;
  if (HorzZoom <= 1) {
    HorzZoomSaved = 0;
    return;
  }
  if (HorzZoom != ZoomLimit()) HorzZoomSaved = HorzZoom;
  ApplyZoom(1);
}

void VerticalZoomIn(HWND) {
  if (!HandleSoundFile || VertZoom >= SoundVertScale) return;
  if (VertZoomSaved) {
    VertZoom = VertZoomSaved;
    VertZoomSaved = 0;
  } else {
    VertZoom = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{VertZoom} * 2, SoundVertScale));
  }
  VertZoom = std::clamp<uint16_t>(VertZoom, 1, SoundVertScale);
  RepaintSoundView();
}

void VerticalZoomOut(HWND) {
  if (!HandleSoundFile || VertZoom <= 1) return;
  if (VertZoomSaved) {
    VertZoom = VertZoomSaved;
    VertZoomSaved = 0;
  } else {
    VertZoom = std::max<uint16_t>(VertZoom / 2, 1);
  }
  VertZoom = std::clamp<uint16_t>(VertZoom, 1, SoundVertScale);
  RepaintSoundView();
}

void VerticalZoomReset() {
  if (!HandleSoundFile) return;
  if (VertZoom == 1) {
    VertZoomSaved = 0;
    return;
  }
  VertZoomSaved = VertZoom;
  VertZoom = 1;
  RepaintSoundView();
}
