/*
 * Draws a progress popup through a device context kept for as long as the window is open. The
 * caller sets UpdateBarSteps and calls CreateBarDisplay, which works out how many steps make one
 * column, or how many columns one step; each UpdateBarDisplay call then counts as one step.
 * UpdateBarX is the shared record of progress: stepping advances it, and a repaint rebuilds the
 * filled part from it. While the popup is closed, stepping, clearing and painting do nothing.
 */
#include "core/popups/progresspopup.h"

#include "core/program/carried.h"

#include <algorithm>
#include <cstring>

HWND hWndUpdateBar = 0;
HDC UpdateBarDC = 0;
HBRUSH UpdateBrushBk = 0, UpdateBrush = 0;
RECT rRectUpdateBar{}, rRectUpdateBarGraph{}, rRectUpdateBarMsg{};
int16_t UpdateBarX = 0, UpdateBarY = 0, UpdateBarHeight = 10;
uint32_t UpdateBarSteps = 0;
uint16_t UpdateBarCount = 1, UpdateBarWidth = 1;
int16_t UpdateBarLoopCount = 1;
char szUpdateBarMsg[128] = "";
BARDISPLAYFORM UpdateBarForm = {"VYRMESSAGE", true};

namespace {

// The bar's length in pixels for `steps` steps, with the grouping that fills it exactly.
uint16_t DeriveGrouping(uint32_t steps) {
  // Several steps share a column here: 1000 steps give 1000 / 300 + 1 = 4 steps a column and a bar
  // of 250 pixels. The cap keeps the count within the signed 16-bit UpdateBarLoopCount.
  if (steps >= kUpdateBarMaxLength) {
    const uint32_t count = std::min<uint32_t>(steps / kUpdateBarMaxLength + 1, 0x7FFF);
    UpdateBarCount = static_cast<uint16_t>(count);
    UpdateBarWidth = 1;
    return static_cast<uint16_t>(steps / count);
  }
  if (steps == 0) {
    UpdateBarCount = 1;
    UpdateBarWidth = kUpdateBarMaxLength;
    return kUpdateBarMaxLength;
  }
  UpdateBarCount = 1;
  // Few steps get several columns each: 7 steps give 300 / 7 = 42 columns a step and a bar of 294
  // pixels.
  UpdateBarWidth = static_cast<uint16_t>(kUpdateBarMaxLength / steps);
  return static_cast<uint16_t>(UpdateBarWidth * steps);
}

int16_t S16(int v) { return static_cast<int16_t>(v); }

// The trough's right end: no column is drawn past it, whatever the caller's step count.
int16_t TroughEnd() { return S16(rRectUpdateBarGraph.right - 2); }

}  // namespace

void CreateBarDisplay() {
  szUpdateBarMsg[0] = 0;
  const uint16_t length = DeriveGrouping(UpdateBarSteps);
  if (!hWndUpdateBar) {
    RECT main{};
    GetClientRect(hWndMain, &main);
    const int x = S16((main.right - main.left - kUpdateBarPopupWidth) / 2);
    const int y = S16((main.bottom - main.top - kUpdateBarPopupHeight) / 2);
    hWndUpdateBar = CreateWindowEx(UpdateBarForm.topmost ? WS_EX_TOPMOST : 0, UpdateBarForm.className, "Standby...",
                                   WS_POPUP | WS_VISIBLE | WS_CAPTION, x, y, kUpdateBarPopupWidth,
                                   kUpdateBarPopupHeight, hWndMain, 0, hInstMain, nullptr);
    if (!hWndUpdateBar) return;
    if (!UpdateBarForm.topmost) BringWindowToTop(hWndUpdateBar);
    // Only a new popup takes a DC and brushes; a restart keeps the ones it has.
    UpdateBarDC = GetDC(hWndUpdateBar);
    SetBkMode(UpdateBarDC, TRANSPARENT);
    SelectObject(UpdateBarDC, hFontBold ? static_cast<HGDIOBJ>(hFontBold) : GetStockObject(SYSTEM_FONT));
    UpdateBrushBk = CreateSolidBrush(RGB(192, 192, 192));
    UpdateBrush = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(UpdateBarDC, UpdateBrush);
  }
  GetClientRect(hWndUpdateBar, &rRectUpdateBar);
  UpdateBarLoopCount = static_cast<int16_t>(UpdateBarCount);
  UpdateBarHeight = 10;
  // The frame lies 2 pixels outside the bar. With a client width of 318 and a length of 250 the
  // bar starts at 34, the frame spans 32 to 286, and TroughEnd is 284, exactly 34 + 250.
  UpdateBarX = S16((rRectUpdateBar.right - rRectUpdateBar.left - length) / 2);
  UpdateBarY = S16(rRectUpdateBar.bottom - rRectUpdateBar.top - 16);
  rRectUpdateBarGraph = {S16(UpdateBarX - 2), S16(UpdateBarY - 2), S16(UpdateBarX + length + 2), S16(UpdateBarY + 12)};
  rRectUpdateBarMsg = rRectUpdateBar;
  rRectUpdateBarMsg.bottom = S16(rRectUpdateBarGraph.top - 2);
  PaintBarDisplay(UpdateBarDC);
  MoveTo(UpdateBarDC, UpdateBarX, UpdateBarY);
}

