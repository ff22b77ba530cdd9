// Store View and Recall View (Edit menu 1120 and 1130): one bookmark of the current sound
// file's view (its path, cursors, zoom, marks and play position), kept until the next Store View
// and recalled even after the file was closed.
#pragma once

#include <cstdint>

struct STOREDVIEW {
  char path[128];
  int16_t editCursorX, playCursorX;
  uint16_t horzZoom, vertZoom, horzZoomSaved;
  uint32_t viewStart, editCursorPos, markBegin, markEnd;
  int16_t fullPlayCursorX;
  uint32_t playPos;
};
extern STOREDVIEW StoredView;
constexpr uint16_t kStoreViewCommand = 1120, kRecallViewCommand = 1130;

void StoreView();
void RecallView();
// The sign that a view or the clipboard was taken: beep, a fifth of a second, beep.
void DoubleBeep();
