// PNG files of surfaces: screenshots of the screen for the script's `screenshot FILE` line and
// for tests, and reading one back.
#pragma once

#include "gdi/surface.h"

#include <optional>
#include <string>

namespace vyr::host {

// Writes the surface as an 8-bit RGB PNG. On failure returns false with a one-line reason.
bool WritePng(const gdi::Surface& surface, const std::string& path, std::string* error = nullptr);
// Writes the screen's framebuffer.
bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
// Reads an RGB or RGBA PNG (alpha dropped); nothing when the file is missing or not a PNG.
std::optional<gdi::Surface> ReadPng(const std::string& path, std::string* error = nullptr);

}  // namespace vyr::host