// Call it after CreateBarDisplay, which empties the message. Text is drawn transparently, so erase
// a previous one with ClearBarDisplayMsg first. Longer texts are cut to 127 characters.
void ShowBarDisplayMsg(const char* text) {
  lstrcpyn(szUpdateBarMsg, text, sizeof szUpdateBarMsg);
  if (!hWndUpdateBar) return;
  RECT r = rRectUpdateBarMsg;
  DrawText(UpdateBarDC, szUpdateBarMsg, -1, &r, DT_WORDBREAK | DT_CENTER);
}

void PaintBarDisplay(HDC) {
  if (!hWndUpdateBar) return;
  // The painter's own DC is ignored: the kept one already has the font, brush and transparent mode
  // selected.
  HDC dc = UpdateBarDC;
  const RECT& g = rRectUpdateBarGraph;
  FillRect(dc, &rRectUpdateBar, UpdateBrushBk);
  HGDIOBJ black = GetStockObject(BLACK_PEN);
  SelectObject(dc, black);
  Rectangle(dc, g.left, g.top, g.right, g.bottom);
  MoveTo(dc, g.left + 1, g.bottom - 1);
  LineTo(dc, g.left + 1, g.top + 1);
  LineTo(dc, g.right - 1, g.top + 1);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, g.left + 1, g.bottom - 1);
  LineTo(dc, g.right - 1, g.bottom - 1);
  LineTo(dc, g.right - 1, g.top + 1);
  // The black pen must stay selected, as UpdateBarDisplay draws its columns with it.
  SelectObject(dc, black);
  if (UpdateBarX != g.left + 2) {
    RECT done{S16(g.left + 2), S16(g.top + 2), UpdateBarX, S16(g.bottom - 2)};
    FillRect(dc, &done, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  MoveTo(dc, UpdateBarX, UpdateBarY);
  RECT msg = rRectUpdateBarMsg;
  DrawText(dc, szUpdateBarMsg, -1, &msg, DT_WORDBREAK | DT_CENTER);
}

void UpdateBarDisplay() {
  if (!hWndUpdateBar) return;
  // With 4 steps a column, three calls only count down and the fourth draws.
  if (--UpdateBarLoopCount > 0) return;
  for (uint16_t i = 0; i < UpdateBarWidth && UpdateBarX < TroughEnd(); ++i) {
    MoveTo(UpdateBarDC, UpdateBarX, UpdateBarY);
    // LineTo leaves out its end point, so a column covers exactly 10 pixels, the inner height of
    // the trough.
    LineTo(UpdateBarDC, UpdateBarX, UpdateBarY + UpdateBarHeight);
    UpdateBarX = S16(UpdateBarX + 1);
  }
  MoveTo(UpdateBarDC, UpdateBarX, UpdateBarY);
  UpdateBarLoopCount = static_cast<int16_t>(UpdateBarCount);
}

void ClearBarDisplayMsg() {
  if (!hWndUpdateBar) return;
  // Wipes only the pixels; szUpdateBarMsg keeps its text, and a repaint draws it again.
  FillRect(UpdateBarDC, &rRectUpdateBarMsg, UpdateBrushBk);
}

void ClearBarDisplayBar() {
  if (!hWndUpdateBar) return;
  const RECT& g = rRectUpdateBarGraph;
  RECT inside{S16(g.left + 2), S16(g.top + 2), S16(g.right - 2), S16(g.bottom - 2)};
  FillRect(UpdateBarDC, &inside, UpdateBrush);
  UpdateBarX = inside.left;
  UpdateBarY = inside.top;
  UpdateBarLoopCount = static_cast<int16_t>(UpdateBarCount);
  MoveTo(UpdateBarDC, UpdateBarX, UpdateBarY);
}

void DestroyBarDisplay() {
  if (!hWndUpdateBar) return;
  // The DC is released while its window still exists, and before the brush selected into it is
  // deleted.
  ReleaseDC(hWndUpdateBar, UpdateBarDC);
  DeleteObject(UpdateBrushBk);
  DeleteObject(UpdateBrush);
  DestroyWindow(hWndUpdateBar);
  hWndUpdateBar = 0;
  UpdateBarDC = 0;
  UpdateBrushBk = UpdateBrush = 0;
}
