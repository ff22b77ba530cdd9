/*
 * Collects bevel drawing, a timer wait, drive selection and memory access. The four public bevel
 * routines only choose pens or a direction for DrawFrame and DrawButtonEdges, which do the
 * drawing. Objects selected into a device context are swapped out again before return, and pens
 * and brushes created here are deleted.
 */
#include "core/popups/drawroutines.h"

#include "core/program/carried.h"
#include "dos.h"
#include "kernel/bytes.h"

#include <cstring>

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr UINT kDelayTimerId = 100;

// LineTo leaves out its end point, so the pixel at (x3, y3) stays undrawn.
void Line(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
  LineTo(dc, x3, y3);
}

// The outlined, filled rectangle of both frames, then the light and the dark edge.
void DrawFrame(HDC dc, const RECT& r, HBRUSH brush, int topLeftStock, int bottomRightStock) {
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // Rectangle excludes the right and bottom coordinates. For a 20 x 20 rectangle at 0 the outline
  // lies on 0 and 19, and the two edges drawn next fall just inside it, on 1 and 18.
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, GetStockObject(topLeftStock));
  Line(dc, r.left + 1, r.bottom - 3, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
  SelectObject(dc, GetStockObject(bottomRightStock));
  Line(dc, r.left + 2, r.bottom - 2, r.right - 2, r.bottom - 2, r.right - 2, r.top + 2);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

// The two-pixel edges of a bitmap button: `light` at the bottom and right when pressed.
void DrawButtonEdges(HDC dc, const RECT& r, bool down) {
  HPEN grey = CreatePen(PS_SOLID, 1, kGrey);
  HGDIOBJ white = GetStockObject(WHITE_PEN);
  HGDIOBJ oldPen = SelectObject(dc, down ? grey : white);
  Line(dc, r.left + 1, r.bottom - 1, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
  Line(dc, r.left + 2, r.bottom - 2, r.left + 2, r.top + 2, r.right - 2, r.top + 2);
  SelectObject(dc, down ? white : grey);
  Line(dc, r.left + 2, r.bottom - 1, r.right - 1, r.bottom - 1, r.right - 1, r.top + 1);
  Line(dc, r.left + 3, r.bottom - 2, r.right - 2, r.bottom - 2, r.right - 2, r.top + 2);
  // The grey pen must be out of the device context before it is deleted; the white one is a stock
  // object and needs no deletion.
  SelectObject(dc, oldPen);
  DeleteObject(grey);
}

}  // namespace

void DrawRaisedFrame(HDC dc, const RECT* rect, HBRUSH brush) { DrawFrame(dc, *rect, brush, WHITE_PEN, BLACK_PEN); }

void DrawSunkenFrame(HDC dc, const RECT* rect, HBRUSH brush) { DrawFrame(dc, *rect, brush, BLACK_PEN, WHITE_PEN); }

void DrawButtonDown(HDC dc, const RECT* rect) { DrawButtonEdges(dc, *rect, true); }

void DrawButtonUp(HDC dc, const RECT* rect) { DrawButtonEdges(dc, *rect, false); }

void DrawBitmapAt(HDC dc, HBITMAP bitmap, const BITMAP& info, int x, int y) {
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  // Taking the bitmap out first leaves it intact for the caller, who still owns it.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void GradientFillWindow(HWND hwnd, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Whole division: a client area 300 rows high gets bands of 2, covering 256 rows and leaving 44.
  // Below 128 rows the band is 0 and nothing is painted.
  const int band = (client.bottom - client.top) / 128;
  if (band == 0) return;
  for (int i = 0; i < 128; ++i) {
    // Runs from 255 in the first band to 1 in the last.
    const int c = 255 - 2 * i;
    HBRUSH brush = CreateSolidBrush(RGB(c, 0, c));
    RECT r{client.left, static_cast<int16_t>(client.top + i * band), client.right,
           static_cast<int16_t>(client.top + (i + 1) * band)};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
}

void TimerDelay(uint16_t ms) {
  const UINT id = SetTimer(hWndMain, kDelayTimerId, ms, nullptr);
  if (id == 0) return;
  MSG msg;
  for (;;) {
    // The filter looks only at timer messages and removes nothing, so keys and paints stay queued
    // for the main loop.
    if (PeekMessage(&msg, hWndMain, WM_TIMER, WM_TIMER, PM_NOREMOVE) && msg.wParam == id) break;
  }
  KillTimer(hWndMain, id);
}

int16_t SelectDrive(uint16_t drive) {
  // Zero is refused first, since subtracting 1 from it would wrap to a huge number.
  if (drive == 0) return -1;
  DosSelectDrive(drive - 1u);
  // Success is judged by reading the drive back. Drive 3 (C) is passed to DOS as 2 and must come
  // back as 2.
  return DosGetCurrentDrive() == drive - 1u ? 0 : -1;
}

// The result is never null, so test the character it points to. Searching for zero gives the
// terminator.
char* FindChar(char* text, char c) {
  while (*text && *text != c) ++text;
  return text;
}

const char* FindChar(const char* text, char c) { return FindChar(const_cast<char*>(text), c); }

// Only the low byte counts: 0x1234 fills with 0x34.
void FillBytes(void* dst, uint16_t value, uint16_t count) { std::memset(dst, value & 0xFF, count); }

void FillWords(void* dst, uint16_t value, uint16_t byteCount) {
  auto* p = static_cast<uint8_t*>(dst);
  // An odd last byte is left alone: a byteCount of 7 writes three words, 6 bytes.
  for (uint16_t i = 0; i < byteCount / 2; ++i) PutLe16(p + 2 * i, value);
}

void CopyBytes(void* dst, const void* src, uint16_t count) { std::memmove(dst, src, count); }

void CopyWords(void* dst, const void* src, uint16_t byteCount) {
  std::memmove(dst, src, static_cast<size_t>(byteCount / 2) * 2);
}

// memmove copes with overlap in either direction, so this and MoveBytesDown can share the same
// body.
void MoveBytesUp(void* dst, const void* src, uint16_t count) { std::memmove(dst, src, count); }

void MoveBytesDown(void* dst, const void* src, uint16_t count) { std::memmove(dst, src, count); }

uint16_t GetFarWord(const void* p) { return GetLe16(static_cast<const uint8_t*>(p)); }

uint32_t GetFarDword(const void* p) { return GetLe32(static_cast<const uint8_t*>(p)); }

void PutFarWord(void* p, uint16_t value) { PutLe16(static_cast<uint8_t*>(p), value); }

void PutFarDword(void* p, uint32_t value) { PutLe32(static_cast<uint8_t*>(p), value); }
