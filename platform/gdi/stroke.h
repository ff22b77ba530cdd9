// Lines as pixel paths: Bresenham from the start towards the end with the end left out, and
// the pen laid along a path so that each pixel is drawn exactly once (an inverting mode drawn
// twice gives back the pixels it found).
#pragma once

#include "gdi/painter.h"

#include <vector>

namespace vyr::gdi {

struct Pixel {
  int x = 0;
  int y = 0;
};

// Appends the pixels from (x0, y0) up to, but not including, (x1, y1).
void LinePixels(int x0, int y0, int x1, int y1, std::vector<Pixel>& out);

// Draws the path (surface pixels) with the pen in the DC's binary raster mode. A styled pen's
// pattern starts at `phase` and `phase` is left where the path ends; its gaps take the
// background colour when the background mode is opaque.
void StrokePath(Painter& painter, const PenData& pen, const std::vector<Pixel>& path, int& phase);

}  // namespace vyr::gdi
