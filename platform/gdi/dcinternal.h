// How the window manager makes device contexts for windows: a DC draws on a surface at an
// origin (the client or window area's top-left in surface pixels), clipped to a set of
// rectangles in surface pixels that the window manager computes from the window tree.
#pragma once

#include "gdi/surface.h"
#include "wintypes.h"

#include <vector>

namespace vyr::gdi {

struct ClipRegion {
  std::vector<RECT> rects;  // surface coordinates, non-overlapping; empty = draws nothing
};

// A DC on `surface` (the screen for window DCs). `owner` is the window it belongs to (0 for none).
HDC CreateDeviceDC(Surface* surface, POINT origin, const ClipRegion& clip, HWND owner);
// Moves an existing DC (a class or own DC kept for the program's life) to a new place and clip,
// keeping its attributes.
void SetDeviceDCPlace(HDC dc, POINT origin, const ClipRegion& clip);
// Back to the default attributes (pens, brush, font, colours, modes, origin clip rectangle).
void ResetDCAttributes(HDC dc);
void DestroyDeviceDC(HDC dc);
HWND DCOwner(HDC dc);

}  // namespace vyr::gdi
