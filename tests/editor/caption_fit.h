// Whether the widest caption among a window's push buttons is drawn whole inside its button:
// read back pixel by pixel, its text keeps clear of the button's frame on both sides.
#pragma once

#include "win.h"

#include <gtest/gtest.h>

#include <string>

namespace vyr::captiontest {

struct CaptionInk {
  std::string caption;
  int extent = 0;       // the caption's width in the button's font
  int left = -1;        // the first and last columns of text inside the frame
  int right = -1;
  int width = 0;        // the button's width
};

inline CaptionInk WidestCaptionInk(HWND window) {
  CaptionInk widest;
  HWND widestButton = 0;
  for (HWND b = GetWindow(window, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) {
    char cls[16] = "";
    GetClassName(b, cls, sizeof cls);
    if (lstrcmpi(cls, "BUTTON") != 0 || !IsWindowVisible(b)) continue;
    char text[64] = "";
    GetWindowText(b, text, sizeof text);
    HDC dc = GetDC(b);
    HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(b, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint(dc, text, lstrlen(text), &size);
    SelectObject(dc, old);
    ReleaseDC(b, dc);
    if (size.cx > widest.extent) {
      widest.caption = text;
      widest.extent = size.cx;
      widestButton = b;
    }
  }
  if (!widestButton) return widest;
  InvalidateRect(widestButton, nullptr, TRUE);
  UpdateWindow(widestButton);
  RECT rc;
  GetClientRect(widestButton, &rc);
  widest.width = rc.right;
  HDC dc = GetDC(widestButton);
  // Text (black, or grey when the button is disabled) on the face, inside the frame and its
  // bevel (3 pixels on each side).
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (int x = 3; x < rc.right - 3; ++x)
    for (int y = 3; y < rc.bottom - 3; ++y)
      if (GetPixel(dc, x, y) != face) {
        if (widest.left < 0) widest.left = x;
        widest.right = x;
      }
  ReleaseDC(widestButton, dc);
  return widest;
}

// The widest caption shows whole: all of its width is drawn, with a column of face colour on
// either side between it and the bevel.
inline void ExpectWidestCaptionFits(HWND window, const char* what) {
  const CaptionInk ink = WidestCaptionInk(window);
  ASSERT_FALSE(ink.caption.empty()) << what;
  ASSERT_GE(ink.left, 0) << what << ": no caption drawn";
  EXPECT_GT(ink.left, 3) << what << ": \"" << ink.caption << "\" runs into the left edge";
  EXPECT_LT(ink.right, ink.width - 4) << what << ": \"" << ink.caption << "\" runs into the right edge";
  EXPECT_GE(ink.right - ink.left + 1, ink.extent - 3) << what << ": \"" << ink.caption << "\" is cut";
}

}  // namespace vyr::captiontest
