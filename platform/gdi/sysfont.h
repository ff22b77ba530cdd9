// The system font as the window manager and the controls use it for captions, menus, buttons
// and dialog units, without needing a device context.
#pragma once

#include "gdi/wingdi.h"

#include <string_view>

namespace vyr::gdi {

HFONT SystemFont();                      // the stock SYSTEM_FONT
TEXTMETRIC SystemFontMetrics();
SIZE SystemTextExtent(std::string_view text);
// Metrics and extents of any font handle; a bad handle measures as the system font.
TEXTMETRIC FontMetrics(HFONT font);
SIZE FontTextExtent(HFONT font, std::string_view text);

// Tests: how many pens, brushes, fonts, bitmaps and regions exist besides the stock ones, and
// how many DCs; a routine that creates and deletes its objects leaves these unchanged.
int LiveObjectCount();
int LiveDCCount();

}  // namespace vyr::gdi
